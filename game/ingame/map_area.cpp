// The current area, the house side and the moves between areas.
#include "game/ingame/BgSe.h"
#include "game/ingame/ev_ghost.h"
#include "game/ingame/map_area.h"

#include <cstring>

#include "game/player/player.h"
#include "game/ingame/ev_se.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/story_movie.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/map/map_rectangle.h"
#include "vantor/vantor_log.h"

namespace {

// Saved as raw bytes, so the order and size of the fields are the layout of the save block.
struct MAP_AREA {
    int32_t area;
    int32_t side;
};
MAP_AREA map_area;

// The floor of a room-height number in the collision data of the area's
// room; the character's floor when the room is not resident.
int MapAreaMhFloor(int area, int mh, int floor) {
    const int buffer = MapLoadGetBuffID(area);
    if (buffer < 0) return floor;
    void* rcb = MapLoadGetRoomData(MapLoadGetFreeMemAddr(buffer), 3);
    return rcb != nullptr ? RcbGetFloor(rcb, mh) : floor;
}

}  // namespace

void MapAreaNoSet(int area) { map_area.area = area; }
int MapAreaNoGet() { return map_area.area; }
int MapAreaSideGet() { return map_area.side; }

void MapAreaSideSet(int side) {
    // Setting the side already in force returns early, so the loaded rooms are kept.
    if ((side != 0 && side != 1) || side == map_area.side) return;
    map_area.side = side;
    // When the current area is in no buffer the number is negative and matches neither, so both
    // buffers are emptied.
    const int cur = MapLoadGetBuffID(map_area.area);
    for (int b = 0; b < 2; ++b)
        if (b != cur) MapLoadDeleteRoom(b);
}

// Unlike MapAreaSideSet, this leaves the room buffers as they are.
void MapAreaSideInit() { map_area.side = 0; }

int MapAreaIsSideArea(int area) { return area >= 47 && area <= 52 ? 1 : 0; }

// Area 49 on side 1 gives 55, and on side 0 stays 49; an area outside the house is returned
// unchanged on either side.
int MapAreaFileNoGet(int area) { return map_area.side == 1 && MapAreaIsSideArea(area) ? area + 6 : area; }

void MapAreaCameraSet(int area) {
    if (const MAP_AREA_DAT* rec = MapAreaDataGet(area)) {
        MrecSetCameraSet(rec->camera);
        return;
    }
    Vantor_LogPrintf("<<<Warning area %d has no area record: the camera set stays\n", area);
}

// The height number and floor need a current character, but the area is stored even without one.
// The character's present floor is passed on as the fallback for a room that is not loaded.
void MapAreaMhSet(int area, int mh) {
    if (PLYR_WRK* p = PlyrGetCurWrk()) {
        p->mh_no = mh;
        p->floor = static_cast<int16_t>(MapAreaMhFloor(area, mh, p->floor));
    }
    MapAreaNoSet(area);
}

void MapAreaFloorChange(int mh) { MapAreaMhSet(MapAreaNoGet(), mh); }

void MapAreaMoveReq(int area) { MapLoadMoveRoom(area); }

// Meant to be called again while it returns 1: nothing of the move is stored until the room,
// ghosts and sounds are all ready, so area and floor never change halfway.
int MapAreaChange(int area, int mh) {
    MapLoadWaitMain();
    if (MapLoadCheckLoadNow() || !EvGhostPreloadIsEnd() || !ev_seIsReady()) return 1;
    const PLYR_WRK* p = PlyrGetCurWrk();
    // Already at the target, so the camera set and sound area are not set again. Without a
    // character this test fails and the move is carried out each time.
    if (MapAreaNoGet() == area && p != nullptr && p->mh_no == mh) return 0;
    MapAreaMhSet(area, mh);
    MapAreaCameraSet(area);
    GetLayoutSeWrk()->SetArea(area);
    return 0;
}

int MapAreaGetSaveData(void** out) {
    *out = &map_area;
    return sizeof map_area;
}
