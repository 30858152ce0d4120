// Feeds arbitrary bytes to the room files' preparations as one file of
// exactly that size, placed in console memory with the bytes behind it
// poisoned, once as each kind of file: height file, region file, collision
// ("rcb") file and position file. A file that is taken is then queried the
// way the game queries it (floors and floor lines; position, label, zone,
// camera and line-blocker searches; push-out, line hits, footstep areas,
// floors and motion objects), moved, and handed in again. The bytes are also
// the flickering lights' sequence file, whose curve is then played for a
// few hundred frames. Nothing may be read or written outside the file.
//
// The target compiles the map's file modules, the light controller and the
// console memory (include paths: the checkout); the room buffers, the door
// walls and the log are replaced here, the rest in room_files_edges.cpp. Seeds: fuzz/corpus/room_files_fuzz/, written by
// fuzz/corpus/make_room_seeds.py. Run with -max_len=4096.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/map/LightCtl.h"
#include "game/map/MapRcb.h"
#include "game/map/PosFile.h"
#include "game/map/RegDat.h"
#include "game/map/map_height.h"
#include "game/map/map_rectangle.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_rand.h"

namespace RoomFilesEdges {
extern int light_file_size;
}

namespace {

constexpr uint32_t kFileAt = 0x1000000;
constexpr size_t kWindow = 0x20000;
void* g_rcb = nullptr;

}  // namespace

extern "C" {
int Vantor_LogPrintf(const char*, ...) { return 0; }
void Vantor_LogFlush(void) {}
}

// One room (3) resident in buffer 0, its collision the file under test; the
// flickering lights' room (18) is taken as the one shown there too.
int MapLoadGetBuffID(int room) { return room < 0 ? -2 : room == 3 || room == LIGHT_CTL_ROOM ? 0 : -1; }
int MapLoadGetRoomNoNow() { return 3; }
void* MapLoadGetAreaData(int room, int entry) { return room == 3 && entry == 3 ? g_rcb : nullptr; }
// No door or light-region walls stand in the room.
int MapLBuffWallPushOut(float, int, float*) { return 0; }
int MapLBuffLineCheck(int, int, const float*, const float*) { return 0; }

