// The over-the-shoulder camera's frame: putting the game's camera back at
// the frame start, deciding after the game's camera ran whether to replace
// it, and starting or resuming the drive.
#include "port/port_over_shoulder.h"

#include <cmath>
#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/map/map_camera_ots.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

namespace PortOverShoulder {

namespace {

// Runs the over-the-shoulder camera as a set of hooks the game calls through the table from
// Camera. Within a frame, BeginFrame must come first, as it restores the game's camera and clears
// the kind; NoteCamera then records which camera the game chose, and CameraCtrl saves that camera
// and decides whether Drive replaces it. The remaining hooks answer questions about movement yaw,
// the finder's start angles and hiding the player from the same State, which Get holds for the
// whole program.
constexpr int kKindRoom = 1;
constexpr int kKindEvent = 2;
constexpr int kScareOriginal = 1;
// Ceiling for walk_free, so the counter cannot overflow during long play.
constexpr int kMaxCount = 100000;
constexpr float kResumeDistance = 11.0f;
constexpr float kResumeFacing = 25.0f * kDeg;
constexpr float kBlendReach = 64.0f;
constexpr int kBlendFrames = 6;

int Frame() { return GetSysWrk()->frame_count; }

// Differs from CanAct by also checking the lock tables and the pad, while testing fewer flag bits.
bool WalkFree(const MAP_CAM_OTS_PLAYER* pl) {
    if (pl == nullptr || !(pl->mode == 0 || pl->mode == 11)) return false;
    if ((pl->flags & 0x1C000000) != 0 || (pl->peep & 3) != 0) return false;
    return !IsLockTblOn(3) && !IsLockTblOn(4) && !IsPadLocked(0);
}

// Where the camera is about to stand at the full distance.
void FullPlace(float* out, const State& st, const Vantor_OverShoulderSettings& s) {
    const float sign = s.left_shoulder ? -1.0f : 1.0f;
    const float cy = std::cos(st.yaw), sy = std::sin(st.yaw), cp = std::cos(st.pitch), sp = std::sin(st.pitch);
    const float side[3] = {sign * s.side * cy, 0.0f, -sign * s.side * sy};
    // With yaw 0 and pitch 0 this is (0, 0, -1), so a distance of 10 puts the camera 10 units
    // along negative z from the shifted pivot.
    const float back[3] = {-sy * cp, sp, -cy * cp};
    for (int k = 0; k < 3; ++k) out[k] = st.pivot[k] + side[k] + back[k] * s.distance;
    out[3] = 1.0f;
}

void Start(State& st, const MAP_CAM_OTS_PLAYER* pl, const Vantor_OverShoulderSettings& s) {
    // Picks up the earlier yaw, pitch and boom when the same player is still close to where the
    // drive stopped and faces much the same way. Wrap makes 179 and -179 degrees count as 2 apart.
    const bool resume = st.resume_valid && st.resume_owner == pl->id &&
                        Dist3(pl->pos, st.resume_pos) <= kResumeDistance &&
                        std::fabs(Wrap(pl->facing - st.resume_facing)) <= kResumeFacing;
    if (!resume) {
        st.guide_frames = 0;
        st.pitch = -8.0f * kDeg;
        st.boom = s.distance;
        st.shoulder_scale = 1.0f;
        st.hide_model = 0;
        st.hide_blend = 0;
        st.yaw = pl->facing;
    }
    st.boom_hold = 0;
    st.pivot[0] = pl->pos[0];
    st.pivot[1] = pl->pos[1] - s.height;
    st.pivot[2] = pl->pos[2];
    st.pivot[3] = 1.0f;
    st.pivot_owner = pl->id;
    st.pivot_valid = 1;
    st.look_idle = 23;
    st.recentre = 0;
    st.blend = 0;
    float place[4];
    FullPlace(place, st, s);
    // Eases in from the game's camera just when it stands within reach of both the player and the
    // new place; from farther away the view cuts.
    if (st.game_known && Dist3(st.game_pos, pl->pos) <= kBlendReach && Dist3(st.game_pos, place) <= kBlendReach) {
        st.blend = kBlendFrames;
        std::memcpy(st.blend_pos, st.game_pos, sizeof st.blend_pos);
        std::memcpy(st.blend_tgt, st.game_tgt, sizeof st.blend_tgt);
    }
}

int BeginFrame() {
    State& st = Get();
    // Read before the restore below, so this is the camera as the last frame left it, including
    // our own override, and a blend starts from there.
    std::memcpy(st.game_pos, gra3dcamGetPosition(), sizeof st.game_pos);
    std::memcpy(st.game_tgt, gra3dcamGetTarget(), sizeof st.game_tgt);
    st.game_known = 1;
    const int frame = Frame();
    // The saved camera is put back just in the override's own frame or the next one: an override
    // in frame 100 is undone in 100 or 101, but by 102 the copy is too old.
    if (st.overridden && st.stock_valid && (st.override_frame == frame || st.override_frame == frame - 1)) {
        GRA3DCAMERA* cam = gra3dGetCamera();
        if (cam != nullptr) {
            float previous[4];
            // Carried across the restore, because the saved copy holds an older previous position.
            std::memcpy(previous, cam->previousPosition, sizeof previous);
            *cam = st.stock;
            std::memcpy(cam->previousPosition, previous, sizeof previous);
            gra3dApplyCamera(nullptr, 0, 0);
        }
    }
    const int previous = st.active;
    // Lets CameraCtrl tell a drive that continues from one that must go through Start.
    st.was_active = st.active;
    st.overridden = 0;
    st.active = 0;
    st.kind = 0;
    return previous;
}

void NoteCamera(int kind) { Get().kind = kind; }

void LogKind(State& st) {
    if (st.kind == st.logged_kind) return;
    Vantor_LogPrintf("[camera] over-the-shoulder: the game's camera is now the %s%s\n",
                     Vantor_OverShoulderCameraName(st.kind), st.kind == kKindRoom ? " (replaced)" : "");
    st.logged_kind = st.kind;
}

// Whether to take over this frame; notes the event camera.
bool TakeOver(State& st, const MAP_CAM_OTS_PLAYER* pl, const Vantor_OverShoulderSettings& s) {
    if (st.kind == kKindEvent) {
        const float* pos = gra3dcamGetPosition();
        // A new event camera, or one that jumped more than 20 units, counts as a cut and asks for
        // the guide.
        if (!st.prev_event || Dist3(pos, st.event_pos) > 20.0f) st.guide_pending = 1;
        st.prev_event = 1;
        std::memcpy(st.event_pos, pos, sizeof st.event_pos);
        // Replaces an event camera just when the setting allows it and the player has walked
        // freely for at least 6 frames in a row.
        return s.scare_camera != kScareOriginal && st.walk_free >= 6 && s.enabled && pl != nullptr;
    }
    st.prev_event = 0;
    st.guide_pending = 0;
    return st.kind == kKindRoom && pl != nullptr && s.enabled;
}

int CameraCtrl() {
    State& st = Get();
    GRA3DCAMERA* cam = gra3dGetCamera();
    if (cam != nullptr) {
        // Saved before Drive changes the camera, so the next BeginFrame can hand the game its own
        // one back.
        st.stock = *cam;
        st.stock_valid = 1;
    }
    st.debug.drove = 0;
    st.debug.event_taken = 0;
    st.debug.guide_running = 0;
    st.debug.game_kind = st.kind;
    st.ctrl_frame = Frame();
    Vantor_OverShoulderSettings s;
    Vantor_OverShoulderGetSettings(&s);
    if (s.enabled) LogKind(st);
    MAP_CAM_OTS_PLAYER player;
    const MAP_CAM_OTS_PLAYER* pl = MapCamOtsGetPlayer(&player) ? &player : nullptr;
    // Counted even in frames that are not taken over, since TakeOver needs the run of free frames;
    // a single blocked frame resets it to 0.
    st.walk_free = WalkFree(pl) ? (st.walk_free < kMaxCount ? st.walk_free + 1 : kMaxCount) : 0;
    if (!TakeOver(st, pl, s)) {
        st.was_active = 0;
        return 0;
    }
    // TakeOver returns true just with a player, so pl is not null from here on.
    if (!(st.was_active && st.active_player == pl->id)) Start(st, pl, s);
    st.active = 1;
    st.active_player = pl->id;
    Drive(pl, s, st.kind == kKindEvent);
    return 1;
}

int Active() { return Get().active; }

// Switching on discards the resume data and the held yaw, so the next drive starts fresh.
void Switched(int enabled) {
    State& st = Get();
    if (!enabled) {
        st.active = 0;
        st.was_active = 0;
        st.hide_model = 0;
        st.hide_blend = 0;
        return;
    }
    st.was_active = 0;
    st.resume_valid = 0;
    st.latched = 0;
    st.source = -1;
}

void GetDebug(Vantor_OverShoulderDebug* debug) {
    State& st = Get();
    *debug = st.debug;
    debug->frames_since_step = Frame() - st.ctrl_frame;
}

int OwnsMovementHook();
int MoveYawHook(int stick_held, float* out_yaw, float game_yaw);
void FinderStartHook(float* yaw, float* pitch);
int HidePlayerHook();

}  // namespace

State& Get() {
    static State state;
    return state;
}

float Wrap(float a) {
    constexpr float kPi = 3.14159265f, kTwoPi = 6.28318531f;
    // An infinite angle would keep the loops below from ending.
    if (!std::isfinite(a)) return 0.0f;
    while (a > kPi) a -= kTwoPi;
    while (a < -kPi) a += kTwoPi;
    return a;
}

float Dist3(const float* a, const float* b) {
    const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return std::sqrt(x * x + y * y + z * z);
}

float ClampPitch(float p) { return std::fmax(-40.0f * kDeg, std::fmin(35.0f * kDeg, p)); }

bool CanAct(const MAP_CAM_OTS_PLAYER* pl) {
    return pl != nullptr && (pl->mode == 0 || pl->mode == 11) && (pl->flags & 0x1DC00000) == 0 &&
           (pl->peep & 3) == 0;
}

namespace {

int OwnsMovementHook() {
    MAP_CAM_OTS_PLAYER player;
    const MAP_CAM_OTS_PLAYER* pl = MapCamOtsGetPlayer(&player) ? &player : nullptr;
    return Vantor_OverShoulderEnabled() && Get().active && CanAct(pl) ? 1 : 0;
}

// Keeps the walking direction steady when the view changes between this camera (source 0) and the
// game's (source 1). If the stick is held through the change, the yaw from before it stays in
// force until the stick is released. A result of 0 leaves the game to use its own yaw.
int MoveYawHook(int stick_held, float* out_yaw, float game_yaw) {
    State& st = Get();
    if (!Vantor_OverShoulderEnabled()) {
        st.latched = 0;
        st.source = -1;
        return 0;
    }
    const int source = st.active ? 0 : 1;
    const float reference = st.active ? st.yaw : game_yaw;
    if (st.source != -1 && st.source != source) {
        if (stick_held) {
            st.latched = 1;
            st.source = source;
            *out_yaw = st.latch_yaw;
            return 1;
        }
        st.latched = 0;
    } else if (!stick_held) {
        st.latched = 0;
    } else if (st.latched) {
        st.source = source;
        *out_yaw = st.latch_yaw;
        return 1;
    }
    st.source = source;
    // Refreshed while nothing is held, so at a change it still has the last yaw of the old view.
    st.latch_yaw = reference;
    if (!st.active) return 0;
    // A released stick only resets the hold; its caller takes no yaw.
    if (out_yaw != nullptr) *out_yaw = reference;
    return 1;
}

// Leaves both angles untouched when this camera is not active.
void FinderStartHook(float* yaw, float* pitch) {
    const State& st = Get();
    if (!Vantor_OverShoulderEnabled() || !st.active) return;
    *yaw = st.yaw;
    *pitch = std::fmax(-45.0f * kDeg, std::fmin(45.0f * kDeg, st.pitch));
}

int HidePlayerHook() {
    const State& st = Get();
    return st.active && (st.hide_model || st.hide_blend) ? 1 : 0;
}

}  // namespace

// The table is filled by position, so the order here must match the members of
// Vantor_OverShoulderCamera.
const Vantor_OverShoulderCamera* Camera() {
    static const Vantor_OverShoulderCamera camera = {
        BeginFrame, NoteCamera, CameraCtrl, Active, OwnsMovementHook, MoveYawHook,
        FinderStartHook, HidePlayerHook, GetDebug, Switched};
    return &camera;
}

}  // namespace PortOverShoulder
