#include "game/map/map_save.h"

#include "game/system/save_block_standin.h"

SAVE_BLOCK_STANDIN(map_bgmSetSave, 508)
SAVE_BLOCK_STANDIN(MapSnapSaveGet, 2048)
SAVE_BLOCK_STANDIN(MarkEventFlagSaveGet, 16)

int MapSnapGetNo(int, int) { return -1; }
