// Stand-ins for what the HUD reads of the camera weapon, which is not built
// yet: the health display, the loaded film, the lens record, the finder and the
// slow-motion gauge kept in the camera work. Each keeps the name and
// signature of the real call and does the least its callers need, and its
// record is a plain global tests can fill, until the units that own them
// replace this file (both together fail the link).
#pragma once

#include <cstdint>

#include "game/photo/photo_lens.h"
#include "game/player/plyr_hud_standin.h"

// The HUD's health display.
struct HUD_HP_WRK {
    float shown;   // the value the bar shows
    float trail;   // the trailing value
    float target;
    int32_t shown_delay;
    int32_t trail_delay;
    float rate;    // the displayed health fraction, 0-1
    float pulse;   // the low-health pulse angle, radians
};
HUD_HP_WRK* GetHudHpWrk();
// One frame of the health display. Stand-in: nothing moves.
void HudHpWork(HUD_HP_WRK* work);

// The loaded film.
struct FILM_WRK {
    int32_t type;    // 0-4
    int32_t num[5];  // films held of each type
};
FILM_WRK* GetFilmWrk();
int FilmGetType(FILM_WRK* work);
int FilmGetNum(FILM_WRK* work);  // of the loaded type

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
