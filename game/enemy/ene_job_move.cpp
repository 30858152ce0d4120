// Movement jobs of the action script (opcodes 0x70-0x7D): facing and
// turning, warps around the player, attaching to linked ghosts, walking the
// route, walking to a goal near the player and circling the player. Each
// call moves the ghost by one frame's step.
#include "game/enemy/ene_job_move.h"

#include <cmath>

#include "game/common/utility.h"
#include "game/effect/effect_geom.h"
#include "game/enemy/ene_anime.h"
#include "game/enemy/ene_frame.h"
#include "game/enemy/ene_job_cont.h"
#include "game/enemy/ene_link.h"
#include "game/enemy/ene_route.h"
#include "game/ingame/ingame.h"
#include "game/player/player.h"
#include "game/player/plyr_mdl.h"
#include "game/player/unit_ctl.h"
#include "game/system/sys_wrk.h"

// Places and steers ghosts for the script, mostly one complete job per call, with the script
// repeating a job to keep a ghost walking. The warp and the turn motion instead come back for a
// second call, told apart by job_step. Route walking does not shift x and z here: it sets a turn
// target and speed and measures the running motion's step. Warp alpha and goal are kept per slot
// between calls, while the circling ramp is common to all slots. Distance operands of the placing
// and goal jobs are in units of 0.2.
uint8_t ene_warp_alpha[ENE_WRK_MAX];
// Written by EJobM0B with m 0 and read by its walking calls, so a goal must be chosen before
// walking. Until then it is all zeros and a walk would head for the origin.
float ene_goal_pos[ENE_WRK_MAX][4];
// A ramp 2 run needs this loaded first by a call of EJobM0C whose move is not 1, as it counts down
// from W.
int ene_circle_cnt;

// Entries stand in opcode order, with the opcode less 0x70 as the index, so an entry cannot be
// moved without changing what scripts do.
EneActJob ene_job_move_tbl[14] = {
    EJobM00, EJobM01, EJobM02, EJobM03, EJobM04, EJobM05, EJobM06,  // 0x70
    EJobM07, EJobM08, EJobM09, EJobM0A, EJobM0B, EJobM0C, EJobM0D,  // 0x77
};

namespace {

constexpr float kMvPi = 3.14159265358979f;
constexpr float kMvDeg = kMvPi / 180.0f;
constexpr uint32_t kMvWarpSe = 0x1A9D0006;
constexpr uint32_t kMvWarpSe2 = 0x1AC90000;

int MvSlot(const ENEALG_WRK* a) { return a->slot_no % ENE_WRK_MAX; }

// RotLimitChk works through a pointer; taking the angle by value lets callers limit the result of
// an expression.
float MvLimited(float r) { return RotLimitChk(&r); }

float MvDist2D(const float* a, const float* b) { return GetLength2D(a[0] - b[0], a[2] - b[2]); }

// base + (0, 0, len) turned about y by yaw, in out (x, z; w 1).
void MvAheadOf(float* out, const float* base, float yaw, float len) {
    const float v[4] = {0.0f, 0.0f, len, 1.0f};
    float t[4];
    RotVectorY(yaw, t, v);
    for (int k = 0; k < 3; ++k) out[k] = base[k] + t[k];
    out[3] = 1.0f;
}

// Reads the operand's bits as signed, so 0xFFFF becomes -1. On failure the output is not written.
bool MvRead16s(ENEALG_WRK* a, int16_t* v) {
    uint16_t u;
    if (!EneAlgRead16(a, &u)) return false;
    *v = static_cast<int16_t>(u);
    return true;
}

// A random whole value from lo to hi (lo itself when they are equal).
int MvRandBetween(int lo, int hi) {
    if (lo == hi) return lo;
    // The fraction is cut off: from 10 to 20 a fraction of 0.55 gives 15, and 20 itself needs a
    // fraction of 1. A lo above hi also works, running downward.
    return static_cast<int>(EneRandFraction() * static_cast<float>(hi - lo) + static_cast<float>(lo));
}

// This frame's root step of the running motion on the floor plane. The jobs
// run before the frame update moves the ghost, so the step is read from the
// motion itself.
float MvRootStep(const ENE_WRK* w) {
    float move[4];
    EneRootMoveGet(w, move);
    return GetLength2D(move[0], move[2]);
}

// Closes the height gap by the same share as the floor distance, so both run out together: with
// 100 left, a step of 5 and a gap of 20, the height moves by 1. Flag 0x8 switches this off, and
// the test on l prevents a division by zero.
void MvHeightEase(ENE_WRK* w, const float* node, float l, float s) {
    if (w->pos[1] != node[1] && (w->dat_flags & 0x8) == 0 && l > 0.0f) w->pos[1] -= s / l * (w->pos[1] - node[1]);
}

}  // namespace

