// A movie's sound: the bytes of its private-stream-1 packets collect in a
// ring in main memory, move in whole 1 KiB units into a ring in IOP memory,
// and the sound chip plays that IOP ring in a loop through its block
// transfer input. The stream's 40-byte header is skipped; the rest passes
// unchanged (blocks of 512 left then 512 right 16-bit samples).
//
// Game thread only; the mixer consumes the IOP ring on its own thread, so
// only whole units behind the reported play position are overwritten.
#pragma once

#include <cstdint>

enum : int32_t {
    AUDIO_DEC_HEADER = 0,   // waiting for the 40-byte header
    AUDIO_DEC_PRESET = 1,   // filling the IOP ring
    AUDIO_DEC_RUNNING = 2,  // playing, refilled behind the play position
    AUDIO_DEC_PAUSED = 3,
};

struct AudioDec {
    int32_t state;
    uint8_t header[40];
    int32_t header_count;
    // Main-memory ring.
    uint8_t* data;
    int32_t put;  // write position
    int32_t count;
    int32_t size;
    int32_t total_put;
    // IOP ring (IOP addresses are 32-bit).
    uint32_t iop_buff;
    int32_t iop_size;
    int32_t iop_put;
    int32_t iop_pause_pos;
    int32_t total_sent;
    // Silence, played while paused.
    uint32_t iop_zero;
    int32_t iop_zero_size;
};

int audioDecCreate(AudioDec* dec, uint8_t* ring, int ring_size, uint32_t iop_ring, int iop_size, uint8_t* zero,
                   uint32_t iop_zero, int zero_size, int volume_percent, int core);
// The free space for the next bytes, in up to two areas (the second may be
// empty).
void audioDecBeginPut(AudioDec* dec, uint8_t** area1, int* size1, uint8_t** area2, int* size2);
// Accounts for n bytes written into the areas.
void audioDecEndPut(AudioDec* dec, int n);
// 1 once the IOP ring has been filled.
int audioDecIsPreset(AudioDec* dec);
// Moves whole 1 KiB units into the IOP ring; returns the bytes moved.
int audioDecSendToIOP(AudioDec* dec);
int audioDecStart(AudioDec* dec);
int audioDecResume(AudioDec* dec);
void audioDecPause(AudioDec* dec);
void audioDecReset(AudioDec* dec);
