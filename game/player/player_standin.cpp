#include "game/player/player_standin.h"

#include "game/game_standin_log.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/plyr_hud_standin.h"

#define PLAYER_STANDIN(name) \
    void name() { StandinLog(#name); }

PLYR_CAMERA_WRK plyr_camera[2];
CAT_WRK cat_wrk;

PLAYER_STANDIN(PlyrMdlReleaseAll)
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

int PlyrGetMdlChr(int model_file) {
    // The model files of costume 0 by character.
    static const int kCostume0[3][6] = {{6539, 6544, 6522, 6523, 6524, 6525},
                                        {6540, 6546, 6528, 6529, -1, -1},
                                        {6542, 6542, 6534, 6535, -1, -1}};
    for (int chr = 0; chr < 3; ++chr)
        for (int file : kCostume0[chr])
            if (file >= 0 && file == model_file) return chr;
    return -1;
}
int PlyrCostumeMdlConv(int model_file) { return model_file; }
int PlyrGetAcs(int chr) {
    if (chr == -1 || chr == 255) chr = PlyrGetCurNo();
    return chr >= 0 && chr < PLYR_WRK_NUM ? plyr_wrk[chr].acs_on : 0;
}
int AcsModel::Load(int n) { return GameModel::Load(short(3797 + n)); }

int AllPlyrIsReady() { return StandinQuery("AllPlyrIsReady", 1); }
int AllPlyrMdlIsLoaded() { return StandinQuery("AllPlyrMdlIsLoaded", 1); }
void PlyrMdlCreate(int, int, int) { StandinLog("PlyrMdlCreate"); }
void PlyrCameraMdlCreate(int, int, int) { StandinLog("PlyrCameraMdlCreate"); }
void PlyrCameraColorReset(int n) {
    StandinLog("PlyrCameraColorReset");
    if (n >= 0 && n < 2) plyr_camera[n].color = 0;
}
void CatMdlCreate(int, int, int) { StandinLog("CatMdlCreate"); }

// The dream-world candle.
void CandleControl::Init() { StandinLog("CandleControl::Init"); }
void CandleControl::LoadRestore() { StandinLog("CandleControl::LoadRestore"); }
void CandleControl::Term() { StandinLog("CandleControl::Term"); }
void CandleControl::Main() { StandinLog("CandleControl::Main"); }
void CandleControl::Draw() { StandinLog("CandleControl::Draw"); }
int CandleControl::DataLoad() { return StandinQuery("CandleControl::DataLoad", 1); }

int PlyrCameraSightCheck(int, float, int) { return StandinQuery("PlyrCameraSightCheck", 0); }
int PlyrCameraDistCheck(int, int, float) { return StandinQuery("PlyrCameraDistCheck", 0); }
int PlyrGetFinderState() { return StandinQuery("PlyrGetFinderState", 0); }
int PeepStateGet() { return StandinQuery("PeepStateGet", 0); }
