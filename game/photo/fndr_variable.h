// The small value animators of the camera HUD and of other modules: pulses
// that rise, stay and fall; fades toward a target; clamped and looping
// counters; waits; and blinkers that swing between two bounds. Each is a
// plain record stepped once per frame by its owner.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/common/play_time.h"

// A pulse: rises by its step (after a delay) to 127, stays for its hold
// (or for good while `keep` is set), then falls back to Floor.
template <int Floor>
struct CPulseVariable {
    int16_t hold;
    int8_t value;
    int8_t step;
    int32_t stay;
    int32_t delay;
    int32_t keep;

    // Starts a rise at `speed` frames to the top; the hold is taken only
    // when none is left; speed 0 keeps the step.
    void Req(int speed, int hold_frames, int delay_frames) {
        delay = delay_frames;
        stay = 0;
        keep = 0;
        if (hold == 0) hold = static_cast<int16_t>(hold_frames);
        if (speed != 0) step = static_cast<int8_t>((127 - value) / speed);
    }

    // One frame; answers the step.
    int Work() {
        if (step == 0) return 0;
        if (stay != 0) {
            if (keep != 0) return step;
            if (--hold <= 0) {
                hold = 0;
                stay = 0;
            }
            return step;
        }
        if (step > 0) {
            if (delay > 0) {
                --delay;
                return step;
            }
            const int v = value + step;
            if (v > 126) {
                value = 127;
                stay = 1;
                step = static_cast<int8_t>(-step);
            } else {
                value = static_cast<int8_t>(v);
            }
            return step;
        }
        const int v = value + step;
        if (v <= Floor) {
            value = Floor;
            step = 0;
        } else {
            value = static_cast<int8_t>(v);
        }
        return step;
    }
};

// Counts down; true on the frame it reaches 0.
template <typename T>
struct CWaitVariable {
    T count;
    bool Work() {
        if (count <= 0) return false;
        --count;
        return count == 0;
    }
};

// Moves toward a target by a fixed step and stops on it.
template <typename T>
struct CFadeVariable {
    T value;
    T step;
    T target;
    void Fade(int to, int frames) {
        target = static_cast<T>(to);
        step = frames != 0 ? static_cast<T>((to - value) / frames) : T(0);
        if (step == 0) value = target;
    }
    void Work() {
        if (value == target) return;
        if (step == 0) {
            value = target;
            return;
        }
        const int v = value + step;
        value = static_cast<T>((step > 0 && v >= target) || (step < 0 && v <= target) ? target : v);
    }
};

// CWrkVariable<T, Lo, Hi> (value, delta): game/common/play_time.h.

// A blinker: while blinking the value swings between Low and High by
// (High - Low) / Period a frame; otherwise it settles on Rest by the same
// step.
template <typename T, int Low, int High, int Period, int Rest>
struct CBlinkSwitchVariable {
    static constexpr int kStep = (High - Low) / Period;
    T value;
    uint8_t flags;  // bit 0 blinking, bit 1 rising

    void On() { flags |= 1u; }
    void Off() { flags &= ~1u; }
    bool IsOn() const { return (flags & 1u) != 0; }
    void Work() {
        int v = value;
        if (flags & 1u) {
            if (flags & 2u) {
                v += kStep;
                if (v >= High) {
                    v = High;
                    flags &= ~2u;
                }
            } else {
                v -= kStep;
                if (v <= Low) {
                    v = Low;
                    flags |= 2u;
                }
            }
        } else if (v > Rest) {
            v = std::max(v - kStep, Rest);
        } else if (v < Rest) {
            v = std::min(v + kStep, Rest);
        }
        value = static_cast<T>(v);
    }
};

// x brought within -m..m by whole multiples of m, keeping its sign; x
// itself when x * m is 0.
inline float FloatWrap(float x, float m) {
    if (x * m == 0.0f) return x;
    m = std::fabs(m);
    if (std::fabs(x) <= m) return x;
    float r = std::fmod(std::fabs(x), m);
    if (r == 0.0f) r = m;
    return std::copysign(r, x);
}
