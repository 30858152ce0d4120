// Branch jobs on where the player is relative to the ghost (distance,
// angle, sight, hearing, reach and touch), on the ghost's linked ghosts and
// its route, and the hold on the player.
#include <cmath>

#include "game/common/utility.h"
#include "game/effect/effect_geom.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/ene_job_brnch.h"
#include "game/enemy/ene_job_move.h"
#include "game/enemy/ene_link.h"
#include "game/enemy/ene_route.h"
#include "game/enemy/ene_sight.h"
#include "game/map/MapCtrl.h"
#include "game/player/player.h"
#include "game/player/plyr_sight.h"
#include "game/player/plyr_mdl.h"
#include "game/player/plyr_wrk.h"
#include "game/player/unit_ctl.h"
#include "game/enemy/ene_snd.h"

uint16_t ene_hold_jump_end[ENE_WRK_MAX];
uint16_t ene_hold_jump_free[ENE_WRK_MAX];
float ene_hold_rot[ENE_WRK_MAX][4];
float ene_hold_time[ENE_WRK_MAX];

namespace {

constexpr float kWhPi = 3.14159265358979f;
constexpr float kWhDeg = kWhPi / 180.0f;
constexpr uint64_t kWhReach13 = 1ull << 32, kWhReach16 = 1ull << 33;
constexpr uint64_t kWhPlyrHeld = 1ull << 16, kWhPlyrHoldEnded = 1ull << 17;

float WhLimited(float r) { return RotLimitChk(&r); }

float WhDist(const ENE_WRK* w, const PLYR_WRK* pl) { return Get2PLength(w->pos, pl->pos); }

// The player lies within `deg` degrees of the ghost's facing.
bool WhFacing(const ENE_WRK* w, const PLYR_WRK* pl, float rad) {
    return RotRngChk(w->pos, pl->pos, w->rot[1], rad) != 0;
}

// The number of linked ghosts that pass `test`.
template <typename F>
int WhCountLinked(const ENE_WRK* w, F test) {
    int n = 0;
    for (int p = 0; p < ENE_LINK_NUM; ++p) {
        const ENE_WRK* o = EneLinkAt(w, p);
        if (o != nullptr && test(o)) ++n;
    }
    return n;
}

bool WhActiveAlive(const ENE_WRK* o) { return EneIsActive(o) && o->hp != 0; }

// Reads u16 a and the target, branches on the player test.
void WhAngle(ENEALG_WRK* a, bool inside) {
    uint16_t deg, t;
    if (!EneAlgRead16(a, &deg) || !EneAlgRead16(a, &t)) return;
    const PLYR_WRK* pl = PlyrGetCurWrk();
    EneBranch(a, pl != nullptr && WhFacing(EneAlgGhost(a), pl, deg * kWhDeg) == inside, t);
}

void WhNear(ENEALG_WRK* a, bool nearer) {
    uint16_t d, t;
    if (!EneAlgRead16(a, &d) || !EneAlgRead16(a, &t)) return;
    const PLYR_WRK* pl = PlyrGetCurWrk();
    EneBranch(a, pl != nullptr && (WhDist(EneAlgGhost(a), pl) < d * 0.2f) == nearer, t);
}

void WhXZ(LINE_T* l, const float* p, const float* q) { *l = {p[0], p[2], q[0], q[2]}; }
void WhYZ(LINE_T* l, const float* p, const float* q) { *l = {p[1], p[2], q[1], q[2]}; }

}  // namespace

// 0xA0 the player is within a degrees of the facing; 0xA1 is not.
void EJobB00(ENEALG_WRK* a) { WhAngle(a, true); }
void EJobB01(ENEALG_WRK* a) { WhAngle(a, false); }

// 0xA4 the player is nearer than d; 0xA5 at d or farther.
void EJobB04(ENEALG_WRK* a) { WhNear(a, true); }
void EJobB05(ENEALG_WRK* a) { WhNear(a, false); }

