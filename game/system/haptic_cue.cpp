/*
 * Gates each rumble cue on the vibration option, dropping it when off.
 */
#include "game/system/haptic_cue.h"

#include "game/outgame/option.h"
#include "vantor/vantor_haptics.h"

extern "C" void Vantor_HapticCue(int cue, float strength) {
    if (GetOptionWrk()->vibration) Vantor_HapticsCue(cue, strength);
}
