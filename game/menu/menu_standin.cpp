#include "game/menu/menu_standin.h"

#include "game/game_standin_log.h"

#define MENU_STANDIN(name) \
    void name() { StandinLog(#name); }

MENU_STANDIN(FilmMenuSortInit)
MENU_STANDIN(CassetteInit)
MENU_STANDIN(CassetteHeardClear)

int CassetteGetState(int) { return StandinQuery("CassetteGetState", 0); }
int CassetteGetHaveNum() { return StandinQuery("CassetteGetHaveNum", 0); }
