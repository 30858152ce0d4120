// Saved records of the out-of-game screens: options, missions and the photo
// album. Until the album screens are in place their blocks are zero-filled
// records of the saved sizes.
#pragma once

#include "game/outgame/mission.h"  // MissionSaveGet, 448 bytes

int OptionWrkSaveGet(void** out);     // the game's options, 20 bytes
int AlbumIngameSaveGet(void** out);   // 8 bytes
// The album side being saved or loaded: its header, its data and its photos.
int AlbumSaveGetInfo(void** out);     // 16 bytes
int AlbumSaveGetData(void** out);     // 524 bytes
int AlbumSaveGetPhoto(void** out);    // 950272 bytes
