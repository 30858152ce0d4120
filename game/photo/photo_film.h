// The loaded film and the ghost-sensor filament, kept in the camera work.
// Film type t is item t (items 0-4); the camera's counters read the current
// character's count of that item. Game thread only.
#pragma once

#include <cstdint>

#include "game/photo/fndr_variable.h"

constexpr int FILM_TYPE_NUM = 5;
extern const uint8_t film_item_no[FILM_TYPE_NUM];
extern const int32_t photo_film_power[FILM_TYPE_NUM];
// By film type: a byte the drawing does not read, then R, G, B.
extern const uint8_t film_box_col[FILM_TYPE_NUM][4];

struct FILM_WRK {
    uint8_t type;  // 0-4; the saved film byte
    CBlinkSwitchVariable<signed char, 70, 90, 15, 40> blink;
};
static_assert(sizeof(FILM_WRK) == 3);

void FilmInit(FILM_WRK* film);
void FilmWork(FILM_WRK* film);
void FilmBlinkOn(FILM_WRK* film);
void FilmBlinkOff(FILM_WRK* film);
// How many of the five film types the current character holds.
int FilmGetHaveTypeNum();
// Item 0-4 loads that type; other items are ignored.
void FilmSetByItem(FILM_WRK* film, int item);
// The next (previous) held type after the loaded one, possibly itself;
// camera sound 16 plays when one is loaded; nothing when none is held.
void FilmSelectNext(FILM_WRK* film);
void FilmSelectPrev(FILM_WRK* film);
int FilmGetType(FILM_WRK* film);
// The count held of the loaded type, as a byte.
int FilmGetNum(FILM_WRK* film);
uint8_t* FilmGetSaveData(FILM_WRK* film);
// After a load: a type above 4 becomes 1 (logged). 1 when repaired.
int FilmLoadCheck(FILM_WRK* film);
void FilmDrawTypeBox(float x, float y, int film, int unused, int alpha);

struct FILAMENT_WRK {
    int16_t alpha;  // 0..128
    int16_t step;
    float level;    // the glow shown
    int32_t hidden;
    float hint;
    float autolv;
    float battle;
};

void FilamentInit(FILAMENT_WRK* f);
void FilamentFadeIn(FILAMENT_WRK* f);
void FilamentFadeOut(FILAMENT_WRK* f);
// Levels set by the ghost update and the subject module, on the camera's
// own filament.
void FilamentSetBattle(float level);
void FilamentSetHint(float level);
void FilamentSetAuto(float level);
void FilamentWork(FILAMENT_WRK* f);
void FilamentDraw(float x, float y, FILAMENT_WRK* f, int alpha);
