// What the flickering-light controller calls beyond the sources the room
// files target compiles: its sequence file comes from the heap at once (the
// target copies the input into it), room 18 is resident and drawn in
// buffer 0, and lights are set nowhere.
#include <cstdlib>

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/gra3dLight.h"
#include "game/map/MapLoad.h"
#include "game/system/heap.h"

namespace RoomFilesEdges {
// The size the next controller's sequence file has.
int light_file_size = 0;
}  // namespace RoomFilesEdges

MAP_ROOM_DAT MapLoadBuff[2];
int MapLoadCheckDrawFlg(int buffer) { return buffer == 0 ? 1 : 0; }
void* MapLoadGetRoomData(MAP_ROOM_DAT*, int, uint32_t* size) {
    if (size != nullptr) *size = 0;
    return nullptr;
}

int GetFileSize(int) { return RoomFilesEdges::light_file_size; }
void* LoadReqGetAddr(int, void* buffer, int* handle_out) {
    if (handle_out != nullptr) *handle_out = -1;
    return buffer;
}
int IsLoadEnd(int) { return 1; }
int FileLoadCancelWait(int) { return 0; }

HEAP_WRK* GetSystemHeapWrkP(void) { return nullptr; }
void* heapCtrlMalloc(HEAP_WRK*, int size, int, int, int) { return size > 0 ? std::malloc(size_t(size)) : nullptr; }
void heapCtrlFree(HEAP_WRK*, void* address, int, int, int) { std::free(address); }

void gra3dSetLight(int, const G3DLIGHT*) {}
void gra3dLightEnable(int, int) {}
void gra3dApplyLight() {}
