// The path pack holder and the path requests.
#include "game/map/camVci.h"

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/file/pack.h"
#include "game/map/event_camera.h"
#include "game/map/map_camera.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

namespace {

camVci ev_cam_vci;

}  // namespace

VCI_CAM_CTRL vci_cam_ctrl;

camVci* GetEvCamVci() { return &ev_cam_vci; }

// The point count sits at byte 6. A path of 112 bytes has (112 - 16) / 48 = 2 points of room, just
// enough for the minimum. Dividing the size avoids a product that could overflow.
int VciPathCheck(const void* path, uint32_t size) {
    if (path == nullptr || size < sizeof(VCI_CAMERA_HEADER)) return 0;
    const uint32_t n = Get2Byte(static_cast<const uint8_t*>(path) + 6);
    return n >= 2 && (size - sizeof(VCI_CAMERA_HEADER)) / sizeof(VCI_CAMERA_POINT) >= n ? 1 : 0;
}

void camVci::Load() {
    const int fileSize = GetFileSize(kVciFile);
    // The space is 0x3000 bytes, up to the mark layouts.
    if (fileSize <= 0 || static_cast<uint32_t>(fileSize) > kVciEnd - kVciAddress) {
        Vantor_LogPrintf("camVci: file %d (%d bytes) does not fit at 0x%08X\n", kVciFile, fileSize, kVciAddress);
        pack = nullptr;
        size = 0;
        handle = -1;
        return;
    }
    pack = Vantor_GetHostPointer(kVciAddress);
    size = static_cast<uint32_t>(fileSize);
    // The load is only queued and `pack` is set at once, so wait for IsLoadEnd before calling
    // SetEvCam.
    LoadReqGetAddr(kVciFile, pack, &handle);
}

// The leading :: reaches the file loader's function, which the member of the same name hides.
int camVci::IsLoadEnd() { return ::IsLoadEnd(handle); }

void camVci::Release() {
    pack = nullptr;
    size = 0;
    handle = 0;
}

void camVci::SetEvCam(int n) {
    if (pack == nullptr) return;
    void* path = Pk4GetData(pack, n, size);
    if (path == nullptr) return;
    const uint32_t room = size - static_cast<uint32_t>(static_cast<uint8_t*>(path) - static_cast<uint8_t*>(pack));
    // An entry with a header gives its size; one without may use the rest of the pack.
    const bool headed = static_cast<int32_t>(Get4Byte(static_cast<uint8_t*>(pack) + 4)) > 0;
    const uint32_t entry = headed ? Pk4GetSize(pack, n, size) : room;
    // Takes the smaller limit, so an entry size from the file cannot carry the check past the end
    // of the pack.
    if (!VciPathCheck(path, entry < room ? entry : room)) {
        Vantor_LogPrintf("camVci: path %d is refused\n", n);
        return;
    }
    EventCameraVCIReqAddr(static_cast<const VCI_CAMERA_HEADER*>(path));
}

void camVci::DelEvCam() {
    EventCameraCut();
    Vantor_LogPrintf("camVci: the event camera path ends\n");
}

// The path is kept by pointer in both control blocks, so its memory must stay in place while the
// camera uses it. Playback starts again at frame 0.
void EventCameraVCIReqAddr(const VCI_CAMERA_HEADER* path) {
    EventCameraSetVCIAddress(path);
    EventCameraVCICtrlInit(path);
    MapCamSetEventCameraFlg(1);
}

void EventCameraVCIReq(int n) {
    // The table's words and paths are outside data: everything stays below
    // the end of console memory.
    constexpr uint64_t kRegion = VantorMemory::kMainEnd - kVciTableAddress;
    // Path 3 has its word at byte 28. The 64-bit sum cannot wrap for a large n, and a negative n
    // is refused before the table is read.
    const uint64_t word = 16 + 4 * static_cast<uint64_t>(n);
    if (n < 0 || word + 4 > kRegion) {
        Vantor_LogPrintf("camVci: path table entry %d is refused\n", n);
        return;
    }
    const uint8_t* table = reinterpret_cast<const uint8_t*>(Vantor_GetHostPointer(kVciTableAddress));
    const uint32_t offset = Get4Byte(table + word);
    // The offset is tested first, because the subtraction after it would wrap for one beyond the
    // region.
    if (offset >= kRegion || !VciPathCheck(table + offset, static_cast<uint32_t>(kRegion - offset))) {
        Vantor_LogPrintf("camVci: path table entry %d (offset 0x%X) is refused\n", n, offset);
        return;
    }
    EventCameraVCIReqAddr(reinterpret_cast<const VCI_CAMERA_HEADER*>(table + offset));
}

void EventCameraVCICtrlInit(const VCI_CAMERA_HEADER* path) {
    vci_cam_ctrl.path = path;
    vci_cam_ctrl.frame = 0;
}

void EventCameraSetVCIAddress(const VCI_CAMERA_HEADER* path) { event_camera_ctrl.path = path; }
