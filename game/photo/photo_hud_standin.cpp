#include "game/photo/photo_hud_standin.h"

namespace {

HUD_HP_WRK g_hud_hp{};
FILM_WRK g_film{};
LENS_WRK g_lens;
PHOTO_MODE_WRK g_photo_mode{};
PLYR_GAUGE g_album_gauge{};

}  // namespace

HUD_HP_WRK* GetHudHpWrk() { return &g_hud_hp; }
void HudHpWork(HUD_HP_WRK*) {}

FILM_WRK* GetFilmWrk() { return &g_film; }
int FilmGetType(FILM_WRK* work) { return work ? work->type : 0; }
int FilmGetNum(FILM_WRK* work) {
    return work && work->type >= 0 && work->type < 5 ? work->num[work->type] : 0;
}

LENS_WRK* GetLensWrk() { return &g_lens; }

int PHOTO_MODE_WRK::IsFinderReady() { return finder_ready; }
PHOTO_MODE_WRK* GetPhotoModeWrk() { return &g_photo_mode; }

PLYR_GAUGE* GetAlbumSaveDisp() { return &g_album_gauge; }
