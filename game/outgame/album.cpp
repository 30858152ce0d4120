/*
 * Holds the photo album's working state and the edits made on it. A side consists of a file of
 * photo records and a store of thumbnails and pictures, tied together by the slot number in the
 * record. AlbumSetIngame takes a snapshot of the camera's records, AlbumEditInit turns it into the
 * first side, and AlbumEditEnd writes the edited side back. Between those two calls photos can be
 * copied, erased, protected and sorted. The save functions hand out addresses and sizes of the
 * side currently selected.
 */
#include "game/outgame/album.h"

#include <cstring>

#include "game/2d/BpCtl.h"
#include "game/common/play_time.h"
#include "game/photo/photo_make.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

ALBUM_SEL album_sel = {0, 0, -1, {-1, -1}};
ALBUM_FILE album_file[ALBUM_SIDE_NUM];
ALBUM_INFO album_cur_info[ALBUM_SIDE_NUM];
ALBUM_INFO album_slot_info[ALBUM_CARD_NUM];

namespace {

uint8_t album_in_game = 0;
int album_open_arg = 0;
PFILE_WRK album_cam_snapshot;
// Null outside an editing session; the functions that hand out pixels then return null as well.
uint8_t* album_photo_buf[ALBUM_SIDE_NUM];

struct ALBUM_INGAME_SAVE {
    int32_t flag;
    uint8_t pad[4];
};
ALBUM_INGAME_SAVE album_ingame_save;

using SortFunc = void (*)(PFILE_WRK*);
// By order + 2 x key: time, score, protection; each newest / highest /
// protected first, then the other way.
const SortFunc sort_func[6] = {
    SortPhotoData_NewTime, SortPhotoData_OldTime,  SortPhotoData_BigScore,
    SortPhotoData_SmallScore, SortPhotoData_Protect, SortPhotoData_NonProtect,
};

bool SideOk(int side) { return side >= 0 && side < ALBUM_SIDE_NUM; }
bool PhotoOk(int side, int photo) { return SideOk(side) && photo >= 0 && photo < PFILE_PHOTO_NUM; }

// Gives each record its own slot. Leaving the zeros from memset would make all photos of the side
// share the picture place 0.
void MakeEmpty(ALBUM_FILE* a, int kind) {
    std::memset(a, 0, sizeof(*a));
    for (int i = 0; i < PFILE_PHOTO_NUM; ++i) a->pfile.rec[i].slot = static_cast<uint8_t>(i);
    a->kind = static_cast<uint8_t>(kind);
}

// The checks cover the side, its store and the slot, but not the offset, which the caller must
// derive from that same slot.
uint8_t* StoreAt(int side, int slot, int offset, int size) {
    if (!SideOk(side) || album_photo_buf[side] == nullptr || slot < 0 || slot >= PFILE_PHOTO_NUM) return nullptr;
    (void)size;
    return album_photo_buf[side] + offset;
}

uint8_t* Thumb(int side, int slot) { return StoreAt(side, slot, slot * ALBUM_THUMB_SIZE, ALBUM_THUMB_SIZE); }
uint8_t* Picture(int side, int slot) {
    return StoreAt(side, slot, ALBUM_PIC_OFFSET + slot * ALBUM_PIC_SIZE, ALBUM_PIC_SIZE);
}

// A date of -1 and a count of 255 mark a slot without information. AlbumSlotInfoGetPhotoNum also
// answers 255 for a slot number out of range.
void InfoClear(ALBUM_INFO* info) {
    std::memset(info, 0, sizeof(*info));
    info->year = info->month = info->day = -1;
    info->num = 255;
}

}  // namespace

void AlbumSetIngame(int mode, int open_arg) {
    album_in_game = static_cast<uint8_t>(mode);
    album_open_arg = open_arg;
    // The snapshot is taken now, not when the album opens. Photos taken between this call and
    // AlbumEditInit would not appear in the album.
    if (album_in_game != 0) CopyPFileWrk(&album_cam_snapshot);
}

int AlbumIsIngame() { return album_in_game; }
int AlbumGetOpenArg() { return album_open_arg; }

