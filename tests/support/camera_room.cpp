/*
 * Prepares the global map, player and camera state for camera tests, in two ways. The zone room is
 * built as file bytes and brought in by the map loader between ZoneRoomPlayStart and
 * ZoneRoomPlayEnd. CameraRoom skips the loader: it makes a room resident itself, and Load writes
 * region files into console memory and registers them. StartCameras points the game at the one
 * player record kept here, so two CameraRoom objects must not live at once.
 */
#include "support/camera_room.h"

#include <algorithm>
#include <cstring>

#include "game/file/fileload.h"
#include "game/player/player.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/tattoo_event.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapEff.h"
#include "game/map/MapLBuff.h"
#include "game/map/MapLoad.h"
#include "game/map/RegDat.h"
#include "game/map/event_camera.h"
#include "game/map/cam_rail.h"
#include "game/map/map_camera.h"
#include "game/map/map_camera_approach.h"
#include "game/map/map_rectangle.h"
#include "game/photo/photo_obj.h"
#include "game/system/pad_wrk.h"
#include "support/graph3d_layer.h"
#include "support/ingame_tables.h"
#include "support/map_room.h"
#include "support/model_writer.h"
#include "support/sgd_writer.h"
#include "support/sound_system.h"

namespace TestData {

namespace {

constexpr uint32_t kRegionAt = 0x01480000;
// ingame_wrk.plyr points here from StartCameras until the CameraRoom destructor clears it.
PLYR_WRK s_player;

}  // namespace

namespace {

// Also the base of the labels: the region is 11000 and its sections 11001 to 11003.
constexpr int kZoneRegionFile = 11;

}  // namespace

// World y points down; a model's y and z are the world's negated.
Bytes ZoneRoomModel() {
    // The back wall has model z -10, which is world z 10, and its top at model y 10 is world y
    // -10. The normals point into the room.
    return PrelitPackage({{{{-10, 0, 10}, {10, 0, 10}, {-10, 0, -10}, {10, 0, -10}}, {0, 1, 0}, kZoneFloor},
                          {{{-10, 0, -10}, {10, 0, -10}, {-10, 10, -10}, {10, 10, -10}}, {0, 0, 1}, kZoneBack},
                          {{{10, 0, 10}, {-10, 0, 10}, {10, 10, 10}, {-10, 10, 10}}, {0, 0, -1}, kZoneFront}});
}

Bytes ZoneRoomContainer() {
    RegionSpec region;
    region.fileNo = kZoneRegionFile;
    region.label = kZoneRegionFile * 1000;
    // A camera point and the point it looks at, in world axes relative to the room. From y -5 to y
    // -4 is one unit down, since y points down.
    region.sections = {{1, kZoneRegionFile * 1000 + 1, CameraZone(0, {0, -5, -8}, {0, -4, 10}, 0.9f, 0.0f, 0.0f)},
                       {1, kZoneRegionFile * 1000 + 2, CameraZone(0, {0, -5, 8}, {0, -4, -10}, 0.9f, 0.0f, 0.0f)},
                       {6, kZoneRegionFile * 1000 + 3, {}}};
    // The first number is the index of a section above: section 0 takes the half with x below 0,
    // section 1 the other half, section 2 the whole floor. Their kinds ascend (1, 1, 6), the order
    // a region file needs.
    region.rects = {RegionSquare(0, -10, -10, 0, 10), RegionSquare(1, 0, -10, 10, 10),
                    RegionSquare(2, -10, -10, 10, 10)};
    HeightSpec height = HeightSpec::Grid({-10, 10}, {-10, 10});
    height.FloorSquare(-10, -10, 10, 10, 0);
    RcbGroup walls;
    walls.Object("hit_0", {{-10, -10, 10, 10}});
    const std::vector<PosEntry> placed = {
        {"x.area_pos", {kZoneRoomOffset[0], kZoneRoomOffset[1], kZoneRoomOffset[2], 1}}};
    // The parts are packed without names, so their order is what tells them apart.
    return Pk4(std::vector<Bytes>{LightFile(GRA3DLIGHTDATA{}), Pk4(std::vector<Bytes>{RegionFile(region)}),
                                  HeightFile(height), RcbFile({walls}), Phf({{"0", PositionFile(placed)}}),
                                  Bytes(16, 0)});
}

bool ZoneRoomPlayStart() {
    model_collision_set.Init();
    TestData::ResetIngameTables();
    MapEffResetAll();
    MapLightRegReset();
    PhotoObjInit();
    // -1 sets no start room, which leaves the default, kZoneRoom.
    MapStartNoSet(-1);
    MapPlayStartReset();
    return MapLoadFinish();
}

bool ZoneRoomPlayEnd() {
    // The result is kept so that the map is released even when the wait ran out.
    const bool ended = TestSound::WaitUntil([] { return IsLoadEndAll() == 1; });
    MapReleaseAll();
    return ended;
}

Bytes RailFile(const std::vector<CAM_RAIL_DAT>& records) {
    ByteSink b;
    // The header is 32 bytes, six 4-byte fields and 8 zero bytes, and counts towards the size: two
    // 56-byte records give 32 + 112 = 144.
    const uint32_t size = 32 + static_cast<uint32_t>(records.size() * sizeof(CAM_RAIL_DAT));
    b.Put(0u).Put(0u).Put(static_cast<int32_t>(records.size())).Put(static_cast<int32_t>(sizeof(CAM_RAIL_DAT)));
    b.Put(0u).Put(size).Zero(8);
    for (const CAM_RAIL_DAT& r : records) {
        Bytes one(sizeof r);
        std::memcpy(one.data(), &r, sizeof r);
        b.Append(one);
    }
    return b.bytes;
}

CAM_RAIL_DAT RailRecord(int room, int type, int kind, std::array<float, 3> point, float radius, int fixed, float fov,
                        float margin) {
    // Zeroed first, so the fields not set below stay 0. Room, type, kind and fixed are stored as
    // bytes and must lie within 0 to 255.
    CAM_RAIL_DAT r = {};
    r.room = static_cast<uint8_t>(room);
    r.type = static_cast<uint8_t>(type);
    r.kind = static_cast<uint8_t>(kind);
    r.fixed = static_cast<uint8_t>(fixed);
    r.radius = radius;
    r.fov = fov;
    r.margin = margin;
    for (int k = 0; k < 3; ++k) r.pnt[k] = point[k];
    r.pnt[3] = 1.0f;
    return r;
}

void UseRailFile(const Bytes& file) {
    // One fixed address, so a second file overwrites the first.
    constexpr uint32_t kRailAt = 0x01500000;
    CamRailSetData(PlaceBytes(kRailAt, file), static_cast<uint32_t>(file.size()));
}

PLYR_WRK& StartCameras(int room) {
    MapAreaNoSet(room);
    s_player = PLYR_WRK{};
    ingame_wrk.plyr = &s_player;
    for (uint8_t& axis : pad_wrk[0].analog) axis = 128;  // both sticks at rest
    CameraMainInit();
    EventCameraInitCtrlReq();
    app_camera = {};
    CamRailWrkClear();
    TattooEvInit();
    return s_player;
}

CameraRoom::CameraRoom() : next_(kRegionAt) {
    StartGraph3d(0.0f, -100.0f, -300.0f);
    RegDatInit();
    MrecReset();
    MapNoRooms();
    MAP_ROOM_DAT* r = MapResidentRoom(0, kCameraRoom);
    // The offset has w 0 and a point w 1, so adding the two keeps w at 1.
    for (int k = 0; k < 3; ++k) r->offset[k] = kCameraRoomOffset[k];
    r->offset[3] = 0.0f;
    StartCameras(kCameraRoom);
    Stand(0, 0, 0);
}

// Undoes the global state, above all the pointers to the player and the rail file, so the next
// test does not find them.
CameraRoom::~CameraRoom() {
    ingame_wrk.plyr = nullptr;
    CamRailSetData(nullptr, 0);
    CameraMainInit();
    RegDatInit();
    MrecReset();
    MapNoRooms();
}

void CameraRoom::Load(std::vector<RegionSection> sections, std::vector<RegionRect> rects) {
    RegionSpec s;
    s.fileNo = 1;
    s.offset = kCameraRoomOffset;
    // The outline becomes section 0, so the caller's sections start at index 1 and the rects
    // passed in must count from there.
    s.sections = {{6, 1000, {}}};
    s.sections.insert(s.sections.end(), sections.begin(), sections.end());
    s.rects = rects;
    s.rects.insert(s.rects.begin(), RegionSquare(0, 0, 0, 40, 20));
    // Kinds ascend in the file.
    std::stable_sort(s.rects.begin(), s.rects.end(), [&](const RegionRect& a, const RegionRect& b) {
        // A section of kind 1 sorts its rect ahead of the outline's, which is kind 6. The sort is
        // stable, so rects of equal kind keep the order given.
        return s.sections[a.section].kind < s.sections[b.section].kind;
    });
    const Bytes file = RegionFile(s);
    void* at = PlaceBytes(next_, file);
    // Moves past the file just registered so the next Load leaves it intact; a file must fit in
    // 0x4000 bytes. 32 loads reach the address of the rail file.
    next_ += 0x4000;
    RegDatRegist(at, static_cast<uint32_t>(file.size()));
}

void CameraRoom::Stand(float x, float y, float z) {
    // Stand(0, 0, 0) gives (1000, -50, 2000, 1).
    const auto w = World(x, y, z);
    std::memcpy(s_player.pos, w.data(), sizeof s_player.pos);
    s_player.floor = 0;
}

PLYR_WRK& CameraRoom::Player() { return s_player; }

std::array<float, 4> CameraRoom::World(float x, float y, float z) {
    return {kCameraRoomOffset[0] + x, kCameraRoomOffset[1] + y, kCameraRoomOffset[2] + z, 1.0f};
}

}  // namespace TestData
