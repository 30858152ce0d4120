/*
 * Turns pad input into the current character's walking, running and turning, and moves her by the
 * root motion of her animation. The bits in move_flags are the shared state: PlyrMoveSpeedCtrl
 * picks the speed, PlyrTurnStart opens a turn, and the map object functions mark what is
 * underfoot. PlyrMoveDirCtrl steers relative to the camera and PlyrTankMoveCtrl relative to her
 * own facing. Both leave a turning speed that PlyrMoveUpdate applies and then clears, so they
 * belong before it in a frame. It also saves the flags as move_flags_prev for the next frame's
 * decisions.
 */
#include "game/player/plyr_move.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_save.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "vantor/vantor_over_shoulder.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_gauge.h"
#include "game/player/plyr_action.h"
#include "game/player/plyr_equip.h"
#include "game/player/plyr_sight.h"
#include "game/player/unit_ctl.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

using namespace PlayerInternal;

float PlayerInternal::Step() { return PlyrGaugeTimeStep(GetAlbumSaveDisp()); }

namespace {

constexpr int kRunKey = 2;
// 4.2 degrees in radians; PlyrMoveUpdate multiplies it by the step.
constexpr float kTankTurnRate = 0.07330383f;

// The angle last returned by PlyrGetStickAngle, kept between calls to filter out small stick
// movements.
float last_stick_angle = -1.0f;

float Scale() { return GetFrameTimeScale(); }

bool RunHeld() { return CheckPadNowPlaySe(int(pad_key[kRunKey] & 0xFFFF), -1, 0) != 0; }

bool IsAnalog() { return pad_wrk[0].pad_id == kAnalogPad; }

bool Held(uint16_t b) { return CheckPadNowPlaySe(b, -1, 0) != 0; }

uint64_t Speed(const PLYR_WRK& w) { return w.move_flags & PLYR_MV_SPEED; }

void SetSpeed(PLYR_WRK& w, uint64_t speed) { w.move_flags = (w.move_flags & ~PLYR_MV_SPEED) | speed; }

bool Turning(const PLYR_WRK& w) { return (w.move_flags & PLYR_MV_TURN) != 0; }

bool Tank() { return PlyrOpt()->player_control == 1; }

// The map objects under the player: count and the two records.
int MotObjs(RCB_OBJ** out) {
    const PLYR_WRK& w = Cur();
    return RcbGetMotObj(MapLoadGetAreaData(MapAreaNoGet(), kRcbEntry), w.mh_no, w.pos, out);
}

// For kinds 0 and 1, prm[2] is a direction in degrees.
int16_t ObjKind(const RCB_OBJ* o) { return o->prm[1]; }
int16_t ObjDir(const RCB_OBJ* o) { return o->prm[2]; }

// The zone turn step of a quick turn (9, 45, 44 or 52 steps make 180
// degrees) and its timer.
float QuickTurnStep(const PLYR_WRK& w) {
    if (w.move_flags & PLYR_MV_ZONE4) return 0.06981317f;
    if (w.move_flags & PLYR_MV_ZONE2) return 0.07139983f;
    if (w.move_flags & PLYR_MV_ZONE3) return 0.060415242f;
    return 0.34906584f;
}

// One more than the number of turning steps, because PlyrQuickTurnCtrl ends without turning once
// the rest is no longer than a step. At step 1, a time of 10 gives nine turns of 20 degrees, which
// is 180.
float QuickTurnTime(const PLYR_WRK& w) {
    if (w.move_flags & PLYR_MV_ZONE4) return 46.0f;
    if (w.move_flags & PLYR_MV_ZONE2) return 45.0f;
    if (w.move_flags & PLYR_MV_ZONE3) return 53.0f;
    return 10.0f;
}

}  // namespace

void PlyrStickAngleReset() { last_stick_angle = -1.0f; }

