// The generic message phases: phase 12 shows one message, paged or as a
// selection, waits for the answer and requests the phase the caller chose
// for it; phase 11 ends in-game play and starts again from the mission
// selection. Game thread only.
#pragma once

#include <cstdint>

class CWindowMsg;

// The parameters of phase 12 (32 bytes).
struct PHASE12_PARAM {
    int16_t group;
    int16_t number;
    int32_t kind;          // 2 a plain message, paged; else a selection of this type
    int16_t next_phase;    // after a plain message, or answer 1
    int16_t no_phase;      // answers 2 and 4
    int16_t cancel_phase;  // answer 3, or cancel on a plain message; -1 none
    void (*callback)(int answer);  // called once when the phase ends; may be null
    CWindowMsg* window;    // a window the caller runs; null: the phase's own
};
static_assert(sizeof(PHASE12_PARAM) == 32);

// Copies the parameters and clears the fade-layer flag.
void Phase12ParamSet(const PHASE12_PARAM* param);
// Also drives the common fade layer's caption (call after Phase12ParamSet).
void Phase12FadeLayerOn();
// A selection that no window shows (its window could not open: no slot, no
// layout) reads its cancel answer, 3. A caller for whom cancel would only
// ask the same question again names here the answer (1, 2 or 4) that such
// a question is taken as instead (call after Phase12ParamSet, which clears
// it).
void Phase12SetUnseenAnswer(int answer);
// The parameters set last.
const PHASE12_PARAM* Phase12GetParam();

int init_Phase12();
int one_Phase12();
int end_Phase12();

int init_Phase11();
int one_Phase11();
int end_Phase11();
