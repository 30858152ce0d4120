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
    static FINDER_MODE_WRK wrk{{1, 0, 0, 0}, 0};
    return &wrk;
}

void MissionWrkInit() { StandinLog("MissionWrkInit"); }
void AlbumIngameFlagClear() { StandinLog("AlbumIngameFlagClear"); }

void CExtraMissionShelt::CarryStore() { StandinLog("CExtraMissionShelt::CarryStore"); }

CGameClear::CGameClear() { StandinLog("CGameClear::CGameClear"); }
CGameClear::~CGameClear() { StandinLog("CGameClear::~CGameClear"); }
int CGameClear::Run() { return StandinQuery("CGameClear::Run", 0); }
