#include "game/photo/photo_hud_standin.h"

namespace {

HUD_HP_WRK g_hud_hp{};
FILM_WRK g_film{1, {40, 2}};
FILAMENT_WRK g_filament{};
PHOTO_WRK_180 g_180{};
PHOTO_WRK_274 g_274{};
PHOTO_WRK_4BC g_4bc{};
LENS_WRK g_lens;
PHOTO_MODE_WRK g_photo_mode{};
PLYR_GAUGE g_album_gauge{};

}  // namespace

HUD_HP_WRK* GetHudHpWrk() { return &g_hud_hp; }

FILM_WRK* GetFilmWrk() { return &g_film; }
FILAMENT_WRK* GetPhotoModeWrk244() { return &g_filament; }
PHOTO_WRK_180* GetPhotoModeWrk180() { return &g_180; }
PHOTO_WRK_274* GetPhotoModeWrk274() { return &g_274; }
PHOTO_WRK_4BC* GetPhotoModeWrk4bc() { return &g_4bc; }

LENS_WRK* GetLensWrk() { return &g_lens; }

int PHOTO_MODE_WRK::IsFinderReady() { return finder_ready; }
PHOTO_MODE_WRK* GetPhotoModeWrk() { return &g_photo_mode; }

PLYR_GAUGE* GetAlbumSaveDisp() { return &g_album_gauge; }
