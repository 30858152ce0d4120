/*
 * Aims a ghost's gaze. EneMdlCtrlSet stores a mode and two angles in the slot and switches the
 * watch control between relaxed and tracking; EneMdlWatchUpdate then takes a parameter block,
 * adjusts its rates and target for the mode and hands it to the control. For a model without a
 * watch control both do nothing.
 */
#include <cmath>

#include "game/enemy/ene_mot_scr.h"
#include "game/enemy/ene_route.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/char_model_sub.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/plyr_mdl.h"
#include "game/player/plyr_wrk.h"

// The blocks' twelfth parameter (0) has no field in the look-at block.
const CHAR_WATCH_PRM ene_watch_dflt[3] = {
    {{0, 0, 0, 1}, 10, 70, 600, 0.3490658f, 0.4487990f, 0.1847996f, 0.1208305f, 1.0471976f, 0.3141593f, 0.6283185f,
     0.3141593f},
    {{0, 0, 0, 1}, 8, 40, 300, 0.3490658f, 0.4487990f, 0.1847996f, 0.1208305f, 1.0471976f, 0.3141593f, 0.6283185f,
     0.3141593f},
    {{0, 0, 0, 1}, 5, 15, 50, 0.3490658f, 0.4487990f, 0.1847996f, 0.1208305f, 1.0471976f, 0.3141593f, 0.6283185f,
     0.3490658f},
};
const CHAR_WATCH_PRM* ene_watch_tbl[ENE_MOT_SET_NUM] = {};

namespace {

CharWatchControl* Watch(ENE_WRK* wrk) {
    return wrk != nullptr && wrk->model != nullptr ? wrk->model->GetWatchControl() : nullptr;
}

const CHAR_WATCH_PRM& DefaultBlock(uint8_t mode) {
    return mode == 3 ? ene_watch_dflt[0] : mode == 4 ? ene_watch_dflt[2] : ene_watch_dflt[1];
}

}  // namespace

void EneMdlCtrlSet(ENE_WRK* wrk, uint8_t mode, float ang_x, float ang_y) {
    CharWatchControl* watch = Watch(wrk);
    if (watch == nullptr) return;
    wrk->mdl_ctrl = mode;
    wrk->mdl_ctrl_ang[0] = ang_x;
    wrk->mdl_ctrl_ang[1] = ang_y;
    // A mode above 4 is stored but leaves the control's state alone.
    if (mode == 0) {
        watch->state = CharWatchControl::STATE_RELAX;
    } else if (mode <= 4) {
        watch->state = CharWatchControl::STATE_TRACK;
    }
}

void EneMdlWatchUpdate(ENE_WRK* wrk) {
    CharWatchControl* watch = Watch(wrk);
    if (watch == nullptr) return;
    // A copy, so the changes below never reach the ghost's own block or the shared defaults.
    CHAR_WATCH_PRM b = wrk->watch != nullptr ? *reinterpret_cast<const CHAR_WATCH_PRM*>(wrk->watch)
                                             : DefaultBlock(wrk->mdl_ctrl);
    float* rates[3] = {&b.eyeRate, &b.headRate, &b.bodyRate};
    for (float* r : rates) {
        // Paralysis overrides all three rates. A hidden ghost gets 1, except where the block
        // already says 10000, which is kept.
        if (wrk->flags & ENE_FLG_MAHI0) {
            *r = 10000.0f;
        } else if (wrk->alpha == 0 && *r != 10000.0f) {
            *r = 1.0f;
        }
    }
    const PLYR_WRK* P = ingame_wrk.plyr;
    switch (wrk->mdl_ctrl) {
    case 2: {
        // (20, 0, 0) turned about Z by the first angle, then about Y by the second.
        const float cz = std::cos(wrk->mdl_ctrl_ang[0]), sz = std::sin(wrk->mdl_ctrl_ang[0]);
        const float cy = std::cos(wrk->mdl_ctrl_ang[1]), sy = std::sin(wrk->mdl_ctrl_ang[1]);
        const float x = 20.0f * cz, y = 20.0f * sz;
        // With both angles 0 this is (20, 0, 0); a second angle of a quarter turn gives (0, 0,
        // -20).
        const float v[3] = {x * cy, y, -x * sy};
        float a[4] = {0, 0, 0, 1}, c[4] = {0, 0, 0, 1};
        EneGetJointPos(wrk, 16, a, nullptr);
        EneGetJointPos(wrk, 4, c, nullptr);
        // The midpoint of joints 16 and 4, moved by v.
        for (int i = 0; i < 3; ++i) b.target[i] = (a[i] + v[i] + c[i] + v[i]) * 0.5f;
        b.target[3] = 1.0f;
        break;
    }
    case 1:
    case 3:
    case 4:
        // In the finder view, or with this view bit set, the target is the camera position with
        // 1.5 added to y, otherwise a point at the player's joint 2.
        if (P != nullptr && (PlyrIsFinderView(P) || (P->view_bits & 0x800))) {
            const float* cam = gra3dcamGetPosition();
            b.target[0] = cam[0], b.target[1] = cam[1] + 1.5f, b.target[2] = cam[2], b.target[3] = 1.0f;
        } else {
            float ofs[4] = {0.2f, 1.0f, 0.0f, 1.0f};
            PlyrGetJointPos(2, b.target, ofs);
        }
        break;
    // Mode 0 and unknown modes keep the target held in the block.
    default:
        break;
    }
    watch->Update(&b);
}
