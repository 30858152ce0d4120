// Camera control: the per-frame choice of the camera by the player's state,
// the pinned target, the shake and the viewfinder cross-fade.
#include "game/map/map_camera.h"

#include <cstring>
#include <iterator>

#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/tattoo_event.h"
#include "game/map/cam_rail.h"
#include "game/map/cam_stance.h"
#include "game/map/event_camera.h"
#include "game/map/map_camera_approach.h"
#include "game/map/map_rectangle.h"
#include "game/outgame/option.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_obj.h"
#include "game/player/photo.h"
#include "game/player/player.h"
#include "game/player/plyr_action.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_over_shoulder.h"

// Runs the view once per frame through CameraMain: a pinned target if there is one, else the
// camera PlayerCamera picks from the player's state, then the over-shoulder control, the shake and
// the cross-fade. The shake must follow the cameras, because it reads back the position and target
// in force, offsets them and applies the camera again. Requests leave their values in
// map_camera_ctrl, QuakeCameraCtrl and fior_tm for the next frame to act on, while pinning a
// target also changes the view at once.
MAP_CAMERA_CTRL map_camera_ctrl = {0, 0, -1, nullptr, nullptr, -1, 0, 0};
uint16_t fior_tm;
uint16_t ori_fior_tm;
QUAKE_CAMERA_CTRL QuakeCameraCtrl;

