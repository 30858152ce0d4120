#include "game/menu/menu_save.h"

#include "game/system/save_block_standin.h"

SAVE_BLOCK_STANDIN(CassetteHeardSaveGet, 28)
