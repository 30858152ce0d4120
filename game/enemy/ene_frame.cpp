/*
 * Runs the ghost slots through their states and updates the active ones. EnemyMain starts loaded
 * ghosts, carries out releases and calls ActiveUpdate for state 3, which first measures distance
 * and view from what the last frame left, then applies damage, runs the action scripts, sets the
 * alpha and moves, and lastly counts timers and copies values between linked ghosts. The order
 * matters, since later steps use or overwrite what earlier ones wrote. CameraDisplays then picks
 * ghosts for the camera displays from the finished slots and keeps gauge_target from frame to
 * frame.
 */
#include "game/enemy/ene_frame.h"

#include <algorithm>
#include <cmath>

#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_link.h"
#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_eff.h"
#include "game/enemy/fly_ctrl.h"
#include "game/enemy/ene_mot_scr.h"
#include "game/enemy/ene_mahi.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_route.h"
#include "game/enemy/ene_slot.h"
#include "game/enemy/ene_step.h"
#include "game/enemy/random_ghost.h"
#include "game/player/player.h"
#include "game/player/plyr_mdl_fx.h"
#include "game/player/plyr_wrk.h"
#include "game/player/unit_ctl.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3d.h"
#include "game/map/MapCtrl.h"
#include "game/outgame/mission.h"
#include "game/photo/finder_charge.h"
#include "game/photo/photo_mode.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_sight.h"
#include "game/system/gphase.h"
#include "game/system/sys_wrk.h"
#include "game/enemy/ene_snd.h"

