/*
 * Both calls only log their own names; the arguments are dropped.
 */
#include "game/outgame/mission_xref_standin.h"

#include "game/game_standin_log.h"

void StartMenuSelWinSet(int, int, int, int) { StandinLog("StartMenuSelWinSet"); }
void StartMenuTopSetCsr(int) { StandinLog("StartMenuTopSetCsr"); }
