/*
 * Logs a call by its name, or asks StandinQuery with a name and a default answer.
 */
#include "game/menu/menu_standin.h"

#include "game/game_standin_log.h"

// The stringised argument keeps the logged text equal to the function's name.
#define MENU_STANDIN(name) \
    void name() { StandinLog(#name); }

MENU_STANDIN(CassetteInit)
MENU_STANDIN(CassetteHeardClear)

int CassetteGetState(int) { return StandinQuery("CassetteGetState", 0); }
int CassetteGetHaveNum() { return StandinQuery("CassetteGetHaveNum", 0); }

int init_Story_Cassette() {
    StandinLog("init_Story_Cassette");
    return 1;
}
int one_Story_Cassette() { return StandinQuery("one_Story_Cassette", 1); }
int end_Story_Cassette() {
    StandinLog("end_Story_Cassette");
    return 1;
}
