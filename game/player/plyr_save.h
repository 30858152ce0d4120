// Saved records of the cat (the characters' own block: player.h; the
// equipment levels: plyr_equip.h; the companions' and the candle's getters
// live with them in n_plyr_camera.h and candle_ctrl.h). Until the cat is in
// place its block is a zero-filled record of the saved size.
#pragma once

#include "game/player/candle_ctrl.h"    // CandleControlSaveGet
#include "game/player/n_plyr_camera.h"  // PlyrCameraSaveGet
#include "game/player/plyr_equip.h"  // PlyrEquipLvSaveGet

int CatGetSaveData(void** out);        // the cat, 208 bytes
