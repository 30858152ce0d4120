// Floating lanterns: the player's push and the pairs' contact, drifting
// outside the current, the spin limit, the flame close up, the readers of
// the flow and lip files, the controllers' requests, cuts and steps, and the
// switch that refuses requests and freezes the lanterns that still draw.
#include "game/effect/effect_lantern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "game/effect/effect.h"
#include "game/effect/effect_pass.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_internal.h"
#include "game/ingame/map_area.h"
#include "game/map/MapPut.h"
#include "game/system/sys_wrk.h"
#include "support/graph3d_layer.h"
#include "support/mesh_recorder.h"
#include "support/system_heap.h"

namespace effect_lantern_testCases {

// Checks floating lanterns at three levels. Single LANTERN objects are placed by hand and pushed,
// collided or moved one step, the flow and lip readers are fed buffers built in the test, and
// whole controllers are requested into the two slots and stepped. A controller's first step starts
// its lanterns and later steps move and fade them. The slots, the enable switch and the map puts
// are global, so the fixture clears them around each test.
constexpr float kPi = std::numbers::pi_v<float>;

class Lantern : public ::testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        ingame_draw_flags = 0;
        MapPutResetAll();
        InitEffects();
        TestData::StartGraph3d(0.0f, 0.0f, -100.0f);
    }
    void TearDown() override {
        EffKind600AllCut();
        // The last test switches the effect off. Left off, the switch would make later requests
        // return 0.
        EffLanternEffectEnable(1);
        MapPutResetAll();
    }
    static void Place(LANTERN& l, float x, float z) {
        l.pos[0] = x, l.pos[1] = 0.0f, l.pos[2] = z, l.pos[3] = 1.0f;
    }
};

TEST_F(Lantern, ThePlayerPushesWithinTenPointSix) {
    LANTERN l;
    const float player[4] = {0, 0, 0, 1}, walk[4] = {0, 0, 1, 0};
    Place(l, 5.0f, 0.0f);
    l.PushByPlayer(4.8f, player, walk);
    EXPECT_FLOAT_EQ(l.pos[0], 10.6f) << "out to the contact distance";
    EXPECT_FLOAT_EQ(l.vel[0], 5.6f * 0.4f);
    EXPECT_NEAR(l.spin, 0.1f / 5.8f, 1e-6f) << "walking past turns it";
    Place(l, 10.7f, 0.0f);
    // The speed from the first push is cleared, so anything other than zero afterwards would mean
    // a push from beyond the contact distance.
    l.vel[0] = 0.0f;
    l.PushByPlayer(4.8f, player, walk);
    EXPECT_EQ(l.pos[0], 10.7f);
    EXPECT_EQ(l.vel[0], 0.0f);
    // At the player's exact position the offset has length zero, and dividing by it would fill the
    // position with values that are not finite.
    Place(l, 0.0f, 0.0f);
    l.PushByPlayer(4.8f, player, walk);
    EXPECT_TRUE(std::isfinite(l.pos[0])) << "on the player: no direction, no push";
}

