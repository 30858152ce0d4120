#include "game/menu/menu_standin.h"

#include "game/game_standin_log.h"

#define MENU_STANDIN(name) \
    void name() { StandinLog(#name); }

MENU_STANDIN(FilmMenuSortInit)
