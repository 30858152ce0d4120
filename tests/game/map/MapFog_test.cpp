// Room fog: regions selecting table rows as the camera moves, the 16-frame
// fade, the area default, view changes, event fogs and the player's light.
#include "game/map/MapFog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/graph3d/char_model.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/RegDat.h"
#include "support/ingame_tables.h"
#include "support/graph3d_layer.h"
#include "support/map_files.h"
#include "support/sgd_writer.h"

namespace MapFogCases {

namespace {

using namespace TestData;

constexpr uint32_t kRegionAt = 0x01200000;
constexpr int kArea = 10;

// Region file 10 over x, z -100..100: section 6 (fog id 10006, kind 13)
// covers x 0..40, section 7 (fog id 10007, kind 5) x -40..-1, section 8
// (id 10999, not in the table, kind 13) z 60..80 (rectangles in kind order;
// points on a rectangle's 0-2 diagonal count as outside, so none is used).
void Regions() {
    RegDatInit();
    RegionSpec s;
    s.fileNo = 10;
    s.label = 10000;
    s.sections = {{6, 10000, {}}, {13, 10006, {}}, {13, 10999, {}}, {5, 10007, {}}};
    s.rects = {RegionSquare(0, -100, -100, 100, 100), RegionSquare(1, 0, -40, 40, 40),
               RegionSquare(2, -40, 60, 40, 80), RegionSquare(3, -40, -40, -1, 40)};
    const Bytes file = RegionFile(s);
    ASSERT_GE(RegDatRegist(PlaceBytes(kRegionAt, file), uint32_t(file.size())), 0);
}

class MapFogTest : public testing::Test {
protected:
    void SetUp() override {
        StartGraph3d(0.0f, -20.0f, -100.0f);
        TestData::ResetIngameTables();
        Regions();
        MapFogReset();
        MapFogDat[0] = MapFogDat[1] = MapFogDat[2] = {{2000.0f, 18550.0f}, {50, 200}, {40, 40, 40}, 0};
        MapFogBfoCam[0] = MapFogBfoCam[2] = 0;
        // The area default: distances 500/900, values 10/20, colour 1, 2, 3.
        MAP_FOG_DAT area = {{500.0f, 900.0f}, {10, 20}, {1, 2, 3}, 9};
        std::memcpy(MapAreaDataGet(kArea)->fog[0], &area, sizeof area);
        plyr_ = PLYR_WRK{};
        ingame_wrk.plyr = &plyr_;
    }
    void TearDown() override {
        ingame_wrk.plyr = nullptr;
        RegDatInit();
    }
    static void At(float x, float z) {
        gra3dcamSetPosition(x, -20.0f, z);
        MapFogProc(kArea, 0);
    }
    static const MAP_FOG_DAT& Cur() { return MapFogDat[2]; }
    PLYR_WRK plyr_{};
};

TEST_F(MapFogTest, TheTableGivesItsKnownRowsAndTheInitialFogElsewhere) {
    ASSERT_NE(MapFogGetRow(22003), nullptr);
    EXPECT_EQ(MapFogGetRow(22003)->fog[1].rgb[0], 25);
    EXPECT_FLOAT_EQ(MapFogGetRow(115002)->fog[1].dist[1], 600.0f);
    EXPECT_FLOAT_EQ(MapFogGetRow(3)->fog[0].dist[1], 18550.0f);
    EXPECT_EQ(MapFogGetRow(116003)->fog[1].value[1], 200);
    EXPECT_EQ(MapFogGetRow(10999), nullptr);
}

TEST_F(MapFogTest, EnteringARegionFadesOverSixteenFrames) {
    At(-60, 0);  // far from the last position: the area default at once
    EXPECT_FLOAT_EQ(Cur().dist[0], 500.0f);
    EXPECT_EQ(Cur().spare, 0) << "the fourth byte of an area default is cleared";
    EXPECT_EQ(MapFogFlg & MAP_FOG_FADE, 0u);
    At(-50, 0);
    At(10, 0);  // a move of 60 jumps: a refresh
    EXPECT_FLOAT_EQ(Cur().dist[0], 35.0f);
    // Back out and in by small steps: the fade.
    At(-30, 0);
    At(-5, 0);
    At(20, 5);
    EXPECT_EQ(MapFogFlg & MAP_FOG_FADE, MAP_FOG_FADE);
    EXPECT_EQ(MapFogNowFrame, 1) << "the first frame already steps";
    const MAP_FOG_DAT from = MapFogDat[0];
    EXPECT_FLOAT_EQ(Cur().dist[0], from.dist[0]);
    for (int i = 1; i < 16; ++i) At(20, 5);
    EXPECT_EQ(MapFogFlg & MAP_FOG_FADE, 0u);
    EXPECT_FLOAT_EQ(Cur().dist[0], 35.0f);
    EXPECT_FLOAT_EQ(Cur().dist[1], 320.0f);
    EXPECT_EQ(Cur().value[0], 60);
    EXPECT_EQ(Cur().value[1], 250);
    EXPECT_EQ(Cur().rgb[0], 18);
    EXPECT_EQ(Cur().rgb[1], 19);
    EXPECT_EQ(Cur().rgb[2], 21);
    EXPECT_FLOAT_EQ(gra3dGetFogRef()->farDistance, 320.0f) << "applied";
}

TEST_F(MapFogTest, AMoveOf50Point9KeepsAndOf51Refreshes) {
    At(-20, 0);  // region 10007 (all initial)
    MapFogDat[2].dist[0] = 1.0f;  // marks what a refresh would replace
    At(30.9f, 0);
    EXPECT_EQ(MapFogFlg & MAP_FOG_FADE, MAP_FOG_FADE) << "50.9 keeps: a fade towards 10006";
    MapFogReset();
    At(-20, 0);
    At(31.0f, 0);
    EXPECT_EQ(MapFogFlg & MAP_FOG_FADE, 0u) << "51 refreshes at once";
    EXPECT_FLOAT_EQ(Cur().dist[0], 35.0f);
}

TEST_F(MapFogTest, AnIdTheTableLacksLeavesTheTarget) {
    At(0, 70);
    At(10, 30);  // into 10006 by 41: a fade
    EXPECT_FLOAT_EQ(MapFogDat[1].dist[0], 35.0f);
    MapFogDat[1].dist[0] = 7.0f;
    At(10, 70);  // into 10999 by 40
    EXPECT_EQ(MapFogFlg & MAP_FOG_FADE, MAP_FOG_FADE);
    EXPECT_FLOAT_EQ(MapFogDat[1].dist[0], 7.0f) << "no row: the target stays";
}

TEST_F(MapFogTest, EventFogIgnoresRegionsUntilEnded) {
    At(-60, 0);
    MapFogStartFogEv(11.0f, 22.0f, 3, 4, 5, 6, 7);
    for (int i = 0; i < 16; ++i) At(-60.0f + float(i) * 10.0f, 0);
    EXPECT_FLOAT_EQ(Cur().dist[1], 22.0f);
    EXPECT_EQ(Cur().rgb[2], 5);
    At(20, 5);
    EXPECT_FLOAT_EQ(Cur().dist[1], 22.0f) << "regions do not change an event fog";
    MapFogEndFogEv(0);
    At(21, 5);
    EXPECT_EQ(MapFogFlg & MAP_FOG_FADE, MAP_FOG_FADE) << "the region's fog fades in again";
}

TEST_F(MapFogTest, AViewChangeSetsTheOtherColumnAtOnce) {
    At(20, 5);
    At(20, 5);
    plyr_.view_bits |= 1;
    At(20, 5);
    EXPECT_NE(MapFogFlg & MAP_FOG_VIEW_CHANGED, 0u);
    EXPECT_FLOAT_EQ(Cur().dist[1], 420.0f);
    EXPECT_EQ(Cur().value[1], 255);
}

TEST_F(MapFogTest, ThePlayersLightFreezesTheFog) {
    At(20, 5);
    const MAP_FOG_DAT before = Cur();
    // The model's carried light, switched on by the model itself while the
    // character holds the light.
    CharPlayerModel model(&plyr_);
    plyr_.mdl = &model;
    plyr_.flags = PLYR_FLG_MOTION1;
    model.SetLight(0);
    ASSERT_NE(model.GetLights()->own.type, G3D_LIGHT_NONE);
    At(-60, 0);
    EXPECT_FLOAT_EQ(Cur().dist[0], before.dist[0]);
    EXPECT_FLOAT_EQ(MapFogBfoCam[0], 20.0f) << "nothing evaluated";
    // The light put away: the fog follows the camera again.
    plyr_.flags = 0;
    model.SetLight(0);
    At(-60, 0);
    EXPECT_FLOAT_EQ(MapFogBfoCam[0], -60.0f);
    plyr_.mdl = nullptr;
}

}  // namespace

}  // namespace MapFogCases
