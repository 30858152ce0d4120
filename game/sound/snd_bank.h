// Sound banks: a body file (ADPCM samples, loaded straight into sound
// memory) and its header file n + 1 (the HXD header with one SOUND_INFO
// record per sound, loaded into main memory). Bank slots share the file
// records of banks that open the same files. Game thread only; the load and
// cancel callbacks run on the load queue's thread and only set a flag or
// free memory.
#pragma once

#include <cstdint>

#include "game/sound/sound3d.h"

// The HXD header: 32 bytes, then the records.
enum : int {
    HXD_HEADER_BYTES = 32,
    HXD_COUNT_OFFSET = 8,
    HXD_PACKET_OFFSET = 20,
};

struct SOUND_INFO {
    uint32_t reserved0;
    int32_t start;  // byte offset of the sample in the body
    int16_t pitch;  // base pitch, 4096 = 48000 Hz
    int16_t volume;  // 0..128
    int16_t adsr1;
    uint16_t adsr2;
    uint8_t flags;  // bit 0 core 0, bits 1-3 group, bit 4 3D, bit 5 looping
    uint8_t reserved17;
    int16_t pan;   // 0 left, 64 centre, 128 right
    int32_t loop;  // banks: bytes from the sample start
    int32_t end;   // banks: bytes from the sample start
};
static_assert(sizeof(SOUND_INFO) == 28);

enum : int {
    SND_BANK_ONE_WRK_SIZE = 80,
    SND_NO_VOICE = 0x300000,
};

int SndBankGetOneWrkSize(void);
// Lays the bank tables into work; returns the end of what they take.
void* SndBankInitAll(void* work, int slots, int priority);
int SndBankGetFreeBankNum(void);
// The bank handle (a slot index), or -1.
int SndBankNew(int body_file, int header_file, int ignored);
int SndBankIsReady(int bank);
// 4 with the outputs set when ready, 1 when not ready, 3 for bank -1. A
// header that claims more records than it holds gives a count of 0.
int SndBankGetInfo(int bank, int* count, SOUND_INFO** records);
int SndBankRelease(int bank);
int SndBankSet3D(int bank, float* position);
int SndBankIsLoopSnd(int bank, int sound);
// Volume 0..16383; the voice handle or SND_NO_VOICE.
int SndBankPlay(int bank, int sound, int reverb, int ignored, int volume, int pitch, int frames, SND_3D_SET* set);
int SndBankGetFileNo(int bank, int* file);

void intrSndBankFileBD(void* destination, void* record);
void intrSndBankFileHXD(void* destination, void* record);
void intr_LoadCancelBDFunc(void* destination, void* record);
void intr_LoadCancelHXDFunc(void* destination, void* record);
