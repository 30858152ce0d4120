#include "game/photo/photo_hud_standin.h"

#define WEAK __attribute__((weak))

namespace {

HUD_HP_WRK g_hud_hp{};
FILM_WRK g_film{};
LENS_WRK g_lens{0, {255, 255, 255}};
PHOTO_MODE_WRK g_photo_mode{};
PLYR_GAUGE g_album_gauge{};

}  // namespace

WEAK HUD_HP_WRK* GetHudHpWrk() { return &g_hud_hp; }
WEAK void HudHpWork(HUD_HP_WRK*) {}

WEAK FILM_WRK* GetFilmWrk() { return &g_film; }
WEAK int FilmGetType(FILM_WRK* work) { return work ? work->type : 0; }
WEAK int FilmGetNum(FILM_WRK* work) {
    return work && work->type >= 0 && work->type < 5 ? work->num[work->type] : 0;
}

WEAK int LENS_WRK::GetSlotNum() { return slot_num; }
WEAK int LENS_WRK::GetEquip(int slot, int none) {
    return slot >= 0 && slot < 3 && equip[slot] != 255 ? equip[slot] : none;
}
WEAK LENS_WRK* GetLensWrk() { return &g_lens; }

WEAK int PHOTO_MODE_WRK::IsFinderReady() { return finder_ready; }
WEAK PHOTO_MODE_WRK* GetPhotoModeWrk() { return &g_photo_mode; }

WEAK PLYR_GAUGE* GetAlbumSaveDisp() { return &g_album_gauge; }
