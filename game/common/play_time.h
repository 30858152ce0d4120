// Play time, the console clock as integers and the clamped fade variable of
// the camera display.
#pragma once

#include <cstdint>

#include "ps2/libcdvd.h"

struct PLAY_TIME {
    int32_t hour;    // 0..99
    int32_t minute;  // 0..59
    int32_t second;  // 0..59
    int32_t frame;   // 0..29
};

// Adds frames at 30 a second; the time stops at 99:59:59.
void PlayTimeAdd(PLAY_TIME* t, int frames);
// The later of the two, or null when they are equal.
const PLAY_TIME* PlayTimeMax(const PLAY_TIME* a, const PLAY_TIME* b);
// Hours, minutes and seconds of a frame count at the video mode's rate.
void PlayTimeToHms(int out[3], uint32_t frames);

// Clock as integers: year (two digits), month, day, hour, minute, second.
void CdClockBcdToInt(int out[6], const sceCdCLOCK* c);
void CdClockReadInt(int out[6]);
const int* CdClockIntMax(const int a[6], const int b[6]);

// A value kept in lo..hi that moves by delta per Work (clamped) or per
// LoopWork (past hi it restarts at lo, below lo at hi). The sum is taken
// wide, so a byte value near its bound does not wrap.
template <typename T, int lo, int hi>
struct CWrkVariable {
    T value;
    T delta;

    void Work() {
        int64_t v = int64_t(value) + int64_t(delta);
        if (v < lo) v = lo;
        if (v > hi) v = hi;
        value = static_cast<T>(v);
    }
    void LoopWork() {
        int64_t v = int64_t(value) + int64_t(delta);
        if (v > hi) v = lo;
        if (v < lo) v = hi;
        value = static_cast<T>(v);
    }
    // 0 fully in, 2 coming in (delta above 0); 1 fully out, 3 going out.
    int GetState() const {
        if (delta > 0) return value == hi ? 0 : 2;
        return value == lo ? 1 : 3;
    }
};
