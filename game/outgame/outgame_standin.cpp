#include "game/outgame/outgame_standin.h"

#include "game/game_standin_log.h"

void FINDER_SLOT_WRK::Init() { StandinLog("FINDER_SLOT_WRK::Init"); }

FINDER_SLOT_WRK* GetFinderSlotWrk() {
    static FINDER_SLOT_WRK wrk;
    return &wrk;
}

const FINDER_MODE_DEF* FINDER_MODE_WRK::GetDef() {
    StandinLog("FINDER_MODE_WRK::GetDef");
    return &def;
}
void FINDER_MODE_WRK::Main() { StandinLog("FINDER_MODE_WRK::Main"); }
void FINDER_MODE_WRK::Draw() { StandinLog("FINDER_MODE_WRK::Draw"); }

FINDER_MODE_WRK* GetFinderModeWrk() {
    static FINDER_MODE_WRK wrk{{1, 0, 0, 0}, 0, 0, 0, 0};
    return &wrk;
}

void MissionWrkInit() { StandinLog("MissionWrkInit"); }
void AlbumIngameFlagClear() { StandinLog("AlbumIngameFlagClear"); }

void CExtraMissionShelt::CarryStore() { StandinLog("CExtraMissionShelt::CarryStore"); }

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
