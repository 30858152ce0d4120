// The automatic stream player: a priority queue of stream requests over the
// two disc streams (the play channels). A request waits until a channel is
// free, is started there (preloaded), plays once ready, and gives the
// channel back when it ends; a more urgent request (smaller priority value)
// sends the request of the least urgent busy channel back to the queue.
// Looping requests start again when their stream ends. Requests are named by
// their id. Game thread only.
#pragma once

#include <cstdint>

#include "game/sound/snd_bank.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/sound3d.h"

// Flags A of a request.
enum : uint8_t {
    STREAM_AUTO_3D = 1 << 0,
    STREAM_AUTO_REVERB = 1 << 1,
    STREAM_AUTO_LOOP = 1 << 2,
    STREAM_AUTO_ACTIVE = 1 << 3,  // the play channel owns a stream
    STREAM_AUTO_PLAYING = 1 << 4,
    STREAM_AUTO_STOPPING = 1 << 5,
    STREAM_AUTO_PLAY_READY = 1 << 6,  // play as soon as ready
    STREAM_AUTO_HELD = 1 << 7,        // paused
};

// Flags B of a request.
enum : uint8_t {
    STREAM_AUTO_RESET = 1 << 0,       // after pre-emption, start again from the beginning
    STREAM_AUTO_FIRST = 1 << 1,       // the first play is still to come (use the first fade)
    STREAM_AUTO_VELOCITY = 1 << 2,
    STREAM_AUTO_FACING = 1 << 3,
};

struct STREAM_AUTO_REQ {
    Vu0Vector position;
    Vu0Vector velocity;
    Vu0Vector facing;
    int32_t priority;  // smaller is served first
    uint8_t flags_a;
    uint8_t flags_b;
    int32_t first_fade;
    int32_t fade;  // fade-in after pre-emption
    int32_t volume;  // 0..16383
    int32_t pitch;   // 4096 = 1.0
    int32_t body;
    int32_t header;
    int32_t id;
    int32_t offset;  // start, in sectors
    float speed;
};

enum : int { STREAM_AUTO_ONE_WRK_SIZE = 112 };
static_assert(sizeof(STREAM_AUTO_REQ) <= STREAM_AUTO_ONE_WRK_SIZE);

// The requests of play channels 0 and 1.
extern STREAM_AUTO_REQ stream_play_queue[2];

int StreamAutoGetOneWrkSize(void);
// The wait queue holds `slots` requests in work (from its next 16-byte
// boundary); returns the end of what it takes.
void* StreamAutoPlayInit(void* work, int slots);

// Enqueue: each returns the new request id, or -1 when the wait queue is
// full (the request is refused and logged).
int StreamAutoPlay(int body, int header, int priority, int reverb, int loop, int volume, int fade_frames,
                   SND_3D_SET* set);
int StreamAutoPlayPitch(int body, int header, int priority, int reverb, int loop, int volume, int fade_frames,
                        SND_3D_SET* set, int pitch);
int StreamAutoPreload(int body, int header, int priority, int reverb, int loop, int volume, int fade_frames,
                      SND_3D_SET* set);
int StreamAutoPreloadPitch(int body, int header, int priority, int reverb, int loop, int volume, int fade_frames,
                           SND_3D_SET* set, int pitch);
int StreamAutoPlayNonReset(int body, int header, int priority, int reverb, int loop, int volume, int fade_frames,
                           int first_fade_frames, SND_3D_SET* set, int start_offset);
int StreamAutoPreloadNonReset(int body, int header, int priority, int reverb, int loop, int volume,
                              int fade_frames, int first_fade_frames, SND_3D_SET* set);

// How many play channels are in use (0..2); channels given back fade out
// over frames.
void StreamAutoSetPlayNum(int channels, int fade_frames);
void StreamAutoSetExclusiveMode(int on, int fade_frames);
void StreamAutoPlayMain(void);

// By id: a request on a play channel is found first (channel 0, then 1),
// then in the wait queue.
void StreamAutoFade(int id, int volume, int frames);
void StreamAutoFadePitch(int id, int pitch, int frames);
// A waiting request is removed; a playing one fades out and ends.
void StreamAutoFadeOut(int id, int frames);
int StreamAutoPause(int id);
int StreamAutoRestart(int id);
int StreamAutoChangePlaySpeed(int id, float speed);
int StreamAutoSetPosition(int id, float* position);
int StreamAutoSet3D(int id, SND_3D_SET* set);
// Playing or waiting.
int StreamAutoIsPlaying(int id);
// The one question a preload is waited on (SND_PRELOADING while the request
// waits or its stream loads, SND_PRELOADED once its stream is preloaded,
// SND_PRELOAD_REFUSED when the request is gone or its stream's start was
// refused), so that nothing waits for a stream that cannot come.
int StreamAutoPreloadState(int id);
// 1 when the request's stream is preloaded.
int StreamAutoIsPreload(int id);
// 1 when the request's stream is preloaded; it then plays.
int StreamAutoPreloadPlay(int id);
// 1 when the request's header is ready, with the outputs set.
int StreamAutoGetInfo(int id, int* channels, int* packet, SOUND_INFO** records);
// Read position / body size in sectors (a waiting request: its start offset).
float StreamAutoNowPlayPercentage(int id);
int StreamAutoGetNowSector(int id);

void StreamAutoAllStop(void);
void StreamAutoAllPause(void);
void StreamAutoAllRestart(void);
// Neither stream in use.
int StreamAutoIsAllStop(void);
void PrintStreamAutoStatus(void);

namespace VantorStreamAutoTest {
// The waiting requests, in queue order.
int WaitCount();
const STREAM_AUTO_REQ* Waiting(int i);
}  // namespace VantorStreamAutoTest
