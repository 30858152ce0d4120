#include "game/game_standin_input.h"

#include "game/ingame/ingame_wrk.h"

OPTION_WRK* GetOptionWrk() {
    static OPTION_WRK wrk{1, 0};
    return &wrk;
}

PLYR_WRK* PlyrGetCurWrk() { return ingame_wrk.plyr; }

int SndSePlay(int, int, int, int, const void*, int) { return -3; }

void PrintNumber(int, int, int, int, int, int, int) {}
void PrintNumber_N(int, int, int, int, int, int, int, int, int) {}
void MsgPrintPage(int, int, int, int, int, int, int, int, int, int) {}

void MenuMouseAskedPad(int) {}
void MenuMouseCsrClaim(CSR_ITEM*) {}
void MenuMouseCsrApply(CSR_ITEM*, CSR_VIEW*, CSR_VIEW*) {}
void MenuMouseGridClaim(CSR_GRID*) {}
int MenuMouseGridApply(CSR_GRID*, int*) { return 0; }
void MenuMousePoll() {}
