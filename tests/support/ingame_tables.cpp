/*
 * Turns typed records into container bytes and puts them where play reads its tables: furniture
 * and area data are copied into blocks allocated first, while the door table is handed over by
 * pointer.
 */
#include "support/ingame_tables.h"

#include <cstring>

#include "game/ingame/FurnLoad.h"
#include "game/ingame/story_door.h"

namespace TestData {

namespace {

// Zeroes the block first, so a short file leaves no old rows behind it; a longer one is cut at the
// block's size.
void CopyInto(void* block, size_t block_size, const EventBytes& file) {
    std::memset(block, 0, block_size);
    std::memcpy(block, file.data(), file.size() < block_size ? file.size() : block_size);
}

}  // namespace

void InstallFurnRows(const std::vector<FURN_SAVE_ROW>& rows) {
    FurnSaveAlloc();
    CopyInto(FurnSaveGetBuf(), FURN_SAVE_BLOCK_SIZE, RecordFile(rows));
}

void InstallAreaData(const std::vector<MAP_AREA_DAT>& records) {
    MapAreaDataAlloc();
    void* block;
    MapAreaDataGetSaveData(&block);
    CopyInto(block, MAP_AREA_DATA_BLOCK_SIZE, RecordFile(records));
}

void InstallDoorTable(const std::vector<DOOR_STAT_DAT>& records) {
    // Static, as the door code is given a pointer into these bytes.
    static EventBytes table;
    table = RecordFile(records);
    DoorStatSetTable(table.data(), uint32_t(table.size()));
}

void ResetIngameTables() {
    FurnLoadInitRec();
    InstallFurnRows({});
    std::vector<MAP_AREA_DAT> areas(64);
    for (int i = 0; i < 64; ++i) areas[size_t(i)].area = uint8_t(i);
    InstallAreaData(areas);
    InstallDoorTable({});
    DoorStatClear();
    MapDoorInit();
    MapAreaNoSet(0);
    MapAreaSideInit();
}

}  // namespace TestData
