// Feeds arbitrary bytes to the three record files of play as they lie in
// memory after a load or a restored save: the door table, the saved
// furniture rows (0x3000-byte block) and the area data (2560-byte block), and
// the rest as names. Every record handed out must lie inside its file or
// block and hold every field read; the door marks may fill no more than 256
// entries; the name rules must stay within each name.
//
// Input: three 16-bit little-endian lengths, then the door table, the
// furniture block and the area block of those lengths, then names separated
// by NUL bytes. The target compiles the door states, the furniture rows and
// names, the area data and the pack readers; the load queue, the heap, the
// current character and the log are replaced in ingame_data_edges.cpp.
// Seeds: fuzz/corpus/ingame_data_fuzz/. Run with -max_len=16384.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/ingame/DoorStat.h"
#include "game/ingame/FurnLoad.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/map_area.h"

namespace {

void Inside(const void* p, size_t size, const void* block, size_t block_size) {
    const auto* b = static_cast<const uint8_t*>(p);
    const auto* start = static_cast<const uint8_t*>(block);
    if (b < start + 32 || b + size > start + block_size) std::abort();
}

size_t Take(const uint8_t*& data, size_t& size, size_t want, std::vector<uint8_t>& out) {
    const size_t n = want < size ? want : size;
    out.assign(data, data + n);
    data += n;
    size -= n;
    return n;
}

void Doors(const std::vector<uint8_t>& table) {
    DoorStatSetTable(table.empty() ? nullptr : table.data(), uint32_t(table.size()));
    DoorStatClear();
    for (int i = 0; i < 300; ++i) {
        int32_t n = i;
        if (32 + size_t(i) * 4 + 4 <= table.size()) std::memcpy(&n, table.data() + 32 + size_t(i) * 4, 4);
        if (const DOOR_STAT_DAT* d = DoorStatGetData(n)) Inside(d, sizeof *d, table.data(), table.size());
        DoorStatSetLock(n, i);
        DoorStatSetKnown(n, i & 1);
        DoorStatSetNoUse(n, i & 2);
        (void)DoorStatGetLock(n);
        const uint32_t* w = DoorStatGetWrk(n);
        void* words;
        const int bytes = DoorStatSaveGet(&words);
        if (w < static_cast<uint32_t*>(words) || w >= static_cast<uint32_t*>(words) + bytes / 4) std::abort();
    }
    DoorStatApply();
    DoorStatClearKnownAll();
    struct Guarded {
        int out[DOOR_STAT_REC_MAX];
        int guard = 0x5A5A5A5A;
    } marks;
    for (int mark = -1; mark < 4; ++mark) {
        if (DoorGetMarkDoors(mark, marks.out) > DOOR_STAT_REC_MAX) std::abort();
        if (DoorGetMarkDoorNos(mark, marks.out) > DOOR_STAT_REC_MAX) std::abort();
        if (marks.guard != 0x5A5A5A5A) std::abort();
    }
    DoorStatSetTable(nullptr, 0);
}

void Furniture(const std::vector<uint8_t>& bytes) {
    FurnSaveAlloc();
    void* block = FurnSaveGetBuf();
    if (!bytes.empty())
        std::memcpy(block, bytes.data(), bytes.size() < FURN_SAVE_BLOCK_SIZE ? bytes.size() : FURN_SAVE_BLOCK_SIZE);
    const int n = FurnSaveGetNum();
    for (int i = -1; i <= n; ++i) {
        FURN_SAVE_ROW* r = FurnSaveGetRow(i);
        if ((i < 0 || i == n) != (r == nullptr)) std::abort();
        if (r == nullptr) continue;
        Inside(r, sizeof *r, block, FURN_SAVE_BLOCK_SIZE);
        FurnSaveSetVisible(r, i & 15, i);
        (void)FurnSaveGetVisible(r, i & 15);
        if (FurnSaveFind(r->room, r->kind, r->number, r->sub) == nullptr) std::abort();
    }
    FurnSaveMain();
    for (int k = 0; k < 3; ++k)
        if (FURN_SAVE_ROW* r = FurnSaveFind(-1, k, 1, -1)) Inside(r, sizeof *r, block, FURN_SAVE_BLOCK_SIZE);
}

void Areas(const std::vector<uint8_t>& bytes) {
    MapAreaDataAlloc();
    void* block;
    const int size = MapAreaDataGetSaveData(&block);
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size() < size_t(size) ? bytes.size() : size_t(size));
    for (int a = -1; a <= 256; ++a)
        if (const MAP_AREA_DAT* r = MapAreaDataGet(a)) Inside(r, sizeof *r, block, size_t(size));
}

void Names(const uint8_t* data, size_t size) {
    FurnLoadInitRec();
    for (size_t at = 0; at < size;) {
        const void* end = std::memchr(data + at, 0, size - at);
        const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - (data + at))
                                             : size - at;
        const std::string name(reinterpret_cast<const char*>(data + at), length);
        const char* s = name.c_str();
        int mode = 0;
        (void)FurnNameGetFileNo(s);
        (void)FurnNameGetNo(s);
        (void)FurnNameGetEventNo(s);
        (void)FurnNameGetZ(s, &mode);
        (void)FurnLoadGetAttr(s);
        (void)FurnSaveGetKind(s);
        (void)FurnSaveFindName(-1, s);
        for (int first = -1; first <= int(length) + 1; ++first) (void)FurnNameGetNum(s, first, 3);
        if (FurnLoadAddRec(0, s, nullptr, int(length)) == 0 && FurnLoadIsRec(0, s) != 1) std::abort();
        (void)FurnLoadCallFunc(0, s);
        at += length + 1;
    }
    FurnLoadInitRec();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    uint16_t lengths[3];
    std::memcpy(lengths, data, sizeof lengths);
    data += 6;
    size -= 6;
    std::vector<uint8_t> doors, furniture, areas;
    Take(data, size, lengths[0], doors);
    Take(data, size, lengths[1], furniture);
    Take(data, size, lengths[2], areas);
    Doors(doors);
    Furniture(furniture);
    Areas(areas);
    Names(data, size);
    return 0;
}
