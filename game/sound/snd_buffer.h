// The 48 voice players: each plays one bank sound on one sound-chip voice
// (player = core * 24 + voice) and keeps its volume, pitch and fades up to
// date every frame. A voice handle is player << 16 | serial; operations on a
// handle whose player is not in use or whose serial has moved on are
// ignored. Game thread only.
#pragma once

#include <cstdint>

#include "game/iop/iop_com.h"
#include "game/sound/sound3d.h"

struct SND_BUF_PLAYER {
    IOP_BUF_PLAY com;  // what command 20 sends
    SND_3D_WRK* source;
    uint16_t serial;
    int16_t vol, target_vol, snd_vol, vol_step;
    int16_t pitch, base_pitch, target_pitch, pitch_step;
    uint8_t status;  // bit 0 in use, bit 1 owns its 3D source, bit 2 paused
    uint8_t stop;    // 0 playing, 1 fading out to stop, 2 stop due, 3 stopping
    int16_t pan;
    int16_t frames;  // since start
};

extern SND_BUF_PLAYER snd_buf_player[IOP_VOICES];

void SndBufInit(void);
int SndBufPlay(uint32_t address, int core, int reverb, int volume, int sound_volume, int pitch, int base_pitch,
               int pan, int frames, int loop, int group, SND_3D_WRK* source, int owns_source, int16_t adsr1,
               uint16_t adsr2, uint32_t loop_address, uint32_t end_address);
void SndBufPlayMain(void);

void SndBufStop(int handle);
void SndBufPause(int handle);
void SndBufRestart(int handle);
void SndBufVolFade(int handle, int volume, int frames);
void SndBufFadeStop(int handle, int frames);
void SndBufPitchSet(int handle, int pitch);
void SndBufFadePitch(int handle, int pitch, int frames);
int SndBufIsPlaying(int handle);
void SndBufSetPosition(int handle, float* position);

void SndBufAllStop(void);
void SndBufAllStopLoopSnd(void);
void SndBufAllPauseLoopSnd(void);
void SndBufAllRestartLoopSnd(void);
void SndBufAllPause(void);
void SndBufAllRestart(void);

// The automatic bank-sound player: opens a bank, plays its sound 0 and
// closes the bank again once the sound has ended.
int snd_utilGetOneWrkSize(void);
void* snd_utilAutoBDInit(void* work, int slots);
// 0 when a slot took it, 1 when none is free.
int snd_utilAutoBDPlay(int body_file, int header_file, int reverb, int flag, int volume, int pitch, int frames,
                       SND_3D_SET* set);
int snd_utilAutoRelease(int voice_handle, int bank);
void snd_utilAutoBDMain(void);
int GetVacantAutoBDWrk(void);
