// Stand-ins for what the 3D layer's lighting reads of the map, the player
// and the film projector until those are built: rooms, areas and light sets
// come from a small table tests can fill.
#pragma once

struct GRA3DLIGHTDATA;
struct GRA3DCHARLIGHTS;

// Player: the room the player is in and the character light block (null:
// none) of the current player work: its model's held lights when it has a
// model, else the block of the table below.
int GetPlyrAreaNo();
GRA3DCHARLIGHTS* GetPlyrCharLights();

// Map: room buffers, their room data and their light sets.
int MapLoadGetBuffID(int area);
// The current room when resident, else -1.
int MapLoadGetRoomNoNow();
// Entry 0-6 of a resident room's data; none for a negative or absent room.
void* MapLoadGetAreaData(int room, int entry);
int MapLoadCheckDrawFlg(int buffer);
int MapLoadCheckLoadEnd(int buffer);
int MapDrawPrelightRoom(int buffer, int mode);
GRA3DLIGHTDATA* MapDrawGetLightPtr4BuffBank(int buffer, int bank);
GRA3DLIGHTDATA* MapDrawGetLightPtr(int area, int bank);

// Film projector.
int CineGetProjectorSpotId();
int CineGetProjectorAreaNo();

namespace GameNeighboursStandin {

struct World {
    int playerArea = 0;
    GRA3DCHARLIGHTS* charLights = nullptr;
    int bufferArea[2] = {-1, -1};  // the area each room buffer holds
    int roomNow = -1;
    void* roomData[2][7] = {};  // [buffer][entry]
    int drawable[2] = {0, 0};
    int loadEnd[2] = {1, 1};
    GRA3DLIGHTDATA* lights[2][2] = {};  // [buffer][bank]
    int projectorArea = -1;
    int prelightCalls[2][2] = {};  // [buffer][mode != 0]
};
World& Get();

}  // namespace GameNeighboursStandin