namespace {

constexpr uint64_t kFinderTurn = 0x400000;
constexpr uint64_t kFinder = 0x800000;
// Two bits: either of them alone selects the crawl camera.
constexpr uint64_t kCrawl = 0x18000000;
constexpr int kModeLadder = 5;
constexpr int kModeDeath = 7;
constexpr int kFirstRailType = 100;
// The shake's rumble request on the large motor: 20000 frames at level 160,
// renewed on every odd shake frame. The shake takes it back when its run
// ends or it is stopped, so the motor does not run on for minutes after it.
constexpr int kShakeRumbleLevel = 160;
constexpr int kShakeRumbleFrames = 20000;
bool shake_rumbling = false;

// Ends the rumble the shake asked for, unless the motor has been asked for
// by someone else since.
void ShakeRumbleEnd() {
    if (!shake_rumbling) return;
    shake_rumbling = false;
    PAD_WRK& pad = pad_wrk[0];
    // Another level means a later request has replaced the shake's, and no frames left means there
    // is nothing to stop. In both cases the motor is left alone.
    if (pad.large_motor_level != kShakeRumbleLevel || pad.large_motor_frames <= 0) return;
    pad.large_motor_frames = 0;
    pad.large_motor_level = 0;
}

// The kind reported last; each change is logged. The stick's direction is
// read against the camera in force, so a change is worth seeing in the log.
int reported_kind = MAP_CAM_KIND_NONE;

// The kind is the index, so the names must keep the order of the MAP_CAM_KIND values.
const char* KindName(int kind) {
    static constexpr const char* kNames[] = {"no",     "room",   "event",    "pinned", "crawl", "peep",
                                             "finder", "stance", "approach", "tattoo", "ladder"};
    return kind >= 0 && kind < static_cast<int>(std::size(kNames)) ? kNames[kind] : "unknown";
}

void Report(int kind) {
    if (kind != reported_kind) {
        reported_kind = kind;
        Vantor_LogPrintf("map camera: the %s camera takes the view\n", KindName(kind));
    }
    // Called on each report, not only on a change, unlike the log line.
    Vantor_OverShoulderNoteCamera(kind);
}

// The camera chosen by the player's state; the kind it reported.
void PlayerCamera(int continuing) {
    // The tests below run in order of priority, and the first that holds decides the view.
    PLYR_WRK* pl = PlyrGetCurWrk();
    if (pl == nullptr) {
        Report(MAP_CAM_KIND_NONE);
        return;
    }
    if (pl->flags & kFinderTurn) FinderViewTurnMain();
    // Read again after the finder turn, so a flag that changes there already counts in this frame.
    const uint64_t flags = pl->flags;
    if (flags & kCrawl) {
        Report(MAP_CAM_KIND_CRAWL);
        FinderViewCameraCtrl();
    } else if (pl->view_bits & 1) {
        Report(MAP_CAM_KIND_PEEP);
        CameraSetFromRotPair();
    } else if (flags & kFinder) {
        Report(MAP_CAM_KIND_FINDER);
        const int type = MrecGetCameraType();
        // Types from 100 up are rails and run before the finder's own control; a lower type
        // switches the rail off.
        if (type >= kFirstRailType) {
            CamRailStart(GetPlyrAreaNo(), type);
            CamRailMain();
        } else {
            CamRailOff();
        }
        FinderViewCameraCtrl();
        TattooEvCameraMain(continuing);
    } else if (PlyrMode10IsStarting(pl)) {
        Report(MAP_CAM_KIND_STANCE);
        CamStanceMain();
    } else if (pl->mode == kModeLadder) {
        // No camera is run here, so the ladder keeps the view that is already set.
        Report(MAP_CAM_KIND_LADDER);
    } else if (pl->mode == kModeDeath && app_camera.req) {
        // For a dead player a requested approach camera goes ahead of the tattoo camera. In other
        // modes the tattoo camera is asked first, and its 0 means it has taken the view.
        Report(MAP_CAM_KIND_APPROACH);
        PlyrApproachCameraCtrl(continuing);
    } else if (TattooEvCameraMain(continuing) == 0) {
        Report(MAP_CAM_KIND_TATTOO);
    } else if (app_camera.req) {
        Report(MAP_CAM_KIND_APPROACH);
        PlyrApproachCameraCtrl(continuing);
    } else {
        // Read before the call, because the event may end during it and the report should name the
        // camera that made this frame.
        const int event = map_camera_ctrl.event_flg;
        MapCamNormalCameraCtrl(continuing);
        Report(event ? MAP_CAM_KIND_EVENT : MAP_CAM_KIND_ROOM);
    }
}

// Three random offsets within +-amplitude, scaled down over the last frames.
void ShakeNumbers(float* r, float amplitude, float scale) {
    // With amplitude 10 a draw of 0.75 gives 20 * 0.75 - 10 = 5, and 0.25 gives -5, both before
    // scaling.
    for (int i = 0; i < 3; ++i) r[i] = (2.0f * amplitude * GetRandValF(1.0f) - amplitude) * scale;
}

void ShakeOffset(float* out, const float* base, const float* r, const float* u, const float* d, const float* s) {
    // Only u has unit length; d and s carry the distance to the target. At a distance of 500, an
    // r[2] of 0.1 moves the point 50 along the view, while the same r[1] moves it 0.1 along u.
    for (int k = 0; k < 3; ++k) out[k] = base[k] + r[1] * u[k] + r[2] * d[k] + r[0] * s[k];
    out[3] = base[3];
}

// n is the number of frames left in the run, counting down to 1.
void ShakeFrame(int n) {
    const bool pal = GetPALMode();
    if ((n & 1) && GetOptionWrk()->vibration != 0) {
        pad_wrk[0].large_motor_frames = kShakeRumbleFrames;
        pad_wrk[0].large_motor_level = kShakeRumbleLevel;
        shake_rumbling = true;
    }
    float pos[4], tgt[4];
    std::memcpy(pos, gra3dcamGetPosition(), sizeof pos);
    std::memcpy(tgt, gra3dcamGetTarget(), sizeof tgt);
    const float d[4] = {tgt[0] - pos[0], tgt[1] - pos[1], tgt[2] - pos[2], 0.0f};
    // Up is negative y here. Turning it by the negative roll keeps the shake in line with a tilted
    // picture.
    const float up[4] = {0.0f, -1.0f, 0.0f, 0.0f};
    const float turn[4] = {0.0f, 0.0f, -gra3dcamGetRoll(), 0.0f};
    float u[4];
    RotVectorZXY(u, up, turn);
    const float s[4] = {d[1] * u[2] - d[2] * u[1], d[2] * u[0] - d[0] * u[2], d[0] * u[1] - d[1] * u[0], 0.0f};
    const int fade = pal ? 12 : 15;
    // The last frames die away: with 3 left the scale is 3 / 15 = 0.2, or 3 / 12 = 0.25 in PAL
    // mode.
    const float scale = n < fade ? static_cast<float>(n) / static_cast<float>(fade) : 1.0f;
    float r[3], newPos[4], newTgt[4];
    ShakeNumbers(r, QuakeCameraCtrl.pos_amp, scale);
    ShakeOffset(newPos, pos, r, u, d, s);
    // The target gets fresh draws of its own, so the view turns as well as shifts.
    ShakeNumbers(r, QuakeCameraCtrl.tgt_amp, scale);
    ShakeOffset(newTgt, tgt, r, u, d, s);
    gra3dcamSetPosition(newPos);
    gra3dcamSetTarget(newTgt, 1);
    gra3dApplyCamera(nullptr, 1, 1);
}

void ShakeStep() {
    QUAKE_CAMERA_CTRL& q = QuakeCameraCtrl;
    if (!q.req) return;
    const int before = q.count--;
    // A count at or above the length is the wait before a run. For 60 frames the first call only
    // lowers the count to 59, the following calls shake with n from 58 to 1, and the next one ends
    // the run.
    if (before >= q.length) return;
    const int n = q.count;
    if (n > 0) {
        ShakeFrame(n);
        return;
    }
    ShakeRumbleEnd();
    // The repeats come on top of the first run, so 2 gives three runs in all.
    if (q.repeat == 0) {
        q.req = 0;
        return;
    }
    --q.repeat;
    const float lo = GetPALMode() ? 250.0f : 300.0f;
    const float hi = GetPALMode() ? 500.0f : 600.0f;
    // A draw of 0 waits from 600, 1 from 300 and 0.5 from 450. The pause lasts only until the
    // count falls below the length, so a run longer than the drawn value starts again without one.
    q.count = static_cast<int>(GetRandValF(1.0f) * (lo - hi) + hi);
}

}  // namespace

