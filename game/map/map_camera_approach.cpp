// The approach, damage and death cameras: the dolly toward the aim point,
// the follow that frames the ghost and the player, the cuts between damage
// shots and the fixed death shot.
#include "game/map/map_camera_approach.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/enemy/enemy.h"
#include "game/player/player.h"
#include "game/player/unit_ctl.h"
#include "game/graph3d/gra3d.h"
#include "game/map/dmg_cam_shot.h"
#include "game/map/map_camera.h"
#include "game/photo/photo_mode.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_obj.h"
#include "game/system/sys_wrk.h"

// Runs the approach, damage and death cameras as one step machine over this shared record. A
// request fills the record and sets the entry step (0 approach, 6 damage, 20 death), and
// PlyrApproachCameraCtrl then runs one step per frame. An approach goes through 0, 1 and 3, a
// damage request commonly through 6, 7, 5 and 3; both settle in step 4, which passes the room
// camera's shot through. Steps that build on the room shot run the room camera first.
APPROACH_CAMERA app_camera;

namespace {

constexpr float kFollowFrames = 29.0f;
constexpr int kOverlapEffect = 6;
constexpr uint64_t kApproachFinder = 0x800000;
constexpr int kHoldNoDolly = 12;
constexpr int kHoldFrozen = 13;
constexpr float kShotFov = 0.785398f;


void Copy(float* out, const float* v) { std::memcpy(out, v, 4 * sizeof(float)); }

float Step() { return PlyrGaugeTimeStep(GetAlbumSaveDisp()); }

void Set(const APPROACH_CAMERA& ac) {
    gra3dcamSetPosition(ac.pos);
    gra3dcamSetTarget(ac.tgt, 1);
    gra3dApplyCamera(nullptr, 1, 1);
}

void TakeCamera(APPROACH_CAMERA& ac) {
    Copy(ac.pos, gra3dcamGetPosition());
    Copy(ac.tgt, gra3dcamGetTarget());
}

void Raised(float* out, const APPROACH_CAMERA& ac) {
    Copy(out, ac.aim);
    // Up is toward negative y, so raising subtracts: an aim y of 0 with a lift of 150 gives -150.
    out[1] -= ac.lift;
}

// out = from + (0, 0, dist) turned by the direction from `from` toward `to`.
void Along(float* out, const float* from, const float* to, float dist, int flags) {
    float rot[4] = {0, 0, 0, 0};
    UnitGetTrgtRot(from, to, rot, flags);
    const float v[4] = {0.0f, 0.0f, dist, 0.0f};
    float turned[4];
    RotVectorZXY(turned, v, rot);
    for (int k = 0; k < 3; ++k) out[k] = from[k] + turned[k];
    out[3] = 1.0f;
}

// With a ghost set, following stops once the ghost leaves state 3 or its hp is 0; the callers then
// fall back to the room camera's shot.
bool Following(const APPROACH_CAMERA& ac) {
    if (ac.plyr_pnt == nullptr || ac.ene_pnt == nullptr) return false;
    return ac.ene == nullptr || (ac.ene->state == 3 && ac.ene->hp != 0);
}

// Slides the target from dmg_base to the lifted midpoint of player and ghost as the timer runs
// down: at 14.5 frames left f is 0.5, halfway. The camera stands on the line from the midpoint
// toward ref_pos, so callers must run the room camera and store ref_pos first.
void Follow(APPROACH_CAMERA& ac) {
    const float f = (kFollowFrames - ac.timer) / kFollowFrames;
    const bool following = Following(ac);
    float m[4];
    if (following) GetMidPos(m, ac.plyr_pnt, ac.ene_pnt);
    else Copy(m, ac.aim);
    m[1] -= ac.lift;
    if (following) {
        for (int k = 0; k < 3; ++k) ac.tgt[k] = ac.dmg_base[k] + (m[k] - ac.dmg_base[k]) * f;
        ac.tgt[3] = 1.0f;
        const float k = (ac.far_dist - ac.near_dist) * (1.0f - f) + ac.near_dist;
        const float d[3] = {ac.ref_pos[0] - m[0], ac.ref_pos[1] - m[1], ac.ref_pos[2] - m[2]};
        const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // If ref_pos falls on the midpoint, d is zero and the finite FLT_MAX keeps d * q at 0, so
        // the camera lands on the midpoint; an infinite factor would give NaN.
        const float q = len != 0.0f ? k / len : FLT_MAX;
        for (int i = 0; i < 3; ++i) ac.pos[i] = m[i] + d[i] * q;
        ac.pos[3] = 1.0f;
    } else {
        TakeCamera(ac);
    }
    Set(ac);
}

void StartShots(APPROACH_CAMERA& ac, int kind) {
    ac.timer = 0.0f;
    ac.step = 5;
    DmgCamShotInit(static_cast<signed char>(kind), &ac);
}

// Prepares the dolly along the line from the lifted aim point toward the room camera, from
// far_dist to near_dist away. The new position is not applied here, so this frame still shows the
// room shot.
void Approach(APPROACH_CAMERA& ac, const PLYR_WRK* pl, int continuing) {
    MapCamNormalCameraCtrl(continuing);
    Raised(ac.tgt, ac);
    float start[4], end[4];
    Along(start, ac.tgt, gra3dcamGetPosition(), ac.far_dist, 3);
    Along(end, ac.tgt, gra3dcamGetPosition(), ac.near_dist, 3);
    Copy(ac.pos, start);
    ac.timer = ApproachCameraTime();
    for (int k = 0; k < 4; ++k) {
        ac.tgt_step[k] = 0.0f;
        // Movement per frame: from 900 to 320 away in 29 frames is 20 units a frame. Both ends
        // have w = 1, so w does not drift.
        ac.pos_step[k] = (end[k] - start[k]) / ac.timer;
    }
    ac.step = pl->hold_kind == kHoldNoDolly ? 3 : 1;
}

void Dolly(APPROACH_CAMERA& ac, const PLYR_WRK* pl) {
    if (ac.timer > 0.0f) {
        const float dt = Step();
        for (int k = 0; k < 4; ++k) {
            ac.pos[k] += ac.pos_step[k] * dt;
            ac.tgt[k] += ac.tgt_step[k] * dt;
        }
        ac.timer -= dt;
    } else if (ac.ene != nullptr) {
        ac.cross_fade = 1;
        StartShots(ac, pl->hold_kind);
    } else {
        ac.step = 3;
    }
    Set(ac);
}

void Return(APPROACH_CAMERA& ac, int continuing) {
    SetEffects(kOverlapEffect, 1, 29);
    MapCamNormalCameraCtrl(continuing);
    Copy(ac.ref_pos, gra3dcamGetPosition());
    if (Following(ac)) {
        Follow(ac);
        return;
    }
    SetEffects(kOverlapEffect, 1, 29);
    TakeCamera(ac);
    ac.step = 4;
    Set(ac);
}

void Shots(APPROACH_CAMERA& ac, const PLYR_WRK* pl) {
    const bool hurt = pl->mode >= 1 && pl->mode <= 4;
    if (!hurt && pl->hold_kind != kHoldFrozen) {
        // With the timer at 0, a follow resumed by step 3 has f = 1 and frames the midpoint at
        // once instead of replaying the slide.
        ac.timer = 0.0f;
        ac.step = 3;
        return;
    }
    SetEffects(kOverlapEffect, 1, 10);
    // Only a result of 0 stores a new shot; on any other the last stored one is shown again.
    if (DmgCamShotMain(&ac) == 0) {
        Copy(ac.shot_pos, ac.pos);
        Copy(ac.shot_tgt, ac.tgt);
    }
    gra3dcamSetPosition(ac.shot_pos);
    gra3dcamSetTarget(ac.shot_tgt, 1);
    gra3dcamSetRoll(0.0f);
    gra3dcamSetFov(kShotFov);
    gra3dApplyCamera(nullptr, 1, 1);
    ac.timer += Step();
}

void DamageStart(APPROACH_CAMERA& ac, const PLYR_WRK* pl, int continuing) {
    MapCamNormalCameraCtrl(continuing);
    ac.timer = ApproachCameraTime();
    Raised(ac.dmg_base, ac);
    const float* cam = gra3dcamGetPosition();
    const float d[3] = {ac.dmg_base[0] - cam[0], ac.dmg_base[1] - cam[1], ac.dmg_base[2] - cam[2]};
    const float dist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Both distances become the smaller of the present distance and far_dist, replacing the
    // requested near_dist: a camera 500 away with far_dist 800 stays at 500, one 1000 away comes
    // in to 800. Follow then keeps that distance constant.
    ac.near_dist = ac.far_dist = std::fmin(dist, ac.far_dist);
    Copy(ac.ref_pos, cam);
    Follow(ac);
    if (pl->hold_kind == kHoldFrozen) {
        StartShots(ac, kHoldFrozen);
    } else if (pl->hold_kind == kHoldNoDolly) {
        ac.timer = 0.0f;
        ac.step = 2;
    } else {
        ac.step = 7;
    }
}

void DamageFollow(APPROACH_CAMERA& ac, const PLYR_WRK* pl, int continuing) {
    if (ac.timer > 0.0f) {
        ac.timer -= Step();
        MapCamNormalCameraCtrl(continuing);
        Copy(ac.ref_pos, gra3dcamGetPosition());
        Follow(ac);
        return;
    }
    ac.step = 3;
    if (ac.ene == nullptr) return;
    ac.cross_fade = 1;
    fior_tm = 10;
    ori_fior_tm = 10;
    StartShots(ac, pl->hold_kind);
}

// Builds the death shot once. The target is the aim point plus an offset turned by dead_rot; the
// camera is set off from it in the direction the current camera has from its own target. So
// TakeCamera must come first, and tgt is overwritten only after the angles are taken.
void Death(APPROACH_CAMERA& ac) {
    TakeCamera(ac);
    const float up[4] = {0.0f, -ac.lift, 17.0f, 0.0f};
    float o[4];
    RotVectorZXY(o, up, ac.dead_rot);
    for (int k = 0; k < 3; ++k) o[k] += ac.aim[k];
    o[3] = 1.0f;
    float rot[4] = {0, 0, 0, 0};
    UnitGetTrgtRot(ac.tgt, ac.pos, rot, 2);
    const float back[4] = {0.0f, 0.0f, ac.near_dist, 0.0f};
    float ofs[4];
    RotVectorZXY(ofs, back, rot);
    for (int k = 0; k < 3; ++k) ac.pos[k] = o[k] + ofs[k];
    ac.pos[1] = ac.aim[1] - ac.dead_lift;
    ac.pos[3] = 1.0f;
    Copy(ac.tgt, o);
    Set(ac);
    // No case handles step 21, so later frames leave the camera where it was put.
    ac.step = 21;
}

}  // namespace

