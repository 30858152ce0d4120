/*
 * Answers each call with a fixed failure, -1 or a null part, and keeps no slot or other state.
 */
#include "game/2d/BpCtl_standin.h"

int BpCtlLoadReq(int, void*) { return -1; }
int BpCtlLoadReqLast(int, void*) { return -1; }
int BpCtlIsDataReady(int) { return -1; }
int BpCtlRelease(int) { return -1; }
int BpCtlGetHandleByFileNo(int) { return -1; }
int BpPlayLabel(int, const char*) { return -1; }
int BpPlayLabelEx(int, const char*, int) { return -1; }
B2D_PART* B2dCtlGetLongestPart(int) { return nullptr; }
