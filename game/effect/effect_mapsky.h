// The map's movie-textured sky dome as effect type 18: a persistent or
// one-frame screen slot, drawn first in the world pass, that creates the
// sky on its first frame, waits for it, then steps and draws it.
#pragma once

#include <cstdint>

struct EFFECT_CONT;

// The sky's work in pnt[1] of its slot.
struct EFF_MAP_SKY_WRK {
    int32_t ready;

    void Init();
    // Steps 2-3 of the slot's frame; 1 once the sky reports finished.
    int Exec(const float* position);
    void Release();
    void Stop();
    int IsNotStopping();
};

// SetEffects(18, 2, position): the slot or none.
EFFECT_CONT* EffMapSkyReq(const float* position);
// The slot's per-frame step and draw.
void SetMapSky(EFFECT_CONT* slot);
// Releases the sky with its work and frees the slot; none is ignored.
void EffMapSkyRelease(EFFECT_CONT* slot);
void EffMapSkyStop(EFFECT_CONT* slot);
// True unless the slot's sky is in the middle of stopping (no slot or no
// work: true).
int EffMapSkyIsStopped(EFFECT_CONT* slot);
