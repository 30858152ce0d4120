// A region file for the region-label tests: on floor 0, an outline spanning
// a large square around the origin and labelled spots (kind-2 sections, one
// square rectangle each) that the region-section lists find under a
// position (points on a square's diagonal fall between its two triangles).
// Registered while the object lives; the region registry is emptied when it
// goes.
#pragma once

#include <cstdint>
#include <vector>

namespace TestData {

struct LabelSpot {
    uint32_t label;
    float x0, z0, x1, z1;
};

class LabelRegions {
public:
    explicit LabelRegions(const std::vector<LabelSpot>& spots, float half = 1000.0f);
    ~LabelRegions();
    LabelRegions(const LabelRegions&) = delete;
    LabelRegions& operator=(const LabelRegions&) = delete;
};

}  // namespace TestData
