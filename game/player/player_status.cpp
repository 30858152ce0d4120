// The per-frame status, the mash input and the camera-cut check of the
// current character.
#include <algorithm>

#include "game/common/lock_tbl.h"
#include "game/enemy/ene_slot.h"
#include "game/enemy/enemy.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapFog.h"
#include "game/map/event_camera.h"
#include "game/map/map_camera.h"
#include "game/map/cam_rail.h"
#include "game/map/map_camera_approach.h"
#include "game/map/map_rectangle.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_gauge.h"
#include "game/player/plyr_move.h"
#include "game/player/cat_ctrl.h"
#include "game/player/photo.h"
#include "game/player/unit_ctl.h"
#include "game/system/haptic_cue.h"
#include "game/system/pad_wrk.h"

using namespace PlayerInternal;

namespace {

constexpr int kCueShakeOff = 3;
// Last direction PlyrMashStep counted, kept between calls, so a stick held one way counts once.
int mash_dir = UNIT_NO_DIR;

// The walking stick's deflection, each axis folded to 0-127 around 128.
float StickDeflection() {
    uint8_t x = 128, y = 128;
    GetStickRaw(STICK_WALK, &x, &y);
    // Both ends fold to 127, and 127 and 128 both give 0. A full diagonal is longer than one axis,
    // about 180.
    const int u = x >= 128 ? x - 128 : 127 - x;
    const int v = y >= 128 ? y - 128 : 127 - y;
    return GetLength2D(float(u), float(v));
}

}  // namespace

int PlyrGetMashInput() {
    // With this control type a direction button answers 1 before the stick is looked at, even if
    // the stick is at full.
    if (PlyrOpt()->player_control == 1 && CheckPadNowPlaySe(PAD_UP | PAD_RIGHT | PAD_DOWN | PAD_LEFT, -1, 0))
        return 1;
    if (pad_wrk[0].pad_id != kAnalogPad) return 0;
    const float d = StickDeflection();
    if (d <= 49.0f) return 0;
    return d < 127.0f ? 1 : 2;
}

int PlyrMashStep() {
    if (StickDeflection() <= 126.0f) return 0;
    const int dir = GetStickDir8(STICK_WALK);
    if (dir == mash_dir) return 0;
    mash_dir = dir;
    return 1;
}

void PlyrStatusCtrl() {
    PLYR_WRK& w = Cur();
    // Counts one per call and stops at 0, so the tests below can rely on a time that is not
    // negative.
    w.status_time = std::max(w.status_time - 1.0f, 0.0f);
    switch (w.status) {
    case 1:
        if (PlyrOpt()->vibration != 0) {
            // The motor is asked for one frame at a time and so stops by itself once status 1 is
            // over.
            pad_wrk[0].large_motor_level = 255;
            pad_wrk[0].large_motor_frames = 1;
        }
        Vantor_HapticCue(kCueShakeOff, 1.0f);
        // A full stick in a new direction takes a second unit off: with one every frame, 60 lasts
        // 30 frames. Reaching 0 does not clear status 1 here.
        if (w.status_time > 0.0f && PlyrGetMashInput() == 2 && PlyrMashStep())
            w.status_time = std::max(w.status_time - 1.0f, 0.0f);
        break;
    case 2:
        // status_prev still holds last frame's status, so the fog starts once, on entry.
        if (w.status_prev != 2) MapFogStartFogEv(75.0f, 80.0f, 4, 4, 4, 50, 255);
        if (w.status_time <= 0.0f) w.status = 0;
        break;
    case 4: {
        const int e = w.hold_ene;
        // The index is checked before it is used. The hold ends as soon as the ghost is no longer
        // active, whatever time is left.
        if (!(e < ENE_WRK_MAX && IsActEnemy(e))) {
            w.status_time = 0.0f;
            w.status = 0;
        }
        break;
    }
    case 5:
        if (w.status_time <= 0.0f) TegataFadeOut(10);
        break;
    default:
        if (w.status_time <= 0.0f) w.status = 0;
        break;
    }
    // Stands after the switch so that a status 2 ended above releases its fog in the same frame.
    if (w.status_prev == 2 && w.status != 2) MapFogEndFogEv(30);
    const float step = PlyrGaugeTimeStep(GetAlbumSaveDisp());
    w.shot_time = std::max(w.shot_time - step, 0.0f);
    w.status_timer2 = std::max(w.status_timer2 - step, 0.0f);
    PlyrDangerSeCtrl();
    // The previous values are copied last, because the code above compares against the last frame.
    w.hp_prev = w.hp;
    w.status_prev = w.status;
    w.flags_prev = w.flags;
    w.view_bits_prev = w.view_bits;
}

void PlyrMapCamCheck() {
    const MDAT_CAM_SP* cam = MapCamGetCurData();
    if (cam == nullptr) return;
    PLYR_WRK& w = Cur();
    // The label fills the low 29 bits and the three camera flags the top ones, so a single word
    // can be compared with last frame's.
    uint32_t word = cam->label & 0x1FFFFFFFu;
    if (EventCameraGetChgFlg()) word |= 1u << 31;
    if (CamRailGetCutFlg()) word |= 1u << 30;
    if (MapCamGetEventCameraFlg()) word |= 1u << 29;
    const uint32_t old = uint32_t(w.cam_flags);
    // Outside normal mode no cut is reported and a running change time is dropped.
    if (w.mode != PLYR_MODE_NORMAL) {
        w.cam_chg_time = 0.0f;
        PlyrMapCamChgClear();
    } else if ((word & 0x3FFFFFFFu) != (old & 0x3FFFFFFFu) || ((word & ~old) & (3u << 30)) != 0) {
        // A change in bits 0 to 29 counts in either direction, but bits 30 and 31 count only when
        // they rise: a flag going from 1 back to 0 is no second cut. The stick angle at the cut is
        // kept with the time.
        w.cam_chg_time = PlyrGetCamChgTime();
        w.move_flags |= PLYR_MV_CAM_CUT;
        w.cam_chg_angle = PlyrGetStickAngle();
        EndPlyrApproachCameraCtrl();
    } else {
        w.cam_chg_time = std::max(w.cam_chg_time - 1.0f, 0.0f);
    }
    // Stored in every mode, so a camera change made outside normal mode is not taken for a cut
    // later.
    w.cam_flags = int32_t(word);
    EventCameraSetChgFlg(0);
}
