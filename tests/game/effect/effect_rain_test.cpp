// Rain, area particles and ceiling drops: the rain's inner column, an area
// particle's draws over its life, drops falling from rest to their bottom,
// and each effect starting once.
#include "game/effect/effect_rain.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/effect/effect.h"
#include "game/graph3d/gra3d.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_rain_testCases {

using namespace EneEffectFixture;

// Fixes the camera for the area particles and drops, and releases all three effects after a test
// whichever it requested. The base fixture is set up first and torn down last, so the releases run
// while its environment still stands.
class AmbientTest : public EneEffectTest {
protected:
    void SetUp() override {
        EneEffectTest::SetUp();
        // The view angles come out 0: sprites face the camera along z.
        gra3dcamSetPosition(0.0f, 0.0f, 0.0f);
        gra3dcamSetTarget(0.0f, 0.0f, 1.0f, 1);
    }
    void TearDown() override {
        // A test may have released its effect already, as the rain and drop tests do, so this
        // second release must accept an effect that holds nothing.
        EffRainRelease();
        EffAreaPartReleaseAll();
        EffDropRelease();
        EneEffectTest::TearDown();
    }
};

TEST_F(AmbientTest, RainOutsideTheInnerColumnIsResetAndRainInsideKeepsFalling) {
    const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    EffRainReq(origin);
    ASSERT_NE(eff_rain.drops, nullptr);
    EFF_RAIN_DROP* first = eff_rain.drops;
    EXPECT_EQ(eff_rain.count, 306);
    for (int i = 0; i < eff_rain.count; ++i) {
        // Height runs towards negative y, so a fall adds to pos[1] and the drops wait at various
        // heights above the origin.
        EXPECT_GE(eff_rain.drops[i].pos[1], -8000.0f);
        EXPECT_LE(eff_rain.drops[i].pos[1], -29.1f);
    }
    EffRainReq(origin);
    EXPECT_EQ(eff_rain.drops, first) << "a second request changes nothing";

    const float place[3][3] = {{-40.0f, -100.0f, 50.0f},   // in the outer box, beside the column
                               {60.0f, -100.0f, 60.0f},    // in the column
                               {300.0f, -100.0f, 60.0f}};  // outside the outer box
    // With no sideways speed the result is exact: a falling drop goes from -100 to -100 + 20 =
    // -80. Drop 2 shows that lying outside the outer box is no reason for a reset.
    for (int i = 0; i < 3; ++i) {
        EFF_RAIN_DROP& d = eff_rain.drops[i];
        for (int k = 0; k < 3; ++k) d.pos[k] = place[i][k];
        d.vel[0] = d.vel[2] = 0.0f;
        d.vel[1] = 20.0f;
    }
    // One step would carry this drop from -5 to 15, past the origin's y of 0, so it must start
    // again at the top.
    eff_rain.drops[3].pos[1] = -5.0f;  // reaches the origin's height
    eff_rain.drops[3].vel[1] = 20.0f;
    EffRainExec();
    // A step of 20 cannot lead from -100 to below -7900, so such a height proves a reset.
    EXPECT_LT(eff_rain.drops[0].pos[1], -7900.0f) << "reset high above";
    EXPECT_FLOAT_EQ(eff_rain.drops[1].pos[1], -80.0f);
    EXPECT_FLOAT_EQ(eff_rain.drops[2].pos[1], -80.0f);
    EXPECT_LT(eff_rain.drops[3].pos[1], -7900.0f);
    EXPECT_EQ(eff_rain.drops[0].len, 24.0f);

    EffRainRelease();
    EXPECT_EQ(eff_rain.drops, nullptr);
    EXPECT_EQ(eff_rain.head_col[3], 68);
    EXPECT_EQ(eff_rain.tail_col[0], 255);
}

