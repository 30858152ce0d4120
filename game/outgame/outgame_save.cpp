#include "game/outgame/outgame_save.h"

#include "game/system/save_block_standin.h"

SAVE_BLOCK_STANDIN(AlbumIngameSaveGet, 8)
SAVE_BLOCK_STANDIN(AlbumSaveGetInfo, 16)
SAVE_BLOCK_STANDIN(AlbumSaveGetData, 524)
SAVE_BLOCK_STANDIN(AlbumSaveGetPhoto, 950272)
