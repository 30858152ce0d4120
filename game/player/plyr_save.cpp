/*
 * One macro line provides CatGetSaveData, with 208 as its argument.
 */
#include "game/player/plyr_save.h"

#include "game/system/save_block_standin.h"

SAVE_BLOCK_STANDIN(CatGetSaveData, 208)
