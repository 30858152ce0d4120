// The doors between the first room and its neighbour. The table keeps one
// record per door side, and a door object's walls are matched to the record
// of its own number, so each room has its door of the shared wall: the first
// room's, hinged near its north end, opens east into the neighbour; the
// neighbour's, beside it, opens west back into the first room. Each door is
// a leaf on a one-bone skeleton, placed in its own room (its object-pack
// entry, its position entry, its door zone in the region file, a gap in the
// room's collision walls behind it) and blocks the gap while closed: the
// region file's walls stand on the player's floor. The door's own files are
// the door table, the area records of both rooms (which the passage reads
// for the new room's camera set and fog), the heroine's door
// animations (the leaf turning open), the door model the door-open phase
// loads by the door's mark, and the sound bank of the door's sound set.
#include "tools/synthdisc/synthdisc_missions.h"
#include "tools/synthdisc/synthdisc_rooms.h"

#include "game/ingame/DoorStat.h"
#include "game/ingame/map_area.h"
#include "game/map/MapFog.h"
#include "support/ingame_tables.h"
#include "support/model_writer.h"
#include "tools/gamedata/psx_adpcm.h"
#include "tools/gamedata/sound_data.h"

#include <cmath>
#include <cstring>
#include <string>

namespace SynthDisc {

namespace {

constexpr uint32_t kDoorTable = 2774;
constexpr uint32_t kAreaData = 2776;
constexpr uint32_t kDoorAnimations = 2779;  // the heroine's (character 0)
constexpr uint32_t kDoorModels = 5520;      // + door mark
constexpr uint32_t kDoorBanks = 7267;       // + 2 x sound set; + 1 its header
constexpr int kSoundSet = 0;

// The door type of both doors: a single leaf, 18 long from its hinge, that
// she opens standing 11.5 along it and 14 in front (the door table's type 2,
// whose opening motion is number 2).
constexpr int kDoorType = 2;
constexpr int kOpeningMotion = 2;
constexpr float kLeaf = 18.0f, kLeafHeight = 30.0f;

// The doors of the shared wall (room-relative x = kRoomHalf in the first
// room, -kRoomHalf in the neighbour), along z: the first room's leaf over
// z 16..34, hinged at its north end; the neighbour's over 38..56, hinged at
// its south end. Each gap in the collision walls is a little wider than its
// leaf; each door zone runs 20 into its room.
constexpr float kGapMargin = 3.0f, kZoneDepth = 20.0f;
struct Door {
    int number;      // also its mark and its object's name
    int room, dest;  // the room it is placed in and opens from, where it leads
    float hinge_z;   // the hinge in the shared wall, room-relative
    float z0, z1;    // the leaf's span
    float zone0, zone1;  // the door zone's span
    float yaw;       // its position entry's rotation, degrees
    uint16_t angle;  // the facing she must open it with, within 30 degrees
    float facing;    // her rotation while she opens it
    std::array<float, 3> cam, target;  // the door camera, room-relative
};
// The first room's door faces east into the neighbour; its angle allows the
// walk from the first room's start towards the far corner, which meets the
// east wall just below the door, where the door zone reaches down. The
// neighbour's door faces west; its zone reaches down to where she comes in.
// Each door's camera looks over her shoulder through the door, so that
// forward leads through it; each leaf swings away from her, its hinge clear
// of her way.
const Door kDoors[] = {
    {1, kFirstRoom, kNeighbourRoom, 34, 16, 34, 6, 34, 270, 75, 90, {10, -40, 22.5f}, {60, -15, 22.5f}},
    {2, kNeighbourRoom, kFirstRoom, 38, 38, 56, 20, 56, 90, 255, 270, {-16, -40, 49.5f}, {-60, -15, 49.5f}},
};

// Where the door stands in the room (room-relative x of the shared wall).
float WallX(int room) { return room == kFirstRoom ? kRoomHalf : -kRoomHalf; }

std::string Name(const Door& d) {
    char name[8];
    std::snprintf(name, sizeof name, "d%03d", d.number);
    return name;
}

// The leaf: a box along the skeleton's bone (x from the hinge), standing on
// the floor (y up in the model) and thin across.
Bytes DoorModel() {
    TestData::BoxBody leaf;
    leaf.colour = {0.36f, 0.22f, 0.1f};
    leaf.boxes.push_back({1, {0.5f, 0.0f, -0.6f}, {kLeaf - 0.5f, kLeafHeight, 0.6f}});
    leaf.boxes.push_back({1, {kLeaf - 3.0f, 14.0f, -1.4f}, {kLeaf - 2.0f, 15.0f, 1.4f}});  // the handle
    return TestData::StarPackage(1, &leaf);
}

// A motion of the leaf's one bone turning about the upright from 0 to
// `degrees` over `keys` keys.
Bytes Swing(float degrees, int keys) {
    TestData::BmdSpec s;
    s.keys = keys;
    s.parents = {-1};
    for (int k = 0; k < keys; ++k) {
        const float half = 0.5f * degrees * 3.14159265f / 180.0f * float(k) / float(keys > 1 ? keys - 1 : 1);
        s.rot.push_back({TestData::Vec4{0, std::sin(half), 0, std::cos(half)}});
        s.trans.push_back({TestData::Vec4{0, 0, 0, 1}});
    }
    return TestData::Bmd(s);
}

// The heroine's door animations: the door types' motions up to the one of
// the disc's doors, which swings the leaf open; the others stay closed.
Bytes DoorAnimations() {
    std::vector<Bytes> motions;
    for (int m = 0; m < kOpeningMotion; ++m) motions.push_back(Swing(0.0f, 2));
    motions.push_back(Swing(-90.0f, 20));
    return TestData::Pk4(std::vector<Bytes>{TestData::Pk4(motions)});
}

// Sound 0 opens (a creak rising), sound 1 closes (a thud).
void AddDoorBank(TestData::DataSet& set) {
    const uint32_t body = kDoorBanks + 2 * kSoundSet;
    Bytes bytes;
    std::vector<SOUND_INFO> records;
    for (const TestSound::Pcm& pcm : {TestSound::Sine(28 * 300, 300.0, 6000.0), TestSound::Sine(28 * 120, 90.0, 9000.0)}) {
        const Bytes blocks = TestAdpcm::Encode(pcm, 0, TestAdpcm::kEnd).bytes;
        records.push_back(TestSound::Record(int32_t(bytes.size()), 0x01, 0, int32_t(blocks.size())));
        bytes.insert(bytes.end(), blocks.begin(), blocks.end());
    }
    set.Add(body, bytes).name = "se_door.bd";
    set.Add(body + 1, TestSound::HxdHeader(records)).name = "se_door.hd";
}

DOOR_STAT_DAT Record(const Door& d) {
    DOOR_STAT_DAT r{};
    r.number = d.number;
    r.area = d.dest;
    r.mh = 0;
    r.type = kDoorType;
    r.mark = int16_t(d.number);
    r.angle = d.angle;
    r.se = kSoundSet;
    r.facing = d.facing;
    std::memcpy(r.cam_pos, d.cam.data(), sizeof r.cam_pos);
    std::memcpy(r.cam_target, d.target.data(), sizeof r.cam_target);
    return r;
}

}  // namespace

void AddDoorZones(int room, TestData::RegionSpec& region) {
    // The door walls of the room stand on the floor its region file is on.
    region.label = uint32_t(region.floor);
    const float x = WallX(room), inward = room == kFirstRoom ? -1.0f : 1.0f;
    for (const Door& d : kDoors) {
        if (d.room != room) continue;
        const int32_t section = int32_t(region.sections.size());
        region.sections.push_back({18, uint32_t(region.fileNo * 1000 + section),
                                   Bytes{uint8_t(d.number), uint8_t(d.number >> 8), 0, 0}});
        const float xa = x, xb = x + inward * kZoneDepth;
        region.rects.push_back(TestData::RegionSquare(section, std::min(xa, xb), d.zone0, std::max(xa, xb), d.zone1));
    }
}

TestData::RcbGroup RoomWalls(int room) {
    const float h = kRoomHalf, t = 2.0f;
    TestData::RcbGroup walls;
    // The wall slabs just outside the floor, the shared one with a gap
    // behind the room's own door.
    std::vector<std::array<float, 4>> slabs = {{-h - t, -h - t, h + t, -h}, {-h - t, h, h + t, h + t}};
    const std::array<float, 2> other = {room == kFirstRoom ? -h - t : h, room == kFirstRoom ? -h : h + t};
    const std::array<float, 2> shared = {room == kFirstRoom ? h : -h - t, room == kFirstRoom ? h + t : -h};
    slabs.push_back({other[0], -h, other[1], h});
    float from = -h;
    for (const Door& d : kDoors) {
        if (d.room != room) continue;
        slabs.push_back({shared[0], from, shared[1], d.z0 - kGapMargin});
        from = d.z1 + kGapMargin;
    }
    if (from < h) slabs.push_back({shared[0], from, shared[1], h});
    walls.Object("hit_0", slabs);
    // Height map 0 is the floor the disc's regions are on (11 + the second
    // parameter).
    walls.Object("kai_0_-11", {{-h, -h, h, h}});
    return walls;
}

std::vector<TestData::PosEntry> DoorPlacements(int room) {
    std::vector<TestData::PosEntry> placed;
    for (const Door& d : kDoors)
        if (d.room == room) placed.push_back({"x." + Name(d), {WallX(room), 0, d.hinge_z, 1}, {0, d.yaw, 0}});
    return placed;
}

std::vector<std::pair<std::string, Bytes>> DoorObjects(int room) {
    std::vector<std::pair<std::string, Bytes>> objects;
    for (const Door& d : kDoors)
        if (d.room == room) objects.emplace_back(Name(d), DoorModel());
    return objects;
}

void AddDoors(TestData::DataSet& set) {
    std::vector<DOOR_STAT_DAT> records;
    for (const Door& d : kDoors) {
        records.push_back(Record(d));
        set.Add(kDoorModels + uint32_t(d.number), DoorModel()).name = "door_" + std::to_string(d.number) + ".mdl";
    }
    set.Add(kDoorTable, TestData::RecordFile(records)).name = "door.ecb";
    // The rooms' area records: camera set 0 and, in both views, fog only far
    // beyond the walls.
    const MAP_FOG_DAT far_fog = {{2000.0f, 18550.0f}, {50, 200}, {40, 40, 40}, 0};
    std::vector<MAP_AREA_DAT> areas(4);
    areas[0].area = kFirstRoom;
    areas[1].area = kNeighbourRoom;
    areas[2].area = kMissionRoom;
    areas[3].area = kProjectorRoom;
    for (MAP_AREA_DAT& a : areas)
        for (auto& view : a.fog) std::memcpy(view, &far_fog, sizeof far_fog);
    set.Add(kAreaData, TestData::RecordFile(areas)).name = "area.ecb";
    set.Add(kDoorAnimations, DoorAnimations()).name = "door_anim_0.pk4";
    AddDoorBank(set);
}

}  // namespace SynthDisc
