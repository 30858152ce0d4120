// Light sets for objects and door passages: light strength, the player-only
// lights, the per-object set's factors and the door blend.
#include "game/map/MapLight.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/graph3d/char_model.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_wrk.h"
#include "support/graph3d_layer.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MapLightCases {

namespace {

G3DLIGHT Point(float x, float power, float radius, float colour = 1.0f) {
    G3DLIGHT l{};
    l.type = G3D_LIGHT_POINT;
    l.position[0] = x;
    l.position[3] = 1.0f;
    l.range = power;
    l.nearDistance = radius;
    l.diffuse[0] = colour;
    return l;
}

// A set whose light i is an enabled light baked into the prelighting.
void Baked(GRA3DLIGHTDATA& set, int i, const G3DLIGHT& l) {
    set.lights[i] = l;
    set.status[i].enabled = 1;
    set.status[i].prelight = 1;
}

class MapLightTest : public testing::Test {
protected:
    void SetUp() override {
        TestData::StartGraph3d();
        LockTblInit();
        plyr_ = PLYR_WRK{};
        ingame_wrk.plyr = &plyr_;
    }
    void TearDown() override {
        ingame_wrk.plyr = nullptr;
        LockTblInit();
    }
    PLYR_WRK plyr_{};
};

TEST_F(MapLightTest, StrengthByDistancePowerAndRadius) {
    struct Case {
        float distance, power, radius, want;
    } cases[] = {
        {5, 4, 2, 0.8f},   // power / distance
        {8, 4, 2, 0.0f},   // at twice the power
        {9, 4, 2, 0.0f},
        {2, 4, 2, 3.0f},   // within the radius: the colour's length
        {7.5f, 4, 2, 4 / 7.5f},
    };
    const float origin[4] = {0, 0, 0, 1};
    for (const Case& c : cases) {
        const G3DLIGHT l = Point(c.distance, c.power, c.radius, 3.0f);
        EXPECT_FLOAT_EQ(MapLightStrength(&l, origin), c.want) << c.distance;
    }
}

TEST_F(MapLightTest, PlayerOnlyLeavesLightThirtyEightUnlessLockSix) {
    gra3dLightEnableAll(1);
    MapLightSetPlayerOnly();
    for (int i = 0; i < 39; ++i) EXPECT_EQ(gra3dIsLightEnable(i), 0) << i;
    // The model's carried light, switched on and off by the model itself.
    CharPlayerModel model(&plyr_);
    plyr_.mdl = &model;
    plyr_.flags = PLYR_FLG_MOTION1;
    model.SetLight(0);
    MapLightSetPlayerOnly();
    EXPECT_EQ(gra3dIsLightEnable(38), 1) << "the model's light is on";
    plyr_.flags = 0;
    model.SetLight(0);
    MapLightSetPlayerOnly();
    EXPECT_EQ(gra3dIsLightEnable(38), 0) << "put away";
    plyr_.mdl = nullptr;
    plyr_.light_state = 0x80;  // forced on
    MapLightSetPlayerOnly();
    EXPECT_EQ(gra3dIsLightEnable(38), 1);
    EXPECT_EQ(gra3dIsLightEnable(37), 0);
    LockTblSet(6);
    gra3dLightEnableAll(1);
    MapLightSetPlayerOnly();
    for (int i = 0; i < 39; ++i) EXPECT_EQ(gra3dIsLightEnable(i), 0) << i;
}

TEST_F(MapLightTest, PlayerRealAddsTheRoomLightsNotBakedIn) {
    // Installed statuses: light 3 baked in, the rest not.
    GRA3DLIGHTSTATUS baked{}, unbaked{};
    baked.prelight = 1;
    for (int i = 0; i < 39; ++i) gra3dSetLightStatus(i, i == 3 ? &baked : &unbaked);
    plyr_.light_state = 0x80;
    gra3dLightEnableAll(1);
    MapLightSetPlayerReal();
    struct Case {
        int light, on;
    } cases[] = {{0, 0}, {2, 0}, {3, 0}, {4, 1}, {26, 1}, {27, 0}, {29, 0}, {30, 1}, {37, 1}, {38, 1}};
    for (const Case& c : cases) EXPECT_EQ(gra3dIsLightEnable(c.light), c.on) << c.light;
    LockTblSet(6);
    MapLightSetPlayerReal();
    for (int i = 0; i < 39; ++i) EXPECT_EQ(gra3dIsLightEnable(i), 0) << i;

    // Enabled and baked, both needed.
    GRA3DLIGHTSTATUS s{};
    const int want[2][2] = {{0, 0}, {0, 1}};  // [enabled][baked]
    for (int e = 0; e < 2; ++e) {
        for (int b = 0; b < 2; ++b) {
            s.enabled = e;
            s.prelight = b;
            EXPECT_EQ(MapLightIsEnablePrelight(&s), want[e][b]) << e << b;
        }
    }
    EXPECT_EQ(MapLightIsEnablePrelight(nullptr), 0);
}

TEST_F(MapLightTest, ObjectSetsScaleByKindAndView) {
    static GRA3DLIGHTDATA room{}, out{};
    for (float& a : room.ambient) a = 0.5f;
    room.lights[3].range = 10.0f;
    room.lights[37].range = 10.0f;
    room.lights[2].range = 10.0f;
    room.status[38].enabled = 1;
    struct Case {
        int kind;
        bool finder;
        float ambient, power;
    } cases[] = {{0, false, 40, 1.4f}, {0, true, 60, 1.5f}, {1, false, 20, 1.3f}, {1, true, 10, 1.5f}};
    for (const Case& c : cases) {
        plyr_.flags = c.finder ? PLYR_FLG_FINDER : 0;
        EXPECT_FLOAT_EQ(MapLightMakeRoomReal(&out, &room, c.kind), c.ambient);
        EXPECT_FLOAT_EQ(out.ambient[0], 0.5f * c.ambient);
        EXPECT_FLOAT_EQ(out.lights[3].range, 10.0f * c.power);
        EXPECT_FLOAT_EQ(out.lights[37].range, 10.0f * c.power);
        EXPECT_FLOAT_EQ(out.lights[2].range, 10.0f) << "directional lights keep theirs";
        EXPECT_EQ(out.status[38].enabled, 0) << "no player model: the player light is off";
    }
    // The peeping view picks the same rows as the finder.
    plyr_.flags = 0;
    plyr_.view_bits = 1;
    EXPECT_FLOAT_EQ(MapLightMakeRoomReal(&out, &room, 0), 60.0f);
}

TEST_F(MapLightTest, DoorBlendBringsTheOtherRoomsLightsUpOverThirtyFrames) {
    static GRA3DLIGHTDATA a{}, b{};
    const float at[4] = {0, 0, 0, 1};
    // The same set twice: copied, and every step returns it unchanged.
    Baked(a, 3, Point(5, 4, 2));
    MapLightMakeDual(&a, &a, at);
    EXPECT_FLOAT_EQ(MapLightDualProc()->lights[3].range, 4.0f);
    EXPECT_EQ(std::memcmp(MapLightDualProc(), &a, sizeof a), 0);

    // The destination room's light 3 near the player is the strongest; the
    // door room's lights 3 and 4 come after it; lights 6 and later are off.
    Baked(b, 3, Point(5, 3, 1));
    Baked(b, 4, Point(20, 4, 1));  // beyond twice its power: strength 0
    MapLightMakeDual(&a, &b, at);
    GRA3DLIGHTDATA* start = MapLightGetDualWork(0);
    GRA3DLIGHTDATA* target = MapLightGetDualWork(1);
    EXPECT_FLOAT_EQ(target->lights[3].range, 4.0f);
    EXPECT_FLOAT_EQ(start->lights[3].range, 0.1f);
    EXPECT_FLOAT_EQ(start->lights[3].nearDistance, 0.0f);
    EXPECT_FLOAT_EQ(target->lights[4].range, 3.0f);
    EXPECT_FLOAT_EQ(start->lights[4].range, 3.0f) << "the door room's own light keeps its power";
    EXPECT_EQ(target->status[5].enabled, 1);
    EXPECT_EQ(target->status[6].enabled, 0);
    EXPECT_EQ(target->status[38].enabled, 0);
    MapLightDualProc();
    for (int i = 0; i < 15; ++i) MapLightDualProc();
    EXPECT_FLOAT_EQ(MapLightGetDualWork(2)->lights[3].range, 0.1f + (4.0f - 0.1f) * 15.0f / 30.0f);
    for (int i = 0; i < 15; ++i) MapLightDualProc();
    EXPECT_EQ(std::memcmp(MapLightDualProc(), target, sizeof *target), 0) << "after 31 steps: the target";
}

}  // namespace

}  // namespace MapLightCases
