// Falling parts: a group of thirty flakes, a landed flake's fade and its
// new fall, and the colour outside the hand-light cone.
#include "game/effect/effect_fall_part.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/common/single_link_list.h"
#include "game/effect/effect.h"
#include "game/effect/effect_kind1d.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/plyr_wrk.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_fall_part_testCases {

using namespace EneEffectFixture;

// Each case requests a group of flakes, reaches into it through the head of EffKind1DListB and
// steps it directly, so flakes can be placed by hand before a step. A step moves the flakes and
// also draws them, which is why the colour case reads its result from the quads. The player record
// lent to ingame_wrk decides whether a flake is lit. Teardown clears that pointer and cuts the
// groups before the base fixture goes.
class FallParts : public EneEffectTest {
protected:
    void SetUp() override {
        EneEffectTest::SetUp();
        plyr_.pos[3] = 1.0f;
        ingame_wrk.plyr = &plyr_;
    }
    void TearDown() override {
        ingame_wrk.plyr = nullptr;
        EffFallPartCut(-1);
        EneEffectTest::TearDown();
    }
    // Expects a non-empty list and returns the head group, so cases with two groups must cut one
    // first.
    static FALL_PART_GROUP* Group() {
        return static_cast<FALL_PART_GROUP*>(SingleLinkListCellBodyPtr(EffKind1DListB.head));
    }
    PLYR_WRK plyr_{};
    // y grows downward: flakes land at y 10 and start their fall 300 higher, at -290.
    const float at[4] = {0.0f, 10.0f, 30.0f, 1.0f};
};

TEST_F(FallParts, AGroupHoldsThirtyFlakesOverItsSquare) {
    EffFallPartReq(at, 4);
    ASSERT_EQ(EffKind1DListB.count, 1);
    FALL_PART_GROUP* g = Group();
    EXPECT_EQ(g->count, 30);
    EXPECT_EQ(g->active, 30);
    for (int i = 0; i < 30; ++i) {
        const FALL_FLAKE& f = g->flakes[i];
        EXPECT_LE(std::abs(f.pos[0] - at[0]), 200.0f);
        EXPECT_LE(std::abs(f.pos[2] - at[2]), 200.0f);
        EXPECT_LT(f.pos[1], at[1]) << "already spread over the fall";
        // The highest start is 10 - 300 - 86.58 - 1 = -377.58, where 117 * 0.74 = 86.58 is extra
        // height above the normal top and 1 is slack.
        EXPECT_GT(f.pos[1], at[1] - 300.0f - 117 * 0.74f - 1.0f);
    }
    EffFallPartReq(at, 5);
    // Cutting by id must leave the other group alone, so the head is then the group with id 5.
    EffFallPartCut(4);
    ASSERT_EQ(EffKind1DListB.count, 1);
    EXPECT_EQ(Group()->id, 5);
}

TEST_F(FallParts, ALandedFlakeFadesOver117FramesAndFallsAgain) {
    EffFallPartReq(at, 1);
    FALL_PART_GROUP* g = Group();
    for (int i = 1; i < 30; ++i) g->flakes[i].pos[1] = -1000.0f;  // far above, still falling
    FALL_FLAKE& f = g->flakes[0];
    f.pos[1] = at[1];
    EffFallPartStep(g);
    EXPECT_EQ(f.ground_cnt, 1);
    // After n steps on the ground the alpha is 161 - 161 * n / 117 in whole numbers: 161 - 1 = 160
    // for the first.
    EXPECT_EQ(f.alpha, 161 - 161 / 117);
    for (int n = 1; n < 116; ++n) EffFallPartStep(g);
    // 116 steps have now run, one above and 115 in the loop: 18676 / 117 = 159, which leaves 2.
    EXPECT_EQ(f.alpha, 161 - 161 * 116 / 117);
    EXPECT_EQ(f.pos[1], at[1]);
    // The 117th step ends the fade and starts the new fall in the same call.
    EffFallPartStep(g);
    EXPECT_EQ(f.pos[1], at[1] - 300.0f) << "again from the top";
    EXPECT_EQ(f.alpha, 0);
    EXPECT_EQ(f.ground_cnt, 0);
}

TEST_F(FallParts, OutsideTheLightConeTheColourHalves) {
    EffFallPartReq(at, 1);
    FALL_PART_GROUP* g = Group();
    for (int i = 0; i < 30; ++i) g->flakes[i].pos[1] = -1000.0f;
    FALL_FLAKE& f = g->flakes[0];
    // y 0 is still above the landing height of 10, so the flake is falling, not fading on the
    // ground.
    f.pos[0] = 0.0f, f.pos[1] = 0.0f, f.pos[2] = 20.0f;
    f.fade_cnt = 60;
    // With the counts cut to one, the step handles flake 0 alone, which gives the single quad that
    // red() expects.
    g->count = g->active = 1;
    const auto red = [&] {
        const size_t before = Quads();
        EffFallPartStep(g);
        EXPECT_EQ(Quads() - before, 1u);
        return float(bridge.effect_quads.back().r);
    };
    plyr_.pos[2] = 0.0f;  // behind it, lighting it
    EXPECT_NEAR(red(), 64.0f, 0.01f);
    // The player's rotation is zero, facing +z, so from z 40 the flake at z 20 lies behind the
    // light and its red drops from 64 to 32.
    plyr_.pos[2] = 40.0f;  // past it, facing away
    EXPECT_NEAR(red(), 32.0f, 0.01f);
    eff_wrk.monochrome = 1;
    // The grey is the mean of the already halved colour: 157 / 3 = 52 in whole numbers.
    EXPECT_NEAR(red(), (32 + 42 + 83) / 3, 0.01f);
}

}  // namespace effect_fall_part_testCases