float PlyrGetStickAngle() {
    if (IsLockTblOn(kLockControl) || !IsAnalog()) return UNIT_NO_ROT;
    if (GetStickDir8(STICK_WALK) == UNIT_NO_DIR) return UNIT_NO_ROT;
    uint8_t x = 128, y = 128;
    GetStickRaw(STICK_WALK, &x, &y);
    // The length is cut to a whole number, so the stick counts from 30 on: offsets of 21 and 21
    // give 29.7, which becomes 29 and is refused.
    if (int(GetLength2D(float(x - 128), float(y - 128))) <= 29) return UNIT_NO_ROT;
    float a = GetStickRot(STICK_WALK);
    // A change of up to one degree returns the old angle, which keeps the goal steady. The
    // comparison is with the last returned angle, so a slow drift still gets through once it
    // exceeds a degree.
    if (std::fabs(Wrap(a - last_stick_angle)) <= kDeg) a = last_stick_angle;
    last_stick_angle = a;
    return a;
}

// Directions run clockwise in eighths: 0 is up, 2 right, 4 down, 6 left. Buttons go before the
// stick, and up goes before down. Mode 1, used by PlyrTankMoveCtrl, reports down from the button
// only on the press, since each 4 starts a half turn there.
int PlyrGetDpadDir(int mode) {
    if (IsLockTblOn(kLockControl)) return UNIT_NO_DIR;
    const bool right = Held(PAD_RIGHT), left = Held(PAD_LEFT);
    if (Held(PAD_UP)) return right ? 1 : left ? 7 : 0;
    if (mode == 0) {
        if (Held(PAD_DOWN)) return 4;
        if (right) return 2;
        if (left) return 6;
        return IsAnalog() ? GetStickDir8(STICK_WALK) : UNIT_NO_DIR;
    }
    if (CheckPadTrgPlaySe(PAD_DOWN, -1, 0)) return 4;
    if (right) return 2;
    if (left) return 6;
    if (!IsAnalog()) return UNIT_NO_DIR;
    const int d = GetStickDir8(STICK_WALK);
    if (d == 4) return GetDirTrg(STICK_NONE) ? 4 : UNIT_NO_DIR;
    return d;
}

// Chooses the speed bits for this frame. The angle is only compared with UNIT_NO_ROT, so callers
// pass 0.0f to mean that some direction is given. The result is 1 only when the run button decided
// the speed, not whenever she runs.
int PlyrMoveSpeedCtrl(float angle) {
    PLYR_WRK& w = Cur();
    const int step = PlyrMdlWalkStep();
    if (IsLockTblOn(kLockControl)) {
        SetSpeed(w, 0);
        return 0;
    }
    const uint64_t f = w.move_flags, prev = w.move_flags_prev, speed = Speed(w);
    const bool zone = (f & PLYR_MV_ZONES) != 0, run = RunHeld();
    // walk_step holds 255 where PlyrMdlWalkStep gives -1, so the two are matched before comparing.
    const bool stepSame = step == (w.walk_step == 255 ? -1 : int(w.walk_step));
    int result = 0;
    uint64_t next;
    if (run && !IsLockTblOn(kLockNoRun) && !zone) {
        next = PLYR_MV_RUN;
        // Later lines override earlier ones here. A walker holding the run button keeps walking
        // until the walk step changes, so the switch falls between steps; a direction object or
        // animation 5 lets her run at once.
        if (prev & (PLYR_MV_TURN_STAND | PLYR_MV_TURN_WALK)) next = PLYR_MV_WALK;
        if (speed == PLYR_MV_WALK && stepSame) next = PLYR_MV_WALK;
        if ((f & PLYR_MV_DIR_OBJ) || w.anime == 5) next = PLYR_MV_RUN;
        result = 1;
    } else if ((angle != UNIT_NO_ROT && PlyrGetMashInput() != 0) || (run && zone)) {
        if (f & PLYR_MV_DIR_OBJ) next = PLYR_MV_WALK;
        else if (prev & PLYR_MV_TURN_RUN) next = PLYR_MV_RUN;
        else if (speed != PLYR_MV_RUN) next = PLYR_MV_WALK;
        else next = stepSame ? PLYR_MV_RUN : PLYR_MV_WALK;
    } else if (f & (PLYR_MV_ENTER | PLYR_MV_ON | PLYR_MV_LEAVE)) {
        next = 0;
    } else if (speed == PLYR_MV_RUN) {
        // Without input the speed outlasts the stick. It is kept until PlyrMdlAnimeFlag(0) is set,
        // or dropped at once in the animations named here and in the walking case.
        next = w.anime == 20 || PlyrMdlAnimeFlag(0) ? 0 : PLYR_MV_RUN;
    } else if (speed == PLYR_MV_WALK) {
        const bool start = w.anime == 5 || w.anime == 11 || w.anime == 16 || w.anime == 145;
        next = start || PlyrMdlAnimeFlag(0) ? 0 : PLYR_MV_WALK;
    } else {
        next = 0;
    }
    if (zone && (f & PLYR_MV_QUICK_TURN)) next = PLYR_MV_WALK;
    if (speed == 0 && next != 0) Vantor_LogPrintf("player: starts %s\n", next == PLYR_MV_RUN ? "running" : "walking");
    SetSpeed(w, next);
    return result;
}

