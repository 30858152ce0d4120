/*
 * Moves a ghost along a fixed node list, turns it and reads its model's joints. route, route_cur
 * and route_prev hold the walk: EneAlgNearest picks a starting node and EneAlgNext advances from
 * it. A timed turn takes two parts: EneTurnReq stores the target and speed, and EneYawTurnStep
 * applies them step by step until a request sets turn_spd back to 0.
 */
#include "game/enemy/ene_route.h"

#include <cmath>

#include "game/common/utility.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/graph3d/char_model.h"
#include "game/system/sys_wrk.h"

namespace {

constexpr ENE_ALG_NODE Node(uint32_t code, float x, float y, float z) { return {code, {}, {x, y, z, 1.0f}}; }

// Route 0; the codes of the plain walking nodes are 0x2000.
constexpr ENE_ALG_NODE route0[] = {
    Node(0x2000, -11.0f, -85.0f, 127.0f), Node(0x2000, 46.0f, -85.0f, 127.0f),
    Node(0x2000, 46.0f, -85.0f, 322.0f),  Node(0x2000, -111.0f, -85.0f, 328.0f),
    Node(0x2000, -111.0f, -85.0f, 470.0f), Node(0x1000, 9.0f, -9.0f, 173.0f),
    Node(0x2000, -17.0f, -85.0f, 470.0f), Node(0x2000, -10.0f, -85.0f, 328.0f),
    Node(0x2000, 46.0f, -85.0f, 328.0f),  Node(0x4000, 46.0f, -85.0f, 127.0f),
    Node(ENE_ALG_NODE_END, 0.0f, 0.0f, 0.0f),
};

// A quarter turn to the negative side; the last field holds 7035 in the upper 16 bits and 13 in
// the lower, the layout EneSePlay builds from bank and number.
const ENE_ALG_ACT ene_alg_act_tbl[] = {
    {-1.5707964f, 14, 0, (7035 << 16) | 13},
};

// 40 degrees in radians.
constexpr float kTurnSpan = 0.69813204f;

float Dist3(const float* a, const float* b) {
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

}  // namespace

float EneYawTo(const float* from, const float* to) {
    float r[4] = {};
    GetTrgtRot(from, to, r, 2);
    return r[1];
}

const ENE_ALG_NODE* const ene_alg_tbl[ENE_ALG_ROUTE_NUM] = {route0};

const ENE_ALG_ACT* EneAlgActGet(int index) {
    if (index < 0 || index >= static_cast<int>(sizeof ene_alg_act_tbl / sizeof ene_alg_act_tbl[0])) return nullptr;
    return &ene_alg_act_tbl[index];
}

void EneAlgNext(ENE_WRK* wrk) {
    if (wrk == nullptr || wrk->route_cur == nullptr) return;
    wrk->route_prev = wrk->route_cur;
    wrk->route_cur = wrk->route_cur + 1;
    // The end node is never left current. In route0 the step from node 9 reaches the end node at
    // index 10 and goes back to node 0, so a route needs its end node.
    if (wrk->route_cur->code & ENE_ALG_NODE_END) wrk->route_cur = wrk->route;
}

void EneAlgNearest(ENE_WRK* wrk) {
    if (wrk == nullptr || wrk->route == nullptr) return;
    const ENE_ALG_NODE* best = nullptr;
    float best_d = 0.0f;
    for (const ENE_ALG_NODE* n = wrk->route; !(n->code & ENE_ALG_NODE_END); ++n) {
        const float d = Dist3(n->pos, wrk->pos);
        // The strict comparison keeps the earlier node on a tie. Height counts in the distance,
        // and a route holding only the end node leaves route_cur unchanged.
        if (best == nullptr || d < best_d) best = n, best_d = d;
    }
    if (best != nullptr) wrk->route_cur = best;
}

uint32_t EneAlgGetCur(ENE_WRK* wrk) {
    if (wrk == nullptr || wrk->route_cur == nullptr) return 0;
    return wrk->route_cur->code;
}

void EneTurnReq(ENE_WRK* wrk, uint8_t how) {
    if (wrk == nullptr) return;
    // Tracking is switched on for each request and taken back only by 255; a turn_spd of 0 still
    // keeps EneYawTurnStep idle after an instant turn.
    wrk->alg.track = 1;
    const PLYR_WRK* pl = PlyrGetCurWrk();
    switch (how) {
        case 0:
            if (pl == nullptr) break;
            wrk->rot[0] = 0.0f;
            wrk->rot[1] = EneYawTo(wrk->pos, pl->pos);
            RotLimitChk(&wrk->rot[1]);
            wrk->turn_spd = 0.0f;
            break;
        case 254:
            wrk->rot[0] = 0.0f;
            wrk->rot[1] = EneYawTo(wrk->pos, wrk->turn_pt);
            wrk->rot[2] = 0.0f;
            wrk->turn_spd = 0.0f;
            break;
        case 255:
            wrk->alg.track = 0;
            wrk->turn_spd = 0.0f;
            wrk->turn_tgt[1] = wrk->rot[1];
            break;
        default: {
            if (pl == nullptr) break;
            float r[4] = {};
            GetTrgtRot(wrk->pos, pl->pos, r, 3);
            wrk->turn_tgt[0] = r[0];
            wrk->turn_tgt[1] = r[1];
            // With how = 20 and a time scale of 1 this is 2 degrees per unit of frame_step. It
            // sets a speed, not a total: the turn goes on until the target is reached.
            wrk->turn_spd = GetFrameTimeScale() * kTurnSpan / how;
            break;
        }
    }
}

void EneYawTurnStep(ENE_WRK* wrk) {
    // Reaching the target does not clear turn_spd, so a tracking ghost keeps following the player
    // until another request.
    if (wrk->turn_spd == 0.0f) return;
    const PLYR_WRK* pl = PlyrGetCurWrk();
    if (wrk->alg.track == 1 && pl != nullptr) {
        float r[4] = {};
        GetTrgtRot(wrk->pos, pl->pos, r, 3);
        wrk->turn_tgt[0] = r[0];
        wrk->turn_tgt[1] = r[1];
    }
    float diff = wrk->turn_tgt[1] - wrk->rot[1];
    // The raw difference can exceed half a turn, as 170 and -170 degrees give 340, so it is
    // limited before its sign picks the direction.
    RotLimitChk(&diff);
    const float step = wrk->turn_spd * wrk->frame_step;
    // Landing exactly on the target when it is closer than one step prevents swinging back and
    // forth around it.
    if (std::fabs(diff) < step) {
        wrk->rot[1] = wrk->turn_tgt[1];
    } else {
        wrk->rot[1] += diff < 0.0f ? -step : step;
    }
    RotLimitChk(&wrk->rot[1]);
}

void EneGetJointPos(ENE_WRK* wrk, int joint, float* out, const float* ofs) {
    if (wrk == nullptr || wrk->model == nullptr) return;
    const int coord = wrk->model->GetJointCoord(joint);
    if (coord < 0) return;
    float point[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (ofs != nullptr) {
        // All four components are copied, so ofs must hold four floats, with 1 in the last for a
        // point.
        for (int k = 0; k < 4; ++k) point[k] = ofs[k];
    }
    wrk->model->GetCoordPos(out, coord, point);
}

float EneGetJointRot(ENE_WRK* wrk, int joint, int axis) {
    if (wrk == nullptr || wrk->model == nullptr) return 0.0f;
    return wrk->model->GetCoordRot(wrk->model->GetJointCoord(joint), axis);
}
