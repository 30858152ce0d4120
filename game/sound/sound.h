// The game's sound front end. Not in place yet: no sound bank is loaded, so
// every sound effect is reported as not played.
#pragma once

#include <cstdint>

struct SND_3D_SET;

// Plays sound id (bank file << 16 | sound number) at volume 0..127 and pitch
// (4096 = 1.0); the voice handle, or -3 when it could not be played.
int SndSePlay(uint32_t id, int volume, int pitch, int fade_frames, SND_3D_SET* set, int ignored);
