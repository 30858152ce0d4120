/*
 * Defines RandGhostSaveGet over a saved record of 480 bytes.
 */
#include "game/enemy/ene_save.h"

#include "game/system/save_block_standin.h"

SAVE_BLOCK_STANDIN(RandGhostSaveGet, 480)
