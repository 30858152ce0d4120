// The area bookkeeping of play: the current area (one room of the map) and
// the house side, saved together; and the area data, a record file loaded at
// the start of play into a 2560-byte block saved whole, with each area's
// placement variant, camera set and fog settings, which events may edit. A
// file larger than the block is refused with a log line, and records are
// read only while the record count times the record size lies inside the
// block. Game thread only.
#pragma once

#include <cstdint>

constexpr int MAP_AREA_DATA_FILE = 2776;
constexpr int MAP_AREA_DATA_BLOCK_SIZE = 2560;

// One area record, 36 bytes.
struct MAP_AREA_DAT {
    uint8_t area;
    uint8_t side;    // placement variant; the room loader stores the house side for areas 47-49 and 52
    uint8_t camera;  // camera set of the map rectangles
    uint8_t pad;
    float fog[2][4];  // the fog's two defaults: normal view, alternative view
};
static_assert(sizeof(MAP_AREA_DAT) == 36);

void MapAreaNoSet(int area);
int MapAreaNoGet();
int MapAreaSideGet();
// Only 0 or 1; a change empties the room buffer that does not hold the
// current area.
void MapAreaSideSet(int side);
void MapAreaSideInit();
// Areas 47-52 are the house.
int MapAreaIsSideArea(int area);
// On side 1 the house areas use the room files of areas 53-58.
int MapAreaFileNoGet(int area);

void MapAreaDataAlloc();
void MapAreaDataLoad();
void MapAreaDataFree();
// The last record of the area; none when the block is missing, its records
// are not 36 bytes or it holds none.
MAP_AREA_DAT* MapAreaDataGet(int area);
// Takes the area record's camera set; an area without a record keeps the
// camera set in force (a log line).
void MapAreaCameraSet(int area);
// The character's room-height number and its floor in the area's room data,
// and the current area.
void MapAreaMhSet(int area, int mh);
void MapAreaFloorChange(int mh);
void MapAreaMoveReq(int area);
// Moves play to area a at room-height number mh: 1 while a room load, the
// event ghosts or the event sounds are not ready; else 0.
int MapAreaChange(int area, int mh);

int MapAreaGetSaveData(void** out);      // area and side, 8 bytes
int MapAreaDataGetSaveData(void** out);  // the area data block, 2560 bytes