// Starts a turn in one of three ways: a quick turn under tank control, a plain capped rotation
// without an animation, or an animated turn that PlyrTurnCtrl carries on. The old turn bits are
// cleared first, so wasStanding has to be read before that.
void PlyrTurnStart(float goal_yaw, PLYR_WRK* wrk) {
    PLYR_WRK& w = *wrk;
    const float d = Wrap(goal_yaw - w.rot[1]);
    const bool wasStanding = (w.move_flags & PLYR_MV_TURN_STAND) != 0;
    w.move_flags &= ~PLYR_MV_TURN;
    const bool onDirObj = PlyrOnMapDirObj() != 0;
    const float ad = std::fabs(d);
    if (!(onDirObj && !Tank())) {
        uint64_t bits = 0;
        if (w.anime <= 4) {
            bits = PLYR_MV_TURN_STAND;
        } else if (Speed(w) == PLYR_MV_WALK) {
            bits = PLYR_MV_TURN_WALK;
        } else if (Speed(w) == PLYR_MV_RUN) {
            bits = PLYR_MV_TURN_RUN;
        }
        // The limits are 135 and 60 degrees, and only the larger matching bit is set: 150 degrees
        // off sets the 135 bit, 100 the 60 bit, 40 neither.
        if (ad > 2.3561943f) bits |= PLYR_MV_TURN_135;
        else if (ad > 1.0471975f) bits |= PLYR_MV_TURN_60;
        bool side0;
        if (w.anime <= 4 || wasStanding) {
            // From standing, the sign of the shortest way round picks the side; while moving, the
            // walk step decides it instead, apart from animations 8 and 23.
            side0 = d > 0.0f;
        } else if (w.anime == 8 || w.anime == 23) {
            side0 = false;
        } else {
            const int s = PlyrMdlWalkStep();
            side0 = s == 0 || s == 3;
        }
        bits |= side0 ? PLYR_MV_TURN_SIDE0 : PLYR_MV_TURN_SIDE1;
        w.move_flags |= bits;
    }
    if (Tank() && (onDirObj || (w.move_flags & PLYR_MV_ZONES))) {
        // goal_yaw plays no part in this turn, whose step and time come from the zone. The turn
        // bits set above may stay, as PlyrTankMoveCtrl looks at the quick turn first and its end
        // clears both.
        w.move_flags |= PLYR_MV_QUICK_TURN;
        w.turn_time = onDirObj ? 10.0f : QuickTurnTime(w);
        return;
    }
    const int anime = PlyrAnimeEventNo();
    if (((w.move_flags & PLYR_MV_TURN_135) && w.cut_settle > 0.0f) || anime < 0) {
        // The caps are 6 degrees in a zone and 9.7 elsewhere, at scale 1. A goal 30 degrees away
        // gets 9.7 now; with the turn bits cleared, the next frame measures the rest afresh and
        // the last bit is not overshot.
        const float rate = ((w.move_flags & PLYR_MV_ZONES) ? 0.10471975f : 0.16929692f) * Scale();
        w.move_flags &= ~PLYR_MV_TURN;
        w.rot_speed[1] = std::clamp(d, -rate, rate);
        return;
    }
    // Three frames are added to the animation's length, so 27 frames at scale 1 give 30.
    const float len = (float(PlyrMdlAnimeLength(anime)) + 3.0f) / Scale();
    w.turn_time = w.turn_len = len;
    std::memcpy(w.turn_rot, w.rot, sizeof w.rot);
    std::memcpy(w.goal_rot, w.rot, sizeof w.rot);
    w.goal_rot[1] = goal_yaw;
}

