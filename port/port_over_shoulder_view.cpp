// The over-the-shoulder camera's drive of one frame: the guided turn toward
// an event camera's target, the right stick and mouse, recentring and
// auto-follow, then the pivot, the pull-in against the scenery, the boom,
// hiding the player's model and the output.
#include <cmath>
#include <cstring>

#include "game/map/map_camera_ots.h"
#include "game/outgame/option.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "port/port_over_shoulder.h"
#include "vantor/vantor_game_mouse.h"
#include "vantor/vantor_ots_geometry.h"

namespace PortOverShoulder {

namespace {

// Turns the player's position and the stick and mouse input into an eye point and a target for the
// game's camera, with y growing downward and angles in radians. Drive runs the steps in order:
// Guide may set a goal, Control changes yaw and pitch, Pivot moves the anchor, then casts shorten
// the shoulder offset and the boom before Output hands over the result. What lasts between frames
// sits in the State from Get. Easings, holds and counters advance per call with no elapsed time in
// them, so their speed follows the rate at which Drive is called.
constexpr float kRecentrePitch = -8.0f * kDeg;
constexpr float kCastRadius = 1.0f;
constexpr float kCastMinSize = 2.2f;
constexpr float kShoulderReach = 1.3f;
constexpr float kWallGap = 1.1f;
constexpr int kBoomHold = 10;
constexpr float kBoomGrow = 0.12f;

float Length2D(float x, float z) { return std::sqrt(x * x + z * z); }

float DistXZ(const float* a, const float* b) { return Length2D(a[0] - b[0], a[2] - b[2]); }

// Maps a raw 0..255 stick byte to -1..1 around 128. The ramp starts from 24, so leaving the dead
// zone causes no jump: 25 off centre gives 1/103, 127 gives 1, and raw 0, at 128 off, is capped to
// 1.
float StickAxis(uint8_t raw) {
    const float dev = static_cast<float>(raw) - 128.0f;
    const float mag = std::fabs(dev);
    if (mag < 25.0f) return 0.0f;
    const float v = std::fmin(1.0f, (mag - 24.0f) / 103.0f);
    return dev < 0.0f ? -v : v;
}

// Must run before Output, which replaces the camera target read here. A target nearer than 11 on
// the ground is ignored, and so is one already well in view: with a 50 degree fov the turn starts
// only at 20 degrees of yaw or 15 of pitch. The pending flag is cleared either way, so each
// request is judged once.
void Guide(State& st, const MAP_CAM_OTS_PLAYER* pl, const Vantor_OverShoulderSettings& s) {
    if (s.scare_camera == 0) {
        const float* g = gra3dcamGetTarget();
        const float dxz = Length2D(g[0] - pl->pos[0], g[2] - pl->pos[2]);
        if (dxz >= 11.0f) {
            const float goalYaw = std::atan2(g[0] - pl->pos[0], g[2] - pl->pos[2]);
            // Height is subtracted because up is negative y; a target above the pivot gives a
            // positive pitch.
            const float goalPitch = ClampPitch(std::atan2((pl->pos[1] - s.height) - g[1], dxz));
            const float fov = s.fov * kDeg;
            if (std::fabs(Wrap(goalYaw - st.yaw)) >= 0.4f * fov || std::fabs(goalPitch - st.pitch) >= 0.3f * fov) {
                st.guide_frames = 25;
                st.guide_yaw = goalYaw;
                st.guide_pitch = goalPitch;
                st.recentre = 0;
                st.look_idle = 0;
            }
        }
    }
    st.guide_pending = 0;
}

// Right stick and mouse; true when either moved the view.
bool Look(State& st, const Vantor_OverShoulderSettings& s) {
    const bool reverse = GetOptionWrk()->point_of_view == 1;
    bool input = false;
    if (!IsPadLocked(0)) {
        uint8_t rx = 128, ry = 128;
        MapCamOtsGetRightStick(&rx, &ry);
        const float x = StickAxis(rx);
        float y = StickAxis(ry);
        // Raw y grows the opposite way to the mouse's dy, so the stick flips when the two invert
        // options agree and the mouse flips when they differ. With both options on they cancel
        // out.
        if ((s.invert_y != 0) == reverse) y = -y;
        if (x != 0.0f || y != 0.0f) {
            st.yaw += x * 6.4f * kDeg * s.sensitivity;
            st.pitch += y * 4.4f * kDeg * s.sensitivity;
            input = true;
        }
    }
    Vantor_GameMouseRequestLook();
    float dx = 0.0f, dy = 0.0f;
    if (Vantor_GameMouseLook(&dx, &dy)) {
        if ((s.invert_y != 0) != reverse) dy = -dy;
        // Mouse deltas are added without kDeg, so they count as radians; the stick's 6.4 and 4.4
        // are degrees per call at full tilt.
        st.yaw += dx * s.sensitivity;
        st.pitch += dy * s.sensitivity;
        input = true;
    }
    st.yaw = Wrap(st.yaw);
    st.pitch = ClampPitch(st.pitch);
    return input;
}

// Covers 26% of the remaining turn per call and gives way to input or recentring. The end test
// uses the gap from before the step: a pure 90 degree yaw turn is down to about 1.3 after 14
// steps, so the 15th ends it, well inside the 25 allowed.
void GuideStep(State& st, bool input) {
    if (st.guide_frames <= 0) return;
    if (input || st.recentre) {
        st.guide_frames = 0;
        return;
    }
    const float dy = Wrap(st.guide_yaw - st.yaw);
    const float dp = st.guide_pitch - st.pitch;
    st.yaw = Wrap(st.yaw + 0.26f * dy);
    st.pitch = ClampPitch(st.pitch + 0.26f * dp);
    --st.guide_frames;
    if (std::fabs(dy) < 1.5f * kDeg && std::fabs(dp) < 1.5f * kDeg) st.guide_frames = 0;
}

// While the player can't act, a running guide still advances but stick, mouse and R3 are not read.
// Otherwise input comes first, then recentring, the guide and auto-follow, each yielding to the
// ones before it.
void Control(State& st, const MAP_CAM_OTS_PLAYER* pl, const Vantor_OverShoulderSettings& s) {
    if (!CanAct(pl)) {
        GuideStep(st, false);
        ++st.look_idle;
        return;
    }
    const bool input = Look(st, s);
    if (input) {
        st.look_idle = 0;
        st.recentre = 0;
    } else {
        ++st.look_idle;
    }
    // Tested after input has cleared recentre, so pressing R3 while the view is moving still
    // starts a recentring.
    if ((pad_wrk[0].pressed & PAD_R3) != 0 && !IsPadLocked(0)) st.recentre = 1;
    if (st.recentre) {
        const float d = Wrap(pl->facing - st.yaw);
        st.yaw = Wrap(st.yaw + 0.39f * d);
        st.pitch = ClampPitch(st.pitch + 0.39f * (kRecentrePitch - st.pitch));
        // Yaw alone decides the end. While the gap is 0.5 degrees or more, GuideStep sees recentre
        // set and drops any guide, and auto-follow is skipped.
        if (std::fabs(d) >= 0.5f * kDeg) {
            GuideStep(st, input);
            return;
        }
        st.recentre = 0;
    }
    GuideStep(st, input);
    const float moved = Length2D(pl->move[0], pl->move[1]);
    if (s.auto_follow && st.guide_frames <= 0 && st.look_idle > 22 && moved >= 0.03f && (pl->act_flags & 0x3F8) == 0) {
        const float d = Wrap(pl->facing - st.yaw);
        // Facing more than 135 degrees away means walking toward the camera, where following would
        // swing the view round. At 90 degrees the step is 5.4.
        if (std::fabs(d) <= 135.0f * kDeg) st.yaw = Wrap(st.yaw + 0.06f * d);
    }
}

void Pivot(State& st, const MAP_CAM_OTS_PLAYER* pl, const Vantor_OverShoulderSettings& s) {
    const float want[4] = {pl->pos[0], pl->pos[1] - s.height, pl->pos[2], 1.0f};
    // Jumps straight to the new place on first use, for another player or after a move beyond 14,
    // rather than gliding across the map. Otherwise at least a fifth of the gap closes per call,
    // as smoothing is capped at 0.8.
    if (!st.pivot_valid || st.pivot_owner != pl->id || Dist3(st.pivot, want) > 14.0f) {
        std::memcpy(st.pivot, want, sizeof st.pivot);
    } else {
        const float keep = std::fmin(s.smoothing, 0.8f);
        for (int k = 0; k < 3; ++k) st.pivot[k] += (want[k] - st.pivot[k]) * (1.0f - keep);
    }
    st.pivot_valid = 1;
    st.pivot_owner = pl->id;
}

// The distance to the scenery along dir, or `length` without a hit.
float Cast(State& st, const float* from, const float* dir, float length) {
    Vantor_OtsGeomCastResult r = {};
    Vantor_OtsGeomCast(from, dir, &r, length, kCastRadius, kCastMinSize);
    st.debug.cast_pieces = r.pieces_tested;
    st.debug.cast_triangles = r.triangles_tested;
    st.debug.cast_hit = r.hit;
    std::memcpy(st.debug.hit_size, r.hit_size, sizeof st.debug.hit_size);
    return r.hit ? r.distance : length;
}

void Output(State& st, const MAP_CAM_OTS_PLAYER* pl, const Vantor_OverShoulderSettings& s, const float* eye,
            const float* target) {
    gra3dcamSetPosition(eye);
    // Follows gra3dcamSetPosition so that previousPosition ends up as game_pos whatever that call
    // leaves there.
    if (GRA3DCAMERA* cam = gra3dGetCamera()) std::memcpy(cam->previousPosition, st.game_pos, sizeof st.game_pos);
    gra3dcamSetTarget(target, 1);
    gra3dcamSetRoll(0.0f);
    gra3dcamSetFov(s.fov * kDeg);
    gra3dApplyCamera(nullptr, 1, 1);
    st.resume_valid = 1;
    st.resume_owner = pl->id;
    std::memcpy(st.resume_pos, pl->pos, sizeof st.resume_pos);
    st.resume_facing = pl->facing;
    st.overridden = 1;
    st.override_frame = GetSysWrk()->frame_count;
    st.debug.drove = 1;
    st.debug.yaw_deg = st.yaw / kDeg;
    st.debug.pitch_deg = st.pitch / kDeg;
    st.debug.boom = st.boom;
    st.debug.boom_wanted = st.boom_wanted;
    st.debug.distance = s.distance;
    st.debug.pieces = Vantor_OtsGeomPieceCount();
    st.debug.guide_running = st.guide_frames > 0;
}

}  // namespace

void Drive(const MAP_CAM_OTS_PLAYER* pl, const Vantor_OverShoulderSettings& s, int taking_event) {
    State& st = Get();
    st.debug.event_taken = taking_event;
    // Goes before Control so that a goal set here gets its first GuideStep in the same frame.
    if (taking_event && st.guide_pending) Guide(st, pl, s);
    Control(st, pl, s);
    Pivot(st, pl, s);

    const float sign = s.left_shoulder ? -1.0f : 1.0f;
    const float cy = std::cos(st.yaw), sy = std::sin(st.yaw), cp = std::cos(st.pitch), sp = std::sin(st.pitch);
    // Perpendicular to the view on the ground: at yaw 0 the view runs along +z and the right
    // shoulder lies along +x.
    const float side[3] = {sign * s.side * cy, 0.0f, -sign * s.side * sy};
    const float fwd[3] = {sy * cp, -sp, cy * cp};
    const float back[3] = {-fwd[0], -fwd[1], -fwd[2]};

    const bool collide = s.collision && Vantor_OtsGeomPieceCount() > 0;
    float k = 1.0f;
    const float len = std::sqrt(side[0] * side[0] + side[2] * side[2]);
    if (collide && len > 0.08f) {
        const float dir[3] = {side[0] / len, 0.0f, side[2] / len};
        const float hit = Cast(st, st.pivot, dir, kShoulderReach + len);
        // Keeps 1.3 clear beyond the shoulder point. With a side offset of 3 the cast is 4.3 long,
        // and a hit at 2.8 leaves (2.8 - 1.3) / 3, half the offset.
        if (hit < kShoulderReach + len) k = std::fmax(0.0f, std::fmin(1.0f, (hit - kShoulderReach) / len));
    }
    st.shoulder_scale += (k - st.shoulder_scale) * (st.shoulder_scale > k ? 0.51f : 0.1f);
    st.shoulder_scale = std::fmax(0.0f, std::fmin(1.0f, st.shoulder_scale));
    // The eased scale lags behind a sudden wall, so the smaller of the two is used: going from 1
    // to k = 0.5 eases to 0.745, but 0.5 applies at once. Easing shows only on the way back out.
    const float used = std::fmin(st.shoulder_scale, k);
    float q[4] = {st.pivot[0] + side[0] * used, st.pivot[1], st.pivot[2] + side[2] * used, 1.0f};

    float wanted = s.distance;
    if (s.collision) {
        const float hit = Cast(st, q, back, s.distance);
        if (hit < s.distance) wanted = std::fmax(0.0f, hit - kWallGap);
    }
    st.boom_wanted = wanted;
    // Pulls in at once so scenery can't come between, then waits 10 frames before growing by 12%
    // of the gap per frame. A nearer hit restarts the wait, which stops the boom pumping past a
    // row of posts.
    if (wanted < st.boom) {
        st.boom = wanted;
        st.boom_hold = kBoomHold;
    } else if (st.boom_hold > 0) {
        --st.boom_hold;
    } else {
        st.boom += (wanted - st.boom) * kBoomGrow;
    }

    float eye[4], tgt[4];
    for (int i = 0; i < 3; ++i) eye[i] = q[i] + back[i] * st.boom;
    // Holds the eye between 2.2 and 48 above the player's position. The target is built from the
    // clamped eye, so the view direction stays as yaw and pitch set it.
    eye[1] = std::fmax(pl->pos[1] - 48.0f, std::fmin(pl->pos[1] - 2.2f, eye[1]));
    eye[3] = 1.0f;
    for (int i = 0; i < 3; ++i) tgt[i] = eye[i] + fwd[i] * 40.0f;
    tgt[3] = 1.0f;

    const float gap = pl->pos[1] - eye[1];
    const float flat = DistXZ(eye, pl->pos);
    // Hiding starts below 5 and ends only above the larger limits; in between, the last answer
    // stands, which prevents flicker. From 30 or more above, ground distance is ignored, since a
    // steep view has little of it.
    if (gap > -1.0f && gap < 30.0f) {
        if (st.boom < 5.0f || flat < 5.0f) st.hide_model = 1;
        else if (st.boom > 7.0f && flat > 6.5f) st.hide_model = 0;
    } else {
        if (st.boom < 5.0f) st.hide_model = 1;
        else if (st.boom > 7.0f) st.hide_model = 0;
    }

    if (st.blend > 0) {
        // A squared fade from the stored view: a count of 6 weighs it 1, 5 about 0.69 and 1 about
        // 0.03. Only the local eye and target are blended, so the boom and angles carry on
        // underneath.
        const float v = (st.blend / 6.0f) * (st.blend / 6.0f);
        for (int i = 0; i < 3; ++i) {
            eye[i] += (st.blend_pos[i] - eye[i]) * v;
            tgt[i] += (st.blend_tgt[i] - tgt[i]) * v;
        }
        st.hide_blend = Dist3(eye, st.pivot) < 8.0f;
        --st.blend;
    } else {
        st.hide_blend = 0;
    }
    Output(st, pl, s, eye, tgt);
}

}  // namespace PortOverShoulder
