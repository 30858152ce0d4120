// Peeping views: the view table, the request, the pivot camera, looking
// around and phase 45.
#include "game/player/photo.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "game/2d/fade.h"
#include "game/common/cap_ctl.h"
#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_geom.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame.h"
#include "game/ingame/pause.h"
#include "game/outgame/option.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_move.h"
#include "game/player/plyr_wrk.h"
#include "game/player/unit_ctl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/vib_pulse.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_menu_mouse.h"

// Rows follow the field order of PEEP_DAT. A zero limit switches a movement off: the third row has
// 0 for both shifts, so neither stick can shift its eye.
const PEEP_DAT peep_dat[PEEP_DAT_NUM] = {
    {{-110, -85, 367}, 90, {-110, -116, 365}, 10, {233, -104, 372}, 1, 0.7f, 15, 20, 0.8f},
    {{-138, -94, 819}, 0, {-139, -103, 834}, 10, {-139, -55, 835}, 1, 0.7f, 20, 20, 0.8f},
    {{10, -30, 1201}, 0, {10, -62, 1206}, 10, {13, -50, 1273}, 0, 0, 18.5f, 10, 0.8f},
    {{326, -67, 560}, 0, {325, -77, 571}, 10, {325, -26, 588}, 2, 2, 20, 20, 0.8f},
};

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;
constexpr int kPeepPhase = 45, kNormalPhase = 32;
constexpr int kFadeFrames = 8;
constexpr uint32_t kViewPeep = 1u;            // view_bits bit 0: the peeping camera
constexpr uint64_t kFinderBits = 7ull << 22;  // the camera raised, raising or lowering
constexpr int kStickAim = 5, kStickFinderWalk = 6;
// Raised as a set on entry and lowered as a set at the end. Lock 3 is also lowered alone while the
// player may look around, so both branches that move peep_step on from 3 raise it again.
constexpr int kPeepLocks[3] = {3, 9, 23};

PEEP_VIEW peep_view;
const PEEP_VIEW* peep_cur = nullptr;
PEEP_WRK peep_wrk;
int peep_state = PEEP_NONE;
uint8_t peep_step = 0;
EFFECT_CONT* peep_eff = nullptr;
int peep_alpha = 0;
uint8_t peep_help_shown = 0;

void Locks(bool raise) {
    for (int id : kPeepLocks) {
        if (raise) LockTblInc(id);
        else LockTblDec(id);
    }
}

void CameraBit(bool on) {
    PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return;
    if (on) p->view_bits |= kViewPeep;
    else p->view_bits &= ~kViewPeep;
}

bool Raised() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p != nullptr && (p->flags & kFinderBits) != 0;
}

int Mode() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p != nullptr ? p->mode : 0;
}

void EffectOff() {
    EffectRelease(peep_eff);
    peep_eff = nullptr;
}

// The camera is copied away before the calls that overwrite it, since ViewRestore needs it. Zeroed
// look, shift and lean make the sticks start from the table's own eye.
void ViewPlace() {
    GRA3DCAMERA* cam = gra3dGetCamera();
    PEEP_WRK& w = peep_wrk;
    if (cam != nullptr) {
        std::memcpy(w.saved_pos, cam->coord[3], sizeof w.saved_pos);
        std::memcpy(w.saved_target, cam->target, sizeof w.saved_target);
        w.saved_fov = cam->fov;
    }
    const PEEP_VIEW& v = *peep_cur;
    gra3dcamSetPosition(v.cam_pos[0], v.cam_pos[1], v.cam_pos[2]);
    gra3dcamSetTarget(v.cam_target[0], v.cam_target[1], v.cam_target[2], 1);
    gra3dcamSetFov(v.fov);
    gra3dApplyCamera(nullptr, 1, 1);
    PeepPivotSet();
    std::memset(w.look_rot, 0, sizeof w.look_rot);
    std::memset(w.shift, 0, sizeof w.shift);
    std::memset(w.lean, 0, sizeof w.lean);
    PlyrSetPos(v.plyr_pos);
    PlyrSetRot(v.plyr_rot);
}

void ViewRestore() {
    const PEEP_WRK& w = peep_wrk;
    gra3dcamSetPosition(w.saved_pos[0], w.saved_pos[1], w.saved_pos[2]);
    gra3dcamSetTarget(w.saved_target[0], w.saved_target[1], w.saved_target[2], 1);
    gra3dcamSetFov(w.saved_fov);
    gra3dApplyCamera(nullptr, 1, 1);
}

// One axis of the aiming stick: the angle moves by step towards the pushed
// side, slowing over the last 30 percent of its limit; a lean of the eye
// follows past half the limit.
struct Axis {
    float* angle;
    float limit;
    float* lean;
    float* shift;
    float shift_limit;
    bool lean_against;
};