// At 11.0 apart the pair overlaps by 0.6, and each lantern gives way by half, which puts them at
// -0.3 and 11.3. Each spin becomes a tenth of the other's old one. Both old values must be read
// before either is written, or b would end at 0.02 instead of 0.1.
TEST_F(Lantern, PairsPartWithinElevenPointSixAndTradeATenthOfTheirSpin) {
    LANTERN a, b;
    Place(a, 0.0f, 0.0f);
    Place(b, 0.0f, 11.0f);
    a.spin = 1.0f;
    b.spin = 2.0f;
    a.Collide(b);
    EXPECT_NEAR(b.pos[2] - a.pos[2], 11.6f, 1e-5f);
    EXPECT_NEAR(a.pos[2], -0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(a.spin, 0.2f);
    EXPECT_FLOAT_EQ(b.spin, 0.1f);
    // With a now at -0.3 the gap is 12.0, beyond the 11.6 of two lantern radii, so neither spin
    // may change.
    Place(b, 0.0f, 11.7f);
    a.Collide(b);
    EXPECT_FLOAT_EQ(a.spin, 0.2f) << "apart: untouched";
}

TEST_F(Lantern, OutsideTheGridItDriftsOnItsVelocity) {
    LANTERN_FLOW flow(-1, 0, nullptr);  // no file: the random grid
    ASSERT_TRUE(flow.IsReady());
    EXPECT_EQ(flow.grid.cols, 30);
    EXPECT_EQ(flow.grid.rows, 30);
    // A position off the grid is a normal case and gives a zero flow, so a lantern that leaves the
    // current is not driven by it.
    const float far[4] = {-1000, 0, 0, 1};
    const float* f = flow.Get(far);
    EXPECT_EQ(f[0], 0.0f);
    EXPECT_EQ(f[2], 0.0f);
    const float inside[4] = {300, 0, 300, 1};
    const float* g = flow.Get(inside);
    EXPECT_LE(std::fabs(g[0]), 0.05f);

    LANTERN l;
    Place(l, -1000.0f, 0.0f);
    l.vel[0] = 1.0f;
    // Move takes the current from force and does not look it up itself, so the caller has to fill
    // it in first.
    for (int k = 0; k < 4; ++k) l.force[k] = flow.Get(l.pos)[k];
    l.Move();
    // The velocity is damped before it is added: 1.0 becomes 0.89 and the lantern moves by 0.89,
    // not by 1.0. The second step gives 0.7921.
    EXPECT_FLOAT_EQ(l.vel[0], 0.89f);
    EXPECT_FLOAT_EQ(l.pos[0], -1000.0f + 0.89f);
    l.Move();
    EXPECT_FLOAT_EQ(l.vel[0], 0.89f * 0.89f);
    // After a step prev already equals the new position, so it cannot be used to tell how far that
    // step went.
    EXPECT_EQ(l.prev[0], l.pos[0]);
}

TEST_F(Lantern, TheSpinIsHeldToItsLimit) {
    LANTERN l;
    l.spin = 1.0f;
    l.Move();
    // The limit is about 0.1005 radians a step at 30 steps a second. At PAL's 25 steps it is about
    // 0.1206, and both come to about 3.02 radians a second.
    EXPECT_FLOAT_EQ(l.spin, 0.96f * kPi / 30.0f);
    const auto mode = GetSysWrk()->video_mode;
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    l.spin = -1.0f;
    l.Move();
    // The video mode is shared by the whole program, so it is put back right after the one step
    // that needs it.
    GetSysWrk()->video_mode = mode;
    EXPECT_FLOAT_EQ(l.spin, -0.96f * kPi / 25.0f) << "PAL: the same turn per second";
    l.spin = -0.005f;
    l.Move();
    EXPECT_FLOAT_EQ(l.spin, -0.005f) << "a slow spin is kept";
    // Adding 0.05 to pi - 0.001 goes past pi by 0.049, so without the wrap the heading would leave
    // its range.
    l.heading = kPi - 0.001f;
    l.spin = 0.05f;
    l.Move();
    EXPECT_LE(l.heading, kPi) << "the heading wraps";
}

TEST_F(Lantern, TheFlameShowsOnlyBelowFadePointOne) {
    TestData::MeshRecorder bridge;
    LANTERN l;
    Place(l, 0.0f, 0.0f);
    l.Move();
    l.alpha = 128;
    // One value on each side of the 0.1 threshold. The glow is drawn for both, and the flame adds
    // a second quad for the near one.
    for (const float fade : {0.05f, 0.5f}) {
        bridge.effect_quads.clear();
        l.dist_fade = fade;
        l.DrawGlow();
        EXPECT_EQ(bridge.effect_quads.size(), fade < 0.1f ? 2u : 1u) << "glow and flame, or the glow alone";
    }
}

TEST(LanternFiles, TheFlowReaderChecksCountsAndCells) {
    std::vector<uint8_t> file(LANTERN_FLOW_MIN_BYTES, 0);
    // Writes four bytes of whatever it is given, so the same helper sets float cell sizes and
    // integer counts. The value's type must match the field: 10 and 10.0f store different bytes.
    const auto set = [&](int at, auto v) { std::memcpy(file.data() + at, &v, 4); };
    set(16, 10.0f);
    set(20, 10.0f);
    set(24, 99);
    set(28, 31);
    LANTERN_FLOW_GRID g{};
    // A column count of 99 and a row count of 31 are accepted but cut to 30, and the negative
    // count below becomes 0. A bad count therefore cannot lead a reader past the stored cells.
    ASSERT_EQ(LanternFlowParse(file.data(), file.size(), &g), 1);
    EXPECT_EQ(g.cols, 30) << "a grid 30 wide";
    EXPECT_EQ(g.rows, 30);
    set(24, -4);
    ASSERT_EQ(LanternFlowParse(file.data(), file.size(), &g), 1);
    EXPECT_EQ(g.cols, 0);
    // A cell size that is zero or not finite is refused with -1, as positions could not be turned
    // into cell numbers. A file that is too short gives 0, so the two failures can be told apart.
    for (const float bad : {0.0f, NAN, INFINITY}) {
        set(16, bad);
        EXPECT_EQ(LanternFlowParse(file.data(), file.size(), &g), -1) << bad;
    }
    set(16, 10.0f);
    EXPECT_EQ(LanternFlowParse(file.data(), file.size() - 1, &g), 0) << "too small";
}

// A cell is two floats, x then z, and a stored row is 30 cells or 240 bytes long even when fewer
// columns are used. That is why cell (1, 0) starts 240 bytes after cell (0, 0) in a grid only 2
// wide.
TEST(LanternFiles, TheFlowInterpolatesAcrossCells) {
    std::vector<uint8_t> file(LANTERN_FLOW_MIN_BYTES, 0);
    const auto set = [&](size_t at, auto v) { std::memcpy(file.data() + at, &v, 4); };
    set(16, 10.0f);
    set(20, 10.0f);
    set(24, 2);
    set(28, 2);
    set(32, 1.0f);            // cell (0, 0).x
    set(32 + 8, 3.0f);        // cell (0, 1).x
    set(32 + 4, 2.0f);        // cell (0, 0).z
    set(32 + 240 + 4, 4.0f);  // cell (1, 0).z
    LANTERN_FLOW_GRID g{};
    ASSERT_EQ(LanternFlowParse(file.data(), file.size(), &g), 1);
    LANTERN_FLOW flow(-1, 0, nullptr);
    flow.grid = g;
    // The grid points into the test's own buffer, so file has to stay alive and unchanged while
    // flow is used.
    flow.grid.cells = reinterpret_cast<const float*>(file.data() + 32);
    const float at[4] = {2.5f, 0, 2.5f, 1};
    const float* v = flow.Get(at);
    // The point lies a quarter of a cell along both axes. x blends along its row, 1 + 0.25 * (3 -
    // 1) = 1.5, and z blends down its column, 2 + 0.25 * (4 - 2) = 2.5. Each component is blended
    // along its own axis only.
    EXPECT_FLOAT_EQ(v[0], 1.5f);
    EXPECT_FLOAT_EQ(v[2], 2.5f);
    // Cells are centred on multiples of their size, so two columns of 10 reach to 15. At 14.9 the
    // point is still in column 1, and at 15.1 it is outside.
    const float edge[4] = {14.9f, 0, 0, 1};
    EXPECT_FLOAT_EQ(flow.Get(edge)[0], 3.0f) << "the last column has no right neighbour";
    const float out[4] = {15.1f, 0, 0, 1};
    EXPECT_EQ(flow.Get(out)[0], 0.0f);
}

TEST(LanternFiles, TheDefaultLipPlacesSpawnsAndSinksByArea) {
    // Filled with -1 beforehand, so a word that the default leaves unwritten cannot pass for the
    // expected zero.
    std::vector<float> words(LANTERN_LIP_BYTES / 4, -1.0f);
    LANTERN_LIP::FillDefault(words.data(), 44);
    int32_t counts[3];
    // The counts are integers stored among floats, so they are copied out as bytes instead of
    // being converted.
    std::memcpy(counts, words.data() + 1, sizeof counts);
    EXPECT_EQ(counts[0], 40);
    EXPECT_EQ(counts[2], 3);
    EXPECT_FLOAT_EQ(words[LIP_SPAWNS], -244.409f);
    // A sink takes four words, so + 8 reaches the third one and + 2 its radius.
    EXPECT_FLOAT_EQ(words[LIP_SINKS + 8 + 2], 100.0f) << "the third sink's radius";
    EXPECT_EQ(words[LIP_STARTS], 0.0f) << "no starting layout";
}

TEST_F(Lantern, RequestsByAreaAndAtMostTwo) {
    EXPECT_EQ(EffLanternReq(1, 42), 0) << "area 42 makes nothing";
    EXPECT_EQ(lantern_slot[0].ctrl, nullptr);
    ASSERT_EQ(EffLanternReq(1, 44), 1);
    EXPECT_EQ(lantern_slot[0].ctrl->count, 40);
    EXPECT_EQ(lantern_slot[0].ctrl->push, 1);
    EXPECT_EQ(lantern_slot[0].ctrl->put_id, 4044);
    ASSERT_EQ(EffLanternReq(2, 41), 1);
    EXPECT_EQ(lantern_slot[1].ctrl->count, 30);
    // The refused request must leave both controllers alone. Once slot 0 is cut, the same request
    // succeeds, which shows that a freed slot is used again.
    EXPECT_EQ(EffLanternReq(3, 43), 0) << "both slots taken";
    EffLanternCut(1);
    EXPECT_EQ(lantern_slot[0].ctrl, nullptr);
    EXPECT_NE(lantern_slot[1].ctrl, nullptr);
    EXPECT_EQ(EffLanternReq(3, 43), 1);
    // An id of -1 cuts every lantern controller, whatever its own id.
    EffLanternCut(-1);
    EXPECT_EQ(lantern_slot[0].ctrl, nullptr);
    EXPECT_EQ(lantern_slot[1].ctrl, nullptr);
}

TEST_F(Lantern, TheEffectPassStartsAndStepsThem) {
    const int area = MapAreaNoGet();
    MapAreaNoSet(43);
    ASSERT_EQ(EffLanternReq(1, 43), 1);
    MapAreaNoSet(area);
    LANTERN_CTRL* c = lantern_slot[0].ctrl;
    EXPECT_EQ(c->state, 0u);
    // The first pass only starts the controller. The lanterns take their first step in the second
    // pass, where alpha goes from nothing to 3.
    EffectDrawMain(0);
    EXPECT_EQ(c->state, 1u) << "both files ready: started";
    const LANTERN_POINT* spawn = c->lip->spawn[0];
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->radius, 3.0f) << "area 43's built-in spawn";
    // Without a lip file the lanterns start where they were respawned.
    const LANTERN* l = c->lantern[0];
    EXPECT_LE(std::fabs(l->pos[0] - spawn->centre[0]), 1.5f + 1e-3f);
    EXPECT_FLOAT_EQ(l->pos[1], 16.4f);
    EffectDrawMain(0);
    EXPECT_EQ(l->alpha, 3) << "fading in";
}