namespace {

constexpr int16_t kPhaseBlocking = 34;

// Remembered so that CameraDisplays can tell when the gauge changes ghosts. It keeps its value on
// frames where EnemyMain returns early.
ENE_WRK* gauge_target = nullptr;


// Distance on the ground plane; a difference in height does not count.
float HDist(const float* a, const float* b) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// A link back to the ghost itself counts as no link, so Links never copies a ghost onto itself.
ENE_WRK* LinkedGhost(const ENE_WRK* w, int i) {
    ENE_WRK* l = EneLinkAt(w, i);
    return l != w ? l : nullptr;
}

// Settles the damage gathered in dmg_pending. With 30 hit points, 30 pending means defeat and
// action 4, while 20 leaves 10. A surviving ghost changes to action 3 only for a reaction of 2 or
// more; a weaker one costs hit points without interrupting the current action.
void Damage(ENE_WRK* w, PLYR_WRK* P) {
    w->hold_time = 0.0f;
    w->view_pos = w->head_pos;
    // Move uses frame_step later in this same pass, while EneStepUpdate recomputes it only
    // afterwards, in Timed. This is also where step_rate2 counts, before EneStepUpdate sets it
    // back to 1.
    w->frame_step = w->step_rate * w->step_rate2 * w->mahi_rate * EneDmgRate();
    const int hp = w->hp - w->dmg_pending;
    int act = -1;
    if (hp < 1 || (w->flags & ENE_FLG_DEFEAT_NEXT)) {
        w->hp = 0;
        w->alg.blink_wait = 0.0f;
        EneStepReset(w, 7);
        if (P != nullptr) P->status_time = 0.0f;
        w->flags &= ~(ENE_FLG_HIT | ENE_FLG_ACT_END | ENE_FLG_DEFEAT_NEXT);
        w->flags |= ENE_FLG_DAMAGED;
        GetFinderModeWrk()->AddKill();
        act = 4;
    } else {
        w->hp = hp;
        w->flags &= ~ENE_FLG_HIT;
        if (w->dmg_react >= 2) {
            w->flags |= ENE_FLG_DAMAGED;
            act = 3;
        }
    }
    // A defeat has already ended the status time whoever holds the player; a mere hit ends it only
    // if this ghost is the holder.
    if (P != nullptr && PlyrIsHeldBy(w)) P->status_time = 0.0f;
    w->dmg_last = w->dmg_pending;
    w->dmg_pending = 0;
    if (act >= 0) EneActSet(w, static_cast<uint8_t>(act));
}

// Heals a ghost that has gone undamaged and below its maximum for the record's number of seconds.
// Being damaged or full starts the wait again and drops the saved fraction.
void Regenerate(ENE_WRK* w) {
    if (!(w->flags & ENE_FLG_DAMAGED) && w->hp < w->hp_max) {
        ++w->regen_cnt;
    } else {
        w->regen_cnt = 0;
        w->regen_acc = 0.0f;
    }
    // The wait is counted in frames: 3 seconds are 90 frames, or 75 in PAL mode.
    const int wait = EneDatGet<int32_t>(w->dat, ENE_DAT_REGEN_SEC) * (GetPALMode() ? 25 : 30);
    if (w->regen_cnt >= wait) w->regen_acc += EneDatGet<float>(w->dat, ENE_DAT_REGEN);
    if (w->regen_acc > 0.0f) {
        // Only whole points are given, at most 5 a frame, and the rest stays in regen_acc. At 0.4
        // a frame the sum runs 0.4, 0.8, 1.2; the third frame heals 1 point and keeps 0.2.
        const int add = std::min(static_cast<int>(w->regen_acc), 5);
        w->hp = std::min(w->hp + add, w->hp_max);
        w->regen_acc -= static_cast<float>(add);
    }
}

// Without bit 0x1 the distance has no effect. Otherwise the factor rises from 0 at near, stays at
// 1 and falls back to 0 at far. Record values 0 and 100 give a range of 0 to 20 with a band of 2
// at each end, so distances 1 and 19 both yield 0.5.
float DistanceFade(const ENE_WRK* w) {
    if (!(w->dat_flags & 0x1)) return 1.0f;
    const float near = EneDatGet<float>(w->cmn, ENE_DAT_NEAR) * 0.2f;
    const float far = EneDatGet<float>(w->cmn, ENE_DAT_FAR) * 0.2f;
    const float band = far - near >= 40.0f ? 4.0f : (far - near) * 0.1f;
    const float d = w->dist;
    if (d < near || d >= far) return 0.0f;
    if (band == 0.0f) return 1.0f;
    if (d < near + band) return (d - near) / band;
    if (d >= far - band) return (far - d) / band;
    return 1.0f;
}

// Multiplies factors for which 128 means full strength. A base of 128, an alpha_fac of 64, a blink
// value of 92 and no distance fade give 0.359, stored as alpha 46; alpha_rate keeps the unrounded
// value.
void Visibility(ENE_WRK* w, const PLYR_WRK* P) {
    const float f = DistanceFade(w);
    w->vis_rate = 1.0f;
    const float base = PlyrIsFinderView(P) ? w->alpha_finder : w->alpha_plain;
    float a = base / 128.0f * (w->alpha_fac / 128.0f) * (w->blink_prm[0] / 128.0f) * f;
    // Ghosts with bit 0x8000 are seen only while show_time runs. Timed lowers it after this check,
    // so a value of 1 still shows the ghost for this frame.
    if ((w->dat_flags & 0x8000) && w->show_time <= 0) {
        w->alpha = 0;
        a = 0.0f;
    } else {
        w->alpha = static_cast<uint8_t>(a * 128.0f);
    }
    w->alpha_rate = a;
}

// Turns first and moves second, so that the root move is rotated by the new heading. The previous
// position is saved before the step because the height rule below compares both.
void Move(ENE_WRK* w, const PLYR_WRK* P) {
    if (w->anime_loops <= 1 && w->model != nullptr) EneRootMoveGet(w, w->root_move);
    // A requested yaw_add replaces the gradual turn for this frame; the two are not summed.
    if (w->yaw_add[1] != 0.0f) {
        for (int k = 0; k < 4; ++k) w->rot[k] += w->yaw_add[k];
    } else {
        EneYawTurnStep(w);
    }
    for (int k = 0; k < 4; ++k) w->rot[k] += w->rot_spd[k] * w->frame_step;
    RotLimitChk(&w->rot[1]);

    RotVectorZXY(w->root_move, w->root_move, w->rot);
    // Done after the rotation, so that a tilted ghost cannot gain height from it either.
    if (w->flags & ENE_FLG_DAMAGED) w->root_move[1] = 0.0f;
    for (int k = 0; k < 4; ++k) {
        w->move_prev[k] = w->move_cur[k];
        w->move_cur[k] = w->root_move[k];
        w->pos_prev[k] = w->pos[k];
    }
    for (int k = 0; k < 3; ++k) w->pos[k] += w->root_move[k];

    // A tracking ghost nears the player's height as it closes in, and this replaces the height of
    // its root move. The change is limited to the ground distance gained, a slope of at most 45
    // degrees. With the player 10 higher and the distance falling from 20 to 18, dy is 10 * 18 /
    // 20 = 9, cut to 2. A ghost that moved away keeps its old height.
    if (P != nullptr && P->pos[1] != w->pos_prev[1] && w->alg.track == 1 && !(w->dat_flags & 0x8)) {
        const float dn = HDist(P->pos, w->pos), dp = HDist(P->pos, w->pos_prev);
        if (dn <= dp && dp > 0.0f) {
            float dy = (P->pos[1] - w->pos_prev[1]) * dn / dp;
            const float limit = dp - dn;
            if (std::fabs(dy) > limit) dy = dy < 0.0f ? -limit : limit;
            w->pos[1] = w->pos_prev[1] + dy;
        } else {
            w->pos[1] = w->pos_prev[1];
        }
    }

    // The area is the player's, not one looked up for the ghost. Bit 0x4 then puts the ghost on
    // that area's floor, which overrides the height found above.
    w->area_no = static_cast<int8_t>(GetPlyrAreaNo());
    if (w->area_no != -1 && (w->dat_flags & 0x4)) {
        float on_floor[4];
        if (MapAreaGetHeight(on_floor, w->pos, w->area_no, 0) != -1) std::copy(on_floor, on_floor + 3, w->pos);
    }
    // Cleared once used, so a turn or move requested for this frame is not applied again in the
    // next.
    for (int k = 0; k < 4; ++k) w->root_move[k] = w->yaw_add[k] = 0.0f;
    EneGetJointPos(w, 2, w->head_pos, nullptr);
    EneGetJointPos(w, 1, w->body_pos, nullptr);
    EneGetJointPos(w, 19, w->joint19_pos, nullptr);
    EneGetJointPos(w, 7, w->joint7_pos, nullptr);
}

// Counts the three paralysis slots down, then lets the most recent one still running set the look
// and the speed. With slots 0 and 2 running at stamps 5 and 7, slot 2 wins; on equal stamps the
// lower slot does. EneStepUpdate has already run in Timed, so a new mahi_rate reaches frame_step
// later.
void Paralysis(ENE_WRK* w) {
    for (int s : {1, 2, 0}) {
        if (w->mahi_time[s] == 0) continue;
        --w->mahi_time[s];
        if (w->mahi_time[s] < 1 && (w->flags & (1ull << s))) EneMahiEnd(w, s, 1);
    }
    int pick = -1;
    for (int s = 0; s < 3; ++s) {
        if (w->mahi_time[s] <= 0 || w->mahi_stamp[s] == 0) continue;
        if (pick < 0 || w->mahi_stamp[s] > w->mahi_stamp[pick]) pick = s;
    }
    switch (pick) {
        case 0:
            SetEneMahiMode(w, 1.0f, 0.95f, 0.0f);
            // A rate of 0 makes frame_step 0 and so stops the ghost.
            w->mahi_rate = 0.0f;
            break;
        case 1:
            SetEneMahiMode(w, 1.0f, 0.6f, 0.85f);
            w->mahi_rate = w->mahi1_rate;
            break;
        case 2:
            SetEneMahiMode(w, 0.1f, 0.82f, 1.0f);
            // Slot 2 has no speed of its own: it keeps the rate of slot 1 while that flag is set,
            // else full speed.
            w->mahi_rate = (w->flags & ENE_FLG_MAHI1) ? w->mahi1_rate : 1.0f;
            break;
        default:
            EneMahiModeDefault(w);
            w->mahi_rate = 1.0f;
            break;
    }
}

void Timed(ENE_WRK* w) {
    EneStepUpdate(w);
    EneMotScrMain(w);
    if (w->mdl_fx != nullptr) w->mdl_fx->Main(w->model, w->frame_step);
    if (w->show_time > 0) --w->show_time;
    Paralysis(w);
}

// Each bit of dat_flags ties the ghost to its links in another way, with link 0 as the leader.
// Later blocks overwrite earlier ones, so 0x20000 replaces a position set through 0x40000000.
// Slots are updated in index order, so a leader in a later slot is read as its last update left
// it.
void Links(ENE_WRK* w) {
    ENE_WRK* leader = LinkedGhost(w, 0);
    const uint32_t f = w->dat_flags;
    if ((f & 0x40000000) && leader != nullptr) {
        for (int k = 0; k < 3; ++k) w->pos[k] = leader->pos[k] + EneDatGet<float>(w->cmn, ENE_DAT_POS + 4 * k);
        w->rot[1] = EneYawTo(w->pos, leader->pos);
    }
    if (f & 0x100000) {
        for (int i = 0; i < ENE_LINK_NUM; ++i) {
            ENE_WRK* l = LinkedGhost(w, i);
            if (l == nullptr) continue;
            // The offset is added along the world axes and does not turn with the ghost.
            for (int k = 0; k < 3; ++k) l->pos[k] = w->pos[k] + l->ofs[k];
            std::copy(w->rot, w->rot + 4, l->rot);
            l->alpha_fac = w->alpha_fac;
            std::copy(w->eff_alpha_in, w->eff_alpha_in + 2, l->eff_alpha_in);
        }
    }
    if ((f & 0x20000) && leader != nullptr) {
        std::copy(leader->pos, leader->pos + 4, w->pos);
        std::copy(leader->rot, leader->rot + 4, w->rot);
    }
    if ((f & 0x40000) && leader != nullptr) {
        w->alpha_fac = leader->alpha_fac;
        w->alpha = leader->alpha;
        std::copy(leader->eff_alpha_in, leader->eff_alpha_in + 2, w->eff_alpha_in);
    }
    // Passes paralysis and speed on to active links, so they slow down and recover together. A
    // slot this ghost lacks is ended through EneMahiEnd, not just by clearing the bit.
    if ((f & 0x80000) && w->kind < 2) {
        for (int i = 0; i < ENE_LINK_NUM; ++i) {
            ENE_WRK* l = LinkedGhost(w, i);
            if (l == nullptr || l->state != 3) continue;
            for (int s = 0; s < 3; ++s) {
                if (w->flags & (1ull << s)) {
                    l->flags |= 1ull << s;
                } else {
                    EneMahiEnd(l, s, 1);
                }
            }
            std::copy(w->mahi_time, w->mahi_time + 3, l->mahi_time);
            std::copy(w->mahi_stamp, w->mahi_stamp + 3, l->mahi_stamp);
            l->show_time = w->show_time;
            l->step_time = w->step_time;
            l->frame_step = w->frame_step;
            l->step_rate = w->step_rate;
            l->step_rate2 = w->step_rate2;
            l->mahi_rate = w->mahi_rate;
            std::copy(w->mahi_color, w->mahi_color + 4, l->mahi_color);
        }
    }
}

// While shot_taken is set, the scripts, the motion flags and the timers stand still, but damage,
// alpha and movement are still handled.
void ActiveUpdate(ENE_WRK* w) {
    PLYR_WRK* P = PlyrGetCurWrk();
    const bool shot = P != nullptr && P->shot_taken != 0;
    w->dist_prev = w->dist;
    if (P != nullptr) w->dist = HDist(P->pos, w->pos);
    EneGaugeWork(&w->gauge);
    DamageDispWork(&w->disp);
    w->flags_prev = w->flags;
    EneEffPosUpdate(w);
    EneEffAlphaUpdate(w);

    // The view test uses the depth result asked for in the previous update, so it must come before
    // visible[0] is cleared for the next request. Bit 0x20 makes the ghost do without that result.
    w->flags &= ~ENE_FLG_IN_VIEW;
    if (!(w->flags & ENE_FLG_WARP) && w->view_pos != nullptr && IsPosInView(w->view_pos) &&
        (w->judge.visible[0] != 0 || (w->dat_flags & 0x20))) {
        w->flags |= ENE_FLG_IN_VIEW;
    }
    w->judge_req = 1;
    w->judge.len = 1;
    w->judge.visible[0] = 0;
    if (w->view_pos != nullptr) EnePointTowardCamera(w->judge.pos[0], w->view_pos, 8.0f);

    // Paralysis slot 0 skips everything from damage to movement. Timed stays outside this block,
    // because its countdown is what ends the paralysis.
    if (!(w->flags & ENE_FLG_MAHI0)) {
        w->wait_time = std::max(0.0f, w->wait_time - w->frame_step);
        if (!shot) EneAnimeFlagUpdate(w);
        if (w->flags & ENE_FLG_HIT) {
            Damage(w, P);
        } else if ((w->dat_flags & 0x10) && w->hp > 0 && w->dat != nullptr) {
            Regenerate(w);
        }
        EneActRule(w);
        if (!shot) EneAlgCtrl(w);
        EneBlinkCtrl(w);
        Visibility(w, P);
        Move(w, P);
    }
    if (!shot) Timed(w);
    Links(w);
}

// The nearest active ghost passing `take`, preferring those inside the
// finder circle when `circle` is set; the earlier slot wins ties.
template <typename Take>
ENE_WRK* Nearest(bool circle, Take take) {
    ENE_WRK* best = nullptr;
    for (ENE_WRK& e : ene_wrk) {
        if (e.state != 3 || !take(e) || (circle && !(e.flags & ENE_FLG_FINDER_CIRCLE))) continue;
        if (best == nullptr || e.dist < best->dist) best = &e;
    }
    return best;
}

// A ghost in the circle wins over a nearer one outside; all active ghosts are searched only if the
// circle holds none.
template <typename Take>
ENE_WRK* NearestInCircleElseAny(Take take) {
    ENE_WRK* e = Nearest(true, take);
    return e != nullptr ? e : Nearest(false, take);
}

// A maximum of 0 gives 0 and avoids the division.
float HpRate(const ENE_WRK* e) { return e->hp_max != 0 ? static_cast<float>(e->hp) / e->hp_max : 0.0f; }

// Each display makes its own choice, so one frame may use different ghosts for charge, event,
// filament and gauge.
void CameraDisplays() {
    const PLYR_WRK* P = PlyrGetCurWrk();
    ENE_WRK* charge = NearestInCircleElseAny([](const ENE_WRK& e) { return e.kind < 2 && !(e.dat_flags & 0x1000); });
    if (charge != nullptr) {
        const bool hidden = (charge->flags & ENE_FLG_NO_DAMAGE) || (charge->dat_flags & 0x100);
        hidden ? GetPhotoModeWrk1e8()->FadeOut() : GetPhotoModeWrk1e8()->FadeIn();
        PhotoWrk180SetBit5(hidden);
        PhotoWrk180SetBit2(PhotoChargerIsReady(GetPhotoModeWrk220()) != 0);
    } else {
        PhotoWrk180SetBit2(0);
        PhotoWrk180SetBit5(0);
    }
    ENE_WRK* event = Nearest(true, [](const ENE_WRK& e) { return e.kind == 2 && !(e.dat_flags & 0x1000); });
    PhotoWrk180SetBit1(event != nullptr && (event->flags & ENE_FLG_IN_RANGE) != 0);

    const bool finder = PlyrIsFinderView(P);
    // A ghost with bit 0x2 drives the filament outside the finder view even at alpha 0; others
    // must be visible. Bit 0x400 takes a ghost out altogether.
    ENE_WRK* glow = Nearest(false, [finder](const ENE_WRK& e) {
        return !(e.dat_flags & 0x400) && (((e.dat_flags & 0x2) && !finder) || e.alpha != 0);
    });
    if (glow == nullptr) {
        FilamentSetBattle(0.0f);
        FilamentSetAuto(0.0f);
    } else {
        const float rate = PlyrViewDistRate2(10.0f, 200.0f, 180.0f, glow->view_pos);
        const bool battle = PlyrGet348() == 2;
        FilamentSetBattle(battle ? rate : 0.0f);
        FilamentSetAuto(battle ? 0.0f : rate);
    }

    ENE_WRK* gauge = NearestInCircleElseAny([](const ENE_WRK& e) { return e.kind < 2 && !(e.dat_flags & 0x100); });
    if (gauge == nullptr) {
        gauge_target = nullptr;
        return;
    }
    // Only a change of ghost sets the gauge with SetNow, so that it does not start from the
    // previous ghost's level.
    if (gauge != gauge_target) {
        gauge_target = gauge;
        PhotoGage4bcSetNow(HpRate(gauge));
    }
    PhotoGage4bcSet(HpRate(gauge));
}

}  // namespace

