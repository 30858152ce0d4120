// Furniture names and load records.
#include "game/ingame/FurnLoad.h"

#include <cstring>

#include "vantor/vantor_log.h"

// Turns furniture names into file numbers, attributes and other fields, and keeps a fixed set of
// load records found by room and name. File number and attribute come from the first table prefix
// that begins the name; the remaining fields are parsed straight from the text. The record
// functions set up the records on first use, and a negative room marks a free one. Model and
// motion pointers are only stored here; nothing in this code frees them.
const FURN_KEY furn_key_tbl[FURN_KEY_NUM] = {
    {"f0", 2783, 0}, {"f1", 2783, 0}, {"f2", 2783, 0}, {"f3", 2783, 0}, {"f4", 2783, 1},
    {"f5", 2783, 2}, {"f6", 2783, 3}, {"f7", 2783, 4}, {"f8", 2783, 4}, {"f9", 2783, 4},
    {"d", 5520, 5},  {"e", -1, 6},    {"area_pos", -1, 7},
};

namespace {

FURN_LOAD_REC furn_load_rec[FURN_LOAD_REC_NUM];
// Zeroed records would look taken by room 0, so they must be initialized before the first search.
bool furn_load_ready = false;

bool FurnIsDigit(char c) { return c >= '0' && c <= '9'; }

const FURN_KEY* FurnKeyFind(const char* name) {
    if (name == nullptr) return nullptr;
    for (const FURN_KEY& k : furn_key_tbl)
        if (std::strncmp(name, k.prefix, std::strlen(k.prefix)) == 0) return &k;
    return nullptr;
}

void FurnLoadReady() {
    if (furn_load_ready) return;
    FurnLoadInitRec();
}

FURN_LOAD_REC* FurnLoadFind(int room, const char* name) {
    FurnLoadReady();
    if (name == nullptr) return nullptr;
    // Four characters decide: "f049_a" and "f049_b" in one room find the same record, the earlier
    // one in the array.
    for (FURN_LOAD_REC& r : furn_load_rec)
        if (r.room >= 0 && r.room == room && std::strncmp(r.name, name, 4) == 0) return &r;
    return nullptr;
}

}  // namespace

// The result is -1 both for an unknown prefix and for a known one without a file, such as "e".
int FurnLoadGetKeyLabel(const char* name) {
    const FURN_KEY* k = FurnKeyFind(name);
    return k != nullptr ? k->file_base : -1;
}

int FurnLoadGetAttr(const char* name) {
    const FURN_KEY* k = FurnKeyFind(name);
    return k != nullptr ? k->attr : -1;
}

int FurnNameGetNum(const char* text, int first, int count) {
    if (count <= 0) return 0;
    if (text == nullptr || first < 0) return -1;
    // Stepping through the skipped characters keeps the read inside a name shorter than the start
    // position.
    for (int i = 0; i < first; ++i)
        if (text[i] == '\0') return -1;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[first + i];
        if (!FurnIsDigit(c)) return -1;
        // Tested before the multiplication, so the value stays at or below 999999999 and fits an
        // int.
        if (v > 99999999) return -1;  // more digits than a name carries
        v = v * 10 + (c - '0');
    }
    return v;
}

// "f049" gives 2783 + 49 = 2832 and "d012" gives 5520 + 12 = 5532. Exactly three digits are read,
// so "f04" gives -2, while a name without a file base gives -1.
int FurnNameGetFileNo(const char* name) {
    const int base = FurnLoadGetKeyLabel(name);
    if (base < 0) return -1;
    if (name[0] != 'f' && name[0] != 'd') return -2;
    const int n = FurnNameGetNum(name, 1, 3);
    return n < 0 ? -2 : base + n;
}

int FurnNameGetNo(const char* name) {
    if (name == nullptr || (name[0] != 'f' && name[0] != 'd')) return -1;
    return FurnNameGetNum(name, 1, 3);
}

int FurnNameGetEventNo(const char* name) {
    if (name == nullptr || name[0] != 'e') return 0;
    const char* no = std::strstr(name, "_no");
    if (no == nullptr) return 0;
    int v = 0;
    // Reading stops at the first character that is no digit: "e1_no34x" gives 34. No digits give
    // 0, the same as no "_no".
    for (const char* p = no + 3; FurnIsDigit(*p) && v <= 99999999; ++p) v = v * 10 + (*p - '0');
    return v;
}

