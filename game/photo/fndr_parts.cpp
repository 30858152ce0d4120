/*
 * Tracks ghosts on the finder screen, flashes damage numbers and jolts the camera. Marker and
 * damage state live in records the caller owns and must initialise first; the Work functions
 * advance them one frame and the Draw functions show the result, though EneMarkDraw also steps
 * each marker's own fade. The shake keeps its state in file statics, so just one can run at a
 * time: PhotoShakeReq arms it and PhotoShakeWork plays it out on the game camera.
 */
#include "game/photo/fndr_parts.h"

#include <algorithm>

#include "game/enemy/enemy.h"
#include "game/graph3d/gra3d.h"
#include "game/photo/finder_view_hud.h"
#include "game/photo/hud_sprt.h"
#include "game/player/player.h"
#include "game/system/sys_wrk.h"

namespace {

// A ghost with this dat_flags bit gets no marker: EneMarkWork sends its slot to the finder centre
// and EneMarkDraw skips it.
constexpr uint32_t kNeverCharges = 1u << 11;  // 32-bit ghost flags
constexpr int kGlideSteps = 10;

void FinderCentre(int16_t* x, int16_t* y) {
    const PLYR_WRK* p = PlyrGetCurWrk();
    *x = static_cast<int16_t>(p ? p->finder_cx : 320.0f);
    *y = static_cast<int16_t>(p ? p->finder_cy : 224.0f);
}

// Starts a new glide from where the marker is now, so a change of target never makes it jump.
void Restart(PHOTO_ENE_MARK_SLOT& s) {
    s.step = 0;
    s.sx = s.cx;
    s.sy = s.cy;
}

void AtCentre(PHOTO_ENE_MARK_SLOT& s) {
    s = PHOTO_ENE_MARK_SLOT{};
    FinderCentre(&s.cx, &s.cy);
    s.sx = s.tx = s.cx;
    s.sy = s.ty = s.cy;
}

// A ghost's identity in its slot: kind and id, never 0.
int32_t RefOf(const ENE_WRK& e) { return (int32_t(e.kind) << 16 | e.id) + 1; }

// Multiplies before dividing, so step 10 lands exactly on the target: from 320 to 420, step 1
// gives 330 and step 10 gives 420.
int16_t Glide(int16_t from, int16_t to, int step) {
    return static_cast<int16_t>(from + (to - from) * step / kGlideSteps);
}

// Each entry lasts three frames and is divided by 25 when used. A zero ends the jolt, so it may
// stand only at the end.
const float photo_shake_y[14] = {14, -48, 42, -34, 27, -21, 15, -10, -6, 3.4f, -1.6f, -0.5f, 0.1f, 0};
const float photo_shake_fov_ofs[3] = {-0.3f, 0.15f, 0.0f};

int s_shake_y;    // 0 idle, 1 requested, 2 running
int s_shake_fov;
int s_cnt_y;
int s_cnt_fov;
float s_fov_save;

}  // namespace

void EneMarkInit(PHOTO_ENE_MARK* mark) {
    for (PHOTO_ENE_MARK_SLOT& s : mark->slot) AtCentre(s);
}

void EneMarkSlotInit(PHOTO_ENE_MARK* mark, ENE_WRK* ghost) { AtCentre(mark->slot[ghost->alg.slot_no & 15]); }

void EneMarkWork(PHOTO_ENE_MARK* mark) {
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        ENE_WRK& e = ene_wrk[i];
        PHOTO_ENE_MARK_SLOT& s = mark->slot[i];
        if ((e.flags & ENE_FLG_IN_RANGE) && !(e.dat_flags & kNeverCharges)) {
            const int32_t ref = RefOf(e);
            // A cleared slot holds ref 0, which no ghost has; the test also catches another ghost
            // taking over the slot.
            if (!s.on || s.ref != ref) Restart(s);
            s.on = 1;
            s.ref = ref;
            s.tx = static_cast<int16_t>(e.scr_pos[0]);
            s.ty = static_cast<int16_t>(e.scr_pos[1]);
        } else {
            FinderCentre(&s.tx, &s.ty);
            // Only on the frame the ghost is lost; restarting every frame would hold the step at 1
            // and the marker would never reach the centre.
            if (s.on) Restart(s);
            s.on = 0;
        }
        // The step stays at 10 once reached, and from then on the marker sits right on its moving
        // target.
        s.step = std::min(s.step + 1, kGlideSteps);
        s.cx = Glide(s.sx, s.tx, s.step);
        s.cy = Glide(s.sy, s.ty, s.step);
        e.mark_pos[0] = s.cx;
        e.mark_pos[1] = s.cy;
    }
}

