#include "game/menu/menu_save.h"

#include "game/system/save_block_standin.h"

SAVE_BLOCK_STANDIN(MemoWrkSaveGet, 66)
SAVE_BLOCK_STANDIN(MemoFlgSaveGet, 8)
SAVE_BLOCK_STANDIN(CassetteHeardSaveGet, 28)
