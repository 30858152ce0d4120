#include "game/photo/photo_save.h"

#include "game/photo/photo_mode.h"
#include "game/system/save_block_standin.h"

SAVE_BLOCK_STANDIN(DevelopFilmSaveGet, 80)
SAVE_BLOCK_STANDIN(PhotoObjFlgSaveGet, 24)
SAVE_BLOCK_STANDIN(PhotoObjSlotSaveGet, 384)
SAVE_BLOCK_STANDIN(CineSaveGetProjector, 12)
SAVE_BLOCK_STANDIN(CineSaveGetFlag, 11)

int PhotoModeSaveGetLens(void** out) {
    *out = GetLensWrk()->GetSaveData();
    return LENS_SAVE_SIZE;
}

int PhotoModeSaveGetMode(void** out) {
    *out = GetPhotoModeWrk()->GetModePtr();
    return 1;
}

int PhotoModeSaveGetFilm(void** out) {
    *out = FilmGetSaveData(GetFilmWrk());
    return 1;
}

int PhotoModeSaveGetAlbumSaveDisp(void** out) {
    *out = PlyrGaugeGetSaveData(GetAlbumSaveDisp());
    return 8;
}
