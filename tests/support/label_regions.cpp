#include "support/label_regions.h"

#include "game/map/RegDat.h"
#include "support/map_files.h"

namespace TestData {

namespace {
constexpr uint32_t kLabelRegionsAt = 0x01340000;
constexpr uint16_t kSpotKind = 2, kOutlineKind = 6;
}  // namespace

LabelRegions::LabelRegions(const std::vector<LabelSpot>& spots, float half) {
    RegionSpec s;
    s.fileNo = 1;
    s.floor = 0;
    // Sections and rectangles in ascending kind: the spots, then the outline.
    for (size_t i = 0; i < spots.size(); ++i) {
        s.sections.push_back({kSpotKind, spots[i].label, {}});
        s.rects.push_back(RegionSquare(int32_t(i), spots[i].x0, spots[i].z0, spots[i].x1, spots[i].z1));
    }
    s.sections.push_back({kOutlineKind, 1000, {}});
    // Shifted in z so that the outline's diagonal misses the axes.
    s.rects.push_back(RegionSquare(int32_t(spots.size()), -half, -0.63f * half, half, 1.37f * half));
    const Bytes file = RegionFile(s);
    RegDatInit();
    RegDatRegist(PlaceBytes(kLabelRegionsAt, file), static_cast<uint32_t>(file.size()));
}

LabelRegions::~LabelRegions() { RegDatInit(); }

}  // namespace TestData
