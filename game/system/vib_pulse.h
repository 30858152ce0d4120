// The heartbeat pulse: a beat of the large pad motor, the heartbeat sound and
// the heartbeat rumble cue, repeated faster and stronger the closer two
// watched points are. Stepped once per frame by its user. Game thread only.
#pragma once

#include <cstdint>

struct VIB_PULSE {
    int (*step)();  // none: idle
    uint16_t wait;  // frames until the next beat
    uint16_t interval;
    uint16_t beat_left;  // frames left of the current beat
    uint16_t beat_length;
    uint8_t strength;  // of the current beat
    uint8_t next_strength;
};

struct VIB_PULSE_DIST {
    const float* a;  // x, y, z
    const float* b;
    float near_dist;
    float far_dist;
};

extern VIB_PULSE vib_pulse;
extern VIB_PULSE_DIST vib_pulse_dist;

// Beats every 0 (near) to 90 (far) frames, strength 255 (near) to 127 (far).
void VibPulseReqDist(float near_dist, float far_dist, const float* a, const float* b);
void VibPulseClear();
void VibPulseMain();