// Both sides start empty; in game the first is then replaced by the camera snapshot. Returns 0
// when the arena has no room for the second store, and in that case the first side is already set
// up.
int AlbumEditInit() {
    MakeEmpty(&album_file[0], 1);
    MakeEmpty(&album_file[1], 1);
    if (album_in_game != 0) {
        std::memcpy(&album_file[0].pfile, &album_cam_snapshot, sizeof(PFILE_WRK));
        album_file[0].kind = ALBUM_KIND_CAMERA;
    }
    // The camera keeps its thumbnails right before its picture slots: one
    // store of the album's layout.
    album_photo_buf[0] = reinterpret_cast<uint8_t*>(Vantor_GetHostPointer(PHOTO_THUMB_ADDR));
    const uint32_t block = BpArenaAlloc(ALBUM_STORE_SIZE);
    album_photo_buf[1] = block != 0 ? reinterpret_cast<uint8_t*>(Vantor_GetHostPointer(block)) : nullptr;
    if (album_photo_buf[1] == nullptr) {
        Vantor_LogPrintf("<<<Warning album: no room for the second album's photos\n");
        return 0;
    }
    return 1;
}

void AlbumEditEnd() {
    // The first side replaces the camera's records as a whole, so erased photos and changed
    // protection take effect here. The pixels need no copy because that side's store is the
    // camera's own memory.
    if (album_in_game != 0) {
        PFILE_WRK* cam = GetCamPhotoFile();
        std::memcpy(cam, &album_file[0].pfile, sizeof(PFILE_WRK));
        SortPhotoData_Before(cam);
    }
    album_photo_buf[0] = album_photo_buf[1] = nullptr;
}

void AlbumIngameFlagClear() { album_ingame_save.flag = 0; }
void AlbumIngameFlagSet() {
    if (album_in_game != 0) album_ingame_save.flag = 1;
}
// Outside in-game mode 1 the answer is 1 whatever the saved flag holds.
int AlbumIngameFlagGet() { return album_in_game == 1 ? album_ingame_save.flag : 1; }
int AlbumIngameSaveGet(void** out) {
    *out = &album_ingame_save;
    return sizeof(album_ingame_save);
}

PFILE_WRK* AlbumGetPFile(int side) { return SideOk(side) ? &album_file[side].pfile : nullptr; }
int AlbumInfoGetKind(int side) { return SideOk(side) ? album_file[side].kind : 0; }
void AlbumInfoSetKind(int side, int kind) {
    if (!SideOk(side)) return;
    // A reset discards all the side's records and leaves it with kind 1; other values change the
    // kind alone.
    if (kind == ALBUM_KIND_RESET)
        MakeEmpty(&album_file[side], 1);
    else
        album_file[side].kind = static_cast<uint8_t>(kind);
}
int AlbumInfoIsCamera(int side) { return SideOk(side) && album_file[side].kind == ALBUM_KIND_CAMERA ? 1 : 0; }
int AlbumGetPhotoNum(int side) { return SideOk(side) ? album_file[side].pfile.count : 0; }
void AlbumSetPhotoNum(int side, int num) {
    if (SideOk(side)) album_file[side].pfile.count = static_cast<uint8_t>(num);
}
PHOTO_REC* AlbumGetPhoto(int side, int photo) {
    return PhotoOk(side, photo) ? &album_file[side].pfile.rec[photo] : nullptr;
}
int AlbumPhotoGetAdrNo(int side, int photo) { return PhotoOk(side, photo) ? album_file[side].pfile.rec[photo].slot : 0; }
int AlbumPhotoIsUsed(int side, int photo) {
    return PhotoOk(side, photo) && (album_file[side].pfile.rec[photo].flags & PFILE_USED) ? 1 : 0;
}
int AlbumPhotoIsProtected(int side, int photo) {
    return PhotoOk(side, photo) && (album_file[side].pfile.rec[photo].flags & PFILE_PROTECT) ? 1 : 0;
}
int AlbumPhotoIsFlag3(int side, int photo) {
    return PhotoOk(side, photo) && album_file[side].pfile.rec[photo].mode != 0 ? 1 : 0;
}
uint8_t* AlbumGetPhotoBuf(int side) { return SideOk(side) ? album_photo_buf[side] : nullptr; }
const uint8_t* AlbumPhotoThumb(int side, int photo) {
    // Goes by the record's slot, not by its position. Sorting works on the records and leaves the
    // pixels where they are: a photo sorted to position 0 with slot 5 still has its thumbnail at 5
    // * ALBUM_THUMB_SIZE.
    return PhotoOk(side, photo) ? Thumb(side, album_file[side].pfile.rec[photo].slot) : nullptr;
}
const uint8_t* AlbumPhotoPicture(int side, int photo) {
    return PhotoOk(side, photo) ? Picture(side, album_file[side].pfile.rec[photo].slot) : nullptr;
}

