#include "support/camera_room.h"

#include <algorithm>
#include <cstring>

#include "game/player/player.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3d_neighbours_standin.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area_standin.h"
#include "game/map/MapLoad.h"
#include "game/map/RegDat.h"
#include "game/map/event_camera.h"
#include "game/map/map_camera.h"
#include "game/map/map_camera_standin.h"
#include "game/map/map_rectangle.h"
#include "support/graph3d_layer.h"
#include "support/map_room.h"

namespace TestData {

namespace {

constexpr uint32_t kRegionAt = 0x01480000;
PLYR_WRK s_player;

}  // namespace

Bytes CameraZone(int32_t type, std::array<float, 3> pos, std::array<float, 3> interest, float prj, float roll,
                 float margin) {
    ByteSink b;
    b.Put(type).Floats({pos[0], pos[1], pos[2], interest[0], interest[1], interest[2], prj, roll, margin}).Zero(8);
    return b.bytes;
}

PLYR_WRK& StartCameras(int room) {
    MapAreaNoSet(room);
    s_player = PLYR_WRK{};
    ingame_wrk.plyr = &s_player;
    CameraMainInit();
    EventCameraInitCtrlReq();
    app_camera = {};
    MapCameraStandin::Get() = {};
    MapAreaStandin::Get().tattooAnswer = 1;
    return s_player;
}

CameraRoom::CameraRoom() : next_(kRegionAt) {
    StartGraph3d(0.0f, -100.0f, -300.0f);
    RegDatInit();
    MrecReset();
    MapNoRooms();
    MAP_ROOM_DAT* r = MapResidentRoom(0, kCameraRoom);
    for (int k = 0; k < 3; ++k) r->offset[k] = kCameraRoomOffset[k];
    r->offset[3] = 0.0f;
    StartCameras(kCameraRoom);
    Stand(0, 0, 0);
}

CameraRoom::~CameraRoom() {
    ingame_wrk.plyr = nullptr;
    CameraMainInit();
    RegDatInit();
    MrecReset();
    MapNoRooms();
}

void CameraRoom::Load(std::vector<RegionSection> sections, std::vector<RegionRect> rects) {
    RegionSpec s;
    s.fileNo = 1;
    s.offset = kCameraRoomOffset;
    s.sections = {{6, 1000, {}}};
    s.sections.insert(s.sections.end(), sections.begin(), sections.end());
    s.rects = rects;
    s.rects.insert(s.rects.begin(), RegionSquare(0, 0, 0, 40, 20));
    // Kinds ascend in the file.
    std::stable_sort(s.rects.begin(), s.rects.end(), [&](const RegionRect& a, const RegionRect& b) {
        return s.sections[a.section].kind < s.sections[b.section].kind;
    });
    const Bytes file = RegionFile(s);
    void* at = PlaceBytes(next_, file);
    next_ += 0x4000;
    RegDatRegist(at, static_cast<uint32_t>(file.size()));
}

void CameraRoom::Stand(float x, float y, float z) {
    const auto w = World(x, y, z);
    std::memcpy(s_player.pos, w.data(), sizeof s_player.pos);
    s_player.floor = 0;
}

PLYR_WRK& CameraRoom::Player() { return s_player; }

std::array<float, 4> CameraRoom::World(float x, float y, float z) {
    return {kCameraRoomOffset[0] + x, kCameraRoomOffset[1] + y, kCameraRoomOffset[2] + z, 1.0f};
}

}  // namespace TestData
