#include "game/outgame/outgame_standin.h"

#include "game/game_standin_log.h"
#include "game/outgame/finder.h"

namespace {

int32_t game_clear_kept_finder[2];

}  // namespace

void GameClearKeepFinderFlags() {
    StandinLog("GameClearKeepFinderFlags");
    game_clear_kept_finder[0] = GetFinderStateWrk()->ending0;
    game_clear_kept_finder[1] = GetFinderStateWrk()->ending1;
}

int GameClearGetKeptFinderFlag(unsigned i) { return game_clear_kept_finder[i & 1]; }

CGameClear::CGameClear() { StandinLog("CGameClear::CGameClear"); }
CGameClear::~CGameClear() { StandinLog("CGameClear::~CGameClear"); }
int CGameClear::Run() { return StandinQuery("CGameClear::Run", 0); }