TEST_F(AmbientTest, AnAreaParticleOfLife38IsDrawn39TimesLastAtAlpha0) {
    const float at[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    EffAreaPartReq(at);
    EFF_AREA_PART_WRK& w = eff_area_part[0];
    ASSERT_NE(w.parts, nullptr);
    ASSERT_NE(eff_area_part[1].parts, nullptr);
    int used = 0;
    // Full life marks a particle as just emitted; the comparison adds 1 for each one found.
    for (int i = 0; i < w.part_max; ++i) used += w.parts[i].left == 38;
    EXPECT_GE(used, 2) << "the request emits once";
    EXPECT_LE(used, 5);
    // One particle alone in view, nothing more emitted.
    EffAreaPartReleaseAll();
    // w refers to the array element and stays usable through the release, but the particle storage
    // is new, so p is taken only after this request.
    EffAreaPartReq(at);
    for (EFF_AREA_PART_WRK& each : eff_area_part) {
        for (int i = 0; i < each.part_max; ++i) each.parts[i].left = -1;
        // With both emission limits at 0, EffAreaPartExec adds no particle and each new quad
        // belongs to the one placed by hand.
        each.emit_min = each.emit_max = 0;
    }
    EFF_AREA_PART& p = w.parts[7];
    p = EFF_AREA_PART{{0.0f, 0.0f, 30.0f, 1.0f}, {0.0f, -0.1f, 0.0f, 0.0f}, 38, 0.04f, 0.3f};
    std::vector<int> alphas;
    // Life counts 38, 37, down to 0, which makes 39 draws; the six frames left over show that
    // nothing follows.
    for (int frame = 0; frame < 45; ++frame) {
        const size_t before = Quads();
        EffAreaPartExec();
        if (Quads() > before) alphas.push_back(Quad(Quads() - 1).a);
    }
    ASSERT_EQ(alphas.size(), 39u);
    EXPECT_EQ(alphas.front(), 20);
    EXPECT_EQ(alphas.back(), 0);
    EXPECT_EQ(p.left, -1) << "the slot is free again";
    // The particle also moves on its last drawn frame: 39 steps of -0.1 give -3.9.
    EXPECT_NEAR(p.pos[1], -3.9f, 1e-4f);
}

TEST_F(AmbientTest, AnEmissionPicksRowsByWeightAndStopsWhenTheSlotsAreFull) {
    const float at[4] = {1000.0f, 0.0f, 0.0f, 1.0f};
    EffAreaPartReq(at);
    EFF_AREA_PART_WRK& w = eff_area_part[1];
    // EffAreaPartExec is not called, so no particle ages and slots only fill up.
    for (int f = 0; f < 20; ++f) EffAreaPartEmit(&w);
    int used = 0;
    for (int i = 0; i < w.part_max; ++i) {
        // A life of 0 still belongs to a particle in use, so a free slot is told by -1.
        if (w.parts[i].left == -1) continue;
        ++used;
        EXPECT_GE(w.parts[i].pos[0], 1030.0f);
        EXPECT_LE(w.parts[i].pos[1], -50.0f);
        EXPECT_GE(w.parts[i].pos[1], -66.0f);
    }
    EXPECT_EQ(used, 52) << "every slot taken, the rest dropped";
}

TEST_F(AmbientTest, DropsFallFromRestUntilY160) {
    const float at[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    EffDropReq(at);
    ASSERT_NE(eff_drop.list, nullptr);
    SLL_CELL* cell = nullptr;
    // The wait ends on the frame the first drop appears, before it has moved.
    for (int f = 0; f < 50 && cell == nullptr; ++f) {
        EffDropExec();
        cell = eff_drop.list->head;
    }
    ASSERT_NE(cell, nullptr);
    const EFF_DROP& d = *static_cast<EFF_DROP*>(SingleLinkListCellBodyPtr(cell));
    EXPECT_EQ(d.vel[1], 0.0f);
    EXPECT_EQ(d.gravity, 0.088f);
    const float start = d.pos[1];
    EXPECT_LE(start, -51.0f);
    EXPECT_GE(start, -197.0f);
    EffDropExec();
    // The position moves by the old speed, still 0 here, before gravity has an effect.
    EXPECT_EQ(d.pos[1], start) << "from rest";
    float last = d.pos[1];
    int frames = 0;
    // Later drops must join behind this cell, as a new head would end the loop too early. From
    // -197 the fall of 357 at 0.088 takes about 90 frames, well under the limit of 400.
    while (eff_drop.list->head == cell && frames < 400) {
        // Copied before the step, because the step may remove the cell whose body d refers to.
        last = d.pos[1];
        EffDropExec();
        ++frames;
    }
    ASSERT_LT(frames, 400);
    EXPECT_GE(last, 160.0f) << "removed once drawn at the bottom";
    EffDropRelease();
    EXPECT_EQ(eff_drop.list, nullptr);
}

}  // namespace effect_rain_testCases
