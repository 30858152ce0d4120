// Saved records of the out-of-game screens: options, missions and the photo
// album (its getters live with the album, game/outgame/album.h).
#pragma once

#include "game/outgame/album.h"
#include "game/outgame/mission.h"  // MissionSaveGet, 448 bytes

int OptionWrkSaveGet(void** out);     // the game's options, 20 bytes
