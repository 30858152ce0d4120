// The record files of doors, areas and furniture rows for tests: built as
// ECB containers from typed records, and put in place of a loaded file.
#pragma once

#include <cstdint>
#include <vector>

#include "game/ingame/DoorStat.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/map_area.h"
#include "tools/gamedata/event_writer.h"

namespace TestData {

template <class T>
EventBytes RecordFile(const std::vector<T>& records, int record_size = int(sizeof(T))) {
    std::vector<EventBytes> bytes;
    for (const T& r : records) {
        const auto* p = reinterpret_cast<const uint8_t*>(&r);
        bytes.emplace_back(p, p + sizeof(T));
    }
    return EcbFile(record_size, bytes);
}

// Makes the rows the furniture rows of play (the block in use).
void InstallFurnRows(const std::vector<FURN_SAVE_ROW>& rows);
// Makes the records the area data of play.
void InstallAreaData(const std::vector<MAP_AREA_DAT>& records);
// Makes the records the door table (kept until the next call).
void InstallDoorTable(const std::vector<DOOR_STAT_DAT>& records);
// Back to the start of play's tables: no furniture rows or load records, an
// empty area record for each of the areas 0-63, no doors and cleared door
// states, no door in use, and area 0 on side 0.
void ResetIngameTables();

}  // namespace TestData
