/*
 * Logs each CatMdlChange call and returns StandinQuery's answer, ignoring the three arguments.
 */
#include "game/ingame/story_phase_standin.h"

#include "game/game_standin_log.h"

int CatMdlChange(int, int, int) {
    StandinLog("CatMdlChange");
    return StandinQuery("CatMdlChange", 0);
}
