// The SPU2 reverb: one unit per core, running the console family's reverb
// formula (same-side and cross reflections, four combs, two all-pass stages)
// on a ring buffer in sound memory at 24000 Hz, half the output rate. The
// mixer averages each pair of wet frames into one input and repeats each
// output for both frames of the pair.
//
// Every call takes the reverb lock (when it exists) and ignores a core above
// 1. The mixer holds the lock across a whole block (Vantor_ReverbLock); the
// lock is recursive, so its per-step calls take it again cheaply. Reverb calls
// never take the mixer lock.
#pragma once

#include <cstdint>

extern "C" {

// Creates the lock when missing and clears both cores' state.
void Vantor_ReverbInit(void);
// Selects preset 0..9 (others are ignored) with its work area ending at the
// core's effect end address; preset 0 switches the reverb off.
void Vantor_ReverbSetPreset(int core, int preset, uint32_t effect_end_address);
void Vantor_ReverbSetDepth(int core, int16_t left, int16_t right);
void Vantor_ReverbSetEnable(int core, int enable);
void Vantor_ReverbClearWorkArea(int core);
// 1 when enabled, with a work area, and at least one depth other than 0.
int Vantor_ReverbIsActive(int core);
void Vantor_ReverbLock(void);
void Vantor_ReverbUnlock(void);
// One step at 24000 Hz. Writes 0 to both outputs and changes nothing unless
// the core is enabled and has a work area.
void Vantor_ReverbTick(int core, int32_t in_left, int32_t in_right, int32_t* out_left, int32_t* out_right);

}  // extern "C"

namespace VantorReverb {

// `count` steps of Vantor_ReverbTick for a caller that already holds the
// reverb lock (the mixer, across one block).
void TickBlock(int core, const int32_t* in_left, const int32_t* in_right, int32_t* out_left, int32_t* out_right,
               int count);

// Work-area size in bytes of preset 0..9 (0 for others).
uint32_t PresetSize(int preset);
// The core's work area as a byte address in sound memory and its ring length in
// samples; -1 and 0 when it has none. For tests and the developer tools.
int32_t WorkAreaAddress(int core);
int32_t RingLength(int core);

}  // namespace VantorReverb
