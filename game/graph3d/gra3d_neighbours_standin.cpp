// Stand-ins for the map, player and film projector services the 3D
// layer's lighting reads; see the header.
#include "game/graph3d/gra3d_neighbours_standin.h"

#include "game/game_standin_input.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3dLight.h"
#include "game/ingame/ingame_wrk.h"

using GameNeighboursStandin::Get;

namespace GameNeighboursStandin {

World& Get() {
    static World world;
    return world;
}

}  // namespace GameNeighboursStandin

int GetPlyrAreaNo() { return Get().playerArea; }
GRA3DCHARLIGHTS* GetPlyrCharLights() {
    // The held lights of the current character's model, else the table's.
    const PLYR_WRK* plyr = ingame_wrk.plyr;
    if (plyr != nullptr && plyr->model != nullptr) return plyr->model->GetLights();
    return Get().charLights;
}

int MapLoadGetBuffID(int area) {
    if (area < 0) return -2;
    for (int b = 0; b < 2; ++b)
        if (Get().bufferArea[b] == area) return b;
    return -1;
}

int MapLoadGetRoomNoNow() { return MapLoadGetBuffID(Get().roomNow) >= 0 ? Get().roomNow : -1; }

void* MapLoadGetAreaData(int room, int entry) {
    const int b = MapLoadGetBuffID(room);
    return b < 0 || entry < 0 || entry >= 7 ? nullptr : Get().roomData[b][entry];
}

int MapLoadCheckDrawFlg(int buffer) { return buffer == 0 || buffer == 1 ? Get().drawable[buffer] : 0; }
int MapLoadCheckLoadEnd(int buffer) { return buffer == 0 || buffer == 1 ? Get().loadEnd[buffer] : 1; }

int MapDrawPrelightRoom(int buffer, int mode) {
    if (buffer != 0 && buffer != 1) return 0;
    Get().prelightCalls[buffer][mode != 0] += 1;
    if (GRA3DLIGHTDATA* set = Get().lights[buffer][0]) gra3dSetLightData(set, nullptr);
    return 0;
}

GRA3DLIGHTDATA* MapDrawGetLightPtr4BuffBank(int buffer, int bank) { return Get().lights[buffer & 1][bank != 0]; }

GRA3DLIGHTDATA* MapDrawGetLightPtr(int area, int bank) {
    const int b = MapLoadGetBuffID(area);
    return b < 0 ? nullptr : Get().lights[b][bank != 0];
}

int CineGetProjectorSpotId() {
    const GameNeighboursStandin::World& w = Get();
    return w.projectorArea == w.playerArea && w.projectorArea == 19 ? 32 : 0x7FFFFFFF;
}

int CineGetProjectorAreaNo() { return Get().projectorArea; }
