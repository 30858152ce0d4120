// Stand-ins for the room contents; see the header.
#include "game/map/map_contents_standin.h"

#include "game/ingame/map_area_standin.h"

namespace MapContentsStandin {

State& Get() {
    static State state;
    return state;
}

}  // namespace MapContentsStandin

using MapContentsStandin::Get;

namespace {

// Counts a call for room buffer 0 or 1.
void PerBuffer(int (&counts)[2], int buffer) {
    if (buffer == 0 || buffer == 1) ++counts[buffer];
}

}  // namespace

void MapDoorVecInit() { ++Get().doorVecInits; }
void MapDoorVecRelease() { ++Get().doorVecReleases; }
int MapLBuffIsDoorLoaded(const char* name) {
    const int no = FurnNameGetNum(name, 1, 3);
    return no >= 0 && no == Get().doorLoadedNo ? 1 : 0;
}
void MapLBuffLoadDoor(int, const char*, MAP_PUT*) { ++Get().doorWallLoads; }
void MapLBuffDeleteRoom(int buffer) { PerBuffer(Get().wallDeletes, buffer); }

void MapLightRegReset() { ++Get().lightRegResets; }
void MapLightRegOnBuff(int buffer) { PerBuffer(Get().lightRegOn, buffer); }
void MapLightRegOffBuff(int buffer) { PerBuffer(Get().lightRegOff, buffer); }

void MapEffResetAll() { ++Get().effResets; }
void MapEffDeleteAll() { ++Get().effDeleteAll; }
void MapEffRegist(int, int kind, const float*, const float*, int) {
    ++Get().effRegists;
    Get().lastEffKind = kind;
}
void MapEffRoomRegist(int buffer) { PerBuffer(Get().effRoomRegists, buffer); }
void MapEffRoomDelete(int buffer) { PerBuffer(Get().effRoomDeletes, buffer); }
void MapEffVisibleUpdate() { ++Get().effVisibleUpdates; }

void foot_seSetRoom() { ++Get().footRooms; }
