// Feeds arbitrary bytes to the scene files: a scene package taken apart as
// the slot's load does (entries, header, name groups, variants), light
// settings checked against their count, the volume table applied, and the
// package's camera and light tracks (or, for a refused package, the raw
// bytes as both tracks) played by the track player to their end with the
// blends, light selections and light changes of every frame. Every entry
// handed out must lie inside the package; nothing may be read outside the
// buffers, each allocated at its exact size.
//
// Input: a flags byte (bit 0 PAL mode), three 16-bit little-endian lengths,
// then the package, the light settings and the volume table of those
// lengths. The target compiles the scene table, the package parse, the track
// player, the pack readers, the light helpers and the vector math; the load
// queue, the heap, the video mode, the 3D layer's light set and state and the
// log are replaced below. Seeds: fuzz/corpus/scene_fuzz/. Run with -max_len=16384.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/g3dCore.h"
#include "game/graph3d/g3dGeom.h"
#include "game/graph3d/gra3dLight.h"
#include "game/ingame/scene.h"
#include "game/ingame/scene_dat.h"
#include "game/ingame/scene_fod.h"
#include "game/system/heap.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

namespace {

bool pal = false;

// A heap copy of exactly `n` bytes at a 64-byte boundary, as the scene
// buffers are (null for none).
uint8_t* Copy(const uint8_t* data, size_t n) {
    if (n == 0) return nullptr;
    void* p = nullptr;
    if (posix_memalign(&p, 64, n) != 0) std::abort();
    std::memcpy(p, data, n);
    return static_cast<uint8_t*>(p);
}

void Inside(const uint8_t* p, uint32_t size, const uint8_t* block, uint32_t block_size) {
    if (p < block || p + size > block + block_size) std::abort();
}

void Play(FOD_TRACK camera, FOD_TRACK light) {
    static FOD_CTRL fod;
    const float offset[4] = {1, 2, 3, 0};
    FodInit(&fod, camera, light, {}, offset);
    FOD_CAMERA_DATA values{};
    FodGetFirstCam(&values, &fod, offset);
    static G3DLIGHT lights[FOD_LIGHT_MAX];
    static GRA3DLIGHTDATA set;
    FodSetFrame(&fod, fod.frame_num / 2);
    for (int step = 0; step < 4000 && FodNextFrame(&fod, 9) == 0; ++step) {
        FodLerpLights(&fod, lights);
        FodLerpCam(&fod, &values);
    }
    for (const char* selector : {"room", "c012", "f023", ""}) FodChangeFodLightToGra3dLight(&set, &fod, selector);
    FodSetMyLight(&fod, "o001");
    FodSetSpotLights(lights, 12);
    float pos[4], target[4];
    FodGetDropSpotPos(&fod, "room", pos, target);
    for (int type = 0; type < 5; ++type) FodChangeLightParameter(&fod, 1, 1, 1, 50, 30, type, 1, type, 12);
    FodChangeHandSpotLightParameter(&fod, 1, 1, 1, 50, 30);
}

}  // namespace

// What the sources call beyond themselves.
int GetFileSize(int) { return -1; }
int LoadReq(int, void*) { return -1; }
HEAP_WRK* GetSystemHeapWrkP(void) { return nullptr; }
void* heapCtrlMalloc(HEAP_WRK*, int size, int, int, int) { return std::malloc(size_t(size)); }
void heapCtrlFree(HEAP_WRK*, void* address, int, int, int) { std::free(address); }
int Vantor_LogPrintf(const char*, ...) { return 0; }
bool GetPALMode() { return pal; }
float GetFrameTimeScale() { return pal ? 1.2f : 1.0f; }
void gra3dSetAmbient(const float*) {}
void gra3dSetLightData(const GRA3DLIGHTDATA*, const float*) {}
// What the light helpers' falloff and cone sums read; the scene code calls
// neither.
int32_t* g3dGetGlobalStateRef(int) {
    static int32_t state = 0;
    return &state;
}
float g3dCalcAngle(const float*, const float*, const float*) { return 0.0f; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 7) return 0;
    pal = (data[0] & 1) != 0;
    size_t len[3];
    for (int i = 0; i < 3; ++i) len[i] = size_t(data[1 + 2 * i]) | size_t(data[2 + 2 * i]) << 8;
    data += 7;
    size -= 7;
    uint8_t* parts[3];
    uint32_t sizes[3];
    for (int i = 0; i < 3; ++i) {
        const size_t take = len[i] < size ? len[i] : size;
        parts[i] = Copy(data, take);
        sizes[i] = uint32_t(take);
        data += take;
        size -= take;
    }

    static SCENE_CTRL slot;
    std::memset(static_cast<void*>(&slot), 0, sizeof slot);
    slot.scene = 2;
    slot.light_buf = parts[1];
    slot.light_size = sizes[1];
    if (SceneCtrlTakePackage(&slot, parts[0], sizes[0])) {
        for (int i = 0; i < SCENE_PACK_ENTRY_NUM; ++i) Inside(slot.entry[i], slot.entry_size[i], parts[0], sizes[0]);
        if (slot.man_num > 8 || slot.door_num > 8 || slot.furn_num > 8 || slot.item_num > 8) std::abort();
        Play({slot.entry[1], slot.entry_size[1]}, {slot.entry[2], slot.entry_size[2]});
    } else {
        Play({parts[0], sizes[0]}, {parts[0], sizes[0]});
    }
    int count = 0;
    if (const uint8_t* settings = SceneLightSettingsGet(&slot, &count)) {
        uint32_t sum = 0;
        const size_t used = 16 + 144 * size_t(count) + 128;
        for (size_t i = 0; i < used; ++i) sum += settings[i];
        if (sum == 0xFFFFFFFF) std::abort();
    }
    SceneVolDataApplyBuf(parts[2], sizes[2]);
    for (uint8_t* p : parts) std::free(p);
    return 0;
}
