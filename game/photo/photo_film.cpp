/*
 * Tracks which film type is loaded and turns ghost-sensor levels into a blinking glow. Held
 * amounts are not stored here but read from the item counter on demand, so selection and the shown
 * number follow the current count. The filament takes its levels through three setters;
 * FilamentWork picks one and advances the fade and the blinkers, and FilamentDraw reads the
 * result, so a new level shows only after a work call.
 */
#include "game/photo/photo_film.h"

#include <algorithm>

#include "game/2d/g2d_draw.h"
#include "game/ingame/item.h"
#include "game/photo/finder_view_hud.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

const uint8_t film_item_no[FILM_TYPE_NUM] = {0, 1, 2, 3, 4};
const int32_t photo_film_power[FILM_TYPE_NUM] = {3, 10, 14, 18, 25};
const uint8_t film_box_col[FILM_TYPE_NUM][4] = {
    {0, 60, 50, 50}, {0, 32, 32, 128}, {0, 24, 80, 24}, {0, 80, 16, 16}, {0, 80, 80, 24}};

namespace {

constexpr int kSeFilmLoad = 16;
constexpr int kItemMax = 68;

int HeldOfItem(int item) {
    // Out-of-range items and a null counter both count as none held, so callers need no check of
    // their own.
    if (item < 0 || item > kItemMax) return 0;
    const int16_t* n = ItemGetCnt(item);
    return n != nullptr ? *n : 0;
}

bool HeldType(int t) { return HeldOfItem(film_item_no[t]) > 0; }

void Load(FILM_WRK* film, int t) {
    film->type = static_cast<uint8_t>(t);
    PhotoModeSePlay(kSeFilmLoad, 100, 4096);
}

// The four blinkers of the filament glow.
CBlinkSwitchVariable<signed char, 90, 118, 6, 90> s_core1;
CBlinkSwitchVariable<signed char, 90, 112, 11, 90> s_core2;
CBlinkSwitchVariable<signed char, 90, 116, 13, 90> s_whole1;
CBlinkSwitchVariable<signed char, 75, 112, 17, 75> s_whole2;

}  // namespace

void FilmInit(FILM_WRK* film) {
    film->type = 1;
    film->blink.value = 40;
    film->blink.flags = 2;
}
void FilmWork(FILM_WRK* film) { film->blink.Work(); }
void FilmBlinkOn(FILM_WRK* film) { film->blink.On(); }
void FilmBlinkOff(FILM_WRK* film) { film->blink.Off(); }

int FilmGetHaveTypeNum() {
    int n = 0;
    for (int t = 0; t < FILM_TYPE_NUM; ++t) n += HeldType(t);
    return n;
}

void FilmSetByItem(FILM_WRK* film, int item) {
    if (item >= 0 && item < FILM_TYPE_NUM) film->type = static_cast<uint8_t>(item);
}

void FilmSelectNext(FILM_WRK* film) {
    // Running from 1 to 5 tries the loaded type last: from type 3 the order is 4, 0, 1, 2, 3.
    for (int i = 1; i <= FILM_TYPE_NUM; ++i) {
        const int t = (film->type + i) % FILM_TYPE_NUM;
        if (HeldType(t)) return Load(film, t);
    }
}

void FilmSelectPrev(FILM_WRK* film) {
    // Adding 4 modulo 5 is one step back without a negative remainder: from type 1 the order is 0,
    // 4, 3, 2, 1.
    for (int i = FILM_TYPE_NUM - 1; i >= 0; --i) {
        const int t = (film->type + i) % FILM_TYPE_NUM;
        if (HeldType(t)) return Load(film, t);
    }
}

int FilmGetType(FILM_WRK* film) { return film->type; }
int FilmGetNum(FILM_WRK* film) {
    if (film->type >= FILM_TYPE_NUM) return 0;
    return static_cast<uint8_t>(HeldOfItem(film_item_no[film->type]));
}
uint8_t* FilmGetSaveData(FILM_WRK* film) { return &film->type; }

int FilmLoadCheck(FILM_WRK* film) {
    if (film->type < FILM_TYPE_NUM) return 0;
    Vantor_LogPrintf("<<<Warning film record: film type %d becomes 1\n", film->type);
    film->type = 1;
    return 1;
}

void FilmDrawTypeBox(float x, float y, int film, int, int alpha) {
    if (film < 0 || film >= FILM_TYPE_NUM) return;
    const uint8_t* c = film_box_col[film];
    DispSqrRect(x + 530.0f, y + 380.0f, x + 570.0f, y + 410.0f, 0x100, c[1], c[2], c[3],
                static_cast<uint8_t>(std::clamp(alpha, 0, 255)));
}

void FilamentInit(FILAMENT_WRK* f) {
    *f = FILAMENT_WRK{};
    // The blinkers belong to the file, not to the record, so resetting one filament restarts the
    // blinking for any other.
    s_core1 = {90, 0};
    s_core2 = {90, 0};
    s_whole1 = {90, 0};
    s_whole2 = {75, 0};
}
// From 0 to 128 takes 8 frames at 16, or 7 at 19 with the last step clamped; the step then stays
// set and the clamp in FilamentWork holds the end value.
void FilamentFadeIn(FILAMENT_WRK* f) { f->step = GetPALMode() ? 19 : 16; }
void FilamentFadeOut(FILAMENT_WRK* f) { f->step = GetPALMode() ? -19 : -16; }
void FilamentSetBattle(float level) { GetPhotoModeWrk244()->battle = level; }
void FilamentSetHint(float level) { GetPhotoModeWrk244()->hint = level; }
void FilamentSetAuto(float level) { GetPhotoModeWrk244()->autolv = level; }

void FilamentWork(FILAMENT_WRK* f) {
    f->alpha = static_cast<int16_t>(std::clamp(f->alpha + f->step, 0, 128));
    // A nonzero battle level wins over the automatic one, and that over the hint; the levels that
    // lose are kept, not cleared.
    f->level = f->battle != 0.0f ? f->battle : f->autolv != 0.0f ? f->autolv : f->hint;
    // The glow blinks while there is something to sense.
    const bool on = f->level > 0.0f;
    const auto set = [on](auto& b) { on ? b.On() : b.Off(); };
    set(s_core1);
    set(s_core2);
    set(s_whole1);
    set(s_whole2);
    s_core1.Work();
    s_core2.Work();
    s_whole1.Work();
    s_whole2.Work();
}

void FilamentDraw(float x, float y, FILAMENT_WRK* f, int alpha) {
    if (f->hidden || f->level == 0.0f) return;
    const int kind = f->battle != 0.0f ? 1 : 2;
    const float s = float(alpha) / 128.0f * f->level * float(f->alpha) / 128.0f;
    // With both blinkers at 90 each factor is 205/256, so the core shows about 0.64 of s.
    const float core = float(s_core2.value + 115) * (float(s_core1.value + 115) * s / 256.0f) / 256.0f;
    const bool second = PlyrGetCurNo() == 2;
    // For character 2 the scale runs from 0.05 to 0.80 as s goes from 0 to 1, so a faint glow
    // remains even when s is 0.
    const float g = second ? 0.75f * s + 0.05f : s;
    const float whole = float(s_whole2.value + 115) * float(s_whole1.value + 115) * g / 256.0f / 256.0f;
    HudFilamentDraw(x, y, core, whole, kind);
    if (second) HudFilament2Draw(x, y, whole);
}