int FurnNameGetZ(const char* name, int* mode) {
    *mode = 3;
    const char* z = name != nullptr ? std::strstr(name, "_z") : nullptr;
    if (z == nullptr) return 0;
    int m;
    switch (z[2]) {
    case 'L': case 'l': m = 0; break;
    case 'N': case 'n': m = 1; break;
    case 'F': case 'f': m = 2; break;
    default: return 0;
    }
    // "_zN-050" gives mode 1 and -50. "_zN50" lacks a third digit, so it gives 0 with mode 3; the
    // mode tells that apart from a real 0.
    const char* d = z + 3;
    const bool minus = *d == '-';
    if (minus) ++d;
    const int v = FurnNameGetNum(d, 0, 3);
    if (v < 0) return 0;
    *mode = m;
    return minus ? -v : v;
}

void FurnLoadInitRec() {
    for (FURN_LOAD_REC& r : furn_load_rec) {
        r = FURN_LOAD_REC{};
        r.room = -1;
    }
    furn_load_ready = true;
}

int FurnLoadAddRec(int room, const char* name, void* model, int size) {
    FurnLoadReady();
    if (name == nullptr) return -1;
    // The length is bounded before the copy below, so the name and its terminator fit the record.
    if (strnlen(name, FURN_LOAD_NAME_SIZE) >= size_t(FURN_LOAD_NAME_SIZE)) {
        Vantor_LogPrintf("***ERR!! furniture name longer than %d characters refused\n", FURN_LOAD_NAME_SIZE - 1);
        return -1;
    }
    for (FURN_LOAD_REC& r : furn_load_rec) {
        // Takes the first free record without looking for an equal name, so a second add makes a
        // second record and searches keep finding the earlier one. The room must not be negative,
        // or the record would count as free.
        if (r.room >= 0) continue;
        r = FURN_LOAD_REC{};
        r.room = room;
        r.size = size;
        std::strcpy(r.name, name);
        r.model = model;
        return 0;
    }
    return -1;
}

void FurnLoadDeleteRoom(int room) {
    FurnLoadReady();
    // Only the room is reset; the other fields stay until the record is reused.
    for (FURN_LOAD_REC& r : furn_load_rec)
        if (r.room == room) r.room = -1;
}

int FurnLoadIsRec(int room, const char* name) { return FurnLoadFind(room, name) != nullptr ? 1 : 0; }

int FurnLoadSetRecFlag(int room, const char* name, uint32_t bits) {
    FURN_LOAD_REC* r = FurnLoadFind(room, name);
    if (r == nullptr) return -1;
    // Bits are added, not replaced, and those above the low 16 are dropped.
    r->flags = static_cast<uint16_t>(r->flags | bits);
    return 0;
}

void FurnLoadClearPrelit(int room) {
    FurnLoadReady();
    for (FURN_LOAD_REC& r : furn_load_rec)
        if (r.room >= 0 && r.room == room) r.flags &= uint16_t(~2u);
}

void FurnLoadClearFlag1(int room) {
    FurnLoadReady();
    for (FURN_LOAD_REC& r : furn_load_rec)
        if (r.room >= 0 && r.room == room) r.flags &= uint16_t(~1u);
}

int FurnLoadGetSize(int room, const char* name) {
    const FURN_LOAD_REC* r = FurnLoadFind(room, name);
    return r != nullptr ? r->size : 0;
}

void* FurnLoadGetMdlPk4(int room, const char* name) {
    const FURN_LOAD_REC* r = FurnLoadFind(room, name);
    return r != nullptr ? r->model : nullptr;
}

void* FurnLoadGetMotPk4(int room, const char* name) {
    const FURN_LOAD_REC* r = FurnLoadFind(room, name);
    return r != nullptr ? r->motion : nullptr;
}

// The pointer leads into the record itself, so it must not be kept past the room's deletion, after
// which the record may serve another name.
uint16_t* FurnLoadGetFlagPtr(int room, const char* name) {
    FURN_LOAD_REC* r = FurnLoadFind(room, name);
    return r != nullptr ? &r->flags : nullptr;
}

void FurnLoadSetMotPk4(int room, const char* name, void* motion) {
    if (FURN_LOAD_REC* r = FurnLoadFind(room, name)) r->motion = motion;
}

int FurnLoadCallFunc(int room, const char* name) {
    const FURN_LOAD_REC* r = FurnLoadFind(room, name);
    // Bit 2 blocks the call until FurnLoadClearPrelit removes it; names beginning with "f049" give
    // 0 regardless.
    if (r == nullptr || (r->flags & 2) != 0) return 0;
    return std::strncmp(name, "f049", 4) == 0 ? 0 : 1;
}