float ApproachCameraTime() { return GetPALMode() ? 29.0f / GetFrameTimeScale() : 29.0f; }

void ReqPlyrApproachCameraCtrl(float lift, float near_dist, const float* aim) {
    APPROACH_CAMERA& ac = app_camera;
    ac.req = 1;
    ac.step = 0;
    ac.lift = lift;
    ac.near_dist = near_dist;
    Copy(ac.aim, aim);
    // Without a ghost, Dolly ends in step 3 and not in the damage shots.
    ac.ene = nullptr;
}

void ReqPlyrDamageCameraCtrl(float lift, float far_dist, float near_dist, const float* aim, ENE_WRK* ghost) {
    APPROACH_CAMERA& ac = app_camera;
    ac.lift = lift;
    ac.near_dist = near_dist;
    ac.far_dist = far_dist;
    ac.req = 1;
    ac.step = 6;
    Copy(ac.aim, aim);
    ac.ene = ghost;
    ac.timer = 0.0f;
    if (ghost != nullptr) {
        Copy(ac.shot_tgt, ghost->pos);
        // Kept as a pointer, like plyr_pnt below, so the follow reads current positions each
        // frame; both works must stay valid while the request runs.
        ac.ene_pnt = ghost->body_pos;
    }
    const PLYR_WRK* pl = PlyrGetCurWrk();
    ac.plyr_pnt = pl != nullptr ? pl->pos : nullptr;
}