// 0xAD the player is in reach of a motion-script attack window.
void EJobB0D(ENEALG_WRK* a) {
    uint8_t m;
    uint16_t t;
    if (!EneAlgRead8(a, &m) || !EneAlgRead16(a, &t) || !EneAlgSkip(a, 2)) return;
    ENE_WRK* w = EneAlgGhost(a);
    const PLYR_WRK* pl = PlyrGetCurWrk();
    if (pl == nullptr || !(w->flags & (kWhReach13 | kWhReach16))) return EneBranch(a, false, t);
    float gp[4] = {0, 0, 0, 1}, pp[4] = {0, 0, 0, 1};
    float ref = 0.0f;
    if (m <= 1) {
        EneGetJointPos(w, 1, gp, nullptr);
        PlyrGetJointPos(1, pp, nullptr);
        ref = m == 0 ? w->rot[1] : EneGetJointRot(w, 3, 1);
    } else if (m == 2) {
        const float ofs[4] = {3.0f, 0.0f, 0.0f, 1.0f};
        float j19[4] = {0, 0, 0, 1}, j7[4] = {0, 0, 0, 1};
        EneGetJointPos(w, 19, j19, ofs);
        EneGetJointPos(w, 7, j7, ofs);
        GetMidPos(gp, j19, j7);
        for (int k = 0; k < 4; ++k) pp[k] = pl->pos[k];
        ref = w->rot[1];
    }
    const float h = GetLength2D(pp[0] - gp[0], pp[2] - gp[2]);
    const float ang = WhLimited(GetTrgtRotY(gp, pp) - ref);
    const float v = pp[1] - gp[1] + w->ofs[1];
    const bool within = h <= w->mscr_spd && std::fabs(ang) <= w->mscr_ang && std::fabs(v) <= 25.0f;
    if (w->flags & kWhReach16) {
        if (within) w->flags &= ~kWhReach16;
        return EneBranch(a, within, t);
    }
    EneBranch(a, within && pl->ene_wait == 0, t);
}

// 0xAE hold the player until the hold time runs out or the player escapes.
void EJobB0E(ENEALG_WRK* a) {
    ENE_WRK* w = EneAlgGhost(a);
    const int slot = a->slot_no % ENE_WRK_MAX;
    PLYR_WRK* pl = PlyrGetCurWrk();
    if (a->job_step == 0) {
        uint16_t t_end, t_free;
        if (!EneAlgRead16(a, &t_end) || !EneAlgRead16(a, &t_free)) return;
        ene_hold_jump_end[slot] = t_end;
        ene_hold_jump_free[slot] = t_free;
        if (pl == nullptr) return EneBranch(a, true, t_free);
        float point[4];
        for (int k = 0; k < 3; ++k) point[k] = pl->pos[k] + w->ofs[k];
        point[3] = 1.0f;
        float* r = ene_hold_rot[slot];
        r[0] = r[1] = r[2] = 0.0f;
        UnitGetTrgtRot(w->pos, point, r, 3);
        if (pl->attack_kind == 5) {
            r[1] += kWhPi;
            RotLimitChk(&r[1]);
        }
        r[3] = pl->rot[1];
        if (pl->attack_kind != 8 && pl->attack_kind != 9) pl->rot[1] = r[1];
        ene_hold_time[slot] = 0.0f;
        if (std::fabs(w->rot[2]) < kWhPi / 2) w->pos[1] = pl->pos[1] + w->ofs[1];
        a->job_step = 1;
        a->wait = 1.0f;
    }
    if (pl == nullptr || pl->hold_ene != a->slot_no) return EneBranch(a, true, ene_hold_jump_free[slot]);
    if ((pl->flags & kWhPlyrHoldEnded) && a->job_step == 2) {
        if (pl->flags & kWhPlyrHeld) {
            EneSePlay(w, 0);
            return EneBranch(a, true, ene_hold_jump_free[slot]);
        }
        w->flags |= ENE_FLG_HOLD;
        return EneBranch(a, true, ene_hold_jump_end[slot]);
    }
    if (w->hold_time <= 0.0f) {
        w->flags |= ENE_FLG_HOLD;
        return EneBranch(a, true, ene_hold_jump_end[slot]);
    }
    a->wait = 1.0f;
    if (a->job_step == 1) {
        ene_hold_time[slot] += 1.0f;
        if (ene_hold_time[slot] >= 1.0f) a->job_step = 2;
    }
}

// 0xB5 within a degrees of the facing and nearer than d.
void EJobB15(ENEALG_WRK* a) {
    uint16_t deg, d, t;
    if (!EneAlgRead16(a, &deg) || !EneAlgRead16(a, &d) || !EneAlgRead16(a, &t)) return;
    const ENE_WRK* w = EneAlgGhost(a);
    const PLYR_WRK* pl = PlyrGetCurWrk();
    EneBranch(a, pl != nullptr && WhFacing(w, pl, WhLimited(deg * kWhDeg)) && WhDist(w, pl) < d * 0.2f, t);
}