// Eases the height and sets the turn target toward the node, then returns the distance that will
// be left after this frame's step. The result is negative when the step carries past the node, so
// callers must compare its size, not its sign.
float EneRouteStepToward(ENE_WRK* w, const float* node, bool three_d) {
    w->alg.track = 0;
    const float l = three_d ? Get2PDist3D(w->pos, node) : MvDist2D(w->pos, node);
    const float s = MvRootStep(w);
    MvHeightEase(w, node, l, s);
    float r[4] = {};
    UnitGetTrgtRot(w->pos, node, r, 2);
    w->turn_tgt[1] = r[1];
    return l - s;
}

// At a time scale of 1 this is about 0.0698 radians, or 4 degrees.
void EneRouteTurnSpeed(ENE_WRK* w) { w->turn_spd = GetFrameTimeScale() * 0.6981317f * 0.1f; }

// 0x70 turn request.
void EJobM00(ENEALG_WRK* a) {
    uint8_t t;
    if (!EneAlgRead8(a, &t)) return;
    EneTurnReq(EneAlgGhost(a), t);
    EneAlgDone(a);
}

// 0x71 the added yaw, in tenths of a degree.
void EJobM01(ENEALG_WRK* a) {
    int16_t v;
    // Only the middle of three 16-bit operands is used, but the outer two must be skipped to
    // consume the whole opcode. A value of 900 gives a quarter turn.
    if (!EneAlgSkip(a, 2) || !MvRead16s(a, &v) || !EneAlgSkip(a, 2)) return;
    EneAlgGhost(a)->yaw_add[1] = static_cast<float>(v) * kMvPi / 1800.0f;
    EneAlgDone(a);
}

// 0x72 face the player, away from it, near it, or set the roll.
void EJobM02(ENEALG_WRK* a) {
    uint8_t m;
    if (!EneAlgRead8(a, &m)) return;
    EneAlgDone(a);
    ENE_WRK* w = EneAlgGhost(a);
    const PLYR_WRK* pl = PlyrGetCurWrk();
    if (pl == nullptr || m > 6) return;
    const float to = GetTrgtRotY(w->pos, pl->pos);
    // A reference, so the cases below write the ghost's yaw directly.
    float& yaw = w->rot[1];
    switch (m) {
        case 0: yaw = to; break;
        case 1: yaw = to + kMvPi; break;
        // Whole degrees from -30 to 29 about the player's direction, given a fraction below 1; the
        // next case spreads from -80 to 79.
        case 2: yaw = to + static_cast<float>(static_cast<int>(EneRandFraction() * 60.0f) - 30) * kMvDeg; break;
        case 3: yaw = to + static_cast<float>(static_cast<int>(EneRandFraction() * 160.0f) - 80) * kMvDeg; break;
        // The roll cases return at once because the limit check after the switch concerns only
        // yaw. A roll of pi is what EJobM0D treats as upside down.
        case 4: w->rot[2] = 0.0f; return;
        case 5: w->rot[2] = kMvPi; return;
        default: {
            // Only m 6 arrives here, larger values having been turned away above. It faces 70 to
            // 79 degrees off the player, to the side given by the sign of the difference between
            // the two yaws.
            const float d = static_cast<float>(static_cast<int>(EneRandFraction() * 10.0f) + 70) * kMvDeg;
            yaw = to - yaw > 0.0f ? to + d : to - d;
            break;
        }
    }
    RotLimitChk(&yaw);
}