void AimAxis(const Axis& a, bool towards_plus, float step) {
    const float limit = a.limit;
    const float at = *a.angle;
    const bool pushing_side = towards_plus ? at >= 0.0f : at <= 0.0f;
    // The factor falls from 1 at 70 percent of the limit to 0 at the limit: with a limit of 20
    // degrees and an angle of 17 it is (20 - 17) / 6 = 0.5. Turning back towards the centre keeps
    // the full step.
    if (pushing_side && std::fabs(at) >= 0.7f * limit && limit > 0.0f)
        step *= (limit - std::fabs(at)) / (limit - 0.7f * limit);
    if (step < 0.0f) step = 0.0f;
    *a.angle = towards_plus ? std::min(limit, at + step) : std::max(-limit, at - step);
    // Near the limit the step fades out; under 0.001 radians the lean stops growing too, even
    // while the stick stays pushed.
    if (step * 1000.0f < 1.0f) return;
    const float now = *a.angle;
    const bool beyond = towards_plus ? now > limit / 2.0f : now < -limit / 2.0f;
    const float lean = beyond ? 0.01f : 0.0f;
    // The limit holds for lean and shift together, so a growing lean takes room from the manual
    // shift: with s = 1 and a lean of 0.3, a shift of 0.9 is cut to 0.7.
    const float s = a.shift_limit;
    // The pitch leans the eye against its turn, the yaw with it.
    if (towards_plus != a.lean_against) {
        *a.lean = std::min(s, *a.lean + lean);
        *a.shift = std::min(*a.shift, s - *a.lean);
    } else {
        *a.lean = std::max(-s, *a.lean - lean);
        *a.shift = std::max(*a.shift, -s - *a.lean);
    }
}

bool Pushed(uint8_t v) { return v > 128 + 50 || v < 128 - 50; }

}  // namespace

int PeepingRequest(int view) {
    peep_state = PEEP_NONE;
    if (view >= PEEP_DAT_NUM) {
        Vantor_LogPrintf("***ERR!! peeping view %d is not in the table; the last view stays\n", view);
        view = -1;
    }
    // A negative view skips the copy and leaves the last one loaded. Before the first load
    // peep_cur stays null, which its users have to test.
    if (view >= 0) {
        const PEEP_DAT& d = peep_dat[view];
        PEEP_VIEW& v = peep_view;
        std::memset(&v, 0, sizeof v);
        for (int i = 0; i < 3; ++i) {
            v.plyr_pos[i] = d.plyr_pos[i];
            v.cam_pos[i] = d.cam_pos[i];
            v.cam_target[i] = d.cam_target[i];
        }
        v.plyr_pos[3] = 1.0f;
        v.plyr_rot[1] = d.plyr_yaw * kDeg;
        RotLimitChk(&v.plyr_rot[1]);
        v.fov = d.fov;
        v.pivot = d.pivot;
        v.shift_v = d.shift_v;
        v.shift_h = d.shift_h;
        v.look_pitch = d.look_pitch * kDeg;
        v.look_yaw = d.look_yaw * kDeg;
        peep_cur = &peep_view;
    }
    // Reset here and not in init_Story_Peeping, which can run again in the middle of a view, after
    // a pause, and must then go on from the same step.
    peep_step = 0;
    peep_eff = nullptr;
    peep_alpha = 0;
    VibPulseClear();
    GetGPhaseCtrl()->SetNext(kPeepPhase, 0);
    return 1;
}

void PeepStateClear() { peep_state = PEEP_NONE; }
void PeepStateSet(int state) { peep_state = state; }
int PeepStateGet() { return peep_state; }
int PeepStateIsStart() { return peep_state == PEEP_START; }
int PeepStateIsView() { return peep_state >= PEEP_VIEW_ON && peep_state <= PEEP_ENDING; }
int PeepStateIsLook() { return peep_state == PEEP_LOOK; }
const PEEP_VIEW* PeepGetView() { return peep_cur; }
PEEP_WRK* PeepGetWrk() { return &peep_wrk; }