void EneMarkDraw(float x, float y, PHOTO_ENE_MARK* mark, int alpha, int real) {
    const int step = GetPALMode() ? 6 : 8;
    bool drawn = false;
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        const ENE_WRK& e = ene_wrk[i];
        if (e.dat_flags & kNeverCharges) continue;
        PHOTO_ENE_MARK_SLOT& s = mark->slot[i];
        // Fades in only in state 3, otherwise out. Up to 128 takes 16 frames, or 22 in PAL mode; a
        // falling `alpha` caps the marker at once.
        const int a = e.state == 3 ? std::min(s.alpha + step, alpha) : std::max(s.alpha - step, 0);
        s.alpha = static_cast<uint8_t>(std::clamp(a, 0, 255));
        if (s.alpha == 0) continue;
        HudEneMarkDraw(s.cx, s.cy, float(s.alpha) / 128.0f, 1.0f, real);
        drawn = true;
    }
    // The centre marker stands in only when no ghost's marker was visible this frame.
    if (!drawn) HudEneMarkCenterDraw(x, y, float(alpha) / 128.0f, real);
    const float c = float(alpha) / 256.0f;
    if (c <= 0.0f) return;
    if (real) {
        HudSprtDrawOfs(HUD_SPR_REAL_CENTER, x, y, c, 0, 167, 148, 105);
    } else {
        for (int n = 0; n < 3; ++n) HudSprtDrawOfs(HUD_SPR_CENTER + n, x, y, c, 0, 167, 148, 105);
    }
}

void DamageDispInit(DAMAGE_DISP* disp) { *disp = DAMAGE_DISP{}; }

// Replaces any running pulse, so a new number starts again from 0. The step is 21 (25 in PAL
// mode): the value reaches 126 in six frames and 127 on the seventh, holds for 20, then falls at
// the same rate.
void DamageDispReq(DAMAGE_DISP* disp, int damage, int delay) {
    CPulseVariable<0>& p = disp->pulse;
    p = CPulseVariable<0>{};
    p.hold = 20;
    p.delay = delay;
    p.step = static_cast<int8_t>(127 / (GetPALMode() ? 5 : 6));
    disp->damage = damage;
}

void DamageDispWork(DAMAGE_DISP* disp) { disp->pulse.Work(); }

void DamageDispDraw(DAMAGE_DISP* disp, int alpha, float x, float y) {
    const float a = float(disp->pulse.value) * float(alpha) / 127.0f / 128.0f;
    if (a > 0.0f) HudDamageNumDraw(x, y, a, disp->damage);
}

// Still 0 while a requested pulse waits out its delay.
int DamageDispIsOn(const DAMAGE_DISP* disp) { return disp->pulse.value > 0; }

void PhotoShakeReset() {
    s_shake_y = s_shake_fov = 0;
    s_cnt_y = s_cnt_fov = 0;
    s_fov_save = 0.0f;
}

void PhotoShakeReq() {
    // A request during a kick would save the shifted field of view as the one to restore.
    if (s_shake_y != 0 || s_shake_fov != 0) return;
    s_shake_y = s_shake_fov = 1;
    s_fov_save = gra3dcamGetFov();
}

int PhotoShakeIsRun() { return s_shake_y != 0 || s_shake_fov != 0; }

void PhotoShakeWork() {
    if (s_shake_y == 1) {
        s_cnt_y = 0;
        s_shake_y = 2;
    }
    if (s_shake_y == 2) {
        const float ofs = photo_shake_y[std::min(s_cnt_y / 3, 13)] / 25.0f;
        if (ofs == 0.0f) {
            s_shake_y = 0;
        } else {
            // World y grows downward: raising lowers y.
            const float* p = gra3dcamGetPosition();
            const float* t = gra3dcamGetTarget();
            // Position and target move by the same amount, so the view shifts without tilting.
            const float pos[4] = {p[0], p[1] - ofs, p[2], 1.0f};
            const float tgt[4] = {t[0], t[1] - ofs, t[2], 1.0f};
            gra3dcamSetPosition(pos);
            gra3dcamSetTarget(tgt, 0);
            ++s_cnt_y;
        }
    }
    if (s_shake_fov == 1) {
        gra3dcamSetFov(s_fov_save - 0.3f);
        // Counting from 1, the first offset lasts four frames and the second five; the tenth call
        // restores the saved field of view.
        s_cnt_fov = 1;
        s_shake_fov = 2;
    }
    if (s_shake_fov == 2) {
        const float ofs = photo_shake_fov_ofs[std::min(s_cnt_fov / 5, 2)];
        if (ofs == 0.0f) {
            gra3dcamSetFov(s_fov_save);
            s_shake_fov = 0;
        } else {
            gra3dcamSetFov(s_fov_save + ofs);
            ++s_cnt_fov;
        }
    }
    // Runs on every call, even when no shake is active.
    gra3dApplyCamera(nullptr, 1, 0);
}
