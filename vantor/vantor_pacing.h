// Frame pacing: couples the emulated vblank to the game's frame wait and to
// the renderer's extra presents.
#pragma once

#include <cstdint>

extern "C" {

// Fields per game frame forced by the developer overlay; clamped to 0..8,
// 0 follows the game. Since the game steps once per frame this also sets
// its speed.
void Vantor_SetVBlankWaitOverride(int n);
int Vantor_GetVBlankWaitOverride(void);

// The number of vblanks this game frame waits: the override when set, else
// n (at least 1). Remembered for the renderer.
int Vantor_ResolveVBlankWait(int n);
int Vantor_PacingLastVBlankWait(void);

// Called by the vblank thread once per emulated field.
void Vantor_PacingSignalField(void);
// Blocks until a field that arrives after the call. Returns at once while
// no field has ever been signalled.
void Vantor_PacingWaitField(void);

}  // extern "C"
