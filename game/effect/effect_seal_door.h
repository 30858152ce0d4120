// The seal-door burn: a full-screen sequence when a sealed door gives way.
// The picture darkens (10 frames), the seal shows at the screen centre while
// the view starts to ripple (30), the seal burns away from its weakest parts
// with a rising blue edge glow (99) and everything fades back (10). Started
// by an event or the photo sequence, stepped by the effect pass's per-frame
// preparation and drawn after the screen flashes. Game thread only.
#pragma once

#include <cstdint>

#include "game/effect/effect.h"

struct SEAL_DOOR_BURN_CTRL {
    EFFECT_CONT deform[2];  // B, then A: built in place every frame
    float origin[4];
    int32_t cnt;
    int32_t state;  // 0 idle, 1 loading, 2 darkening, 3 rippling, 4 burning, 5 fading
    float dark;
    float burn;
    float b_speed, b_amp;  // what deform B reads: 1.89 and 4.0
    float ripple;
    void* pack;
    int32_t load_id;
};
extern SEAL_DOOR_BURN_CTRL SealDoorBurnCtrl;
// The picture pack per kind.
extern const int seal_door_burn_file[3];

void EffSealDoorBurnInit();
// Starts the sequence with the pack of a kind 0-2, only while idle; the
// state (a kind outside 0-2 is refused and leaves the state 0).
int EffSealDoorBurnLoad(int kind);
int EffSealDoorBurnIsEnd();
// Back to idle at once, the pack freed (a pending load cancelled first).
void EffSealDoorBurnRelease();
void EffSealDoorBurnStep();
void EffSealDoorBurnDraw();

// The other object effects' start: the thunder light and the seal-door burn
// cleared.
void EffectObjOthInit();