void PlyrTurnCtrl(PLYR_WRK* wrk) {
    PLYR_WRK& w = *wrk;
    w.turn_rest = Wrap(w.goal_rot[1] - PlyrMdlMotionYaw());
    const float len = w.turn_len > 0.0f ? w.turn_len : 1.0f;
    // The rotation speed covers only what the motion yaw does not. Starting at 0 with a goal of
    // 170 degrees, a motion yaw of 180 and a length of 20, the rest is -10 and the speed -0.5
    // degrees.
    w.rot_speed[1] = Wrap(Wrap(w.turn_rest - w.turn_rot[1]) / len);
    // The end of the animation closes the turn, not turn_time. The speed bits go with it, which is
    // why the callers run PlyrMoveSpeedCtrl again afterwards.
    if (w.flags & PLYR_FLG_ANIME_END) w.move_flags &= ~(PLYR_MV_SPEED | PLYR_MV_TURN);
    else w.turn_time -= Step();
}

void PlyrQuickTurnCtrl(PLYR_WRK* wrk) {
    PLYR_WRK& w = *wrk;
    const float step = Step();
    if (step >= w.turn_time) {
        w.move_flags &= ~(PLYR_MV_SPEED | PLYR_MV_QUICK_TURN | PLYR_MV_TURN);
        PlyrMoveSpeedCtrl(UNIT_NO_ROT);
        return;
    }
    w.turn_time -= step;
    w.rot[1] = Wrap(w.rot[1] + QuickTurnStep(w));
}

// Adds the stick angle to the yaw from the camera to the player and turns her towards the sum. A
// running turn keeps control until it ends. After a camera cut the held stick would suddenly mean
// another direction, so new goals wait until the stick has clearly moved or been let go.
void PlyrMoveDirCtrl() {
    PLYR_WRK& w = Cur();
    const float scale = Scale();
    // Counts calls rather than steps, so it is loaded with 4 divided by the scale: 4 calls at
    // scale 1, 8 at 0.5. While it runs, PlyrTurnStart skips the animation for turns over 135
    // degrees.
    w.cut_settle = std::max(w.cut_settle - 1.0f, 0.0f);
    if (Turning(w)) {
        PlyrTurnCtrl(&w);
        if (!Turning(w)) PlyrMoveSpeedCtrl(0.0f);
        return;
    }
    const float a = PlyrGetStickAngle();
    if (w.mode == PLYR_MODE_IDLE_ANIME || a == UNIT_NO_ROT) {
        PlyrMoveSpeedCtrl(w.mode == PLYR_MODE_IDLE_ANIME ? UNIT_NO_ROT : a);
        Vantor_OverShoulderMoveYaw(0, nullptr, 0.0f);
        if (w.cam_chg_time <= 0.0f && (w.move_flags & PLYR_MV_CAM_CUT)) {
            w.cut_settle = 4.0f / scale;
            w.move_flags &= ~PLYR_MV_CAM_CUT;
            // From here the stick turns her against the new camera.
            Vantor_LogPrintf("player: settled after the camera cut\n");
        }
        w.dir_hold = 0.0f;
        return;
    }
    PlyrMoveSpeedCtrl(a);
    const float* cam = gra3dcamGetPosition();
    float ref = GetTrgtRotY(cam, w.pos);
    float shoulderYaw = 0.0f;
    const bool shoulder = Vantor_OverShoulderMoveYaw(1, &shoulderYaw, GetTrgtRotY(cam, gra3dcamGetTarget())) == 1;
    if (shoulder) ref = shoulderYaw;
    w.ref_yaw = ref;
    const float goal = Wrap(a + ref);
    // Set by PlyrMdlYawFunc. No new turn starts while the goal stays within 36 degrees of the held
    // one; a larger change ends the hold and the next call may turn.
    if (w.dir_hold > 0.0f) {
        if (std::fabs(Wrap(w.dir_hold_goal - goal)) <= 0.6283185f) w.dir_hold -= Step();
        else w.dir_hold = 0.0f;
        return;
    }
    if (shoulder && (w.move_flags & PLYR_MV_CAM_CUT)) {
        w.cut_settle = 4.0f / scale;
        w.move_flags &= ~PLYR_MV_CAM_CUT;
    }
    if (!(w.move_flags & PLYR_MV_CAM_CUT)) {
        w.goal_rot[1] = goal;
        PlyrTurnStart(goal, &w);
        return;
    }
    const float s = std::fabs(Wrap(w.cam_chg_angle - a));
    // 12 / scale less the time left is the time since the cut. At scale 1 with 6 left, 6 have
    // passed, so a stick change of 70 degrees is accepted and one of 40 is not. Once the time is
    // up, 8 degrees are enough.
    const bool accept = w.cam_chg_time > 0.0f ? (12.0f / scale - w.cam_chg_time > 5.0f / scale && s > 60.0f * kDeg)
                                              : s > 0.13962634f;
    if (accept) {
        // No turn starts in this call; with the cut bit gone, the next one reaches PlyrTurnStart.
        w.goal_rot[1] = goal;
        w.cut_settle = 4.0f / scale;
        w.move_flags &= ~PLYR_MV_CAM_CUT;
    } else {
        w.goal_rot[1] = ref;
    }
}

