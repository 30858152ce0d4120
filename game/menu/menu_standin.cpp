#include "game/menu/menu_standin.h"

#include "game/game_standin_log.h"

#include <string>

#define MENU_STANDIN(name) \
    void name() { StandinLog(#name); }

MENU_STANDIN(MemoWrkInit)
MENU_STANDIN(MemoWrkClear)
MENU_STANDIN(MemoWrkEnd)
MENU_STANDIN(MemoNoticeCreate)
MENU_STANDIN(MemoNoticeDelete)
MENU_STANDIN(MemoNoticeMain)
MENU_STANDIN(MemoNoticeDraw)
MENU_STANDIN(MemoNoticeMenuCheck)
MENU_STANDIN(MemoMenuReqInit)
MENU_STANDIN(DocFlagInit)
MENU_STANDIN(DocFlagNewGame)
MENU_STANDIN(DocFlagEnd)
MENU_STANDIN(FilmMenuSortInit)
MENU_STANDIN(CassetteInit)
MENU_STANDIN(CassetteHeardClear)

int CassetteGetState(int) { return StandinQuery("CassetteGetState", 0); }
int CassetteGetHaveNum() { return StandinQuery("CassetteGetHaveNum", 0); }

int MemoSetPage(int memo, int page, int) {
    StandinLog(("MemoSetPage " + std::to_string(memo) + " " + std::to_string(page)).c_str());
    return 1;
}

int DocFlagSet(short doc) {
    StandinLog(("DocFlagSet " + std::to_string(doc)).c_str());
    return 1;
}

int DocFlagClear(short doc) {
    StandinLog(("DocFlagClear " + std::to_string(doc)).c_str());
    return 1;
}