void ReqPlyrDeadCameraCtrl(float lift, float dead_lift, float near_dist, const float* aim, const float* rot) {
    APPROACH_CAMERA& ac = app_camera;
    ac.lift = lift;
    ac.dead_lift = dead_lift;
    ac.req = 1;
    ac.step = 20;
    ac.near_dist = near_dist;
    Copy(ac.aim, aim);
    Copy(ac.dead_rot, rot);
}

void EndPlyrApproachCameraCtrl() { app_camera.req = 0; }

void PlyrApproachCameraCtrl(int continuing) {
    APPROACH_CAMERA& ac = app_camera;
    const PLYR_WRK* pl = PlyrGetCurWrk();
    if (pl == nullptr) return;
    switch (ac.step) {
        case 0: Approach(ac, pl, continuing); break;
        case 1: Dolly(ac, pl); break;
        case 2:
            // Step 3 with the finder cancelled first. While Return keeps following, the step stays
            // 2 and the flag is tested again each frame.
            if (pl->flags & kApproachFinder) PlyrFinderModeCancel();
            Return(ac, continuing);
            break;
        case 3: Return(ac, continuing); break;
        case 4:
            MapCamNormalCameraCtrl(continuing);
            TakeCamera(ac);
            Set(ac);
            break;
        case 5: Shots(ac, pl); break;
        case 6: DamageStart(ac, pl, continuing); break;
        case 7: DamageFollow(ac, pl, continuing); break;
        case 10: {
            TakeCamera(ac);
            float raised[4];
            Raised(raised, ac);
            float rot[4] = {0, 0, 0, 0};
            UnitGetTrgtRot(pl->pos, gra3dcamGetPosition(), rot, 3);
            const float v[4] = {0.0f, 0.0f, ac.near_dist, 0.0f};
            float turned[4];
            RotVectorZXY(turned, v, rot);
            for (int k = 0; k < 3; ++k) ac.pos[k] = raised[k] + turned[k];
            ac.pos[3] = 1.0f;
            Copy(ac.tgt, raised);
            ac.step = 11;
            break;
        }
        case 11:
            SetEffects(kOverlapEffect, 1, 16);
            Set(ac);
            break;
        case 20: Death(ac); break;
        default: break;
    }
}

void ApproachCameraCrossFadeSW(int on) { app_camera.cross_fade = on; }
int GetApproachCameraCrossFade() { return app_camera.cross_fade; }