int CameraMain() {
    const int continuing = map_camera_ctrl.normal_ran;
    // Taken and cleared before a camera runs, so the mark of the last frame cannot pass for this
    // one's.
    map_camera_ctrl.normal_ran = 0;
    Vantor_OverShoulderBeginFrame();
    if (map_camera_ctrl.fin_target != nullptr) {
        Report(MAP_CAM_KIND_PINNED);
        // The target is read through the pointer in each frame, so the view follows it as it
        // moves; the position is not set again.
        gra3dcamSetTarget(map_camera_ctrl.fin_target, 1);
        gra3dApplyCamera(nullptr, 1, 1);
    } else {
        PlayerCamera(continuing);
    }
    Vantor_OverShoulderCameraCtrl();
    ShakeStep();
    if (fior_tm != 0) {
        --fior_tm;
        // Gets the full length each time, not the frames left, and runs once for each requested
        // frame.
        SetEffects(6, 1, ori_fior_tm);
    }
    return 0;
}

// The shake's amplitudes are left alone, since they have no effect until QuakeCameraReq writes
// them again.
void CameraMainInit() {
    map_camera_ctrl = {0, 0, -1, nullptr, nullptr, -1, 0, 0};
    std::memset(&app_camera, 0, sizeof app_camera);
    QuakeCameraCtrl.req = 0;
    QuakeCameraCtrl.repeat = 0;
    QuakeCameraCtrl.count = 0;
    QuakeCameraCtrl.length = 0;
    PeepStateClear();
}

int MapCamGetCurType() { return map_camera_ctrl.cur_type; }
MDAT_CAM_SP* MapCamGetCurData() { return static_cast<MDAT_CAM_SP*>(map_camera_ctrl.cur_data); }

// Switching off also wipes the event camera's record. Switching on does not, so a clean shot has
// to start through EventCameraReq.
void MapCamSetEventCameraFlg(int on) {
    if (on) {
        map_camera_ctrl.event_flg = 1;
    } else {
        map_camera_ctrl.event_flg = 0;
        EventCameraInitCtrlReq();
    }
}

int MapCamGetEventCameraFlg() { return map_camera_ctrl.event_flg; }

void MapCamSetFinCamera(float* pos, float* target) {
    // Only the pointer is kept, so the target must stay valid until MapCamCutFinCamera.
    map_camera_ctrl.fin_target = target;
    gra3dcamSetPosition(pos);
    gra3dcamSetTarget(target, 1);
    gra3dApplyCamera(nullptr, 1, 1);
}

void MapCamCutFinCamera() { map_camera_ctrl.fin_target = nullptr; }

void ReqFinderInOverRap(uint16_t frames) {
    fior_tm = frames;
    ori_fior_tm = frames;
    ApproachCameraCrossFadeSW(1);
}

// Replaces a shake already under way. The target swings wider than the position: amplitude 10
// gives it 16.2. The repeats are cut to 16 bits.
void QuakeCameraReq(float amplitude, uint32_t frames, uint32_t repeats) {
    QuakeCameraCtrl.req = 1;
    QuakeCameraCtrl.repeat = static_cast<uint16_t>(repeats);
    QuakeCameraCtrl.pos_amp = amplitude;
    QuakeCameraCtrl.tgt_amp = 1.62f * amplitude;
    QuakeCameraCtrl.count = static_cast<int32_t>(frames);
    QuakeCameraCtrl.length = static_cast<int32_t>(frames);
}

// Count and repeats may stay as they are, because ShakeStep does nothing without the request.
void QuakeCameraStop() {
    QuakeCameraCtrl.req = 0;
    ShakeRumbleEnd();
}
// Stays 1 through the pauses between repeated runs as well.
int QuakeCameraGetReq() { return QuakeCameraCtrl.req; }

// Writes four floats, and without a player leaves out untouched, so the caller needs a value in it
// beforehand.
void MapCamGetObjPosition(float* out, int) {
    if (const PLYR_WRK* pl = PlyrGetCurWrk()) std::memcpy(out, pl->pos, 4 * sizeof(float));
}
