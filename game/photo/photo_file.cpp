// The photo file: filing, deleting, protecting and sorting the records.
#include "game/photo/photo_file.h"

#include <cstring>
#include <utility>

#include "game/common/play_time.h"
#include "game/photo/photo_obj.h"
#include "vantor/vantor_log.h"

// Keeps the index of the 16 photos in one global block. A record's position is its place in the
// list and changes with each filing or sort, while its slot number travels with it and names the
// stored picture. GetSavePhotoNo picks a slot, and AddPhotoData files the shot there and moves its
// record to the front. Deleting only clears the flags, so the sorts first pack the used records to
// the front, which lets them work on the first `count` records alone.
PFILE_WRK pfile_wrk;

namespace {

// Record r, record 0 for r outside 0..15.
int Rec(int r) { return r >= 0 && r < PFILE_PHOTO_NUM ? r : 0; }

void EmptySubjects(PHOTO_REC& rec) {
    for (auto& s : rec.subject) {
        s[0] = -1;
        s[1] = 0;
    }
}

// Stable partition of the records by group: group(rec) 0 first, then 1, 2.
template <class F>
void Regroup(PFILE_WRK* file, F group) {
    // Built in a copy, since writing in place would overwrite records not yet read. The group has
    // to be 0, 1 or 2 for every record, or fewer than 16 would be filled in.
    PHOTO_REC out[PFILE_PHOTO_NUM];
    int n = 0;
    for (int g = 0; g < 3; ++g)
        for (const PHOTO_REC& rec : file->rec)
            if (group(rec) == g) out[n++] = rec;
    std::memcpy(file->rec, out, sizeof out);
}

// Exchange sort of the used records, which must already be packed to the front. Equal records may
// change order: sorting 5, 5, 3 upwards swaps the first 5 with the 3 and so puts it behind the
// second.
template <class Less>
void Exchange(PFILE_WRK* file, Less before) {
    const int n = file->count <= PFILE_PHOTO_NUM ? file->count : PFILE_PHOTO_NUM;
    for (int a = 0; a + 1 < n; ++a)
        for (int b = a + 1; b < n; ++b)
            if (before(file->rec[b], file->rec[a])) std::swap(file->rec[a], file->rec[b]);
}

void Clock(const PHOTO_REC& rec, int out[6]) {
    sceCdCLOCK c;
    std::memcpy(&c, rec.clock, sizeof c);
    CdClockBcdToInt(out, &c);
}

// Sorts by one clock field per pass, field 0 first. Pass k swaps only records whose first k fields
// agree, so it cannot upset the order of earlier passes.
void TimeSort(PFILE_WRK* file, bool newest) {
    SortPhotoData_Before(file);
    const int n = file->count <= PFILE_PHOTO_NUM ? file->count : PFILE_PHOTO_NUM;
    for (int k = 0; k < 6; ++k) {
        for (int a = 0; a + 1 < n; ++a) {
            for (int b = a + 1; b < n; ++b) {
                int ta[6], tb[6];
                Clock(file->rec[a], ta);
                Clock(file->rec[b], tb);
                bool same = true;
                for (int f = 0; f < k; ++f) same = same && ta[f] == tb[f];
                if (same && (newest ? tb[k] > ta[k] : tb[k] < ta[k])) std::swap(file->rec[a], file->rec[b]);
            }
        }
    }
}

}  // namespace

void InitPhotoWrk() {
    std::memset(&pfile_wrk, 0, sizeof pfile_wrk);
    // Each record needs a slot of its own; the memset alone would leave all of them on slot 0.
    for (int r = 0; r < PFILE_PHOTO_NUM; ++r) pfile_wrk.rec[r].slot = uint8_t(r);
}

int GetSavePhotoNo() {
    for (const PHOTO_REC& rec : pfile_wrk.rec)
        if (rec.flags == 0) return rec.slot;
    // With no empty record, the last unprotected photo in the present order gives up its slot,
    // which is the oldest if the file has not been sorted.
    for (int r = PFILE_PHOTO_NUM - 1; r >= 0; --r)
        if ((pfile_wrk.rec[r].flags & PFILE_USED) && !(pfile_wrk.rec[r].flags & PFILE_PROTECT))
            return pfile_wrk.rec[r].slot;
    return pfile_wrk.rec[PFILE_PHOTO_NUM - 1].slot;
}

