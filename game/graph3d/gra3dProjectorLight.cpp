// The film projector's special spot light and the room-level bake and clear
// entry points.
#include <cstring>

#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/photo/cine_film.h"
#include "game/map/MapDraw.h"
#include "game/map/MapLoad.h"
#include "game/player/player.h"
#include "vantor/vantor_rand.h"

namespace {

// Keeps the projector's spot light in step with the film and starts the baking or clearing of room
// lighting. gra3dUpdateSpecialLight copies the projector's light out of the room's light set into
// s_ProjectorSpot, then overrides its reach and brightness; gra3dGetProjectorSpot hands out that
// same object. The room functions turn area numbers into load buffers and pass those to the map
// drawing.
int s_bSpecialLightActive = 0;

G3DLIGHT MakeProjectorSpot() {
    G3DLIGHT l = {};
    l.position[3] = 1.0f;
    l.type = G3D_LIGHT_NONE;
    l.scale = 1.0f;
    return l;
}

G3DLIGHT s_ProjectorSpot = MakeProjectorSpot();

void PrelightRooms(int mode) {
    const int b = MapLoadGetBuffID(GetPlyrAreaNo());
    if (!MapLoadCheckDrawFlg(b)) return;
    MapDrawPrelightRoom(b, mode);
    // Buffers are numbered 0 and 1, so 1 - b is the other one; it is taken only once its load has
    // ended.
    if (MapLoadCheckLoadEnd(1 - b)) MapDrawPrelightRoom(1 - b, mode);
}

}  // namespace

void gra3dSetSpecialLight(int on) { s_bSpecialLightActive = on; }
int gra3dIsSpecialLightActive() { return s_bSpecialLightActive; }
G3DLIGHT* gra3dGetProjectorSpot() { return &s_ProjectorSpot; }
int gra3dGetProjectorSpotId() { return CineGetProjectorSpotId(); }

void gra3dUpdateSpecialLight() {
    if (!s_bSpecialLightActive) return;
    const int id = CineGetProjectorSpotId();
    if (id == G3D_LIGHT_NONE) return;
    const int area = CineGetProjectorAreaNo();
    if (area != GetPlyrAreaNo()) return;
    const GRA3DLIGHTDATA* set = MapDrawGetLightPtr4BuffBank(MapLoadGetBuffID(area), 0);
    if (!set) return;  // the room's light set is not there (yet)
    s_ProjectorSpot = set->lights[id];
    s_ProjectorSpot.range = 2800.0f;
    s_ProjectorSpot.nearDistance = 2600.0f;
    // Flicker: a random value of 1073741760 is half the divisor and gives 0.425.
    const float v = 0.4f + (static_cast<float>(Vantor_Rand()) / 2147483520.0f) * 0.049999978f;
    for (float& c : s_ProjectorSpot.diffuse) c = v;
}

void gra3dPrelightScene(int room) {
    if (room >= 0) MapDrawPrelightRoom(MapLoadGetBuffID(room), 0);
}

void gra3dPrelight(int mode) { PrelightRooms(mode); }
void gra3dClearPrelight() { PrelightRooms(1); }
