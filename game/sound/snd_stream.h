// The game side of the two disc streams: each loads its stream header (file
// n + 1, one SOUND_INFO per channel), takes its buffers in sound memory,
// starts and plays the stream on the sound side, keeps volume, pitch, speed
// and 3D up to date every frame, and gives everything back once the sound
// side reports the stream idle. Game thread only; header loads complete on
// the load queue's thread and are polled.
#pragma once

#include <cstdint>

#include "game/iop/iop_com.h"
#include "game/sound/snd_bank.h"
#include "game/sound/sound3d.h"

enum : int {
    SND_STREAM_HEADER_BYTES = 2048,
    SND_STREAM_REUSE_HEADER = -33,  // header file of a restart with the header already in hand
};

// States of a stream record.
enum : uint32_t {
    SND_STREAM_IDLE = 0,
    SND_STREAM_HEADER = 1,     // header loading
    SND_STREAM_STARTED = 2,    // start sent
    SND_STREAM_PLAYING = 3,
    SND_STREAM_STOPPING = 4,
    SND_STREAM_RELEASING = 5,  // waiting for its voices to reach the stop block
    SND_STREAM_PRELOADED = 6,
};

struct SND_STREAM_WRK {
    IOP_STREAM_PLAY play;    // what command 12 sends
    IOP_STREAM_START start;  // what command 11 sends
    SOUND_INFO info[2];
    uint32_t state;
    uint8_t flags;  // bit 0 start sent, 1 preloaded, 3 play sent, 4 stop when the fade ends, 5 stop sent, 6 loop
    uint8_t is3d[2];
    uint8_t failed;  // the last start could not be made
    int32_t header_req;
    SND_3D_WRK* source;
    uint8_t* header;
    int16_t vol, target_vol, vol_step;
    int16_t pitch, target_pitch, pitch_step;
    int16_t stop_count;
    uint32_t last_pos;
    float speed;
    int32_t file;
};

extern SND_STREAM_WRK snd_stream_wrk[IOP_STREAMS];

void SndStreamInit(int load_priority);
// 0, 4 when the stream is not idle, 1 when the header is reused and the start
// command did not fit (the tick sends it) or the stream cannot start (its
// header does not describe a playable stream, or sound memory is short; the
// stream then stays idle and SndStreamIsStartFailed reports it).
int SndStreamStart(int stream, int body_file, int header_file, int start_offset, int loop);
int SndStreamStartHeaderOnMemory(int stream, int body_file, const void* header, int start_offset, int loop);
// 0 sent, 1 refused, 2 not yet preloaded, 3 idle or stopping, 5 no interrupt
// core or no voice.
int SndStreamPlay(int stream, int reverb, int loop, int volume, int fade_frames, SND_3D_SET* set, float speed,
                  int pitch);
void SndStreamMain(void);

void SndStreamStop(int stream);
void SndStreamFadeStop(int stream, int frames);
void SndStreamAllStop(void);
void SndStreamPause(int stream);
void SndStreamRestart(int stream);
void SndStreamFade(int stream, int volume, int frames);
void SndStreamFadePitch(int stream, int pitch, int frames);
void SndStreamChangePlaySpeed(int stream, float speed);
void SndStreamSetPosition(int stream, float* position);
void SndStreamSet3D(int stream, SND_3D_SET* set);

int SndStreamIsUse(int stream);
// The preloaded flag; 1 when idle.
int SndStreamIsPreload(int stream);
int SndStreamIsHeaderReady(int stream);
int SndStreamIsStartFailed(int stream);
// 0 with the outputs set, 2 before the start was sent.
int SndStreamGetInfo(int stream, int* channels, int* packet, SOUND_INFO** records);
// The sound side's read position (sectors) while playing, else 0.
uint32_t SndStreamGetNowOffset(int stream);