// 0xB6 the number of active linked ghosts is n.
void EJobB16(ENEALG_WRK* a) {
    uint16_t n, t;
    if (!EneAlgRead16(a, &n) || !EneAlgRead16(a, &t)) return;
    EneBranch(a, WhCountLinked(EneAlgGhost(a), EneIsActive) == n, t);
}

// 0xB7 a message byte of the ghost itself (255), of any active, alive
// linked ghost (254) or of the one at a list position (0-7) is v; a message
// outside 0-9 never matches.
void EJobB17(ENEALG_WRK* a) {
    uint8_t who, i;
    uint16_t v, t;
    if (!EneAlgRead8(a, &who) || !EneAlgRead8(a, &i) || !EneAlgRead16(a, &v) || !EneAlgRead16(a, &t)) return;
    const ENE_WRK* w = EneAlgGhost(a);
    bool jump = false;
    if (i < 10) {
        if (who == 255) {
            jump = a->mail[i] == v;
        } else if (who == 254) {
            jump = WhCountLinked(w, [&](const ENE_WRK* o) { return WhActiveAlive(o) && o->alg.mail[i] == v; }) > 0;
        } else if (who < 8) {
            const ENE_WRK* o = EneLinkAt(w, who);
            jump = o != nullptr && WhActiveAlive(o) && o->alg.mail[i] == v;
        }
    }
    EneBranch(a, jump, t);
}

// 0xB8 the number of linked ghosts (any state) running action act is n.
void EJobB18(ENEALG_WRK* a) {
    uint8_t act, n;
    uint16_t t;
    if (!EneAlgRead8(a, &act) || !EneAlgRead8(a, &n) || !EneAlgRead16(a, &t)) return;
    EneBranch(a, WhCountLinked(EneAlgGhost(a), [&](const ENE_WRK* o) { return o->act_no == act; }) == n, t);
}

// 0xB9 the number of active, alive linked ghosts with message i = v is n;
// a message outside 0-9 never jumps.
void EJobB19(ENEALG_WRK* a) {
    uint8_t n, i, v;
    uint16_t t;
    if (!EneAlgRead8(a, &n) || !EneAlgRead8(a, &i) || !EneAlgRead8(a, &v) || !EneAlgRead16(a, &t)) return;
    const bool jump =
        i < 10 &&
        WhCountLinked(EneAlgGhost(a), [&](const ENE_WRK* o) { return WhActiveAlive(o) && o->alg.mail[i] == v; }) == n;
    EneBranch(a, jump, t);
}

// 0xBA the side of the point (player + ofs): side 0 positive, 1 the rest.
void EJobB1A(ENEALG_WRK* a) {
    uint8_t side;
    uint16_t t;
    if (!EneAlgRead8(a, &side) || !EneAlgRead16(a, &t)) return;
    const ENE_WRK* w = EneAlgGhost(a);
    const PLYR_WRK* pl = PlyrGetCurWrk();
    bool jump = false;
    if (pl != nullptr) {
        float p[4];
        for (int k = 0; k < 3; ++k) p[k] = pl->pos[k] + w->ofs[k];
        p[3] = 1.0f;
        const float d = WhLimited(GetTrgtRotY(w->pos, p) - w->rot[1]);
        jump = (d > 0.0f && side == 0) || (d <= 0.0f && side == 1);
    }
    EneBranch(a, jump, t);
}

// 0xBD a kind-2 ghost with a radius has the player within it; marks its
// saved id flags.
void EJobB1D(ENEALG_WRK* a) {
    uint16_t t;
    if (!EneAlgRead16(a, &t)) return;
    const ENE_WRK* w = EneAlgGhost(a);
    const PLYR_WRK* pl = PlyrGetCurWrk();
    bool jump = false;
    if (w->kind == 2 && w->dat2 != nullptr && pl != nullptr) {
        const float r = EneDatGet<float>(w->dat2, ENE_DAT2_NEAR_R) * 0.2f;
        jump = r > 0.0f && WhDist(w, pl) <= r;
    }
    if (jump) EneIdFlgSet(2, w->id, 16);
    EneBranch(a, jump, t);
}

