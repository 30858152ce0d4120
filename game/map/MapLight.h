// Light sets for objects and door passages: the player-only lights, the
// per-object set made from a room's set with fixed scale factors, and the
// blend that brings the lights of the room behind a door onto the door model
// while it opens. Lights 3-29 are points and 30-38 spots; light 38 is the
// player's own light. A light's power and radius are G3dLightPower and
// G3dLightRadius (g3dCore.h). Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/gra3dLight.h"

// Rows by 2 x kind (0 cloth, 1 point chain) + view (1 while a player view
// flag is set); columns: player light intensity, player light colour,
// ambient and power factors.
extern const float map_light_scale[4][4];

struct MAP_LIGHT_SORT {
    G3DLIGHT* light;
    GRA3DLIGHTSTATUS* status;
    int32_t origin;  // 2 the first set, 0 the second
    float strength;
};

struct MAP_LIGHT_DAT {
    int32_t origin;
    G3DLIGHT light;
    GRA3DLIGHTSTATUS status;
};

extern GRA3DLIGHTDATA map_light_dual[3];  // start, target, current
extern float map_light_dual_t;
extern float map_light_dual_max;

// All lights off; light 38 on (unless lock 6 is on) when the player's light
// is forced on or the player's model carries a light that is on.
void MapLightSetPlayerOnly();
// As MapLightSetPlayerOnly, then (unless lock 6 is on) every room light 3-26
// and 30-37 not baked into the prelighting switched on as well.
void MapLightSetPlayerReal();
// 1 when a light's status entry is both enabled and baked into the
// prelighting.
int MapLightIsEnablePrelight(const GRA3DLIGHTSTATUS* status);
// The per-object set of a room set for kind 0 (cloth) or 1 (point chain);
// returns the ambient factor used.
float MapLightMakeRoomReal(GRA3DLIGHTDATA* out, const GRA3DLIGHTDATA* room_set, int kind);
// Prepares the blend from the lights of b towards those of a at pos.
void MapLightMakeDual(GRA3DLIGHTDATA* a, GRA3DLIGHTDATA* b, const float* pos);
// One frame of the blend; the current set.
GRA3DLIGHTDATA* MapLightDualProc();
GRA3DLIGHTDATA* MapLightGetDualWork(int i);
// The strength of a light at pos (0 when it does not reach it).
float MapLightStrength(const G3DLIGHT* light, const float* pos);
// The player's own light when forced on or carried and on; none otherwise.
G3DLIGHT* MapLightPlayerLight();
