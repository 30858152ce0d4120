// The controller vibration of damage: the heartbeat near a ghost, the
// small-motor frames of blows and the large vibration.
#include <algorithm>
#include <cmath>

#include "game/enemy/enemy.h"
#include "game/player/player.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_dmg_internal.h"
#include "game/system/haptic_cue.h"
#include "game/system/pad_wrk.h"

using namespace PlayerInternal;
using namespace PlyrDmgInternal;

namespace {

PLYR_VIB_STATE vib{};

// Tested against dat_flags: any one of these bits keeps a ghost out of the heartbeat search.
constexpr uint32_t kHeartQuiet = 0x40 | 0x1000 | 0x2000;

bool MotorsOn() { return PlyrOpt()->vibration != 0; }

// The nearest active ghost that may be felt; none when there is none.
const ENE_WRK* NearestFelt(const PLYR_WRK& w, float* dist) {
    const ENE_WRK* best = nullptr;
    for (const ENE_WRK& e : ene_wrk) {
        if (e.state != 3 || e.cmn == nullptr || (e.dat_flags & kHeartQuiet)) continue;
        float d2 = 0.0f;
        for (int k = 0; k < 3; ++k) d2 += (e.pos[k] - w.pos[k]) * (e.pos[k] - w.pos[k]);
        const float d = std::sqrt(d2);
        // The first eligible ghost is taken without reading *dist, so the caller's starting value
        // does not matter.
        if (best == nullptr || d < *dist) best = &e, *dist = d;
    }
    return best;
}

void Heartbeat(const PLYR_WRK& w) {
    float d = 0.0f;
    const ENE_WRK* g = NearestFelt(w, &d);
    if (g == nullptr) return;
    // A new beat waits until the last pulse has ended. Leaving the 1-160 range stops new beats,
    // but a pulse already started plays out below.
    if (d >= 1.0f && d <= 160.0f && vib.time1 == 0) {
        if (vib.time0 > 0) {
            --vib.time0;
        } else {
            // Closer means stronger and faster. At d = 66, b is 54, so the pause is 45 frames and
            // the strength 255 - 64 = 191; at 12 or less they are 0 and 255.
            const float b = std::max(d, 12.0f) - 12.0f;
            vib.time0 = d > 120.0f ? 90 : int16_t(90.0f * b / 108.0f);
            vib.degree = d > 120.0f ? 127 : uint8_t(255.0f - 128.0f * b / 108.0f);
            if (g->kind == 2) vib.degree /= 2;
            vib.time1 = 18;
        }
    }
    if (vib.time1 > 0) {
        // The cue fires on the pulse's first frame only, while the motor request is renewed on all
        // 18.
        if (vib.time1 == 18) Vantor_HapticCue(kCueHeartbeat, float(vib.degree) / 255.0f);
        VibrateRequest2(0, vib.degree);
        --vib.time1;
    }
}

void SmallStep(PLYR_WRK& w) {
    if (w.vib_small == 0) return;
    VibrateRequest1(0, 0);
    --w.vib_small;
}

void BigStep(PLYR_WRK& w) {
    if (w.vib_big == 0) return;
    VibrateRequest2(0, vib.pow);
    --w.vib_big;
}

}  // namespace

PLYR_VIB_STATE* PlyrVibState() { return &vib; }

void VibrateRequest1(int pad, int) {
    if (!MotorsOn() || pad < 0 || pad > 1) return;
    // A count of -1 is left alone, so a request does not cut it down to one frame.
    if (pad_wrk[pad].small_motor_frames != -1) pad_wrk[pad].small_motor_frames = 1;
}

void VibrateRequest2(int pad, int strength) {
    if (!MotorsOn() || pad < 0 || pad > 1) return;
    pad_wrk[pad].large_motor_level = strength;
    // Lasts one frame, so a longer vibration has to ask again each frame.
    pad_wrk[pad].large_motor_frames = 1;
}

void PlyrVibCheck() {
    PLYR_WRK& w = Cur();
    Heartbeat(w);
    SmallStep(w);
    // Runs after the heartbeat, so when both ask for the large motor in one frame the damage
    // strength replaces the heartbeat's.
    BigStep(w);
}

void PlyrVibCtrl(int frames) {
    PLYR_WRK& w = Cur();
    if (frames != 0) {
        Vantor_HapticCue(kCueHit, 1.0f);
        // The longer of the two counts is kept, not the sum: 10 frames left and a new 6 stay 10.
        // The step below uses up one frame at once.
        w.vib_small = std::max<uint16_t>(w.vib_small, uint16_t(frames));
    }
    SmallStep(w);
}

void PlyrVibCtrlBig(int strength, int frames) {
    PLYR_WRK& w = Cur();
    // Strength changes only along with a longer duration; with 20 frames left, a stronger request
    // for 15 is ignored.
    if (frames > w.vib_big) {
        w.vib_big = uint16_t(frames);
        vib.pow = uint8_t(strength);
    }
    BigStep(w);
}
