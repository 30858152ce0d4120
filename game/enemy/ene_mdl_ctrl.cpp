#include "game/enemy/ene_mot_scr.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/char_model_sub.h"

void EneMdlCtrlSet(ENE_WRK* wrk, uint8_t mode, float ang_x, float ang_y) {
    if (wrk == nullptr || wrk->model == nullptr) return;
    CharWatchControl* watch = wrk->model->GetWatchControl();
    if (watch == nullptr) return;
    wrk->mdl_ctrl = mode;
    wrk->mdl_ctrl_ang[0] = ang_x;
    wrk->mdl_ctrl_ang[1] = ang_y;
    if (mode == 0) {
        watch->state = CharWatchControl::STATE_RELAX;
    } else if (mode <= 4) {
        watch->state = CharWatchControl::STATE_TRACK;
    }
}
