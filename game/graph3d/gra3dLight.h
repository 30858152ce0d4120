// The game light table (39 lights: 0-2 directional, 3-29 point, 30-38 spot)
// and the light sets rooms and characters carry. Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/gra3d.h"

// A light set (5648 bytes).
struct GRA3DLIGHTDATA {
    float ambient[4];
    G3DLIGHT lights[39];
    GRA3DLIGHTSTATUS status[39];
    int32_t initialCount[4];
};
static_assert(sizeof(GRA3DLIGHTDATA) == 5648);
