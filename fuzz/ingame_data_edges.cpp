// What the door states, furniture rows and area data call beyond the sources
// the ingame_data target compiles: nothing is loaded, the heap is the C
// heap, no character is current and the log is silent.
#include <cstdarg>
#include <cstdint>
#include <cstdlib>

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/player/player.h"
#include "game/system/heap.h"
#include "vantor/vantor_log.h"

int GetFileSize(int) { return -1; }
int LoadReq(int, void*) { return -1; }
HEAP_WRK* GetSystemHeapWrkP(void) { return nullptr; }
void* heapCtrlMalloc(HEAP_WRK*, int size, int, int, int) { return std::malloc(size_t(size)); }
void heapCtrlFree(HEAP_WRK*, void* address, int, int, int) { std::free(address); }
PLYR_WRK* PlyrGetCurWrk() { return nullptr; }
int Vantor_LogPrintf(const char*, ...) { return 0; }
