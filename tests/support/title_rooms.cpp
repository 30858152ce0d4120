/*
 * Fills a data set with the model and object packs of five title room areas, each area showing a
 * different state of completeness. The file numbers follow from the area number, and the packs
 * left out matter as much as those added.
 */
#include "support/title_rooms.h"

#include "game/graph3d/gra3dLight.h"
#include "support/camera_room.h"
#include "support/map_files.h"
#include "support/model_writer.h"
#include "tools/gamedata/data_set.h"

namespace TestData {

namespace {

// Areas lie seven files apart: area 1 has its model pack at 7310 and its object pack at 7312, area
// 2 at 7317 and 7319.
int ModelPack(int area) { return 7303 + 7 * area; }
int ObjectPack(int area) { return 7305 + 7 * area; }

// The zone room's container with a region file of one plain section and a
// height grid whose cells list no triangle.
Bytes BareContainer() {
    RegionSpec region;
    region.fileNo = 12;
    region.label = 12 * 1000;
    region.sections = {{6, 12 * 1000 + 1, {}}};
    region.rects = {RegionSquare(0, -10, -10, 10, 10)};
    HeightSpec height = HeightSpec::Grid({-10, 10}, {-10, 10});
    RcbGroup walls;
    walls.Object("hit_0", {{-10, -10, 10, 10}});
    const std::vector<PosEntry> placed = {{"x.area_pos", {kZoneRoomOffset[0], kZoneRoomOffset[1], kZoneRoomOffset[2], 1}}};
    // The parts go in without names, so their order is what tells them apart and must be kept.
    return Pk4(std::vector<Bytes>{LightFile(GRA3DLIGHTDATA{}), Pk4(std::vector<Bytes>{RegionFile(region)}),
                                  HeightFile(height), RcbFile({walls}), Phf({{"0", PositionFile(placed)}}),
                                  Bytes(16, 0)});
}

}  // namespace

void AddTitleRoomFiles(DataSet& set) {
    set.Add(uint32_t(ModelPack(kTitleRoomShown)), ZoneRoomModel());
    set.Add(uint32_t(ObjectPack(kTitleRoomShown)), Phf({{"room", ZoneRoomContainer()}}));
    set.Add(uint32_t(ModelPack(kTitleRoomBare)), ZoneRoomModel());
    set.Add(uint32_t(ObjectPack(kTitleRoomBare)), Phf({{"room", BareContainer()}}));
    set.Add(uint32_t(ModelPack(kTitleRoomNoObjects)), ZoneRoomModel());
    set.Add(uint32_t(ObjectPack(kTitleRoomNoModel)), Phf({{"room", ZoneRoomContainer()}}));
    // Larger than a room buffer.
    set.Add(uint32_t(ModelPack(kTitleRoomBroken)), Bytes(0x500000, 0));
    // The object pack is a whole one, which leaves the model pack's size as the area's only
    // obstacle.
    set.Add(uint32_t(ObjectPack(kTitleRoomBroken)), Phf({{"room", ZoneRoomContainer()}}));
    set.Add(3945, Bytes(2048, 0));
    set.Add(3946, Bytes(64, 0));
}

}  // namespace TestData