// State 1 is loading, 2 loaded but not started, 3 active and 4 waiting for release. Lock 11 stops
// all slots; lock 8 holds every active ghost, 9 those of kinds 0 and 1, and 10 those of kind 2,
// while loading and release go on. A ghost started here gets its first update on the next call.
void EnemyMain() {
    if (GetGPhaseCtrl()->request == kPhaseBlocking) return;
    RandGhostMain();
    if (IsLockTblOn(11)) return;
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        ENE_WRK& e = ene_wrk[i];
        switch (e.state) {
            case 1:
                if (!enemyIsReadyData(&e)) break;
                if (e.start_req == 1) {
                    EnemyStart(SearchEneWrkNo(e.kind, static_cast<short>(e.id)));
                    e.state = 3;
                } else {
                    e.state = 2;
                }
                break;
            case 4:
                EneRelease(i, 0);
                break;
            case 3:
                if (IsLockTblOn(8) || (e.kind < 2 && IsLockTblOn(9)) || (e.kind == 2 && IsLockTblOn(10))) break;
                ActiveUpdate(&e);
                break;
            default:
                break;
        }
    }
    CameraDisplays();
    EneSndMain();
    FlyRule();
}

// anime_loops counts updates in a row spent at the motion's end, stopping at 255, and returns to 0
// once the motion runs again. Above 1 it stops the root move. ANIME_END is only set here, not
// cleared.
void EneAnimeFlagUpdate(ENE_WRK* w) {
    w->flags &= ~ENE_FLG_ANIME_FLAG1;
    if (w->model == nullptr) return;
    if (w->model->GetAnimeFlag(1) != 0) w->flags |= ENE_FLG_ANIME_FLAG1;
    if (w->model->IsAnimeEnd() != 0) {
        w->flags |= ENE_FLG_ANIME_END;
        if (w->anime_loops < 255) ++w->anime_loops;
    } else {
        w->anime_loops = 0;
    }
}