TEST_F(Lantern, DisabledTheyRefuseRequestsAndFreezeButStillDraw) {
    ASSERT_EQ(EffLanternReq(1, 43), 1);
    LANTERN_CTRL* c = lantern_slot[0].ctrl;
    // The first call starts the lanterns and the second moves and fades them, so the freeze is
    // tested on lanterns that were really in motion.
    EffLanternExec();
    EffLanternExec();
    EffLanternEffectEnable(0);
    EXPECT_EQ(EffLanternReq(2, 44), 0);
    LANTERN* l = c->lantern[0];
    const float x = l->pos[0];
    const int alpha = l->alpha;
    EffLanternExec();
    EXPECT_EQ(l->pos[0], x);
    EXPECT_EQ(l->alpha, alpha);

    // Placed before the camera with its model in: the put still draws it.
    TestData::MeshRecorder bridge;
    l->pos[0] = 0.0f, l->pos[1] = 0.0f, l->pos[2] = 0.0f;
    l->Move();
    l->alpha = 128;
    l->model_loaded = 1;
    l->dist_fade = 0.5f;
    MAP_PUT put{};
    // The draw callback finds its lantern through the put's work pointer, so a bare put with
    // nothing else set is enough here.
    put.work = l;
    LanternPutDraw(&put, 0);
    EXPECT_FALSE(bridge.effect_quads.empty());
    bridge.effect_quads.clear();
    LanternPutDraw(&put, 0x10);
    EXPECT_TRUE(bridge.effect_quads.empty()) << "the pass skips it";
}

}  // namespace effect_lantern_testCases