int AddPhotoData(int slot, int score, int place, int chapter, int mode, const uint8_t* clock,
                 const int16_t* subjects, int count) {
    if (slot < 0 || slot >= PFILE_PHOTO_NUM) {
        Vantor_LogPrintf("<<<Warning photo file: slot %d refused\n", slot);
        return 0;
    }
    auto owner = [&]() {
        for (int r = 0; r < PFILE_PHOTO_NUM; ++r)
            if (pfile_wrk.rec[r].slot == slot) return r;
        return -1;
    };
    int target;
    // Full file: the record that owns the slot is emptied and reused, so count stays at 16.
    if (pfile_wrk.count > 15) {
        const int r = owner();
        if (r >= 0) {
            std::memset(&pfile_wrk.rec[r], 0, sizeof(PHOTO_REC));
            pfile_wrk.rec[r].slot = uint8_t(slot);
        }
        SortPhotoData_Before(&pfile_wrk);
        // The sort has moved the emptied record behind the used ones, so its position must be
        // looked up again.
        target = owner();
        if (target < 0) target = 0;
    } else {
        target = pfile_wrk.count++;
        // A deletion leaves its gap in place, so the record at count may hold a photo. With three
        // photos and record 0 deleted, count is 2 and record 2 is in use, so the first empty one,
        // 0, is taken.
        if (pfile_wrk.rec[target].flags & PFILE_USED) {
            for (int r = 0; r < PFILE_PHOTO_NUM; ++r) {
                if (pfile_wrk.rec[r].flags == 0) {
                    target = r;
                    break;
                }
            }
        }
    }
    PHOTO_REC& rec = pfile_wrk.rec[target];
    rec.slot = uint8_t(slot);
    rec.score = uint32_t(score);
    rec.place = int16_t(place);
    rec.chapter = uint8_t(chapter);
    // Assigned rather than added, so a new photo starts unprotected.
    rec.flags = PFILE_USED;
    if (clock) std::memcpy(rec.clock, clock, sizeof rec.clock);
    rec.mode = uint8_t(mode);
    EmptySubjects(rec);
    for (int i = 0; i < 3 && i < count && subjects != nullptr; ++i) {
        // Source entries are four numbers wide with the kind third, so subject 1 takes its kind
        // from index 6 and its number from index 5.
        rec.subject[i][0] = subjects[i * 4 + 2];
        rec.subject[i][1] = subjects[i * 4 + 1];
    }
    MovePhotoDataTop(&pfile_wrk, target);
    return 1;
}

void MovePhotoDataTop(PFILE_WRK* file, int r) {
    if (r < 0 || r >= PFILE_PHOTO_NUM) return;
    // Saved first, because the move writes over record r. For r = 0 nothing moves.
    const PHOTO_REC top = file->rec[r];
    std::memmove(&file->rec[1], &file->rec[0], sizeof(PHOTO_REC) * size_t(r));
    file->rec[0] = top;
}

void DeletePhotoData(int r) {
    PHOTO_REC& rec = pfile_wrk.rec[Rec(r)];
    if (rec.flags == 0) return;
    if (pfile_wrk.count > 0) --pfile_wrk.count;
    // The slot number stays in the record, so GetSavePhotoNo can hand it out again.
    rec.flags = 0;
}

int SetFilePhotoProtect(int r) {
    PHOTO_REC& rec = pfile_wrk.rec[Rec(r)];
    // Refused at 15, one below the 16 records, because a full file needs an unprotected photo to
    // replace.
    if (!(rec.flags & PFILE_USED) || pfile_wrk.protect >= PFILE_PROTECT_MAX) return 0;
    if (!(rec.flags & PFILE_PROTECT)) ++pfile_wrk.protect;
    rec.flags |= PFILE_PROTECT;
    return 1;
}

void DelFilePhotoProtect(int r) {
    if (pfile_wrk.protect > 0) --pfile_wrk.protect;
    pfile_wrk.rec[Rec(r)].flags = PFILE_USED;
}

int GetFilePhotoState(int r) { return pfile_wrk.rec[Rec(r)].flags; }
int GetFilePhotoMode(int r) { return pfile_wrk.rec[Rec(r)].mode; }
int GetFilePhotoAdrNo(int r) { return pfile_wrk.rec[Rec(r)].slot; }
// The pointer names a position, not a photo: after a sort or a new filing it may show another one.
PHOTO_REC* GetPhotoData(int r) { return &pfile_wrk.rec[Rec(r)]; }
int GetFilePhotoNum() { return pfile_wrk.count; }
// The target needs room for all 520 bytes.
void CopyPFileWrk(void* target) { std::memcpy(target, &pfile_wrk, sizeof pfile_wrk); }
PFILE_WRK* GetCamPhotoFile() { return &pfile_wrk; }

void SortPhotoData_Before(PFILE_WRK* file) {
    Regroup(file, [](const PHOTO_REC& r) { return r.flags & PFILE_USED ? 0 : 1; });
}

void SortPhotoData_Protect(PFILE_WRK* file) {
    SortPhotoData_Before(file);
    Regroup(file, [](const PHOTO_REC& r) {
        // Empty records go last, behind both protected and unprotected photos.
        if (!(r.flags & PFILE_USED)) return 2;
        return r.flags & PFILE_PROTECT ? 0 : 1;
    });
}

void SortPhotoData_NonProtect(PFILE_WRK* file) {
    SortPhotoData_Before(file);
    Regroup(file, [](const PHOTO_REC& r) {
        if (!(r.flags & PFILE_USED)) return 2;
        return r.flags & PFILE_PROTECT ? 1 : 0;
    });
}

void SortPhotoData_NewTime(PFILE_WRK* file) { TimeSort(file, true); }
void SortPhotoData_OldTime(PFILE_WRK* file) { TimeSort(file, false); }

void SortPhotoData_BigScore(PFILE_WRK* file) {
    SortPhotoData_Before(file);
    // The first argument is the record further back; true moves it ahead.
    Exchange(file, [](const PHOTO_REC& b, const PHOTO_REC& a) { return b.score > a.score; });
}

void SortPhotoData_SmallScore(PFILE_WRK* file) {
    SortPhotoData_Before(file);
    Exchange(file, [](const PHOTO_REC& b, const PHOTO_REC& a) { return b.score < a.score; });
}

void PhotoDatInit() {
    InitPhotoWrk();
    PhotoObjDatInit();
    PhotoObjInit();
}
