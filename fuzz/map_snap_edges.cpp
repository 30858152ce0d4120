// What the map places call beyond the sources the map_snap target compiles:
// no mark layout exists, nothing is loaded, the layout engine has no items,
// the heap is the C heap and the log is silent.
#include <cstdarg>
#include <cstdint>
#include <cstdlib>

#include "game/2d/B2dCtl.h"
#include "game/file/filetable.h"
#include "game/file/fileload.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapLoad.h"
#include "game/map/MarkDat.h"
#include "game/map/MarkEvent.h"
#include "game/map/map_hit.h"
#include "game/system/heap.h"
#include "vantor/vantor_log.h"

INGAME_WRK ingame_wrk;

CMarkDat::CMarkDat() { Clear(); }
CMarkDat::~CMarkDat() {}
void CMarkDat::Clear() { ready_ = 0; }
int CMarkDat::IsReady() { return 1; }
int CMarkDat::GetFloor(int floor) const { return floor; }
int CMarkDat::GetPhfNo(int, int) const { return -1; }
int CMarkDat::GetHandle(int, int) const { return -1; }
const float* CMarkDat::GetLayerRect(int, int) const { return nullptr; }
void CMarkDat::SetupLayers() {}
void CMarkDat::Measure(int32_t*, int, int, int, int) {}

int MarkEventIsSpecialRoom() { return 0; }
int MapLoadGetRoomNoNow() { return -1; }
int HcBaseIsInRectXZ(const float*, const float (*)[4]) { return 0; }
int B2dItemGetQuad(int32_t corners[4][2], const B2D_ITEM*, const B2D_ITEM*) {
    for (int i = 0; i < 4; ++i) corners[i][0] = corners[i][1] = 0;
    return 0;
}
int B2dCtlGetItemNum(int) { return 0; }
B2D_ITEM* B2dCtlGetItemList(int) { return nullptr; }

int GetFileSize(int) { return -1; }
int LoadReq(int, void*) { return -1; }
int IsLoadEnd(int) { return 1; }
int FileLoadCancelWait(int) { return 3; }

HEAP_WRK* GetSystemHeapWrkP(void) { return nullptr; }
void* heapCtrlMalloc(HEAP_WRK*, int size, int, int, int) {
    return std::aligned_alloc(64, (size_t(size) + 63) / 64 * 64);
}
void heapCtrlFree(HEAP_WRK*, void* address, int, int, int) { std::free(address); }

int Vantor_LogPrintf(const char*, ...) { return 0; }