int AlbumSearchUsedPhoto(int side) {
    for (int i = 0; i < PFILE_PHOTO_NUM; ++i)
        if (AlbumPhotoIsUsed(side, i)) return i;
    return -1;
}

int AlbumSearchFreePhoto(int side) {
    // Needed here though AlbumSearchUsedPhoto does without it: AlbumPhotoIsUsed returns 0 for a
    // bad side, which the loop would take for a free photo at 0.
    if (!SideOk(side)) return -1;
    for (int i = 0; i < PFILE_PHOTO_NUM; ++i)
        if (!AlbumPhotoIsUsed(side, i)) return i;
    return -1;
}

// Copies the pixels and the record into the destination, which may be free or hold an unprotected
// photo that is then overwritten. All refusals come before the first write, so a return of 0
// leaves both sides unchanged.
int AlbumPhotoCopy(int src_side, int src_photo, int dst_side, int dst_photo) {
    if (!AlbumPhotoIsUsed(src_side, src_photo) || !PhotoOk(dst_side, dst_photo)) return 0;
    // Over a protected photo the protect count would no longer match.
    if (AlbumPhotoIsProtected(dst_side, dst_photo)) return 0;
    PHOTO_REC& src = album_file[src_side].pfile.rec[src_photo];
    PHOTO_REC& dst = album_file[dst_side].pfile.rec[dst_photo];
    const uint8_t* src_pic = Picture(src_side, src.slot);
    const uint8_t* src_thumb = Thumb(src_side, src.slot);
    uint8_t* dst_pic = Picture(dst_side, dst.slot);
    uint8_t* dst_thumb = Thumb(dst_side, dst.slot);
    // The thumbnails need no test of their own: they come from the same side and slot, and so are
    // null exactly when the pictures are.
    if (src_pic == nullptr || dst_pic == nullptr) return 0;
    std::memmove(dst_pic, src_pic, ALBUM_PIC_SIZE);
    std::memmove(dst_thumb, src_thumb, ALBUM_THUMB_SIZE);
    // Must look at the old flags, before they are overwritten below. Replacing a used photo leaves
    // the count as it was.
    if (!(dst.flags & PFILE_USED)) ++album_file[dst_side].pfile.count;
    // The destination keeps its own slot, since its pixels were written there. With the source's
    // slot two records could end up pointing at one picture.
    const uint8_t slot = dst.slot;
    std::memmove(&dst, &src, 30);
    dst.slot = slot;
    // The copy starts unprotected even if the source was protected, which keeps the destination's
    // protect count right.
    dst.flags = PFILE_USED;
    return 1;
}

// Clears the record's flags and lowers the count. The slot stays in the record, so the place can
// be filled again by AlbumPhotoCopy.
int AlbumPhotoErase(int side, int photo) {
    if (!AlbumPhotoIsUsed(side, photo) || AlbumPhotoIsProtected(side, photo)) return 0;
    album_file[side].pfile.rec[photo].flags = 0;
    --album_file[side].pfile.count;
    return 1;
}

int AlbumPhotoProtectToggle(int side, int photo) {
    if (!AlbumPhotoIsUsed(side, photo)) return 0;
    PFILE_WRK& f = album_file[side].pfile;
    PHOTO_REC& r = f.rec[photo];
    if (r.flags & PFILE_PROTECT) {
        r.flags &= static_cast<uint8_t>(~PFILE_PROTECT);
        --f.protect;
        return 1;
    }
    // Only setting protection can fail on the limit; removing it is handled above and works at any
    // count.
    if (f.protect >= PFILE_PROTECT_MAX) return 0;
    r.flags |= PFILE_PROTECT;
    ++f.protect;
    return 1;
}

