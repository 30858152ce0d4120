// Plays arbitrary bytes as an event camera path: the bytes become entry 0 of
// a path pack placed in console memory with the bytes behind it poisoned;
// the pack holder takes the entry only when its points lie inside it, and a
// taken path is then played for its frames (at most 70) and held. Nothing
// may be read outside the entry.
//
// The same bytes are then the rail file: the first start record's rail (or
// room 0, type 100) starts for a player standing at the first record's
// point, and steps a few frames while she walks. Nothing may be read outside
// the bytes.
//
// The target compiles the path holder and player, the rail camera, the pack
// reader and the console memory; the camera setters, the event camera, the
// player and the load queue are replaced here. Seeds:
// fuzz/corpus/camera_path_fuzz/. Run with -max_len=4096.
#include <sanitizer/asan_interface.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/player/player.h"
#include "game/graph3d/gra3d.h"
#include "game/map/cam_rail.h"
#include "game/map/camVci.h"
#include "game/map/event_camera.h"
#include "vantor/vantor_memory.h"

namespace {

constexpr uint32_t kPackAt = 0x1000000;
constexpr size_t kWindow = 0x20000;
constexpr uint32_t kEntryAt = 32;
constexpr int kMaxFrames = 70;

int g_flag = 0;
float g_sink = 0.0f;

void Sink(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (std::isfinite(v[i])) g_sink += v[i];
}

}  // namespace

extern "C" {
int Vantor_LogPrintf(const char*, ...) { return 0; }
void Vantor_LogFlush(void) {}
}

EVENT_CAMERA_CTRL event_camera_ctrl;
void MapCamSetEventCameraFlg(int on) { g_flag = on; }
void EventCameraCut() {
    g_flag = 0;
    event_camera_ctrl.path = nullptr;
}
void MapCamGra3dcamSetPositionAddOffset(const float* v, int) { Sink(v, 4); }
void MapCamGra3dcamSetTargetAddOffset(const float* v, int) { Sink(v, 4); }
void gra3dcamSetRoll(float roll) { Sink(&roll, 1); }
void gra3dcamSetFov(float fov) { Sink(&fov, 1); }
void gra3dcamSetPosition(const float* v) { Sink(v, 4); }
void gra3dcamSetTarget(const float* v, int) { Sink(v, 4); }
GRA3DCAMERA* gra3dGetCamera() { return nullptr; }
void gra3dApplyCamera(GRA3DCAMERA*, int, int) {}
void sceVu0ApplyMatrix(float* out, const float (*)[4], const float* a) { std::memcpy(out, a, 4 * sizeof(float)); }
void WorldToScreenPos(const float* p, float* x, float* y) {
    *x = p[0];
    *y = p[2];
}

PLYR_WRK g_player;
PLYR_WRK* PlyrGetCurWrk() { return &g_player; }
int OutSightChk(const float* pos, const float*, float, float, float) { return pos[0] < g_player.pos[0]; }
int GetFileSize(int) { return -1; }
void* LoadReqGetAddr(int, void* buffer, int* handle) {
    *handle = -1;
    return buffer;
}
int IsLoadEnd(int) { return 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kWindow - kEntryAt) return 0;
    auto* pack = reinterpret_cast<uint8_t*>(Vantor_GetHostPointer(kPackAt));
    const uint32_t total = kEntryAt + static_cast<uint32_t>(size);
    // PK4 with entry headers: one entry named "p", its data the input.
    const uint32_t head[8] = {0, 1, 1, 0, 16 + 4, 12, static_cast<uint32_t>(size), 'p'};
    std::memcpy(pack, head, sizeof head);
    std::memcpy(pack + kEntryAt, data, size);
    ASAN_POISON_MEMORY_REGION(pack + total, kWindow - total);

    camVci* vci = GetEvCamVci();
    vci->pack = pack;
    vci->size = total;
    g_flag = 0;
    vci->SetEvCam(0);
    if (g_flag) {
        VCI_CAMERA_HEADER h;
        std::memcpy(&h, data, sizeof h);
        const int frames = h.frames + 2 < kMaxFrames ? h.frames + 2 : kMaxFrames;
        for (int i = 0; i < frames; ++i) EventCameraVCIPlay();
    }
    vci->DelEvCam();
    vci->Release();
    EventCameraVCICtrlInit(nullptr);
    ASAN_UNPOISON_MEMORY_REGION(pack + total, kWindow - total);

    // The bytes as the rail file.
    CamRailSetData(data, static_cast<uint32_t>(size));
    int room = 0, type = 100;
    g_player = PLYR_WRK{};
    g_player.pos[3] = 1.0f;
    // The room and type bytes at 32 and 33, the player's x, y, z at 48.
    if (size >= 32 + 16 + 3 * sizeof(float)) {
        room = data[32];
        type = data[33];
        std::memcpy(g_player.pos, data + 32 + 16, 3 * sizeof(float));
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(g_player.pos[k])) g_player.pos[k] = 0.0f;
    }
    CamRailStart(room, type);
    for (int i = 0; i < 8; ++i) {
        g_player.pos[0] += 7.0f;
        g_player.rot[1] += 0.5f;
        CamRailMain();
    }
    CamRailOff();
    CamRailSetData(nullptr, 0);
    return 0;
}