namespace {

// Mode 11's and no direction's side-turn rule of first-person control.
void TankSideTurnRelease(PLYR_WRK& w) {
    if (w.move_flags & PLYR_MV_SIDE_TURN) {
        // The speed is read before PlyrMoveSpeedCtrl changes it below, so a walk from the last
        // frame still holds the side turn.
        if (RunHeld() || (!CheckPlayerNeckSW() && Speed(w) != PLYR_MV_WALK)) w.move_flags &= ~PLYR_MV_SIDE_TURN;
    }
    PlyrMoveSpeedCtrl(UNIT_NO_ROT);
}

}  // namespace

// Steers by directions relative to her own facing. Plain left or right without the run button
// marks a side turn, for which PlyrMotMoveGet drops the root motion, so she turns on the spot.
// Diagonals, or the run button with a side, turn her while she moves. Down starts a half turn.
void PlyrTankMoveCtrl() {
    PLYR_WRK& w = Cur();
    w.rot_speed[1] = 0.0f;
    w.cut_settle = std::max(w.cut_settle - 1.0f, 0.0f);
    if (w.move_flags & (PLYR_MV_TURN | PLYR_MV_QUICK_TURN)) {
        // The quick turn is tested first because the ordinary turn bits can be set along with it.
        if (w.move_flags & PLYR_MV_QUICK_TURN) PlyrQuickTurnCtrl(&w);
        else PlyrTurnCtrl(&w);
        if (!(w.move_flags & (PLYR_MV_TURN | PLYR_MV_QUICK_TURN))) PlyrMoveSpeedCtrl(0.0f);
        return;
    }
    if (w.mode == PLYR_MODE_IDLE_ANIME) {
        TankSideTurnRelease(w);
        return;
    }
    const int d = PlyrGetDpadDir(1);
    const bool run = RunHeld(), side = d == 2 || d == 6;
    if (w.move_flags & PLYR_MV_SIDE_TURN) {
        if (d == UNIT_NO_DIR) {
            TankSideTurnRelease(w);
            return;
        }
        if (side && !run) w.move_flags |= PLYR_MV_SIDE_TURN;
        else w.move_flags &= ~PLYR_MV_SIDE_TURN;
    } else {
        if (side && !run) w.move_flags |= PLYR_MV_SIDE_TURN;
        if (d == UNIT_NO_DIR) {
            PlyrMoveSpeedCtrl(UNIT_NO_ROT);
            return;
        }
    }
    PlyrMoveSpeedCtrl(0.0f);
    if (d == 4) PlyrTurnStart(Wrap(w.rot[1] + kPi), &w);
    else if (d >= 1 && d <= 3) w.rot_speed[1] = kTankTurnRate;
    else if (d >= 5 && d <= 7) w.rot_speed[1] = -kTankTurnRate;
}

void PlyrTurnFlagClear() {
    PLYR_WRK* w = PlyrGetCurWrk();
    if (w == nullptr) return;
    w->move_flags &= ~PLYR_MV_CONTROL;
    // The previous flags are cleared too, since PlyrMoveSpeedCtrl and PlyrMapDirAnimeCtrl also
    // decide by them.
    w->move_flags_prev &= ~PLYR_MV_CONTROL;
}

// PlyrMoveDirCtrl subtracts the time left from the same 12 / scale, so the two values have to
// change together.
float PlyrGetCamChgTime() { return 12.0f / Scale(); }

void PlyrMapCamChgClear() {
    PLYR_WRK& w = Cur();
    if (!(w.move_flags & PLYR_MV_CAM_CUT)) return;
    w.cut_settle = 4.0f / Scale();
    w.move_flags &= ~PLYR_MV_CAM_CUT;
}

