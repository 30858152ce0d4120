/*
 * Logs the call by name only; nothing is drawn and the arguments go unused.
 */
#include "game/ingame/ingame_screens_standin.h"

#include "game/game_standin_log.h"

void SaveInfoPrintPlayTime(const PLAY_TIME*, int, int, int, int, int) { StandinLog("SaveInfoPrintPlayTime"); }
