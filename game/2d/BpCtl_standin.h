// Layout packages: the 45 slots that load layout files by file number, set
// them up in the layout engine, play their labels and draw them once a
// frame. A slot's handle is the layout number the engine uses.
//
// Not in place yet: these stand-ins keep the names and signatures the layout
// objects call and load nothing (no slot is ever taken, so every handle is
// refused); the layout package unit replaces them.
#pragma once

#include "game/2d/B2dCtl.h"

// The handle of a slot that loads the file (lowest / highest free slot), or
// -1. A null buffer lets the slot place the file itself.
int BpCtlLoadReq(int file_no, void* buffer);
int BpCtlLoadReqLast(int file_no, void* buffer);
// 1 once set up, 0 while loading, -1 for a free or bad handle.
int BpCtlIsDataReady(int handle);
int BpCtlRelease(int handle);
// The lowest slot holding the file, or -1.
int BpCtlGetHandleByFileNo(int file_no);
// 0, -1 bad handle, -2 not set up, -3 no such label.
int BpPlayLabel(int handle, const char* label);
int BpPlayLabelEx(int handle, const char* label, int rewind);
// The unfrozen part with the longest finite animation, or none.
B2D_PART* B2dCtlGetLongestPart(int handle);
