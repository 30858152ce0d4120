// The sound front end the whole game uses: start-up and the per-frame tick
// of the sound system, sound effects by sound id, music on two channels,
// group volumes, mono or stereo, reverb, and the volume and pitch arithmetic
// shared by every player. Game thread only.
//
// A sound id is the bank's body file number << 16 | the sound's number in
// the bank; a bank is its body file n with its header file n + 1. Caller
// volumes run 0..127 (times 129 inside, so 127 is 16383); pitch 4096 is 1.0.
// A voice handle above 0x2FFFFF, negative ones included, is ignored by every
// operation that takes one.
#pragma once

#include <cstdint>

#include "game/sound/sound3d.h"

struct EEIOP_DEF;

// What became of a preload, music's or any stream's: still coming (its
// request waits for a stream or its stream loads), ready to start, or
// refused, never to come (its header damaged, sound memory full, its
// request stopped or never queued). A wait for a preload waits only while
// it is coming.
enum SND_PRELOAD_STATE : int {
    SND_PRELOADING = 0,
    SND_PRELOADED = 1,
    SND_PRELOAD_REFUSED = 2,
};

enum : int {
    SND_DEFAULT_BANK = 6811,  // its header is 6812
    SND_SE_BANK_MAX = 28,
    SND_GROUP_MAX = 5,
    SND_BGM_CHANNELS = 2,
};

// The menus' sounds in the default bank: the bank's file number above, the
// sound's number below.
inline constexpr uint32_t SND_SE_CURSOR = 0x1A9B0000;
inline constexpr uint32_t SND_SE_CANCEL = 0x1A9B0001;
inline constexpr uint32_t SND_SE_REFUSE = 0x1A9B0002;  // a refused choice or page turn
inline constexpr uint32_t SND_SE_DECIDE = 0x1A9B0003;
inline constexpr uint32_t SND_SE_PAGE = 0x1A9B0005;

// --- System ------------------------------------------------------------------

// Work memory the front end needs: bank slots, automatic streams and
// automatic bank sounds.
int sndGetNeedSize(EEIOP_DEF* def);
// Starts the sound system in `work`; returns the end of what it used. Sends
// two frames, so the sound side is ready when it returns.
void* SndInit(EEIOP_DEF* def, void* work);
// Once per frame, before the command list goes out.
void SndMain(void);

// Reverb of a core: mode 0 (off) to 9 with its depth; a new mode moves the
// work area in sound memory.
void SndSetEffect(int core, int depth, int mode);
void SndSetStereo(void);
void SndSetMono(void);
int SndIsMono(void);
// 1 selects mono, anything else stereo.
void SndSetMonoMode(int mode);
// Group volumes 0..4, 256 = unity.
void SndSetGroupVolume(int group, int volume);
int SndGetGroupVolume(int group);
void SndSetVolume(int group, int volume);
void SndAllStop(void);
int SndGetFreeVoiceNum(void);
int SndConvVolume(int volume);

// The game's defaults at its system start: empty bank table, no music, groups
// 0 and 1 at 200, stereo, two stream channels, reverb mode 3, the 3D
// environment and a listener at the origin.
void SndSystemInit(void);
// Stops everything and releases every bank (game-system end).
void SndSystemEnd(void);
// Stops everything; releases the banks, the default bank too when all is set.
void SndIngameStopAll(int all);
void SndSeReset(void);
void SndSetDefault(void);

// --- Sound effects -----------------------------------------------------------

// 0 ready, -1 loading, -2 failure. File -1 means the default bank.
int SndSeBankLoad(int file);
// 1 when the file's bank is ready or the file is not in the table.
int SndSeBankIsLoaded(int file);
int SndSeBankIsEntry(int file);
// 1 when the bank was freed: its count reached 0, or force.
int SndSeBankRelease(int file, int force);
// The same, but the bank is closed only once the voice has ended; 1 when
// that was arranged. File -1 is not accepted.
int SndSeBankReleaseAfterPlay(int voice_handle, int file, int force);
// Releases every entry; with all 0 the default bank stays.
void SndSeBankReleaseAll(int all);

// Plays sound id from a bank in the table (file -1 is not looked up as the
// default bank); the voice handle, or -3 when the bank is not in the table,
// not ready, or no voice could be started. The last argument has no effect.
int SndSePlay(uint32_t id, int volume, int pitch, int fade_frames, SND_3D_SET* set, int ignored);
// Opens bank id >> 16, plays its sound 0 and closes the bank afterwards; 1
// when taken, 0 when no bank slot or automatic slot is free.
int SndSeAutoPlay(uint32_t id, int volume, int pitch, int fade_frames, SND_3D_SET* set, int ignored);
void SndSeFadeStop(int handle, int frames);
void SndSeVolFade(int handle, int volume, int frames);
void SndSeFadePitch(int handle, int pitch, int frames);
void SndSeSetPosition(int handle, float* position);
int SndSeIsPlaying(int handle);
void SndAllBufStop(void);
// The loop flag of the sound; 0 when its bank is not in the table.
int SndSeIsLoop(uint32_t id);

// --- Music (channel 0 or 1) --------------------------------------------------

// Streams body file `file` with header file + 1; the automatic-stream id, or
// -1 when either file is missing or empty (or nothing could be queued). A
// file already set on either channel returns that channel's id unchanged.
int SndBgmPlay(int file, int volume, int pitch, int fade_frames, SND_3D_SET* set, int loop, int channel);
// The same, but the stream is only preloaded until SndBgmStartPreloaded.
int SndBgmPreload(int file, int volume, int pitch, int fade_frames, SND_3D_SET* set, int loop, int channel);
void SndBgmStop(int frames, int channel);
void SndBgmStopAll(void);
void SndBgmPause(int channel);
void SndBgmRestart(int channel);
int SndBgmIsActive(int channel);
// What became of the channel's preload (SND_PRELOADING, SND_PRELOADED or
// SND_PRELOAD_REFUSED): a screen that waits for its music waits only while
// it is coming.
int SndBgmPreloadState(int channel);
// 1 when the channel's preload is ready to start: never for one refused, so
// nothing waits on this alone.
int SndBgmIsPreloaded(int channel);
void SndBgmStartPreloaded(int channel);
// 1 when neither disc stream is in use.
int SndBgmIsAllIdle(void);
// These three act only while the channel's stream plays or waits.
void SndBgmVolFade(int volume, int frames, int channel);
void SndBgmFadePitch(int pitch, int frames, int channel);
void SndBgmSetSpeed(float speed, int channel);
int SndBgmIsFileSet(int file);

// --- Shared arithmetic -------------------------------------------------------

// The volume pair and pitch of a player from its volume (0..16383), pan
// (0..128), sound volume (0..128), pitch and base pitch (4096 = 1.0), volume
// group (groups 5..7 have no volume of their own and play at unity), speed
// and 3D source.
void SndCalcValue(int volume, int pan, int sound_volume, int pitch, int base_pitch, int group, float speed,
                  SND_3D_WRK* source, VOLSET* out, short* pitch_out);
// One frame's step of a fade from current to target over frames.
int SndGetFrameAddVol(int target, int current, int frames);
// One fade step that never overshoots the target.
int SndAddFadeVol(int current, int target, int step);
