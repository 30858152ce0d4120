#include "game/sound/radio.h"

#include "game/system/save_block_standin.h"

SAVE_BLOCK_STANDIN(RadioSaveGet, 12)
