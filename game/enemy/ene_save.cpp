#include "game/enemy/ene_save.h"

#include "game/system/save_block_standin.h"

SAVE_BLOCK_STANDIN(EneIdFlgSaveGet0, 780)
SAVE_BLOCK_STANDIN(EneIdFlgSaveGet1, 224)
SAVE_BLOCK_STANDIN(EneIdFlgSaveGet2, 462)
SAVE_BLOCK_STANDIN(RandGhostSaveGet, 480)
