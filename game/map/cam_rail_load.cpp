// The rail file: loaded into a system-heap buffer at the start of play and
// freed at its end.
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/map/cam_rail.h"
#include "game/system/heap.h"
#include "vantor/vantor_log.h"

namespace {

void* s_buffer = nullptr;

}  // namespace

void CamRailDataLoad() {
    CamRailDataFree();
    const int size = GetFileSize(kCamRailFile);
    if (size <= 0) return;
    s_buffer = heapCtrlMalloc(GetSystemHeapWrkP(), size);
    if (s_buffer == nullptr) {
        Vantor_LogPrintf("CamRailDataLoad: no room for the %d bytes of file %d; rail cameras are off\n", size,
                         kCamRailFile);
        return;
    }
    LoadReq(kCamRailFile, s_buffer);
    CamRailSetData(s_buffer, static_cast<uint32_t>(size));
}

void CamRailDataFree() {
    if (s_buffer == nullptr) return;
    CamRailSetData(nullptr, 0);
    heapCtrlFree(GetSystemHeapWrkP(), s_buffer);
    s_buffer = nullptr;
}
