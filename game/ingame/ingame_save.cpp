#include "game/ingame/ingame_save.h"

#include "game/system/save_block_standin.h"

SAVE_BLOCK_STANDIN(ev_seSetSave, 2400)
SAVE_BLOCK_STANDIN(EvSaveStreamSaveGet, 96)
SAVE_BLOCK_STANDIN(TelGetSaveData, 12)
SAVE_BLOCK_STANDIN(EvQueueSaveGet, 200)
