// The player side's saved blocks (the characters' own block: player.h; the
// equipment levels: plyr_equip.h; the companions', the candle's and the
// cat's getters live with them in n_plyr_camera.h, candle_ctrl.h and
// cat_ctrl.h).
#pragma once

#include "game/player/candle_ctrl.h"    // CandleControlSaveGet
#include "game/player/n_plyr_camera.h"  // PlyrCameraSaveGet
#include "game/player/plyr_equip.h"  // PlyrEquipLvSaveGet

#include "game/player/cat_ctrl.h"       // CatGetSaveData
