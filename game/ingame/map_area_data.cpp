// The area data: the records of the areas, loaded into a block saved whole.
#include "game/ingame/map_area.h"

#include <cstring>

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/file/pack.h"
#include "vantor/vantor_log.h"

namespace {

alignas(64) uint8_t map_area_data[MAP_AREA_DATA_BLOCK_SIZE];
bool map_area_data_used = false;

constexpr int kMapAreaRecSize = sizeof(MAP_AREA_DAT);

void MapAreaDataRead() {
    // Cleared first, so a refused or empty file leaves zeros instead of the records of an earlier
    // load.
    std::memset(map_area_data, 0, sizeof map_area_data);
    const int size = GetFileSize(MAP_AREA_DATA_FILE);
    // Checked before the request because LoadReq is given only the address, not the room available
    // there.
    if (size > MAP_AREA_DATA_BLOCK_SIZE) {
        Vantor_LogPrintf("***ERR!! area data refused: %d bytes do not fit its 2560-byte block\n", size);
        return;
    }
    if (size > 0) LoadReq(MAP_AREA_DATA_FILE, map_area_data);
}

}  // namespace

void MapAreaDataAlloc() {
    map_area_data_used = true;
    MapAreaDataRead();
}

void MapAreaDataLoad() { MapAreaDataRead(); }

// The block is static, so only the flag changes: lookups find nothing until MapAreaDataAlloc sets
// it again, and MapAreaDataLoad alone does not.
void MapAreaDataFree() { map_area_data_used = false; }

MAP_AREA_DAT* MapAreaDataGet(int area) {
    if (!map_area_data_used) return nullptr;
    // The cast below relies on records of exactly this size.
    if (EcbGetSize(map_area_data, MAP_AREA_DATA_BLOCK_SIZE) != kMapAreaRecSize) return nullptr;
    MAP_AREA_DAT* found = nullptr;
    for (int i = 0, n = EcbGetNum(map_area_data, MAP_AREA_DATA_BLOCK_SIZE); i < n; ++i) {
        auto* rec = static_cast<MAP_AREA_DAT*>(EcbGetData(map_area_data, i, MAP_AREA_DATA_BLOCK_SIZE));
        if (rec == nullptr) return nullptr;  // the count runs past the block
        // The search goes on after a match, so with records 3 and 7 for one area, 7 is returned. A
        // null record above discards an earlier match too.
        if (rec->area == area) found = rec;
    }
    return found;
}

int MapAreaDataGetSaveData(void** out) {
    *out = map_area_data;
    return MAP_AREA_DATA_BLOCK_SIZE;
}
