/*
 * Answers the cat calls of in-game play from one shared record, cat_wrk: the setters log the call
 * and store their values there, and CatGetWrk returns that record for any index.
 */
#include "game/player/player_standin.h"

#include "game/game_standin_log.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/candle_ctrl.h"

#define PLAYER_STANDIN(name) \
    void name() { StandinLog(#name); }

CAT_WRK cat_wrk;

PLAYER_STANDIN(CatCtrlInit)
PLAYER_STANDIN(CatCtrlReset)
PLAYER_STANDIN(CatCtrlLoadRestore)
PLAYER_STANDIN(CatCtrlMain)
PLAYER_STANDIN(CatCtrlEnd)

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
    // pos must hold four floats, as all four are copied.
    for (int i = 0; i < 4; ++i) cat_wrk.pos[i] = pos[i];
    cat_wrk.yaw = facing;
}
void CatSetPosLabel(int, int label) {
    StandinLog("CatSetPosLabel");
    cat_wrk.label = label;
}
void CatSetLabelLock(int, int label, int lock) {
    StandinLog("CatSetLabelLock");
    // A label outside 0 to 5 is logged but changes no lock, which keeps the write inside the
    // array.
    if (label >= 0 && label < 6) cat_wrk.lock[label] = uint8_t(lock);
}
void CatSetFixPos(int, int pos) {
    StandinLog("CatSetFixPos");
    cat_wrk.fixed = pos;
}
int CatIsHeld(int) { return StandinQuery("CatIsHeld", 0); }