// 0x73 warp: move around the player or sideways, play the warp sound and
// optionally vanish for a while.
void EJobM03(ENEALG_WRK* a) {
    ENE_WRK* w = EneAlgGhost(a);
    const int slot = MvSlot(a);
    // The second call ends the vanishing, bringing back the saved alpha. It comes before the
    // operand reads because the first call has already consumed them.
    if (a->job_step != 0) {
        w->flags &= ~ENE_FLG_WARP;
        w->alpha_fac = ene_warp_alpha[slot];
        return EneAlgDone(a);
    }
    uint8_t m, t0, t1;
    uint16_t near, far;
    if (!EneAlgRead8(a, &m) || !EneAlgRead16(a, &near) || !EneAlgRead16(a, &far) || !EneAlgRead8(a, &t0) ||
        !EneAlgRead8(a, &t1)) {
        return;
    }
    const PLYR_WRK* pl = PlyrGetCurWrk();
    // An operand of 500 is a distance of 100.
    const float o = static_cast<float>(static_cast<uint16_t>(MvRandBetween(near, far))) * 0.2f;
    const auto random_yaw = [] {
        // Steps of ten degrees, from -180 up to 170 for a fraction below 1.
        return static_cast<float>(static_cast<int>(EneRandFraction() * 36.0f)) * 10.0f * kMvDeg - kMvPi;
    };
    const auto either = [](float deg) { return static_cast<int>(EneRandFraction() * 2.0f) == 1 ? deg : -deg; };
    if (pl != nullptr && m <= 10) {
        float out[4];
        const float* base = w->pos;
        float yaw = 0.0f;
        bool player_height = false;
        // Each case picks a centre and a direction, and the ghost lands at distance o from that
        // centre. Modes 0 and 8 use the player's own yaw, 1 the opposite, and 2 and 10 a random
        // one. Mode 3 moves at random from the ghost's own place, 7 goes toward the player 15
        // degrees off line, and 9 goes sideways to the line between them.
        switch (m) {
            case 0: case 8: base = pl->pos; yaw = pl->rot[1]; break;
            case 1: base = pl->pos; yaw = pl->rot[1] + kMvPi; break;
            case 2: base = pl->pos; yaw = random_yaw(); break;
            case 3: yaw = random_yaw(); break;
            case 7: yaw = GetTrgtRotY(w->pos, pl->pos) + either(15.0f * kMvDeg); break;
            case 9: yaw = GetTrgtRotY(pl->pos, w->pos) + either(90.0f * kMvDeg); break;
            case 10: base = pl->pos; yaw = random_yaw(); player_height = true; break;
            default: break;
        }
        // These modes ignore o and step 10, 20 or 40 units along the ghost's own x axis. Both
        // sides are worked out at the player's height and the one nearer the player on the floor
        // is taken; a tie goes to the positive side.
        if (m >= 4 && m <= 6) {
            const float f = m == 4 ? 10.0f : m == 5 ? 20.0f : 40.0f;
            float side[2][4];
            for (int i = 0; i < 2; ++i) {
                const float v[4] = {i == 0 ? f : -f, 0.0f, 0.0f, 0.0f};
                RotVectorZXY(side[i], v, w->rot);
                for (int k = 0; k < 3; ++k) side[i][k] += w->pos[k];
                side[i][1] = pl->pos[1];
                side[i][3] = 1.0f;
            }
            const int pick = MvDist2D(side[1], pl->pos) < MvDist2D(side[0], pl->pos) ? 1 : 0;
            for (int k = 0; k < 4; ++k) w->pos[k] = side[pick][k];
        } else {
            MvAheadOf(out, base, yaw, o);
            // The height MvAheadOf took from the centre is replaced, so except in mode 10 the
            // ghost keeps its own height even when placed around the player.
            out[1] = player_height ? pl->pos[1] : w->pos[1];
            for (int k = 0; k < 3; ++k) w->pos[k] = out[k];
        }
    }
    // Reached without a player or with an unknown mode too, so the sound and the vanishing do not
    // depend on a move having been made.
    SndSePlayStd(m == 8 ? kMvWarpSe2 : kMvWarpSe);
    if (m == 7) EneTurnReq(w, 0);
    if (t0 == 0) return EneAlgDone(a);
    // Saved before alpha_fac is cleared, otherwise the second call would bring back 0.
    ene_warp_alpha[slot] = w->alpha_fac;
    w->alpha_fac = 0;
    w->flags |= ENE_FLG_WARP;
    a->job_step = 1;
    a->wait = static_cast<float>(MvRandBetween(t0, t1));
    // At least one frame must pass, as the random value can be 0 when t1 is 0.
    if (a->wait <= 0.0f) a->wait = 1.0f;
}