// Finds the point the eye turns about, v.pivot units from the eye towards the target. In the first
// row the target is about 343.25 away, so k is about 0.029 and the pivot lands near (-100.0,
// -115.7, 365.1).
void PeepPivotSet() {
    if (peep_cur == nullptr) return;
    const PEEP_VIEW& v = *peep_cur;
    PEEP_WRK& w = peep_wrk;
    float dir[4] = {v.cam_target[0] - v.cam_pos[0], v.cam_target[1] - v.cam_pos[1], v.cam_target[2] - v.cam_pos[2],
                    0.0f};
    const float d = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    // With eye and target in one place dir is zero, and the large finite factor gives the eye
    // itself as pivot; an infinite one would give NaN.
    const float k = d != 0.0f ? v.pivot / d : std::copysign(FLT_MAX, v.pivot);
    for (int i = 0; i < 3; ++i) w.pivot[i] = v.cam_pos[i] + dir[i] * k;
    w.pivot[3] = 1.0f;
    float pitch = 0.0f, yaw = 0.0f;
    Vector2Rot(dir, &pitch, &yaw);
    w.base_rot[0] = pitch;
    w.base_rot[1] = yaw;
    w.base_rot[2] = w.base_rot[3] = 0.0f;
    Vu0Matrix m, unit;
    sceVu0UnitMatrix(unit);
    const float rot[4] = {NormalizeAngle(pitch), NormalizeAngle(yaw), 0.0f, 0.0f};
    sceVu0RotMatrix(m, unit, rot);
    const float down[4] = {0.0f, -1.0f, 0.0f, 0.0f};
    sceVu0ApplyMatrix(w.up, m, down);
    // The up vector is built from the yaw as it came, while CameraSetFromRotPair takes it negated,
    // so this stays after the rotation.
    w.base_rot[1] = -w.base_rot[1];
    // Relative to the pivot the eye sits at z = pivot and looks along minus z, with the target d
    // further on.
    const float eye[4] = {0.0f, 0.0f, v.pivot, 1.0f}, target[4] = {0.0f, 0.0f, v.pivot - d, 1.0f};
    std::memcpy(w.eye, eye, sizeof eye);
    std::memcpy(w.target, target, sizeof target);
}

// One matrix moves eye and target, so their distance holds. The look matrix acts first, turning
// them about the pivot and sliding them by lean plus shift; the base matrix then turns the result
// and carries it to the pivot point. With the factors swapped, the look would swing the eye about
// the world origin.
void CameraSetFromRotPair() {
    PEEP_WRK& w = peep_wrk;
    Vu0Matrix unit, look, base, m;
    sceVu0UnitMatrix(unit);
    float rot[4];
    for (int i = 0; i < 3; ++i) rot[i] = NormalizeAngle(w.look_rot[i]);
    rot[3] = 0.0f;
    sceVu0RotMatrix(look, unit, rot);
    look[3][0] += w.lean[0] + w.shift[0];
    look[3][1] += w.lean[1] + w.shift[1];
    for (int i = 0; i < 3; ++i) rot[i] = NormalizeAngle(w.base_rot[i]);
    sceVu0RotMatrix(base, unit, rot);
    for (int i = 0; i < 3; ++i) base[3][i] += w.pivot[i];
    sceVu0MulMatrix(m, base, look);
    float pos[4], target[4];
    sceVu0ApplyMatrix(pos, m, w.eye);
    sceVu0ApplyMatrix(target, m, w.target);
    gra3dcamSetPosition(pos[0], pos[1], pos[2]);
    gra3dcamSetTargetUp(target, w.up);
    gra3dApplyCamera(nullptr, 0, 0);
}

void PeepLookCtrl() {
    if (IsLockTblOn(3) != 0 || peep_cur == nullptr) return;
    const PEEP_VIEW& v = *peep_cur;
    PEEP_WRK& w = peep_wrk;
    uint8_t ax = 128, ay = 128, bx = 128, by = 128;
    GetStickRaw(kStickAim, &ax, &ay);
    GetStickRaw(kStickFinderWalk, &bx, &by);
    // Six degrees in radians over the pivot distance: a distance of 10 turns 0.6 degrees a call, a
    // distance of 2 turns 3. A zero distance gives no turn.
    const float step = v.pivot != 0.0f ? 0.10471975f / v.pivot : 0.0f;
    if (Pushed(ay)) AimAxis({&w.look_rot[0], v.look_pitch, &w.lean[1], &w.shift[1], v.shift_v, true}, ay <= 128, step);
    if (Pushed(ax)) AimAxis({&w.look_rot[1], v.look_yaw, &w.lean[0], &w.shift[0], v.shift_h, false}, ax <= 128, step);
    // The bounds are the limit less the lean, so the sum stays inside it: with a limit of 1 and a
    // lean of 0.3 the shift runs from -1.3 to 0.7.
    if (Pushed(by)) {
        if (by < 128) w.shift[1] = std::min(v.shift_v - w.lean[1], w.shift[1] + 0.05f);
        else w.shift[1] = std::max(-v.shift_v - w.lean[1], w.shift[1] - 0.05f);
    }
    if (Pushed(bx)) {
        if (bx < 128) w.shift[0] = std::max(-v.shift_h - w.lean[0], w.shift[0] - 0.05f);
        else w.shift[0] = std::min(v.shift_h - w.lean[0], w.shift[0] + 0.05f);
    }
}

