#include "game/player/player_standin.h"

#include "game/game_standin_log.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/plyr_hud_standin.h"

#define PLAYER_STANDIN(name) \
    void name() { StandinLog(#name); }

PLYR_CAMERA_WRK plyr_camera[2];
CAT_WRK cat_wrk;

PLAYER_STANDIN(PlyrCameraInit)
PLAYER_STANDIN(PlyrCameraReset)
PLAYER_STANDIN(PlyrCameraLoadRestore)
PLAYER_STANDIN(PlyrCameraMain)
PLAYER_STANDIN(PlyrCameraEnd)
PLAYER_STANDIN(CatCtrlInit)
PLAYER_STANDIN(CatCtrlReset)
PLAYER_STANDIN(CatCtrlLoadRestore)
PLAYER_STANDIN(CatCtrlMain)
PLAYER_STANDIN(CatCtrlEnd)

void PlyrCameraMdlCreate(int, int, int) { StandinLog("PlyrCameraMdlCreate"); }
void PlyrCameraColorReset(int n) {
    StandinLog("PlyrCameraColorReset");
    if (n >= 0 && n < 2) plyr_camera[n].color = 0;
}
void CatMdlCreate(int, int, int) { StandinLog("CatMdlCreate"); }
CAT_WRK* CatGetWrk(int) { return &cat_wrk; }
void CatSetActive(int, int active) {
    StandinLog("CatSetActive");
    cat_wrk.active = active;
}
void CatActRestart(int) { StandinLog("CatActRestart"); }
void CatSetPos(int, int area, const float* pos, float facing) {
    StandinLog("CatSetPos");
    cat_wrk.area = area;
    for (int i = 0; i < 4; ++i) cat_wrk.pos[i] = pos[i];
    cat_wrk.yaw = facing;
}
void CatSetPosLabel(int, int label) {
    StandinLog("CatSetPosLabel");
    cat_wrk.label = label;
}

// The dream-world candle.
void CandleControl::Init() { StandinLog("CandleControl::Init"); }
void CandleControl::LoadRestore() { StandinLog("CandleControl::LoadRestore"); }
void CandleControl::Term() { StandinLog("CandleControl::Term"); }
void CandleControl::Main() { StandinLog("CandleControl::Main"); }
void CandleControl::Draw() { StandinLog("CandleControl::Draw"); }
int CandleControl::DataLoad() { return StandinQuery("CandleControl::DataLoad", 1); }

int PlyrCameraSightCheck(int, float, int) { return StandinQuery("PlyrCameraSightCheck", 0); }
int PlyrCameraDistCheck(int, int, float) { return StandinQuery("PlyrCameraDistCheck", 0); }
int PeepStateGet() { return StandinQuery("PeepStateGet", 0); }
int PeepingRequest(int) { return StandinQuery("PeepingRequest", 1); }
