/*
 * Defines the save blocks of the walls and the lights.
 */
#include "game/map/map_save.h"

#include "game/system/save_block_standin.h"

SAVE_BLOCK_STANDIN(MapLBuffSaveGet, 10240)
SAVE_BLOCK_STANDIN(MapLightRegSaveGet, 768)
