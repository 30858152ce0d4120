/*
 * Returns the player work that ingame_wrk holds, and gives the print calls empty bodies.
 */
#include "game/game_standin_input.h"

#include "game/ingame/ingame_wrk.h"

PLYR_WRK* PlyrGetCurWrk() { return ingame_wrk.plyr; }

void PrintNumber(int, int, int, int, int, int, int) {}
void PrintNumber_N(int, int, int, int, int, int, int, int, int) {}
void MsgPrintPage(int, int, int, int, int, int, int, int, int, int) {}
