// Sound-memory heap and voice allocation, kept on the EE side: where bank
// bodies, stream buffers, the stop block and reverb work areas live in the
// 2 MiB of sound memory, and which of each core's 24 voices are taken.
//
// The heap is a list of up to 50 blocks in address order, each with the free
// gap behind it; one EE semaphore guards it (the game thread and the load
// queue's thread both allocate and release). The voice bitmaps belong to the
// game thread alone.
#pragma once

#include <cstdint>

void SPUMemoryInit(uint32_t start, uint32_t size);
// Best fit of size rounded up to 64 bytes; 0 when nothing fits.
uint32_t GetSPUMemory(uint32_t size);
// 1 when a block starting at address was freed, else 0.
int ReleaseSPUMemory(uint32_t address);
// A reverb work area of size bytes ending just below a 128 KiB boundary; the
// result is its last byte address (the effect end register's value), 0 when
// none fits.
uint32_t GetSPUEffectMemory(uint32_t size);
int ReleaseSPUEffectMemory(uint32_t end_address);
uint32_t SPUQueryMaxFreeSize(void);
uint32_t SPUQueryTotalFreeSize(void);
void PrintBufferState(void);

void InitSPUVoice(void);
void InitSPUVoiceCore(int core);
// Lowest free voice of the core, now taken; -1 when all 24 are taken.
int GetSPUVoiceCore(int core);
void FreeSPUVoiceCore(int core, int voice);
int GetFreeVoiceNum(void);
