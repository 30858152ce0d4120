// The sound front end the whole game uses: start-up and the per-frame tick of
// the sound system, and the volume and pitch arithmetic shared by every
// player. Game thread only.
#pragma once

#include <cstdint>

#include "game/sound/sound3d.h"

struct EEIOP_DEF;

// Work memory the front end needs: bank slots, automatic streams and
// automatic bank sounds.
int sndGetNeedSize(EEIOP_DEF* def);
// Starts the sound system in `work`; returns the end of what it used.
void* SndInit(EEIOP_DEF* def, void* work);
// Once per frame, before the command list goes out.
void SndMain(void);

// The volume pair and pitch of a player from its volume (0..16383), pan
// (0..128), sound volume (0..128), pitch and base pitch (4096 = 1.0), volume
// group, speed and 3D source.
void SndCalcValue(int volume, int pan, int sound_volume, int pitch, int base_pitch, int group, float speed,
                  SND_3D_WRK* source, VOLSET* out, short* pitch_out);
// One frame's step of a fade from current to target over frames.
int SndGetFrameAddVol(int target, int current, int frames);
// One fade step that never overshoots the target.
int SndAddFadeVol(int current, int target, int step);
