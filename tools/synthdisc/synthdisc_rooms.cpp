// The first room of a new game and its neighbour, and the event camera's
// paths. Each room is a box of plain colours (a checked floor, four walls
// of their own colours) with its room data: a light set, one region file
// with the room's region and one camera zone over the whole floor, a flat
// height map, a collision file and the position file that places the room
// in the world. The neighbour lies east of the first room, wall to wall;
// the first mission's room and the film projector's lie apart.
#include "tools/synthdisc/synthdisc_rooms.h"
#include "tools/synthdisc/synthdisc_missions.h"
#include "tools/synthdisc/synthdisc_play.h"

#include "game/graph3d/gra3dLight.h"
#include "support/map_files.h"
#include "support/model_writer.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace SynthDisc {

namespace {

using TestData::PrelitStrip;
using Rgb3 = std::array<float, 3>;

struct RoomLook {
    Rgb3 floor_a, floor_b, back, front, left, right;
};

// The room's model, in model space (y up, z the world's negated): a floor
// of kTiles x kTiles tiles in two colours and walls kRoomHeight high, each
// facing the room's inside.
Bytes RoomModel(const RoomLook& look) {
    const float h = kRoomHalf, top = kRoomHeight, tile = 2 * kRoomHalf / kRoomTiles;
    std::vector<PrelitStrip> strips;
    for (int i = 0; i < kRoomTiles; ++i)
        for (int j = 0; j < kRoomTiles; ++j) {
            const float x0 = -h + tile * float(i), x1 = x0 + tile, z0 = -h + tile * float(j), z1 = z0 + tile;
            strips.push_back({{{x0, 0, z1}, {x1, 0, z1}, {x0, 0, z0}, {x1, 0, z0}},
                              {0, 1, 0},
                              (i + j) % 2 == 0 ? look.floor_a : look.floor_b});
        }
    strips.push_back({{{-h, 0, -h}, {h, 0, -h}, {-h, top, -h}, {h, top, -h}}, {0, 0, 1}, look.back});
    strips.push_back({{{h, 0, h}, {-h, 0, h}, {h, top, h}, {-h, top, h}}, {0, 0, -1}, look.front});
    strips.push_back({{{-h, 0, h}, {-h, 0, -h}, {-h, top, h}, {-h, top, -h}}, {1, 0, 0}, look.left});
    strips.push_back({{{h, 0, -h}, {h, 0, h}, {h, top, -h}, {h, top, h}}, {-1, 0, 0}, look.right});
    return TestData::PrelitPackage(strips);
}

// A soft ambient light and one light from above, so that what is not
// prelit (the player, a ghost) is lit.
Bytes RoomLights() {
    GRA3DLIGHTDATA set{};
    for (int k = 0; k < 3; ++k) set.ambient[k] = 0.5f;
    set.ambient[3] = 1.0f;
    G3DLIGHT& sun = set.lights[0];
    sun.type = G3D_LIGHT_DIRECTIONAL;
    for (int k = 0; k < 3; ++k) sun.diffuse[k] = 0.6f;
    sun.diffuse[3] = 1.0f;
    sun.direction[0] = 0.3f, sun.direction[1] = 1.0f, sun.direction[2] = 0.4f;
    sun.intensity = 1.0f;
    set.status[0].enabled = 1;
    return TestData::LightFile(set);
}

// The room data container of room `room` at world `offset`: its region file
// (region file number = room + 10) holds the camera zone (section 0: a fixed
// camera high in the south-west corner that turns to follow the player) and
// the room's region (section 1), both over the whole floor, and the save
// point's section (2, synthdisc_play.cpp).
Bytes RoomContainer(int room, const std::array<float, 3>& offset) {
    const float h = kRoomHalf;
    TestData::RegionSpec region;
    region.fileNo = room + 10;
    region.label = uint32_t(region.fileNo * 1000);
    region.sections = {
        {1, region.label + 1, TestData::CameraZone(2, kRoomCamera, {0, -10, 0}, 0.9f, 0.0f, 0.0f)},
        {6, region.label + 2, {}},
        SavePointSection(region.fileNo),
    };
    region.rects = {TestData::RegionSquare(0, -h, -h, h, h), TestData::RegionSquare(1, -h, -h, h, h)};
    AddDoorZones(room, region);
    TestData::HeightSpec height = TestData::HeightSpec::Grid({-h, h}, {-h, h});
    AddSavePointRect(room, region);
    AddMissionRects(room, region);
    height.FloorSquare(-h, -h, h, h, 0);
    const TestData::RcbGroup walls = RoomWalls(room);
    std::vector<TestData::PosEntry> placed = {{"x.area_pos", {offset[0], offset[1], offset[2], 1}}};
    for (const TestData::PosEntry& door : DoorPlacements(room)) placed.push_back(door);
    return TestData::Pk4(std::vector<Bytes>{RoomLights(), TestData::Pk4(std::vector<Bytes>{TestData::RegionFile(region)}),
                                            TestData::HeightFile(height), TestData::RcbFile({walls}),
                                            TestData::Phf({{"0", TestData::PositionFile(placed)}}), Bytes(16, 0)});
}

void AddRoom(TestData::DataSet& set, int room, const std::array<float, 3>& offset, const RoomLook& look) {
    const uint32_t area = kAreaModelPacks + 7 * uint32_t(room), objects = kRoomObjectPacks + 7 * uint32_t(room);
    set.Add(area, RoomModel(look)).name = "area_" + std::to_string(room) + ".pk4";
    std::vector<std::pair<std::string, Bytes>> pack = DoorObjects(room);
    pack.emplace_back("room", RoomContainer(room, offset));
    set.Add(objects, TestData::Phf(pack)).name = "room_" + std::to_string(room) + ".phf";
}

}  // namespace

void AddRooms(TestData::DataSet& set) {
    AddRoom(set, kFirstRoom, {0, 0, 0},
            {{92, 84, 64}, {64, 56, 44}, {120, 44, 40}, {100, 100, 60}, {44, 96, 56}, {52, 64, 120}});
    AddRoom(set, kNeighbourRoom, {2 * kRoomHalf, 0, 0},
            {{72, 80, 96}, {48, 52, 68}, {110, 90, 40}, {80, 60, 100}, {40, 100, 100}, {100, 60, 80}});
    // The first mission's room, south of the first room.
    AddRoom(set, kMissionRoom, {0, 0, -4 * kRoomHalf},
            {{70, 70, 78}, {46, 46, 54}, {90, 80, 70}, {70, 80, 90}, {80, 70, 90}, {60, 90, 80}});
    // The projector's room, north of the first room.
    AddRoom(set, kProjectorRoom, {0, 0, 4 * kRoomHalf},
            {{60, 56, 52}, {40, 38, 36}, {84, 80, 76}, {70, 66, 60}, {64, 60, 56}, {64, 60, 56}});
    AddDoors(set);
    // Path 0: the opening view of the first room, a slow turn from the
    // north-east corner towards the room's middle.
    const float h = kRoomHalf;
    set.Add(kCameraPaths,
            TestData::Pk4(std::vector<Bytes>{TestData::CameraPath(
                kOpeningFrames, 0, {1, 2, 1},
                {{{h - 8, -30, h - 8}, {0, -6, 0}, 0.0f, 0.9f}, {{h - 8, -30, -h + 8}, {0, -6, 0}, 0.0f, 0.9f}})}))
        .name = "ev_cam.pk4";
}

}  // namespace SynthDisc