// 0x74 turn toward the player with a turn motion.
void EJobM04(ENEALG_WRK* a) {
    ENE_WRK* w = EneAlgGhost(a);
    const PLYR_WRK* pl = PlyrGetCurWrk();
    if (a->job_step != 0) {
        if (pl != nullptr) {
            const float y = MvLimited(EneGetMotionYaw(w) + w->rot[1]);
            float r[4] = {};
            UnitGetTrgtRot(w->pos, pl->pos, r, 3);
            const float d = MvLimited(r[1] - y);
            w->rot_spd[1] = MvLimited(d / static_cast<float>(EneGetAnimeLength(w) + 5));
        }
        return EneAlgDone(a);
    }
    uint8_t left, right, rate;
    if (!EneAlgRead8(a, &left) || !EneAlgRead8(a, &right) || !EneAlgRead8(a, &rate) || !EneAlgSkip(a, 1)) return;
    float d = 0.0f;
    if (pl != nullptr) {
        float r[4] = {};
        UnitGetTrgtRot(w->pos, pl->pos, r, 3);
        d = MvLimited(r[1] - w->rot[1]);
    }
    // Without a player d stays 0 and the right motion plays; the second call then leaves rot_spd
    // unchanged.
    EneAnimeSet(w, d > 0.0f ? left : right, rate, 0, 0, 0, 0, 255, 1);
    a->job_step = 1;
    a->wait = 1.0f;
}

// 0x75 attach to the active linked ghosts; the last one wins.
void EJobM05(ENEALG_WRK* a) {
    int16_t v[3];
    if (!MvRead16s(a, &v[0]) || !MvRead16s(a, &v[1]) || !MvRead16s(a, &v[2])) return;
    EneAlgDone(a);
    ENE_WRK* w = EneAlgGhost(a);
    if (w->kind == 2) return;
    const float ofs[4] = {v[0] * 0.2f, v[1] * 0.2f, v[2] * 0.2f, 0.0f};
    for (int i = 0; i < 8; ++i) {
        const ENE_WRK* o = EneLinkAt(w, i);
        // The ghost itself is passed over, as attaching to itself would add the offset to its own
        // position.
        if (o == nullptr || o == w || !EneIsActive(o)) continue;
        float t[4];
        // The offset is turned by the other ghost's rotation, so it keeps its place relative to
        // that ghost when it turns.
        RotVectorZXY(t, ofs, o->rot);
        for (int k = 0; k < 3; ++k) {
            w->pos[k] = o->pos[k] + t[k];
            w->rot[k] = o->rot[k];
        }
    }
}

// 0x76 follow the route one frame.
void EJobM06(ENEALG_WRK* a) {
    uint16_t t1, t2;
    if (!EneAlgRead16(a, &t1) || !EneAlgRead16(a, &t2)) return;
    EneAlgDone(a);
    ENE_WRK* w = EneAlgGhost(a);
    if (w->route_cur == nullptr) return;
    // Measured on the floor only, so a difference in height cannot keep the ghost from arriving.
    const float left = EneRouteStepToward(w, w->route_cur->pos, false);
    // Arrival counts within 7 units on either side of the node: 10 away with a step of 4 leaves 6
    // and arrives. Code 0x1000 is tested before 0x4000 and so wins when both are set; with
    // neither, the route moves to its next node.
    if (std::fabs(left) < 7.0f) {
        const uint32_t code = EneAlgGetCur(w);
        if (code & 0x1000) return EneAlgJump(a, t2);
        if (code & 0x4000) return EneAlgJump(a, t1);
        EneAlgNext(w);
        return;
    }
    EneRouteTurnSpeed(w);
}

// 0x77 the nearest route node becomes current; a = 1 jumps onto it.
void EJobM07(ENEALG_WRK* a) {
    uint8_t m;
    if (!EneAlgRead8(a, &m)) return;
    EneAlgDone(a);
    ENE_WRK* w = EneAlgGhost(a);
    EneAlgNearest(w);
    // Only the position is taken over; the ghost's facing stays. The pointer is checked again
    // because a nearest node may not have been found.
    if (m == 1 && w->route_cur != nullptr) {
        for (int k = 0; k < 3; ++k) w->pos[k] = w->route_cur->pos[k];
    }
}