int AlbumSortPhoto(int side, int key, int order) {
    if (!SideOk(side) || key < 0 || key > 2 || order < 0 || order > 1) return 0;
    // Key 1 with order 0 picks entry 2, the highest score first; key 2 with order 1 picks entry 5,
    // unprotected first.
    sort_func[order + 2 * key](&album_file[side].pfile);
    return 1;
}

// A destination side, once chosen, takes precedence over the side being edited; a negative value
// means none is chosen. The result is not range checked, so callers test it with SideOk.
int AlbumDispGetCurAlbum() { return album_sel.dst_side >= 0 ? album_sel.dst_side : album_sel.edit_side; }
int AlbumDispGetCurPhoto() {
    if (album_sel.dst_side >= 0 && album_sel.dst_side < ALBUM_SIDE_NUM) return album_sel.dst_photo[album_sel.dst_side];
    return album_sel.edit_photo;
}

// Fills in today's date, the kind and the photo count for the current side. AlbumSaveGetInfo hands
// out this same record, so it needs a new stamp after edits to match the album.
void AlbumCurInfoStamp() {
    const int side = AlbumDispGetCurAlbum();
    if (!SideOk(side)) return;
    int now[6];
    CdClockReadInt(now);
    ALBUM_INFO& info = album_cur_info[side];
    std::memset(&info, 0, sizeof(info));
    info.year = now[0];
    info.month = now[1];
    info.day = now[2];
    info.kind = album_file[side].kind;
    info.num = album_file[side].pfile.count;
}

void AlbumSlotInfoClear(int n) {
    if (n >= 0 && n < ALBUM_CARD_NUM) InfoClear(&album_slot_info[n]);
}
void AlbumSlotInfoClearAll() {
    for (int n = 0; n < ALBUM_CARD_NUM; ++n) AlbumSlotInfoClear(n);
}
void AlbumSlotInfoSetCur(int n) {
    const int side = AlbumDispGetCurAlbum();
    if (n >= 0 && n < ALBUM_CARD_NUM && SideOk(side)) album_slot_info[n] = album_cur_info[side];
}
void AlbumCurInfoSetSlot(int n) {
    const int side = AlbumDispGetCurAlbum();
    if (n >= 0 && n < ALBUM_CARD_NUM && SideOk(side)) album_cur_info[side] = album_slot_info[n];
}
ALBUM_INFO* AlbumSlotInfoGet(int n) { return n >= 0 && n < ALBUM_CARD_NUM ? &album_slot_info[n] : nullptr; }
int AlbumSlotInfoGetKind(int n) { return n >= 0 && n < ALBUM_CARD_NUM ? album_slot_info[n].kind : 0; }
int AlbumSlotInfoGetPhotoNum(int n) { return n >= 0 && n < ALBUM_CARD_NUM ? album_slot_info[n].num : 255; }

int AlbumSaveGetInfo(void** out) {
    const int side = AlbumDispGetCurAlbum();
    *out = &album_cur_info[SideOk(side) ? side : 0];
    return sizeof(ALBUM_INFO);
}
int AlbumSaveGetData(void** out) {
    const int side = AlbumDispGetCurAlbum();
    *out = &album_file[SideOk(side) ? side : 0];
    return sizeof(ALBUM_FILE);
}
int AlbumSaveGetPhoto(void** out) {
    // Without a store (no album open) the bytes land in a scratch block, so
    // that the file keeps its layout.
    alignas(16) static uint8_t spare[ALBUM_STORE_SIZE];
    const int side = AlbumDispGetCurAlbum();
    uint8_t* store = SideOk(side) ? album_photo_buf[side] : nullptr;
    *out = store != nullptr ? store : spare;
    return static_cast<int>(ALBUM_STORE_SIZE);
}

// Checks a record before it is used as an album. The count may equal PFILE_PHOTO_NUM, a full
// album, but a slot must stay below it because it is multiplied into a store offset. The copy lets
// the record come from a buffer of any alignment.
int AlbumFileCheck(const void* record) {
    ALBUM_FILE a;
    std::memcpy(&a, record, sizeof(a));
    if (a.pfile.count > PFILE_PHOTO_NUM || a.pfile.protect > PFILE_PROTECT_MAX || a.kind > ALBUM_KIND_MAX) return 0;
    for (const PHOTO_REC& r : a.pfile.rec)
        if (r.slot >= PFILE_PHOTO_NUM) return 0;
    return 1;
}
