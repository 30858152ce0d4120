// Stand-ins for the room contents the room buffers and the room scene call
// until they are built: the door and light-region
// walls, the light registrations, the map effects and the footsteps' room
// change. Each keeps the name and signature of the real call and does the
// least its callers need; calls are counted in MapContentsStandin for tests,
// until the units that own them replace this file (both together fail the
// link).
#pragma once

#include <cstdint>

struct MAP_PUT;

// Door walls and light-region walls.
void MapDoorVecInit();
void MapDoorVecRelease();
int MapLBuffIsDoorLoaded(const char* name);
void MapLBuffLoadDoor(int buffer, const char* name, MAP_PUT* put);
void MapLBuffDeleteRoom(int buffer);

// Light registrations.
void MapLightRegReset();
void MapLightRegOnBuff(int buffer);
void MapLightRegOffBuff(int buffer);

// Map effects.
void MapEffResetAll();
void MapEffDeleteAll();
void MapEffRegist(int buffer, int kind, const float* pos, const float* rot, int event);
void MapEffRoomRegist(int buffer);
void MapEffRoomDelete(int buffer);
void MapEffVisibleUpdate();

// Footsteps: opens the banks the resident rooms need.
void foot_seSetRoom();

namespace MapContentsStandin {

struct State {
    int doorVecInits = 0;
    int doorVecReleases = 0;
    int doorLoadedNo = -1;  // MapLBuffIsDoorLoaded answers 1 for this door number
    int doorWallLoads = 0;
    int wallDeletes[2] = {0, 0};
    int lightRegResets = 0;
    int lightRegOn[2] = {0, 0};
    int lightRegOff[2] = {0, 0};
    int effResets = 0;
    int effDeleteAll = 0;
    int effRegists = 0;
    int lastEffKind = -1;
    int effRoomRegists[2] = {0, 0};
    int effRoomDeletes[2] = {0, 0};
    int effVisibleUpdates = 0;
    int footRooms = 0;
};
State& Get();

}  // namespace MapContentsStandin
