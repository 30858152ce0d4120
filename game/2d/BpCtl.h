// Layout packages: the 45 slots that load layout files by file number (a
// "phf" package with one ".b2d" member and its TIM2 textures, or a bare
// ".b2d" file), set them up in the layout engine, play their labels and, once
// a frame, step and draw every active layout and then the common fade layer.
// A slot's handle (0-44) is the layout number the engine uses. Game thread
// only; the files themselves arrive through the load queue.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

// Slot states (the low four bits of the flag word) and flags.
enum : uint32_t {
    BP_STATE_LOADING = 1,
    BP_STATE_READY = 2,
    BP_STATE_PLAYING = 3,
    BP_STATE_ENDED = 4,
    BP_STATE_MASK = 0xF,
    BP_FLAG_NO_DRAW = 0x10,         // neither stepped nor drawn
    BP_FLAG_CALLER_BUFFER = 0x100,  // the buffer is the caller's, never freed here
};

struct BP_CTL_ENT {
    int32_t handle;
    int32_t file_no;   // -1 free
    int32_t load_req;  // load-queue handle, -1 none
    void* buffer;
    void* layout;      // the ".b2d" data inside the buffer
    void* work;        // the engine's items and keys (system heap)
    void* tex;         // the texture table (system heap), none for a bare file
    uint32_t flags;
    int32_t field20;   // 1 stepped by the frame pass
    uint32_t size;        // bytes of the file in the buffer
    uint32_t layout_size; // bytes of the ".b2d" data
    int32_t failed;       // a set-up attempt failed for want of room (reported once)
    int32_t refused;      // the file arrived but is no layout: the slot holds none
};

extern BP_CTL_ENT bp_ctl[B2D_LAYOUT_NUM];

// Lowest (Last: highest) free slot loading the file, or -1 when every slot
// is taken, the file is unknown or empty, or no buffer can be placed for it
// (each logged). A null buffer lets the slot place the file itself; a
// caller's buffer must hold the file's size from the file table.
int BpCtlLoadReq(int file_no, void* buffer);
int BpCtlLoadReqLast(int file_no, void* buffer);
int BpCtlGetHandleByFileNo(int file_no);  // the lowest slot with the file, or -1
int BpCtlGetState(int handle);            // 1-4, -1 bad or free handle
// 1 in states 2-4, 0 loading, -1 bad or free, or a file refused after it
// arrived.
int BpCtlIsDataReady(int handle);
// 1 when every used slot is set up; a refused file does not count.
int BpCtlIsDataReadyAll();
// The one question a caller waits on: 1 while the slot's file is on its way
// (loading, or waiting to be set up), 0 once it is set up and also when there
// is no layout to wait for: a refused request (-1), a free slot, or a file
// that arrived but is no layout. A caller then goes on, with or without the
// layout.
int BpCtlIsLoading(int handle);
// 0, -1 bad or free handle, -2 not set up, -3 no such label. Starts the
// label, rewinds the layout (Ex: only with `rewind`) and makes it play.
int BpPlayLabel(int handle, const char* label);
int BpPlayLabelEx(int handle, const char* label, int rewind);
int BpPlayLabelAll(const char* label);  // how many used slots could not play it
int BpCtlRelease(int handle);           // 0, -1 bad or free handle
void BpCtlReleaseAll();
// Flag word operations; invalid handles are ignored (Get: 0).
void BpCtlSetFlag(int handle, uint32_t bits);
void BpCtlClearFlag(int handle, uint32_t bits);
uint32_t BpCtlGetFlag(int handle);
void BpCtlSetField20(int handle, int on);

void BpCtlFrameReset();
void BpCtlFrameSkip();
int BpCtlIsFrameDone();
// The frame pass: 0 when it already ran this frame, -1 when a step failed,
// else the number of slots not in state 4. A slot whose set-up is short of
// heap room stays loading and is tried again each pass without stopping it.
int BpCtlMain();
// One slot's step at once: 0, -1 step failed, -2 state outside 1-4 (and for
// a handle outside 0-44).
int BpCtlDrawOne(int handle);
int BpCtlDrawBegin();
int BpCtlDrawEnd();

int BpGetDrawHandle();
void* BpGetLoadPack();  // the package being set up, or none
uint32_t BpGetLoadPackSize();

// The layout arena, in console addresses.
extern uint32_t bp_arena_cur, bp_arena_end;
void BpArenaSet(uint32_t address, uint32_t size);
// The current address, advanced by the size rounded up to 256; 0 when that
// passes the end (the address has advanced all the same).
uint32_t BpArenaAlloc(uint32_t size);

// 1 when the layout holding that file has finished its longest animation,
// and when no set-up layout holds the file (nothing is playing); 0 while it
// plays or is still loading.
int BpCtlIsLoadEnd(int file_no);
B2D_PART* B2dCtlGetLongestPart(int handle);
int B2dPartIsPlaying(const B2D_PART* part);
int B2dItemIsPlaying(const B2D_ITEM* item);

// Start and end of the layout system; BpCtlSetHooks installs the default
// hooks (all but the error hook).
int B2dSystemInit();
void B2dSystemEnd();
void BpCtlSetHooks();
