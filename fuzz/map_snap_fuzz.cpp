// Feeds arbitrary bytes to the 2D map's room table as the 2048-byte block a
// restored save or file 3849 leaves in it, and as item names. A table whose
// header does not fit the block must read as empty; every record handed out
// must lie inside the block; the name search must stay within each name.
//
// The target compiles the map places and the pack readers; the mark data,
// the layout engine, the load queue, the heap and the log are replaced in
// map_snap_edges.cpp. Seeds: fuzz/corpus/map_snap_fuzz/. Run with
// -max_len=4096.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/2d/B2dCtl.h"
#include "game/map/MapSnap.h"

namespace {

const uint8_t* g_table;

void InsideTable(const void* p) {
    const auto* b = static_cast<const uint8_t*>(p);
    if (b < g_table + 32 || b + sizeof(MAP_SNAP_ROW) > g_table + MAP_SNAP_TABLE_SIZE) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (MapSnapInit(), true);
    (void)started;
    void* block;
    if (MapSnapSaveGet(&block) != MAP_SNAP_TABLE_SIZE) std::abort();
    g_table = static_cast<const uint8_t*>(block);
    std::memset(block, 0, MAP_SNAP_TABLE_SIZE);
    std::memcpy(block, data, size < MAP_SNAP_TABLE_SIZE ? size : MAP_SNAP_TABLE_SIZE);

    const int n = MapSnapRowCount();
    int32_t record;
    std::memcpy(&record, g_table + 12, 4);
    if (n < 0 || (n > 0 && 32 + int64_t{n} * record > MAP_SNAP_TABLE_SIZE)) std::abort();
    for (int i = -1; i <= n; ++i) {
        const MAP_SNAP_ROW* row = MapSnapRow(i);
        if ((i < 0 || i == n) != (row == nullptr)) std::abort();
        if (row != nullptr) InsideTable(row);
    }
    MapSnapStateUpdate();
    MapSnapSetFlagAll(0x02);
    MapSnapClearFlagAll(0x11);
    MapSnapRemapWorld(0, MapSnapGetWrk()->stamp);
    MapSnapIsGroupVisited(1);
    MapSnapGetNo(5, 7);

    // Each run of bytes up to a NUL is an item name.
    for (size_t at = 0; at < size;) {
        const void* end = std::memchr(data + at, 0, size - at);
        const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - (data + at))
                                             : size - at;
        const std::string name(reinterpret_cast<const char*>(data + at), length);
        B2D_ITEM item{};
        item.name = name.c_str();
        const MAP_SNAP_ROW* row = MapSnapItemGetRow(&item);
        if (row != nullptr) InsideTable(row);
        at += length + 1;
    }
    return 0;
}
