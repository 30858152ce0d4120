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

void SaveScrCreate() { StandinLog("SaveScrCreate"); }
int SaveScrIsLoaded() { return StandinQuery("SaveScrIsLoaded", 1); }
void SaveScrIn() { StandinLog("SaveScrIn"); }
int SaveScrIsInEnd() { return StandinQuery("SaveScrIsInEnd", 1); }
void SaveScrMain() { StandinLog("SaveScrMain"); }
void SaveScrOut() { StandinLog("SaveScrOut"); }
int SaveScrOutWait() { return StandinQuery("SaveScrOutWait", 1); }
void SaveScrRelease() { StandinLog("SaveScrRelease"); }
void SaveLoadScrCreate() { StandinLog("SaveLoadScrCreate"); }
int SaveLoadScrIsLoaded() { return StandinQuery("SaveLoadScrIsLoaded", 1); }
void SaveLoadScrIn() { StandinLog("SaveLoadScrIn"); }
int SaveLoadScrIsInEnd() { return StandinQuery("SaveLoadScrIsInEnd", 1); }
void SaveLoadScrMain() { StandinLog("SaveLoadScrMain"); }
int SaveLoadScrOutWait() { return StandinQuery("SaveLoadScrOutWait", 1); }
void SaveLoadScrRelease() { StandinLog("SaveLoadScrRelease"); }
