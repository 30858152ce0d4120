// Stand-ins for what the HUD reads of the camera weapon, which is not built
// yet: the health display, the loaded film, the lens record, the finder and the
// slow-motion gauge kept in the camera work. Each keeps the name and
// signature of the real call and does the least its callers need, and its
// record is a plain global tests can fill, until the units that own them
// replace this file (both together fail the link).
#pragma once

#include <cstdint>

#include "game/photo/photo_film.h"
#include "game/photo/photo_gauge.h"
#include "game/photo/photo_lens.h"
#include "game/player/plyr_hud_standin.h"

// The HUD's health display, the loaded film, the filament, the finder
// point, the chance pulse and the ghost health gauge.
HUD_HP_WRK* GetHudHpWrk();
FILM_WRK* GetFilmWrk();
FILAMENT_WRK* GetPhotoModeWrk244();
PHOTO_WRK_180* GetPhotoModeWrk180();
PHOTO_WRK_274* GetPhotoModeWrk274();
PHOTO_WRK_4BC* GetPhotoModeWrk4bc();

// The lenses and camera functions.
LENS_WRK* GetLensWrk();

// The camera work.
struct PHOTO_MODE_WRK {
    int IsFinderReady();  // the camera is owned and in finder mode
    void Init();
    void ClearFlag();
    void LoadRestore();
    void Main();
    void Draw();
    // The camera's mode (PHOTO_MODE_REAL: photographs do no harm) and the
    // hand-print overlay of model-28 ghosts (photo_ene_standin.cpp).
    int GetMode();
    void TegataLoad();
    int TegataIsReady();
    void TegataRelease();
    int32_t finder_ready;
};
PHOTO_MODE_WRK* GetPhotoModeWrk();

// The slow-motion gauge kept in the camera work.
PLYR_GAUGE* GetAlbumSaveDisp();
