// 3D sound: one listener and up to 30 sources, each turned into a left and a
// right volume factor (0..16383, 16384 being unity) and a pitch factor (4096
// unchanged) from distance, direction and relative motion. Game thread only.
#pragma once

#include <cstdint>

#include "ps2/libvu0.h"

// A left and a right volume, as the sound front end passes them on.
struct VOLSET {
    int16_t left;
    int16_t right;
};

// A volume pair as the sound side takes it: left in the low half.
inline uint32_t VolSetPair(const VOLSET& v) { return uint32_t(uint16_t(v.left)) | uint32_t(uint16_t(v.right)) << 16; }

// How callers describe a source or the listener.
struct SND_3D_SET {
    float* position;
    float* velocity;  // none: standing still
    float* facing;    // used for the listener only
};

struct SND_3D_VAL {
    int32_t left;
    int32_t right;
    int32_t pitch;
};

enum : uint32_t { SND_3D_USED = 1u << 0, SND_3D_RECALC = 1u << 1 };

struct SND_3D_WRK {
    Vu0Vector position;
    Vu0Vector velocity;
    SND_3D_VAL val;
    uint32_t flags;
};

struct SND_3D_LISTENER {
    Vu0Vector position;
    Vu0Vector velocity;
    Vu0Vector facing;
    Vu0Vector up;
    int32_t moved;
};

struct SND_3D_ENV {
    float front;      // factor of a source ahead
    float far_ear;    // share of the ear turned away
    float rear;       // factor of a source behind
    float min_volume; // floor of the distance factor
    float far_dist;   // distances in metres
    float near_dist;
};

// Replaces the built-in calculation: (result, source, listener, 0).
typedef void (*SND_3D_CALC_FUNC)(SND_3D_VAL* result, SND_3D_WRK* source, SND_3D_LISTENER* listener, int unused);

constexpr int SND_3D_WRK_MAX = 30;

void Snd3DInit();
void snd3DSet1Meter(float units);
void snd3DSetEnvironment(const SND_3D_ENV* env);
void SndSetListener(const SND_3D_SET* set, const float* up);
SND_3D_WRK* Snd3DCreateWrk(const SND_3D_SET* set);
void snd3DSetSET(SND_3D_WRK* entry, const SND_3D_SET* set);
void Snd3DSetPosition(SND_3D_WRK* entry, const float* position);
void Snd3DFreeWrk(SND_3D_WRK* entry);
void Snd3DGetVal(const SND_3D_WRK* entry, VOLSET* out, short* pitch);
void Snd3DSetCalcFunc(SND_3D_CALC_FUNC func);
float GetLenDirection(const float* v, const float* dir);
void Snd3DCalc(SND_3D_WRK* entry);
void Snd3DMain();

// The listener record, for the calculation hook's owners and for tests.
SND_3D_LISTENER* Snd3DGetListener();