// 0x78 back to the saved yaw.
void EJobM08(ENEALG_WRK* a) {
    ENE_WRK* w = EneAlgGhost(a);
    // Pairs with EJobC31, which saves the yaw. Pitch and roll are not restored.
    w->rot[1] = w->alg.rot_save;
    RotLimitChk(&w->rot[1]);
    EneAlgDone(a);
}

// 0x79 place relative to the player.
void EJobM09(ENEALG_WRK* a) {
    int16_t v[4];
    for (int16_t& x : v) {
        if (!MvRead16s(a, &x)) return;
    }
    EneAlgDone(a);
    ENE_WRK* w = EneAlgGhost(a);
    const PLYR_WRK* pl = PlyrGetCurWrk();
    if (pl == nullptr) return;
    const float ofs[4] = {v[0] * 0.2f, v[1] * 0.2f, v[2] * 0.2f, 0.0f};
    float t[4];
    RotVectorZXY(t, ofs, pl->rot);
    for (int k = 0; k < 3; ++k) {
        w->pos[k] = pl->pos[k] + t[k];
        w->rot[k] = pl->rot[k];
    }
    w->rot[1] += static_cast<float>(v[3]) * kMvDeg;
    RotLimitChk(&w->rot[1]);
}

// 0x7A a random point around the player, facing it.
void EJobM0A(ENEALG_WRK* a) {
    uint8_t c;
    uint16_t r;
    if (!EneAlgRead8(a, &c) || !EneAlgRead16(a, &r)) return;
    EneAlgDone(a);
    ENE_WRK* w = EneAlgGhost(a);
    const PLYR_WRK* pl = PlyrGetCurWrk();
    if (pl == nullptr) return;
    float centre[4] = {pl->pos[0], pl->pos[1], pl->pos[2], 1.0f};
    if (c != 0) PlyrGetJointPos(2, centre, nullptr);
    // Whole degrees from -10 to 89 for a fraction below 1, so the points lie mostly to one side of
    // the centre's level. Pitch must be applied before yaw, or the yaw would not swing the point
    // around the vertical axis.
    const float pitch = static_cast<float>(static_cast<int>(EneRandFraction() * 100.0f) - 10) * kMvDeg;
    const float yaw = static_cast<float>(static_cast<int>(EneRandFraction() * 360.0f) - 180) * kMvDeg;
    const float p[4] = {0.0f, 0.0f, r * 0.2f, 1.0f};
    float q[4], s[4];
    RotVectorX(pitch, q, p);
    RotVectorY(yaw, s, q);
    for (int k = 0; k < 3; ++k) w->pos[k] = centre[k] + s[k];
    float rr[4] = {};
    // Worked out from the new position, so this must follow the move. The roll is left as it was.
    UnitGetTrgtRot(w->pos, centre, rr, 3);
    w->rot[0] = rr[0];
    w->rot[1] = rr[1];
}

// 0x7B choose a goal near the player (m 0) or walk toward it.
void EJobM0B(ENEALG_WRK* a) {
    uint8_t m, step;
    int16_t r0, r1, a0, a1;
    uint16_t target;
    // All operands are read in both modes because they share one layout; reading fewer would leave
    // the script in the middle of the opcode.
    if (!EneAlgRead8(a, &m) || !EneAlgRead8(a, &step) || !MvRead16s(a, &r0) || !MvRead16s(a, &r1) || !MvRead16s(a, &a0) ||
        !MvRead16s(a, &a1) || !EneAlgRead16(a, &target)) {
        return;
    }
    EneAlgDone(a);
    ENE_WRK* w = EneAlgGhost(a);
    float* goal = ene_goal_pos[MvSlot(a)];
    if (m == 0) {
        const PLYR_WRK* pl = PlyrGetCurWrk();
        if (pl == nullptr) return;
        const int radius = MvRandBetween(r0, r1);
        int angle = MvRandBetween(a0, a1);
        if (static_cast<int>(EneRandFraction() * 2.0f) == 1) angle = -angle;
        // The angle is measured from the line running from ghost to player, so 0 puts the goal
        // beyond the player and 180 on the ghost's own side. Half the time the angle is mirrored.
        const float yaw = MvLimited(GetTrgtRotY(w->pos, pl->pos) + static_cast<float>(angle) * kMvDeg);
        MvAheadOf(goal, pl->pos, yaw, static_cast<float>(radius) * 0.2f);
        goal[1] = pl->pos[1];
        return;
    }
    const float len = static_cast<float>(step) * 0.2f;
    // A step of 10 covers 2 units per call. Once the remaining distance is no longer than that,
    // the ghost is set exactly on the goal, so it cannot overshoot and swing back.
    if (MvDist2D(w->pos, goal) > len) {
        float r[4] = {};
        UnitGetTrgtRot(w->pos, goal, r, 2);
        float p[4];
        MvAheadOf(p, w->pos, r[1], len);
        // Height is left alone on the way and taken from the goal only on arrival.
        w->pos[0] = p[0];
        w->pos[2] = p[2];
        return;
    }
    for (int k = 0; k < 4; ++k) w->pos[k] = goal[k];
    EneAlgJump(a, target);
}

