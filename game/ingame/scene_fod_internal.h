// What the track player's files share: name search, position decoding and
// the light read of the initial records.
#pragma once

#include <cstdint>

#include "game/ingame/scene_fod.h"

// Whether a track light's name (up to 28 characters) contains `text`.
bool FodNameHas(const char (&name)[28], const char* text);
// A recorded position flipped into the game's axes and moved by `offset`.
void FodFlip(float* out, const uint8_t* in, const float* offset);
// The cone of a spot from its angle in degrees.
void FodSetCone(G3DLIGHT* light, float degrees);
void FodReadInitialLight(FOD_CTRL* player, G3DLIGHT* light, int type, const uint8_t* record);