// ---------------------------------------------------------------------------
// Phase 45

int init_Story_Peeping() {
    PlyrClear234();
    PlyrTurnFlagClear();
    GetCmnFadeLayer()->alpha = peep_alpha;
    peep_help_shown = 0;
    GetPhotoModeWrk()->SetViewFade(kFadeFrames);
    // Only an entry from phase 32 is a fresh start. Entered from another phase, the view is
    // resumed with its locks still held, and raising them twice would leave them on at the end.
    if (GetGPhaseCtrl()->current == kNormalPhase) {
        peep_state = PEEP_START;
        Locks(true);
    }
    return 1;
}

int one_Story_Peeping() {
    capCtl* layer = GetCmnFadeLayer();
    layer->Update();
    if (peep_help_shown == 0) {
        peep_help_shown = 1;
        layer->alpha = peep_alpha;
        const int layout = GetOptionWrk()->button_type;
        if (layout == 0 || layout == 1) layer->Show(16);
        else if (layout == 2) layer->Show(24);
    }
    layer->alpha = Raised() ? 0 : peep_alpha;
    VibPulseMain();
    if (peep_step == 0) {
        FadeOutReq(0, 0, 0, kFadeFrames);
        peep_step = 1;
    }
    // The normal game frame runs under the view. If the pause opens, the phase is left with
    // peep_step as it is.
    if (PauseOpenOnRequest(IngameMain(0)) != 0) return 1;
    if (peep_step == 1 && GetFadeState() == 1) {
        if (!Raised() && Mode() != PLYR_MODE_STANCE) SetPlyrAnime(0, 255, 255, 255, 1, 0.0f);
        if (peep_cur != nullptr) ViewPlace();
        VibPulseReqDist(1200.0f, 120.0f, nullptr, nullptr);
        FadeInReq(0, 0, 0, kFadeFrames);
        CameraBit(true);
        peep_eff = SetEffects(7, 2, 64, 160);
        peep_state = PEEP_VIEW_ON;
        peep_step = 2;
    }
    if (peep_step == 2) {
        peep_alpha = GetFadeAlpha(1);
        layer->alpha = peep_alpha;
        if (GetFadeState() == 1 || Mode() != 0) {
            peep_state = PEEP_LOOK;
            peep_step = 3;
            // While lock 3 is on, PeepLookCtrl ignores the sticks and step 3 the confirm button;
            // this opens both.
            LockTblDec(3);
        }
    } else if (peep_step == 3 && IsLockTblOn(3) == 0) {
        const bool click = Vantor_MenuMouseConfirm() != 0;
        if (click || CheckPadTrgPlaySe(int(pad_key[0]), -1, 0) != 0) {
            if (PlyrIsFinderModeOff() == 0) PlyrFinderModeEnd();
            peep_state = PEEP_ENDING;
            peep_step = 4;
            LockTblInc(3);
        } else if (Mode() != 0) {
            // A change of the player's mode ends the view at once: step 7 follows in this same
            // frame, without a fade out.
            FadeInReq(0, 0, 0, 0);
            CameraBit(false);
            EffectOff();
            peep_step = 7;
            LockTblInc(3);
        }
    }
    if (peep_step == 4) {
        FadeOutReq(0, 0, 0, kFadeFrames);
        peep_step = 5;
    }
    if (peep_step == 5) {
        peep_alpha = GetFadeAlpha(1);
        if (GetFadeState() == 1) {
            ViewRestore();
            VibPulseClear();
            FadeInReq(0, 0, 0, kFadeFrames);
            CameraBit(false);
            EffectOff();
            peep_state = PEEP_ENDED;
            peep_step = 6;
        }
    }
    if (peep_step == 6 && GetFadeState() == 1) peep_step = 7;
    if (peep_step == 7) {
        GetGPhaseCtrl()->SetNext(kNormalPhase, 0);
        return 1;
    }
    IngameDrawSub(0);
    return 0;
}

int end_Story_Peeping() {
    capCtl* layer = GetCmnFadeLayer();
    layer->alpha = 0;
    layer->Term();
    GetPhotoModeWrk()->SetViewFade(0);
    // Leaving for a phase other than 32 keeps the state and the locks, the counterpart of the test
    // in init_Story_Peeping.
    if (GetGPhaseCtrl()->target == kNormalPhase) {
        peep_state = PEEP_NONE;
        Locks(false);
    }
    // one_Story_Peeping returns 1 before its own draw, so the draw is made here.
    IngameDrawSub(0);
    return 1;
}
