/*
 * Runs the heartbeat as a cycle of beat, pause and latch. VibPulseReqDist installs a step function
 * that recomputes pause and strength from the distance every frame; VibPulseMain calls it, then
 * advances the cycle by one frame and drives the motor through pad 0's timers.
 */
#include "game/system/vib_pulse.h"

#include <cmath>

#include "game/player/player.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/haptic_cue.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_haptics.h"

VIB_PULSE vib_pulse;
VIB_PULSE_DIST vib_pulse_dist;

namespace {

constexpr int kHeartbeatSound = 0x1A9B0009;

int VibPulseDistFunc() {
    vib_pulse.interval = 90;
    vib_pulse.beat_length = 18;
    vib_pulse.next_strength = 127;
    const VIB_PULSE_DIST& d = vib_pulse_dist;
    if (d.a && d.b) {
        const float dx = d.a[0] - d.b[0], dy = d.a[1] - d.b[1], dz = d.a[2] - d.b[2];
        float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (dist < d.near_dist) dist = d.near_dist;
        if (dist > d.far_dist) dist = d.far_dist;
        const float span = d.far_dist - d.near_dist;
        // With near 100, far 500 and distance 200, t is 0.25: the interval is 22 and the strength
        // 223. Equal limits give t 0.
        const float t = span > 0.0f ? (dist - d.near_dist) / span : 0.0f;
        vib_pulse.interval = static_cast<uint16_t>(std::trunc(90.0f * t));
        vib_pulse.next_strength = static_cast<uint8_t>(std::trunc((1.0f - t) * 128.0f + 127.0f));
    }
    return 1;
}

}  // namespace

void VibPulseReqDist(float near_dist, float far_dist, const float* a, const float* b) {
    // The pointers are kept and read every frame, so both points must stay alive until
    // VibPulseClear.
    vib_pulse_dist = {a, b, near_dist, far_dist};
    vib_pulse = {VibPulseDistFunc, 0, 0, 0, 0, 0, 0};
}

void VibPulseClear() { vib_pulse = {nullptr, 0, 0, 0, 0, 0, 0}; }

void VibPulseMain() {
    if (!vib_pulse.step || !vib_pulse.step()) return;
    VIB_PULSE& p = vib_pulse;
    if (p.beat_left > 0) {
        const bool first = p.beat_left == p.beat_length;
        --p.beat_left;
        if (first) {
            SndSePlay(kHeartbeatSound, 100, 4096, 0, nullptr, 0);
            Vantor_HapticCue(VANTOR_CUE_HEARTBEAT, static_cast<float>(p.strength) / 255.0f);
        }
        if (GetOptionWrk()->vibration) {
            // One frame at a time, so the motor stops by itself once the beat ends.
            pad_wrk[0].large_motor_frames = 1;
            pad_wrk[0].large_motor_level = p.strength;
        }
        return;
    }
    if (p.wait > 0) {
        --p.wait;
        return;
    }
    // Latched together, so a change of distance shows from the next beat on. The pause follows the
    // 18 beat frames: interval 90 repeats every 109 frames.
    p.wait = p.interval;
    p.strength = p.next_strength;
    p.beat_left = p.beat_length;
}
