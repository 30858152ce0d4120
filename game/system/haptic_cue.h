// The game's rumble cues: passed on to the rumble layer (vantor_haptics.h)
// only while the game's vibration option is on.
#pragma once

extern "C" {

// The game's entry: passes on only while the game's vibration option is on.
void Vantor_HapticCue(int cue, float strength);

}  // extern "C"