// Collects the frame's movement in her own space. Under the lock, root_motion is left as it
// stands, so a value put there by other code still moves her in PlyrMoveUpdate.
void PlyrMotMoveGet() {
    if (IsLockTblOn(kLockRootMotion)) return;
    PLYR_WRK& w = Cur();
    float m[3] = {0.0f, 0.0f, 0.0f};
    if (w.anime_end_cnt <= 1) {
        // This branch is empty on purpose of effect: the movement stays zero during such a recoil.
        if (PlyrIsFlashRecoil() && (w.move_flags & 0xC003F0)) {
        } else if (w.anime >= 25 && w.anime <= 28) {
            // Animations 25 to 28 go forward at a fixed 0.3 per step instead of using the model's
            // root motion.
            m[2] = Step() * 0.3f;
        } else if (w.mdl != nullptr) {
            m[0] = -w.mdl->GetRootMove(0, w.blend_mode);
            m[1] = -w.mdl->GetRootMove(1, w.blend_mode);
            m[2] = w.mdl->GetRootMove(2, w.blend_mode);
        }
    }
    bool clear = (w.mode == PLYR_MODE_LADDER && PlyrMdlAnimeTime() == 0.0f) ||
                 (w.move_flags & (PLYR_MV_QUICK_TURN | PLYR_MV_SIDE_TURN)) != 0;
    if (w.flags & PLYR_FLG_ROOT_HOLD) {
        static const uint8_t kHeld[] = {7, 8, 13, 14, 18, 19, 22, 23, 147, 148};
        // The hold drops root motion until anime_hold has ended. If another animation takes over
        // first, the listed ones keep the hold going and any other releases it, with its movement
        // counting in the same call.
        if (w.anime == w.anime_hold) {
            if (w.flags & PLYR_FLG_ANIME_END) w.flags &= ~PLYR_FLG_ROOT_HOLD;
            else clear = true;
        } else if (std::find(kHeld, kHeld + 10, w.anime) != kHeld + 10) {
            clear = true;
        } else {
            w.flags &= ~PLYR_FLG_ROOT_HOLD;
        }
    }
    if (clear) m[0] = m[1] = m[2] = 0.0f;
    if (w.flags & PLYR_FLG_CRAWL)
        for (float& c : m) c *= 0.6f;
    w.root_motion[0] = m[0];
    w.root_motion[1] = m[1];
    w.root_motion[2] = m[2];
    w.root_motion[3] = 0.0f;
}

// Applies one frame of movement: it fetches the root motion, turns her, rotates the motion into
// the world by the new rotation, and lets the map correct the position. The one-frame inputs are
// cleared at the end, so nothing moves or turns her twice.
void PlyrMoveUpdate() {
    PLYR_WRK& w = Cur();
    const float step = Step();
    if (w.mdl != nullptr) w.mdl->SetAnimeSpeed(step);
    PlyrMotMoveGet();
    float m[4] = {w.root_motion[0], w.root_motion[1], w.root_motion[2], 0.0f};
    // With the camera raised or while crawling, walk_dir bends the motion away from her facing, so
    // she can move one way and look another.
    if ((w.flags & (PLYR_FLG_FINDER | PLYR_FLG_CRAWL)) && w.walk_dir[1] != UNIT_NO_ROT) RotVectorZXY(m, m, w.walk_dir);
    if (w.mode != PLYR_MODE_DOOR && !(w.view_bits & 0xF)) {
        // extra_rot is a whole one-time rotation and is not scaled, while rot_speed is multiplied
        // by the step.
        for (int i = 0; i < 3; ++i) w.rot[i] += w.extra_rot[i] + w.rot_speed[i] * step;
        w.rot[1] = Wrap(w.rot[1]);
    }
    float world[4];
    RotVectorZXY(world, m, w.rot);
    std::memcpy(w.pos_prev, w.pos, sizeof w.pos);
    std::memcpy(w.motion_prev, w.motion, sizeof w.motion);
    for (int i = 0; i < 3; ++i) {
        w.motion[i] = world[i];
        w.pos[i] += world[i];
    }
    w.motion[3] = 0.0f;
    if (w.mdl != nullptr) {
        w.mdl->GetJointPos(2, w.joint2_pos);
        w.mdl->GetJointPos(1, w.joint1_pos);
    }
    PlyrMapPosUpdate();
    // A turn on a direction object must not shift her. The position and motion go back, but the
    // new rotation stays, and the map update runs again so that its results fit the restored
    // position.
    if (PlyrOnMapDirObj() && Turning(w)) {
        std::memcpy(w.pos, w.pos_prev, sizeof w.pos);
        std::memcpy(w.motion, w.motion_prev, sizeof w.motion);
        PlyrMapPosUpdate();
    }
    for (int i = 0; i < 4; ++i) w.root_motion[i] = w.extra_rot[i] = 0.0f;
    w.rot_speed[1] = 0.0f;
    // Has to come after the frame's last flag change, or the next frame would compare against a
    // half-finished state.
    w.move_flags_prev = w.move_flags;
}