// A positive step_time keeps step_rate for that many calls: with 2, the third call returns it to
// 1. A negative step_time keeps the rate until something changes it.
void EneStepUpdate(ENE_WRK* w) {
    w->step_rate2 = 1.0f;
    if (w->step_time > 0) {
        --w->step_time;
    } else if (w->step_time == 0) {
        w->step_rate = 1.0f;
    }
    w->frame_step = w->step_rate * w->mahi_rate * EneDmgRate();
}

// A ghost without a model reports 0, and the fraction of the time is dropped.
int EneGetAnimeTime(ENE_WRK* w) { return w->model != nullptr ? static_cast<int>(w->model->GetAnimeTime()) : 0; }

int EneGetAnimeLength(ENE_WRK* w) { return w->model != nullptr ? w->model->GetAnimeLength(w->anime_no) : 0; }

float EneGetMotionYaw(ENE_WRK* w) { return w->model != nullptr ? w->model->GetMotionYaw() : 0.0f; }

void EneRootMoveGet(const ENE_WRK* w, float* out) {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    if (w->model == nullptr || w->anime_loops > 1) return;
    out[0] = -w->model->GetRootMove(0, w->root_mode);
    out[1] = w->model->GetRootMove(1, w->root_mode);
    out[2] = w->model->GetRootMove(2, w->root_mode);
}

ENE_WRK* EneGetGaugeTarget() { return gauge_target; }
