/*
 * Keeps a small fixed table of number pairs and lets play move on once the table is empty. A first
 * number of 0 marks a free entry, so a pair to be stored needs another value there. With side 0
 * and no pair left, SleepFlgSideWake changes the side at once, while ScnTestIngameMain requests
 * the night change.
 */
#include "game/ingame/sleep_flg.h"

#include <cstring>

#include "game/ingame/ev_macro.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/story_night.h"

SLEEP_FLG sleep_flg[SLEEP_FLG_MAX];

namespace {

bool AllClear() {
    for (const SLEEP_FLG& f : sleep_flg)
        if (f.a != 0) return false;
    return true;
}

}  // namespace

void SleepFlgSet(int16_t a, int16_t b) {
    for (const SLEEP_FLG& f : sleep_flg)
        if (f.a == a && f.b == b) return;
    // Runs only after the whole table was searched for the pair, since a cleared entry can lie
    // before one that already holds it.
    for (SLEEP_FLG& f : sleep_flg) {
        if (f.a == 0) {
            f = {a, b};
            return;
        }
    }
}

int SleepFlgClear(int16_t a, int16_t b) {
    for (int i = 0; i < SLEEP_FLG_MAX; ++i) {
        if (sleep_flg[i].a == a && sleep_flg[i].b == b) {
            sleep_flg[i] = {0, 0};
            return i;
        }
    }
    return -1;
}

void SleepFlgClearAll(void) { std::memset(sleep_flg, 0, sizeof sleep_flg); }

int SleepFlgSaveGet(void** out) {
    *out = sleep_flg;
    return sizeof sleep_flg;
}

int SleepFlgSideWake(void) {
    if (MapAreaSideGet() != 0 || !AllClear()) return 0;
    MapAreaSideSet(1);
    return 1;
}

void ScnTestIngameInit(void) { SleepFlgClearAll(); }

void ScnTestIngameEnd(void) { SleepFlgClearAll(); }

void ScnTestIngameMain(void) {
    if (ingame_wrk.world == 1 && MapAreaSideGet() == 0 && AllClear()) NightChangeReq(1, 1);
}
