// Saved records of the dream-world candle, the companions and the cat (the
// characters' own block: player.h; the equipment levels: plyr_equip.h).
// Until those modules are in place their blocks are zero-filled records of
// the saved sizes.
#pragma once

#include "game/player/plyr_equip.h"  // PlyrEquipLvSaveGet

int CandleControlSaveGet(void** out);  // dream-world candle, 16 bytes
int PlyrCameraSaveGet(void** out);     // companions, 752 bytes
int CatGetSaveData(void** out);        // the cat, 208 bytes