// 0x7C circle the player, with the shared ramp counter.
void EJobM0C(ENEALG_WRK* a) {
    uint8_t ramp, move, dir;
    uint16_t speed, n;
    if (!EneAlgRead8(a, &ramp) || !EneAlgRead8(a, &move) || !EneAlgRead8(a, &dir) || !EneAlgRead16(a, &speed) ||
        !EneAlgRead16(a, &n)) {
        return;
    }
    EneAlgDone(a);
    ENE_WRK* w = EneAlgGhost(a);
    const float scale = GetFrameTimeScale();
    // Converts the length to calls at the present time scale; the floor of 1 below keeps the
    // ramp's division valid.
    int W = static_cast<uint16_t>(static_cast<int>(static_cast<float>(n) / scale));
    if (W < 1) W = 1;
    // Any move value but 1 only prepares the counter: full for the falling ramp 2, empty for the
    // others.
    if (move != 1) {
        ene_circle_cnt = ramp == 2 ? W : 0;
        return;
    }
    const PLYR_WRK* pl = PlyrGetCurWrk();
    if (pl == nullptr) return;
    const float d = Get2PLength(pl->pos, w->pos);
    // The speed is divided by this distance to get an angle, so a ghost exactly on the player is
    // left where it is.
    if (d == 0.0f) return;
    float step;
    if (ramp == 0) {
        step = speed * scale / d;
        ene_circle_cnt = 0;
    } else {
        const float c = static_cast<float>(ene_circle_cnt);
        // The speed follows the square of the counter: with W = 10 and a count of 5 it is a
        // quarter of full speed. Ramp 1 therefore starts from rest and ramp 2 slows down to it.
        step = speed * c * c / static_cast<float>(W * W) * scale / d;
        if (ramp == 1) {
            if (ene_circle_cnt < W) ++ene_circle_cnt;
        } else if (ramp == 2) {
            if (ene_circle_cnt > 0) --ene_circle_cnt;
        } else {
            ene_circle_cnt = 0;
        }
    }
    const float yaw = MvLimited(GetTrgtRotY(pl->pos, w->pos) + (dir != 0 ? step : -step));
    float p[4];
    MvAheadOf(p, pl->pos, yaw, d);
    for (int k = 0; k < 3; ++k) w->circle_vec[k] = p[k] - w->pos[k];
    w->circle_vec[3] = 0.0f;
    // Replaces the height part set by the loop above with ofs[1], held within -1 and 1.
    w->circle_vec[1] = w->ofs[1] < -1.0f ? -1.0f : w->ofs[1] > 1.0f ? 1.0f : w->ofs[1];
    // Only a tenth of the way to the circle point is covered per call. At speed 20, scale 1 and
    // distance 100 the angle is 0.2 radians, the point about 20 units off and the move about 2.
    // Height changes by at most 0.1.
    for (int k = 0; k < 3; ++k) w->pos[k] += 0.1f * w->circle_vec[k];
}

// 0x7D back to the previous route node (x and z only when upside down).
void EJobM0D(ENEALG_WRK* a) {
    EneAlgDone(a);
    ENE_WRK* w = EneAlgGhost(a);
    if (w->route_prev == nullptr) return;
    const float* p = w->route_prev->pos;
    // A roll of a quarter turn or more counts as upside down, and the ghost then keeps its own
    // height.
    if (std::fabs(w->rot[2]) < kMvPi / 2) {
        for (int k = 0; k < 3; ++k) w->pos[k] = p[k];
    } else {
        w->pos[0] = p[0];
        w->pos[2] = p[2];
    }
}