// 0xC1 the ghost sees the player with no wall between, or still remembers
// seeing it (wait_time).
void EJobB21(ENEALG_WRK* a) {
    uint16_t d, deg, t;
    if (!EneAlgRead16(a, &d) || !EneAlgRead16(a, &deg) || !EneAlgRead16(a, &t)) return;
    ENE_WRK* w = EneAlgGhost(a);
    const PLYR_WRK* pl = PlyrGetCurWrk();
    bool seen = false;
    if (pl != nullptr && EneViewPlyrCheck(d * 0.2f, deg * kWhDeg, w)) {
        seen = PlyrLineHitCheck(w->head_pos) == 0 &&
               MapAreaHitLineCheck(w->head_pos, pl->joint2_pos, GetPlyrAreaNo()) <= 0;
    }
    EneBranch(a, seen || w->wait_time > 0.0f, t);
}

// 0xC4 one frame toward the current route node; jumps within 7 of it.
void EJobB24(ENEALG_WRK* a) {
    uint16_t t;
    if (!EneAlgRead16(a, &t)) return;
    ENE_WRK* w = EneAlgGhost(a);
    if (w->route_cur == nullptr) return EneBranch(a, false, t);
    const float left = EneRouteStepToward(w, w->route_cur->pos, true);
    if (std::fabs(left) < 7.0f) return EneBranch(a, true, t);
    EneRouteTurnSpeed(w);
    EneBranch(a, false, t);
}

// 0xC5 the ghost hears the event k while the player is nearer than d.
void EJobB25(ENEALG_WRK* a) {
    uint8_t k;
    uint16_t d, t;
    if (!EneAlgRead8(a, &k) || !EneAlgRead16(a, &d) || !EneAlgRead16(a, &t)) return;
    const PLYR_WRK* pl = PlyrGetCurWrk();
    bool heard = false;
    if (pl != nullptr) {
        switch (k) {
            case 0: heard = (pl->move_flags & 0xE) != 0; break;
            case 1: heard = (pl->move_flags & 0x1) != 0; break;
            case 2: heard = pl->shot_time > 0.0f; break;
            case 3: heard = pl->status_timer2 > 0.0f; break;
            default: break;
        }
    }
    EneBranch(a, heard && Get2PDist3D(pl->pos, EneAlgGhost(a)->pos) < d * 0.2f, t);
}

// 0xCC the ghost's arm touches the player.
void EJobB2C(ENEALG_WRK* a) {
    uint8_t arm;
    uint16_t t;
    if (!EneAlgRead8(a, &arm) || !EneAlgRead16(a, &t)) return;
    ENE_WRK* w = EneAlgGhost(a);
    const PLYR_WRK* pl = PlyrGetCurWrk();
    if (pl == nullptr || pl->ene_wait != 0) return EneBranch(a, false, t);
    const float hand[4] = {4.0f, 0.0f, 0.0f, 1.0f};
    float a0[4] = {0, 0, 0, 1}, a1[4] = {0, 0, 0, 1};
    EneGetJointPos(w, arm == 0 ? 24 : 12, a0, nullptr);
    EneGetJointPos(w, arm == 0 ? 19 : 7, a1, hand);
    static const float kAround[4][4] = {{0, 0, 5.8f, 1}, {0, 0, -5.8f, 1}, {7, 0, 0, 1}, {-6, 0, 0, 1}};
    float p[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) p[i][k] = pl->pos[k];
        PlyrGetJointPos(2, p[i], kAround[i]);
    }
    LINE_T arm_top, across, along, arm_side, upright;
    WhXZ(&arm_top, a0, a1);
    WhXZ(&across, p[0], p[1]);
    WhXZ(&along, p[2], p[3]);
    WhYZ(&arm_side, a0, a1);
    WhYZ(&upright, p[2], pl->pos);
    const bool top = LineIntersect(&arm_top, &across) != 0 || LineIntersect(&arm_top, &along) != 0;
    EneBranch(a, top && LineIntersect(&arm_side, &upright) != 0, t);
}

// 0xD0 the player is between near and far and within a degrees.
void EJobB30(ENEALG_WRK* a) {
    uint16_t deg, near, far, t;
    if (!EneAlgRead16(a, &deg) || !EneAlgRead16(a, &near) || !EneAlgRead16(a, &far) || !EneAlgRead16(a, &t)) return;
    const ENE_WRK* w = EneAlgGhost(a);
    const PLYR_WRK* pl = PlyrGetCurWrk();
    bool jump = false;
    if (pl != nullptr) {
        const float d = WhDist(w, pl);
        jump = d >= near * 0.2f && d < far * 0.2f && WhFacing(w, pl, WhLimited(deg * kWhDeg));
    }
    EneBranch(a, jump, t);
}
