// The effect pass: once per drawn frame every effect module in its fixed
// order; the world effects sorted by depth before the screen filters.
#pragma once

#include <cstdint>

struct EFFECT_CONT;

// The world slots of the last world pass in drawing order.
extern uint8_t effect_zsort[64];

// The whole pass; the argument is not read.
void EffectDrawMain(unsigned flags);
// Screen pass 0 (world effects, ghost effects, screen filters), 1 (ghost
// damage screens) or 2 (fade frame, overlap, flashes); others do nothing.
// Nothing while effects are off or the effect group is skipped.
void EffectControl(int pass);
// The module preparation and the story preset of the pass on their own.
void InitEffectsEF();
// The world pass in mode 0 over the world slots.
void EffectPhotoPhase();
