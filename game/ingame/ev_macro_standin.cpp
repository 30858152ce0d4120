/*
 * Logs the name of each call that returns nothing, and answers the two queries through
 * StandinQuery, with 0 for the time-up check and -1 for the health value.
 */
#include "game/ingame/ev_macro_standin.h"

#include "game/game_standin_log.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"

void FilmLoadType(int) { StandinLog("FilmLoadType"); }
void PlyrFlashUseReset() { StandinLog("PlyrFlashUseReset"); }
void PlyrCameraMdlReset() { StandinLog("PlyrCameraMdlReset"); }
void FinderModeMissionEnd() { StandinLog("FinderModeMissionEnd"); }
void MissionRecordSetCleared() { StandinLog("MissionRecordSetCleared"); }
int FinderModeIsTimeUp() { return StandinQuery("FinderModeIsTimeUp", 0); }
int FinderModeDefHealth() { return StandinQuery("FinderModeDefHealth", -1); }
