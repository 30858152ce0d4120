// Room height maps: preparation, floor heights and floor line checks.
#include "game/map/map_height.h"

#include <gtest/gtest.h>

#include "support/map_files.h"
#include "vantor/vantor_memory.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MapHeightCases {

namespace {

using namespace TestData;

constexpr uint32_t kAt = 0x01000000;

class MapHeight : public ::testing::Test {
protected:
    void SetUp() override { MhFirstInit(); }

    // Places the file and prepares it into the slot.
    void* Prepare(const Bytes& file, int slot = 0, const float* offset = kNone) {
        void* p = PlaceBytes(kAt + 0x10000 * slot, file);
        EXPECT_EQ(MhInitMapHeight(p, static_cast<uint32_t>(file.size()), offset, slot), 1);
        return p;
    }

    // Height-map floor under world (x, z) asked from world height y; NAN when none.
    float Height(float x, float y, float z, int slot = 0, int step = 0) {
        const float pos[4] = {x, y, z, 1};
        float out[4] = {-1, -1, -1, -1};
        return MhGetMapHeight(out, pos, slot, step) ? out[1] : NAN;
    }

    static constexpr float kNone[4] = {0, 0, 0, 0};
};

// One cell 0..10 on x and -10..0 on z (world z 0..10) with one floor at
// height-map height h (world y -h).
HeightSpec OneCell() { return HeightSpec::Grid({0, 10}, {-10, 0}); }

TEST_F(MapHeight, GridBoundsLastInsideBeyondOff) {
    HeightSpec s = HeightSpec::Grid({0, 5, 10}, {-10, 0});
    s.FloorSquare(-1, -11, 11, 1, 3);
    Prepare(HeightFile(s));
    EXPECT_FLOAT_EQ(Height(10, 0, 5), -3) << "on the last column bound: the last column";
    EXPECT_FLOAT_EQ(Height(0, 0, 5), -3) << "on the first bound: the first column";
    EXPECT_FLOAT_EQ(Height(5, 0, 0), -3) << "on the last row bound (world z 0)";
    const float beyond[4] = {10.5f, 4, 5, 1};
    float out[4] = {};
    EXPECT_EQ(MhGetMapHeight(out, beyond, 0, 0), 0);
    EXPECT_EQ(out[0], 10.5f) << "off the grid: out = position";
    EXPECT_EQ(out[1], 4);
    EXPECT_TRUE(std::isnan(Height(-0.5f, 0, 5)));
    EXPECT_TRUE(std::isnan(Height(5, 0, -0.5f)));
}

TEST_F(MapHeight, StackedFloorsAndTheStepLimit) {
    // Query heights in height-map space (higher is greater); world y = -h.
    struct Case {
        float lower, upper, query;
        int step;
        float want;  // height-map height
    } cases[] = {
        {2, 10, 0, 0, 10},   // both under 20 above: the higher
        {2, 25, 0, 0, 2},    // one more than 20 above yields to a lower
        {22, 25, 0, 0, 25},  // both more than 20 above: the higher
        {5, 5, 0, 1, 2},     // step limit: 5 above gives query + 2
        {-9, -9, 0, 1, -2},  // and 9 below query - 2
        {-3, 1, 0, 0, 1},    // below the query counts too
    };
    for (const Case& c : cases) {
        MhFirstInit();
        HeightSpec s = OneCell();
        s.FloorSquare(-1, -11, 11, 1, c.upper);
        s.FloorSquare(-1, -11, 11, 1, c.lower);
        Prepare(HeightFile(s));
        EXPECT_FLOAT_EQ(Height(4, -c.query, 5, 0, c.step), -c.want) << c.lower << " " << c.upper;
    }
    // The first floor held exactly 20 above stays.
    MhFirstInit();
    HeightSpec s = OneCell();
    s.FloorSquare(-1, -11, 11, 1, 20);
    s.FloorSquare(-1, -11, 11, 1, 1);
    Prepare(HeightFile(s));
    EXPECT_FLOAT_EQ(Height(4, 0, 5), -20);
}

TEST_F(MapHeight, SlopeWallsAndEmptySlots) {
    HeightSpec s = OneCell();
    // A slope rising with x: h = x at (x, z).
    s.vertices = {{0, 0, -10, 1}, {0, 0, 0, 1}, {10, 10, -10, 1}, {10, 10, 0, 1}, {3, 0, -5, 1}, {3, 9, -5, 1}};
    s.tris = {{0, 1, 2}, {2, 1, 3}, {4, 5, 0}};  // the last one a vertical wall
    s.cells[0] = {2, 0, 1};
    Prepare(HeightFile(s));
    EXPECT_NEAR(Height(4, 0, 2), -4, 1e-5f);
    float out[4] = {7, 7, 7, 7};
    const float pos[4] = {1, 1, 1, 1};
    EXPECT_EQ(MhGetMapHeight(out, pos, 1, 0), 0);
    EXPECT_EQ(MhGetMapHeight(out, pos, 2, 0), 0);
    EXPECT_EQ(out[0], 7) << "a bad or empty slot leaves out unwritten";
}

TEST_F(MapHeight, WorldOffsetsMoveBoundsAndVertices) {
    HeightSpec s = OneCell();
    s.FloorSquare(-1, -11, 11, 1, 3);
    const float offset[4] = {100, 2, 50, 0};
    Prepare(HeightFile(s), 1, offset);
    EXPECT_FLOAT_EQ(Height(104, 0, 55, 1), -3 + 2) << "offset y moves the floor down in world y";
    EXPECT_TRUE(std::isnan(Height(5, 0, 5, 1)));
    const float more[4] = {-100, 0, 0, 0};
    EXPECT_EQ(MhSetOffset2(1, more), 1);
    EXPECT_FLOAT_EQ(Height(4, 0, 55, 1), -1);
    EXPECT_EQ(MhSetOffset2(0, more), 0) << "empty slot";
    EXPECT_EQ(MhSetOffset2(2, more), 0);
}

TEST_F(MapHeight, PreparingTwiceIsRefused) {
    HeightSpec s = OneCell();
    s.FloorSquare(-1, -11, 11, 1, 3);
    const Bytes file = HeightFile(s);
    const float offset[4] = {1, 0, 0, 0};
    void* p = Prepare(file, 0, offset);
    EXPECT_EQ(MhInitMapHeight(p, static_cast<uint32_t>(file.size()), offset, 0), 0);
    EXPECT_FLOAT_EQ(Height(10.5f, 0, 5), -3) << "the offset is applied once and the slot keeps the file";
    EXPECT_TRUE(std::isnan(Height(11.5f, 0, 5)));
    EXPECT_EQ(MhInitMapHeight(p, static_cast<uint32_t>(file.size()), offset, 1), 0) << "nor into another slot";
    EXPECT_EQ(map_height_ctrl[1].file, nullptr);
}

TEST_F(MapHeight, LineThroughAFloor) {
    HeightSpec s = OneCell();
    s.FloorSquare(0, -10, 10, 0, 3);  // world y -3
    s.vertices.push_back({20, 0, -20, 1});  // a wall triangle, vertical, in the table too
    s.vertices.push_back({20, 9, -20, 1});
    s.vertices.push_back({20, 0, -30, 1});
    s.tris.push_back({4, 5, 6});
    Prepare(HeightFile(s));
    const float above[4] = {4, -6, 5, 1}, below[4] = {4, 0, 5, 1}, short_[4] = {4, -4, 5, 1};
    EXPECT_EQ(MhHitLineCheck(above, below, 0), 1);
    EXPECT_EQ(MhHitLineCheck(below, above, 0), 1);
    EXPECT_EQ(MhHitLineCheck(above, short_, 0), 0);
    const float inPlaneA[4] = {2, -3, 2, 1}, inPlaneB[4] = {8, -3, 8, 1};
    EXPECT_EQ(MhHitLineCheck(inPlaneA, inPlaneB, 0), 0) << "a segment in the floor's plane";
    const float wallA[4] = {19, -5, 25, 1}, wallB[4] = {21, -5, 25, 1};
    EXPECT_EQ(MhHitLineCheck(wallA, wallB, 0), 0) << "walls are no floors";
    EXPECT_EQ(MhHitLineCheck(above, below, 1), 0);
    EXPECT_EQ(MhHitLineCheck(above, below, -1), 0);
}

}  // namespace

}  // namespace MapHeightCases
