// The game side of the two PCM streams: a per-frame state machine over the
// sound side's reply (idle 0 -> starting 6 -> playing 3 -> ended 5 -> idle)
// and volume fades. Game thread only.
#pragma once

#include <cstdint>

#include "game/iop/iop_com.h"

struct SND_PCM_STREAM_WRK {
    IOP_PCM_VOL play;
    IOP_PCM_START start;
    uint32_t state;
    uint8_t flags;  // bit 0 preloaded, bit 1 play requested, bit 2 paused
    int32_t file;
    int16_t vol, target_vol, vol_step;
};

void SndPCMStreamInit(void);
// 0 sent, 1 refused (no room in the list).
int SndPCMStreamStart(int stream, int file, int ignored);
// 3 idle, 1 refused, 0 sent.
int SndPCMStreamPlay(int stream, int ignored, int volume, int frames);
void SndPCMStreamMain(void);
void SndPCMStreamStop(int stream);
void SndPCMStreamAllStop(void);
void SndPCMStreamPause(int stream);
void SndPCMStreamRestart(int stream);
void SndPCMStreamFade(int stream, int volume, int frames);
int SndPCMStreamIsUse(int stream);
int SndPCMStreamIsPreload(int stream);
// 4 when the stream is not idle; else prepares it as a start does and 0.
int SndPCMStreamInitWrk(int stream, int file);