int PlyrIsFlashRecoilDir() { return PlyrIsFlashRecoil() && (Cur().move_flags & 0xC003F0) ? 1 : 0; }

// Keeps the zone bits in step with the objects underfoot. Crawling clears them all, and leaving a
// zone clears its bit.
void PlyrMapObjFlagCtrl() {
    PLYR_WRK& w = Cur();
    if (w.flags & PLYR_FLG_CRAWL_ANY) {
        w.move_flags &= ~PLYR_MV_ZONES;
        return;
    }
    struct Zone {
        int kind;
        uint64_t bit;
        int anime;
    };
    // Each row gives the object kind, its flag and the animation to start if the camera was raised
    // on entry.
    static const Zone kZones[] = {{2, PLYR_MV_ZONE2, 15}, {3, PLYR_MV_ZONE3, 144}, {4, PLYR_MV_ZONE4, 9}};
    for (const Zone& z : kZones) {
        if (!PlyrOnMapObj(z.kind)) {
            w.move_flags &= ~z.bit;
            continue;
        }
        // Entry is handled once, as the bit stays set while she is inside. During a turn it is put
        // off, and a later call takes it up.
        if (w.move_flags & (z.bit | PLYR_MV_TURN)) continue;
        w.move_flags &= ~PLYR_MV_CONTROL;
        w.move_flags_prev &= ~PLYR_MV_CONTROL;
        if (w.flags & PLYR_FLG_FINDER) {
            PlyrFinderModeCancel();
            SetPlyrAnime(z.anime, 0, 255, 255, 0, 0.0f);
        }
        w.move_flags |= z.bit;
    }
}

int PlyrOnMapDirObj() {
    RCB_OBJ* objs[2];
    const int n = MotObjs(objs);
    for (int i = 0; i < n; ++i)
        if (ObjKind(objs[i]) == 0 || ObjKind(objs[i]) == 1) return 1;
    return 0;
}

// Returns radians but writes degrees to the outputs. An output whose kind is not underfoot is left
// untouched, and the result is 0 without an object, just as for a direction of 0. With both kinds
// present, the last record gives the result.
float PlyrGetMapObjDir(int16_t* out0, int16_t* out1) {
    RCB_OBJ* objs[2];
    const int n = MotObjs(objs);
    float dir = 0.0f;
    for (int i = 0; i < n; ++i) {
        const int k = ObjKind(objs[i]);
        if (k == 0 && out0 != nullptr) *out0 = ObjDir(objs[i]);
        if (k == 1 && out1 != nullptr) *out1 = ObjDir(objs[i]);
        if (k == 0 || k == 1) dir = float(ObjDir(objs[i])) * kDeg;
    }
    return dir;
}

