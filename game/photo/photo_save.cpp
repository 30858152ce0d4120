/*
 * Each call points out at its module's record and returns the byte size to save, which must match
 * that record's layout.
 */
#include "game/photo/photo_save.h"

#include "game/photo/photo_mode.h"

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