namespace {

// Positions to ask about: fixed ones and some read from the input's tail.
struct Points {
    float p[8][4];
    int n = 0;
};

Points PointsFrom(const uint8_t* data, size_t size) {
    Points pts;
    const float fixed[4][4] = {{0, 0, 0, 1}, {1.5f, -1, 2.5f, 1}, {-3, 2, 7, 1}, {100, 0, -40, 1}};
    for (const auto& f : fixed) std::memcpy(pts.p[pts.n++], f, sizeof f);
    for (size_t at = size >= 48 ? size - 48 : 0; pts.n < 8 && at + 12 <= size; at += 12) {
        std::memcpy(pts.p[pts.n], data + at, 12);
        pts.p[pts.n++][3] = 1;
    }
    return pts;
}

void Height(uint8_t* file, uint32_t size, const Points& pts) {
    MhFirstInit();
    const float offset[4] = {3, 1, -2, 0};
    if (!MhInitMapHeight(file, size, offset, 0)) return;
    float out[4];
    for (int i = 0; i < pts.n; ++i) {
        MhGetMapHeight(out, pts.p[i], 0, i & 1);
        MhHitLineCheck(pts.p[i], pts.p[(i + 1) % pts.n], 0);
    }
    MhSetOffset2(0, offset);
    MhInitMapHeight(file, size, offset, 1);
    MhGetMapHeight(out, pts.p[0], 1, 0);
}

void Region(uint8_t* file, uint32_t size, const Points& pts) {
    RegDatInit();
    MrecReset();
    const int slot = RegDatRegist(file, size);
    if (slot < 0) return;
    RegDatSetOffset(slot, 1, 2, 3);
    const int fileNo = RegDatGetTopAddr(slot)->fileNo;
    for (int i = -1; i <= RegDatGetTopAddr(slot)->stNum + 1 && i < 64; ++i) {
        const int label = static_cast<int>(static_cast<uint32_t>(fileNo) * 1000u + static_cast<uint32_t>(i));
        RegDatGetStPtr4Label2(label);
        if (RegDatVecFind4Label(slot, label) == 0)
            while (RegDatVecNextFind(slot)) {
            }
        for (int k = 0; k < pts.n; ++k) MrecIsInEvent(pts.p[k], label, -1);
    }
    for (int kind = 0; kind <= REG_DAT_KINDS; ++kind) {
        RegDatGetStPtrStart(slot, kind);
        while (RegDatGetNextStPtr(slot)) {
        }
        for (int k = 0; k < pts.n; ++k) {
            REG_DAT_VEC* rect = nullptr;
            RegDatGetRectAndStat(&rect, nullptr, -1, pts.p[k], kind);
            MrecFindRectStat(-1, pts.p[k], kind, nullptr);
        }
    }
    for (int set = 0; set < 3; ++set) {
        MrecSetCameraSet(set);
        for (int k = 0; k < pts.n; ++k) {
            MrecSetCameraInfo(-1, pts.p[k], 1);
            MrecSetCameraInfo(-1, pts.p[k], 8);
            MapHitLineCheck(pts.p[k], pts.p[(k + 1) % pts.n], 0, -1, set == 1);
        }
    }
    MrecGetCameraType();
}

void Collision(uint8_t* file, uint32_t size, const Points& pts) {
    g_rcb = nullptr;
    if (RcbInit(1, 2, file, size) != 0) return;
    g_rcb = file;
    float out[4];
    int list[8];
    RCB_OBJ* pair[2];
    for (int i = 0; i < pts.n; ++i) {
        const float* p = pts.p[i];
        const float* q = pts.p[(i + 1) % pts.n];
        for (int kind = -1; kind <= 6; ++kind) {
            RcbPushOut(0.8f, file, out, p, 0, kind, kind & 1 ? 0 : -1);
            RcbLineHit(file, out, p, q, 1, static_cast<int16_t>(kind), -1);
            RcbFindObj(file, p, kind, 0, -1);
        }
        RcbGetSeObj(file, p, 0);
        RcbGetMotObj(file, 0, p, pair);
        int16_t floor;
        RcbUpdateMhNo(file, i, p, &floor);
        MrecWallPushOut(1.0f, out, p, q, 3, 0, 0);
        MapHitTourouPushOut(1.0f, out, p, q, file, 0);
        MrecSetSEInfo(p, 0);
    }
    RcbGetSeNoList(file, list);
    RcbGetFloorMhNoList(file, 0, list, 8);
    RcbGetFloor(file, 0);
    MrecGetSeNo();
    RcbInit(5, 5, file, size);
    RcbGetFloor(file, 0);
}

int Visit(POS_FILE_ENT* e, void*) { return e->name[0] == 'z'; }

void Position(uint8_t* file, uint32_t size) {
    const int n = PosFileGetNum(file, size);
    for (int i = -1; i <= n && i < 64; ++i) PosFileGetEnt(file, size, i);
    PosFileForEach(file, size, "area_pos", Visit, nullptr);
    PosFileForEach(file, size, "", Visit, nullptr);
}

// The bytes as the light-sequence file, in a heap block of their size.
void LightSequence(const uint8_t* data, size_t size) {
    RoomFilesEdges::light_file_size = static_cast<int>(size);
    CLightCtl ctl;
    if (ctl.Buffer() == nullptr) return;
    std::memcpy(ctl.Buffer(), data, size);
    ctl.LoadReq();
    Vantor_SRand(size + 1);
    ctl.Start();
    for (int frame = 0; frame < 600; ++frame) ctl.Update();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kWindow) return 0;
    const Points pts = PointsFrom(data, size);
    auto* at = reinterpret_cast<uint8_t*>(Vantor_GetHostPointer(kFileAt));
    const uint32_t n = static_cast<uint32_t>(size);
    for (int kind = 0; kind < 4; ++kind) {
        std::memset(at, 0, kWindow);
        std::memcpy(at, data, size);
        ASAN_POISON_MEMORY_REGION(at + size, kWindow - size);
        switch (kind) {
        case 0: Height(at, n, pts); break;
        case 1: Region(at, n, pts); break;
        case 2: Collision(at, n, pts); break;
        default: Position(at, n); break;
        }
        ASAN_UNPOISON_MEMORY_REGION(at + size, kWindow - size);
    }
    LightSequence(data, size);
    // Nothing may keep pointing into the file once it is gone.
    MhFirstInit();
    RegDatInit();
    MrecReset();
    g_rcb = nullptr;
    return 0;
}