// Follows her onto, along and off a direction object and starts the matching animation. The result
// is 1 only if an animation was set; 0 can also mean that she is on the object but turning.
int PlyrMapDirAnimeCtrl() {
    PLYR_WRK& w = Cur();
    RCB_OBJ* objs[2];
    const int n = MotObjs(objs);
    bool k0 = false, k1 = false;
    // Between the marked objects none may be underfoot, so the stored yaw stands in.
    float dir = w.dir_obj_yaw;
    for (int i = 0; i < n; ++i) {
        const int k = ObjKind(objs[i]);
        if (k != 0 && k != 1) continue;
        (k == 0 ? k0 : k1) = true;
        dir = float(ObjDir(objs[i])) * kDeg;
    }
    if (w.flags & (PLYR_FLG_FINDER_ANY | PLYR_FLG_CRAWL)) return 0;
    uint64_t& f = w.move_flags;
    const uint64_t prev = w.move_flags_prev;
    f &= ~(PLYR_MV_ALONG | PLYR_MV_AGAINST | PLYR_MV_SIDEWAYS);
    const float e = Wrap(dir - w.rot[1]) / kDeg;
    // With an object direction of 90 degrees, facing 40 gives 50 and counts as along, facing 0
    // gives 90 and is sideways, and facing -60 gives 150 and is against.
    if (e > -65.0f && e < 65.0f) f |= PLYR_MV_ALONG;
    else if (e < -115.0f || e > 115.0f) f |= PLYR_MV_AGAINST;
    else f |= PLYR_MV_SIDEWAYS;
    const bool along = f & PLYR_MV_ALONG, against = f & PLYR_MV_AGAINST, sideways = f & PLYR_MV_SIDEWAYS;
    const bool leaving = f & PLYR_MV_LEAVE;
    const uint64_t steps = PLYR_MV_ENTER | PLYR_MV_ON | PLYR_MV_LEAVE;
    // Answers whether she still counts as on the object, and has a side effect: if she was on it
    // last frame, the step changes to LEAVE.
    auto leaveTest = [&]() {
        if (prev & PLYR_MV_DIR_OBJ) {
            f = (f | PLYR_MV_LEAVE) & ~(PLYR_MV_ENTER | PLYR_MV_ON);
            return true;
        }
        if ((f & steps) || (k0 && along)) return true;
        return k1 && against;
    };
    bool on;
    if (sideways && !k0 && !k1) on = false;
    else if (k0 && k1) on = (f & (PLYR_MV_ALONG | PLYR_MV_AGAINST | steps)) != 0;
    else if (k0) on = against && !leaving ? leaveTest() : (f & (PLYR_MV_ALONG | steps)) != 0;
    else if (k1) on = along && !leaving ? leaveTest() : (f & (PLYR_MV_AGAINST | steps)) != 0;
    else if (sideways) on = false;
    else on = (along || against) && !leaving ? leaveTest() : (f & steps) != 0;
    if (!on) {
        f &= ~PLYR_MV_DIR_OBJ;
        if (w.mdl != nullptr) w.mdl->SetFootIk(1);
        return 0;
    }
    w.dir_obj_yaw = dir;
    if (w.mdl != nullptr) w.mdl->SetFootIk(0);
    if (Turning(w)) return 0;
    if (f & (PLYR_MV_ALONG | PLYR_MV_AGAINST)) {
        const bool ended = (w.flags & PLYR_FLG_ANIME_END) != 0;
        const uint64_t facing = f & (PLYR_MV_ALONG | PLYR_MV_AGAINST);
        // The first matching test wins: not on the object last frame means ENTER, a finished enter
        // animation gives ON, and a finished leave animation drops the object bits.
        if (!(prev & PLYR_MV_DIR_OBJ)) f = (f & ~steps) | PLYR_MV_ENTER;
        else if ((f & PLYR_MV_ENTER) && ended) f = (f & ~steps) | PLYR_MV_ON;
        else if ((f & PLYR_MV_LEAVE) && ended) f &= ~PLYR_MV_DIR_OBJ;
        else if (prev & facing) f = (f & ~steps) | PLYR_MV_ON;
        else if (f & PLYR_MV_ON) f &= ~(PLYR_MV_ENTER | PLYR_MV_LEAVE);
    }
    const int anime = PlyrDirAnimeNo();
    if (anime < 0) return 0;
    SetPlyrAnime(anime, 255, 255, 255, 1, 0.0f);
    return 1;
}

// Hooked into the body by PlyrMdlSetup. A yaw jump of 30 degrees or more is passed to her rotation
// once through extra_rot, and the direction hold of 10 then keeps PlyrMoveDirCtrl from starting
// another turn towards much the same goal.
void PlyrMdlYawFunc(float jump, void*) {
    PLYR_WRK* w = PlyrGetCurWrk();
    if (w == nullptr || std::fabs(jump) < 0.52359873f) return;
    w->extra_rot[1] = Wrap(jump);
    w->dir_hold = 10.0f;
    w->dir_hold_goal = w->goal_rot[1];
}
