// The game's entry and life cycle: GameMain waits for the game's data, starts
// the console side once (heaps, packet buffers, the sound and file side,
// memory cards, graphics, the vblank semaphore, pads, the random seed) and
// then runs the game system for ever: start, frames until the soft-reset
// chord has been held for 60 frames, end, start again. Game thread only,
// except the vblank callback.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/system/heap.h"

struct EEIOP_DEF;
struct sceGsDrawEnv1;

// Game-thread entry; returns only when the system cannot start (the process
// then ends with that status).
int GameMain(void);

// One-time system start. False, after logging why, when the file and sound
// side cannot start (no readable file table).
bool InitMainSystem(void);
// The packet buffers' two halves of 2 MB each, the first one current.
void InitPacketBuffers(void);

void GameSystemStart(void);
void GameSystemFrame(void);
void GameSystemEnd(void);

// The start-point tools' frame entry, run first in every game-system frame:
// the port hands it over at start (null: none).
void GameSystemSetWarpFrame(void (*frame)(void));
// The event jumps' frame step, run after the warp engine's.
void GameSystemSetEventsFrame(void (*frame)(void));

// One frame of the soft-reset count on pad 0's held buttons: true when the
// chord L1+L2+R1+R2+START+SELECT has now been held for 60 consecutive frames
// (the caller then clears the count). A set soft-reset lock keeps the count
// at 0 before the test.
bool SoftResetCheck(void);

// Heaps: the IOP heap (work memory of the file and sound side), the object
// heap behind the game's new and delete, and the system heap.
HEAP_WRK* GetIopHeapWrkP(void);
void* systemGetMem(int size);
void systemFreeMem(void* address);
void InitSystemHeap(void);
// Empties the object heap and the system heap again (soft reset).
void InitCppAndSystemHeap(void);

// The sound side's start-up record as the game starts it: module files, load
// queue and slot counts, priorities, sound memory and the file table. The
// allocator is left empty: the game's is the system heap.
void SystemONSettings(EEIOP_DEF* def);
// Fills the sound side's start-up record and starts it; ee_iopInit's result.
int InitSystemON(void);

// Graphics and vblank pacing (gs_system).
extern int32_t SYSTEM_VBLANK_WAIT_NUM;
// Read by the vblank callback on the vblank thread.
extern std::atomic<int> vblank_sema;
extern sceGsDrawEnv1* pdrawenv1;
extern sceGsDrawEnv1* pdrawenv1_other;
extern sceGsDrawEnv1* pdrawenv2;
extern sceGsDrawEnv1* pdrawenv2_other;

void InitGraphics(void);
void InitVBlank(void);
void SystemSetVCallback(void);
void SetFrameBuffer(void);
void SetDisplayPos(int mode);
void SetGsResetGraph(int mode, int interlace);
void SetPCRTC(int frame, int mode);
void ChangeVideoMode(int mode);
void SetVBlankWaitNum(int n);
// Waits for the frame's vblanks: the override or SYSTEM_VBLANK_WAIT_NUM,
// less those already passed since the last wait, and always at least one.
void WaitVBlank(void);
void SwapDBuff(void);
// End of every frame: vblank wait, frame count, buffer swap, packet kick and
// the renderer's frame end.
void SendDMAMain(void);

namespace VantorGameMainTest {
// Vblank callbacks seen so far.
uint64_t VBlankCount(void);
}  // namespace VantorGameMainTest
