// The ambient ghost sound emitters and the region-section lists.
#include "game/enemy/ene_spe_obj.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/map/RegDat.h"
#include "support/label_regions.h"

namespace EneSpeObjCases {

namespace {

using TestData::LabelRegions;

TEST(RegSecList, DistinctSectionsUnderAPositionUpToTheBound) {
    LabelRegions regions({{1019, 0, 0, 10, 10}, {1020, 5, 5, 20, 20}, {1021, 50, 50, 60, 60}});
    REG_DAT_ST* list[24] = {};
    // Points are x, y, z, w. (7, 8) lies in the first two spots, (2, 3) in the first only, and
    // (30, 30) between the spots.
    const float inner[4] = {7, 0, 8, 1}, one[4] = {2, 0, 3, 1}, none[4] = {30, 0, 30, 1}, out[4] = {5000, 0, 5000, 1};
    ASSERT_EQ(RegSecListGet4Pos(inner, 0, list, 24, 2), 2);
    EXPECT_TRUE(RegSecListHasLabel(list, 2, 1019));
    EXPECT_TRUE(RegSecListHasLabel(list, 2, 1020));
    EXPECT_FALSE(RegSecListHasLabel(list, 2, 1021));
    EXPECT_EQ(RegSecListGet4Pos(inner, 0, list, 1, 2), 1) << "the bound";
    EXPECT_EQ(RegSecListGet4Pos(one, 0, list, 24, 2), 1);
    EXPECT_EQ(RegSecListGet4Pos(none, 0, list, 24, 2), 0) << "inside the file, in no spot";
    EXPECT_EQ(RegSecListGet4Pos(out, 0, list, 24, 2), -1) << "outside every file";
    EXPECT_EQ(RegSecListGet4Pos(inner, 3, list, 24, 2), -1) << "another floor";
    // Adding a section already in the list leaves the count at 1, which keeps the sections
    // distinct.
    EXPECT_EQ(RegSecListAddUnique(list, 1, list[0]), 1);
}

TEST(RegSecList, ThirtyMatchingSectionsFillTwentyFour) {
    std::vector<TestData::LabelSpot> spots;
    // Spot i spans -i to 20 + i on both axes, so the point (7, 8) lies in every one: spot 29 spans
    // -29 to 49.
    for (int i = 0; i < 30; ++i) spots.push_back({uint32_t(2000 + i), -float(i), -float(i), 20.0f + i, 20.0f + i});
    LabelRegions regions(spots);
    // One entry more than the bound passed below, so a write past the end would show.
    REG_DAT_ST* list[25] = {};
    const float at[4] = {7, 0, 8, 1};
    EXPECT_EQ(RegSecListGet4Pos(at, 0, list, 24, 2), 24);
    EXPECT_EQ(list[24], nullptr) << "nothing past the bound";
    EXPECT_TRUE(RegSecListHasLabel(list, 24, 2023));
    // Sections enter in order, so labels 2000 to 2023 fill the list and 2024 is the first one
    // dropped.
    EXPECT_FALSE(RegSecListHasLabel(list, 24, 2024));
}

}  // namespace

}  // namespace EneSpeObjCases
