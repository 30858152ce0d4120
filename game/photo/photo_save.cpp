#include "game/photo/photo_save.h"

#include "game/photo/photo_hud_standin.h"
#include "game/system/save_block_standin.h"

SAVE_BLOCK_STANDIN(DevelopFilmSaveGet, 80)
SAVE_BLOCK_STANDIN(PhotoObjFlgSaveGet, 24)
SAVE_BLOCK_STANDIN(PhotoObjSlotSaveGet, 384)
SAVE_BLOCK_STANDIN(PhotoModeSaveGetMode, 1)
SAVE_BLOCK_STANDIN(PhotoModeSaveGetFilm, 1)
SAVE_BLOCK_STANDIN(PhotoModeSaveGetAlbumSaveDisp, 8)
SAVE_BLOCK_STANDIN(CineSaveGetProjector, 12)
SAVE_BLOCK_STANDIN(CineSaveGetFlag, 11)

int PhotoModeSaveGetLens(void** out) {
    *out = GetLensWrk()->GetSaveData();
    return LENS_SAVE_SIZE;
}
