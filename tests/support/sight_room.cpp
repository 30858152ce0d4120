#include "support/sight_room.h"

#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/map/RegDat.h"
#include "support/map_files.h"
#include "support/map_room.h"

namespace TestData {

namespace {

constexpr uint32_t kSightRoomAt = 0x01E80000;  // console memory of the region file
constexpr uint16_t kOutlineKind = 6;
constexpr uint16_t kLineBlockerKind = 24;

}  // namespace

void* CollisionRoom(int room, const std::vector<uint8_t>& rcb, uint32_t at) {
    MapResidentRoom(0, room, {{}, {}, {}, rcb}, at);
    MapAreaNoSet(room);
    void* file = MapLoadGetAreaData(room, 3);
    return RcbInit(0, 0, file, static_cast<uint32_t>(rcb.size())) == 0 ? file : nullptr;
}

SightRoom::SightRoom(float half) : half_(half) { Register(); }

SightRoom::~SightRoom() { RegDatInit(); }

void SightRoom::Wall(float x0, float z0, float x1, float z1, bool seeThrough) {
    walls_.push_back({{x0, z0, x1, z1}, seeThrough});
    Register();
}

void SightRoom::NoWalls() {
    walls_.clear();
    Register();
}

void SightRoom::Register() {
    RegionSpec s;
    s.fileNo = 1;
    s.floor = 0;
    // Blockers (kind 24) go after the outline (kind 6): kinds ascend in the file.
    s.sections = {{kOutlineKind, 1000, {}}};
    // Shifted in z so that its diagonal (the edge of the outline test's two
    // triangles) misses the origin and the axes' points.
    s.rects = {RegionSquare(0, -half_, -half_ + 0.37f * half_, half_, half_ + 0.37f * half_)};
    // Section 1 the plain blockers, 2 the pass-flagged ones (flag word 1).
    ByteSink pass;
    pass.Put(int32_t{1});
    s.sections.push_back({kLineBlockerKind, 1001, {}});
    s.sections.push_back({kLineBlockerKind, 1002, pass.bytes});
    for (const WallSquare& w : walls_)
        s.rects.push_back(RegionSquare(w.seeThrough ? 2 : 1, w.xz[0], w.xz[1], w.xz[2], w.xz[3]));
    const Bytes file = RegionFile(s);
    RegDatInit();
    RegDatRegist(PlaceBytes(kSightRoomAt, file), static_cast<uint32_t>(file.size()));
}

}  // namespace TestData
