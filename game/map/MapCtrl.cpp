// The map's play start and end, its frame update and the position queries
// answered through the room buffers.
#include "game/map/MapCtrl.h"

#include <cstring>

#include "game/ingame/ingame_save.h"
#include "game/ingame/map_area.h"
#include "game/ingame/story_door.h"
#include "game/ingame/FurnSave.h"
#include "game/map/MapDraw.h"
#include "game/map/MapLoad.h"
#include "game/map/MapObjWrk.h"
#include "game/map/MapPut.h"
#include "game/map/MapRcb.h"
#include "game/map/MapRoomFile.h"
#include "game/map/map_height.h"
#include "game/map/map_rectangle.h"

// Starts, runs and ends a map session and answers position queries through the two room buffers.
// Play start resets the map's registries, creates the light controller with its file request, and
// then begins loading the start room; the ready check starts the controller once its file has
// arrived. The height and line queries first turn a room number into a buffer index, and a
// negative index ends them with -1.
CClassPtr<CLightCtl> map_light_ctl;

void MapStartNoSet(int room) { map_start_no = room; }

int MapPlayStartReset() {
    MrecReset();
    MapDrawLightReset();
    MapEffResetAll();
    MapObjInit();
    MapPutResetAll();
    MapDoorVecInit();
    map_light_ctl.Create()->LoadReq();
    // A negative start number means none was chosen, so room 1 is loaded; -1 gives 1, while 0
    // stays 0.
    MapLoadInit(map_start_no < 0 ? 1 : map_start_no);
    return 0;
}

int MapPlayStartIsReady() {
    CLightCtl* ctl = map_light_ctl.Get();
    if (ctl != nullptr) {
        if (ctl->IsLoadEnd() == 0) return 0;
        ctl->Start();
    }
    return 1;
}

void MapReleaseAll() {
    map_light_ctl.Release();
    MapDoorVecRelease();
    MapEffDeleteAll();
    MapObjReleaseAll();
    FurnSaveFree();
    MapLightRegReset();
    MapDrawRelease();
}

void MapLoadIngameInit() { MapAreaSideInit(); }

int MapFrameUpdate() {
    FurnSaveMain();
    MapObjMain();
    if (CLightCtl* ctl = map_light_ctl.Get()) ctl->Update();
    MapLoadWaitMain();
    return 0;
}

int MapAreaAtPos(short floor, const float* pos) {
    const int step = MapDoorModeGet();
    // In modes 0, 1 and 3 the door code alone answers, and its result is returned even when
    // negative. In other modes the buffer is found by position, and a negative index is passed on
    // as the failure value.
    if (step == 0 || step == 1 || step == 3) return MapDoorAreaAtPos(floor, pos);
    const int b = MapLoadGetBuffID4Pos(floor, pos);
    return b < 0 ? b : MapLoadBuff[b].room;
}

int MapAreaGetHeight(float* out, const float* pos, int room, int mh) {
    const int b = MapLoadGetBuffID(room);
    if (b < 0) return -1;
    // A resident room without height data keeps the caller's position: all four floats are copied
    // and 1 is returned.
    if (MapLoadGetRoomData(&MapLoadBuff[b], ROOM_DATA_HEIGHT) == nullptr) {
        std::memcpy(out, pos, sizeof(float) * 4);
        return 1;
    }
    const int found = MhGetMapHeight(out, pos, b, mh);
    // In door mode 0 a miss is tried again in the other buffer; 1 - b turns 0 into 1 and 1 into 0.
    if (found < 0 && MapDoorModeGet() == 0) return MhGetMapHeight(out, pos, 1 - b, mh);
    return found;
}

int MapAreaHitLineCheck(const float* p, const float* q, int room) {
    const int b = MapLoadGetBuffID(room);
    return b < 0 ? -1 : MhHitLineCheck(p, q, b);
}

int MapAreaHitCircle(float radius, float* pos, const float* move, int room, short floor, int mh) {
    const int step = MapDoorModeGet();
    if (step == 0 || step == 1 || step == 3) {
        const int door = MapDoorAreaAtPos(floor, pos);
        // When the door area claims the position, its room replaces the caller's, and mh and floor
        // are derived again to match that room.
        if (door >= 0) {
            room = door;
            const int b = MapLoadGetBuffID(room);
            mh = MapDoorRoomMhGet(b);
            if (b >= 0) floor = static_cast<short>(RcbGetFloor(MapLoadGetRoomData(&MapLoadBuff[b], ROOM_DATA_RCB), mh));
        }
    }
    return MrecWallPushOut(radius, pos, pos, move, room, floor, mh);
}
