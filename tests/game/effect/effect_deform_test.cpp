// The screen deform on the device-less renderer: the strength of timed
// requests, the tables each kind rebuilds, the vertices each kind draws and
// the phases that stand still during the photo sequence.
#include "game/effect/effect_deform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/effect/effect.h"
#include "game/effect/effect_scr.h"
#include "tests/game/effect/screen_filter_fixture.h"

namespace effect_deform_testCases {

using namespace ScreenFilterFixture;

// Checks the screen distortion by the vertices it hands to the renderer and by the globals it
// leaves behind. Frame goes the way of a request: it resets the frame's state, then passes slot 4
// to SetDeform while the slot is taken. Other cases call SubDeform directly with a kind, an alpha
// and a strength. eff_deform carries the last kind and the rebuild flag from one call to the next,
// and the phases move on with the draws, so SetUp zeroes those the cases share.
class Deform : public ScreenFilterTest {
protected:
    void SetUp() override {
        ScreenFilterTest::SetUp();
        deform0_r = deform3_r = deform4_r = deform5_r = deform6_r = 0.0f;
    }
    // One effect frame of the type-4 slot; the vertex counts it drew.
    std::vector<uint32_t> Frame() {
        // The renderer keeps earlier draws in the same list, so counting starts at its present
        // end.
        const size_t before = g_renderer.frame.draws.size();
        InitEffectScrEF();
        if (EffectIsSlotNo(4)) SetDeform(EffectGetScreenCont(4));
        std::vector<uint32_t> counts;
        for (size_t i = before; i < g_renderer.frame.draws.size(); ++i)
            counts.push_back(g_renderer.frame.draws[i].vertex_count);
        return counts;
    }
    // The wave's strength from the point of row 1, column 1 (the sixth
    // vertex) at the phase p the frame drew with.
    static float WaveStrength(float p) {
        float x, y;
        Pixel(5, &x, &y);
        // This turns the wave around: a point is shifted by strength x sin(50 + p degrees) / 10
        // from its rest at 640 / 24 - 0.5. At p = 0 a strength of 50 shifts it by about 3.8
        // pixels.
        return (x - (640.0f / 24 - 0.5f)) * 10.0f / std::sin((50.0f + p) * 3.14159265f / 180.0f);
    }
};

TEST_F(Deform, ATimedHoldDrawsItsFullStrengthThenFrees) {
    EFFECT_CONT* s = SetEffects(4, EFF_REQ_TIMED, 1, 50, 0, 3, 0);
    ASSERT_NE(s, nullptr);
    // With no fade-in time the request starts in phase 1, the hold; with no hold either, as
    // further down, it starts in phase 2.
    ASSERT_EQ(s->phase, 1u);
    for (int frame = 0; frame < 3; ++frame) {
        // The phase is read before the frame, because drawing moves it on and the strength must be
        // worked out with the old value.
        const float p = deform0_r;
        EXPECT_EQ(Frame(), std::vector<uint32_t>{2304}) << frame;
        EXPECT_NEAR(WaveStrength(p), 50.0f * std::sin(1.5707961f), 0.05f) << frame;
    }
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(s->eff_type, 0) << "freed in phase 3";

    // An out phase without length draws nothing.
    s = SetEffects(4, EFF_REQ_TIMED, 1, 50, 0, 0, 4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->phase, 2u);
    const float p = deform0_r;
    EXPECT_EQ(Frame(), std::vector<uint32_t>{2304});
    EXPECT_NEAR(WaveStrength(p), 50.0f, 0.05f) << "the out ramp starts at its top";
    s->out_time = 0;
    s->phase = 2;
    EXPECT_TRUE(Frame().empty());
}

TEST_F(Deform, AChangeOfKindRebuildsTheTableForTheNewKind) {
    // Dividing by the point's own radius leaves the factor of the kind, so a table kept from the
    // previous kind would show at once.
    auto ring = [] { return deform_dw[0][0][DEFORM_RING] / deform_dw[0][0][DEFORM_RADIUS]; };
    const float pi = 3.14159265f;
    ASSERT_NE(SetEffects(4, EFF_REQ_ONE_FRAME, 5, 40), nullptr);
    EXPECT_EQ(Frame(), std::vector<uint32_t>{4608});
    // 390.60977 is the distance from the centre (320, 224) to the screen corner, the root of 320 x
    // 320 + 224 x 224.
    EXPECT_FLOAT_EQ(ring(), 12 * pi / 390.60977f);
    ASSERT_NE(SetEffects(4, EFF_REQ_ONE_FRAME, 6, 40), nullptr);
    EXPECT_EQ(Frame(), std::vector<uint32_t>{4608});
    EXPECT_FLOAT_EQ(ring(), 2 * pi / 390.60977f);
    EXPECT_EQ(eff_deform[2], 0) << "the table is current";
    ASSERT_NE(SetEffects(4, EFF_REQ_ONE_FRAME, 4, 40), nullptr);
    Frame();
    // The first grid point lies half a pixel further out on both axes: the root of 320.5 x 320.5 +
    // 224.5 x 224.5 is 391.306. The falloff reaches zero at that distance.
    EXPECT_FLOAT_EQ(ring(), 2 * pi / 391.30615f) << "kind 4 measures from the first grid point";
    EXPECT_FLOAT_EQ(deform_dw[0][0][DEFORM_FALLOFF], 0.0f);
}

TEST_F(Deform, KindThreeOnlyCountsAndTheWaveForcesARebuild) {
    ASSERT_NE(SetEffects(4, EFF_REQ_ONE_FRAME, 3, 40), nullptr);
    const size_t captures = g_renderer.captures.points.size();
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(g_renderer.captures.points.size(), captures) << "nothing captured";
    EXPECT_EQ(eff_deform[0], 3);
    EXPECT_EQ(eff_deform[3], 1);

    // A ring kind builds its table and lowers the flag, so the raised flag after the next call
    // must come from the wave.
    SubDeform(4, 128, 40);
    EXPECT_EQ(eff_deform[2], 0);
    SubDeform(0, 128, 40);
    EXPECT_EQ(eff_deform[2], 1) << "the next ring kind rebuilds";
    EXPECT_EQ(eff_deform[0], 0);

    // A frame without a deform leaves the next one to rebuild.
    InitEffectScrEF();
    // The first call begins a fresh frame. Lowering the flag by hand then proves that the second
    // call raised it, having seen no deform in between.
    eff_deform[2] = 0;
    InitEffectScrEF();
    EXPECT_EQ(eff_deform[2], 1);
}

TEST_F(Deform, EachKindDrawsItsGridOrNothing) {
    struct Case {
        int kind;
        uint8_t alpha;
        float strength;
        uint32_t vertices;
    };
    // A zero alpha, a strength of zero or below and the unknown kind 9 must each draw nothing.
    for (const Case c : {Case{0, 128, 40, 2304}, Case{1, 128, 40, 2304}, Case{2, 128, 40, 2304},
                         Case{4, 128, 40, 4608}, Case{5, 128, 40, 4608}, Case{6, 128, 40, 4608},
                         Case{7, 128, 40, 4608}, Case{8, 128, 21, 684}, Case{5, 0, 40, 0}, Case{5, 128, 0, 0},
                         Case{8, 128, -1, 0}, Case{9, 128, 40, 0}}) {
        const size_t before = g_renderer.frame.draws.size();
        SubDeform(c.kind, c.alpha, c.strength);
        // The last draw counts just when the list grew; otherwise the vertices of an earlier case
        // would be taken for this one.
        const uint32_t drawn =
            g_renderer.frame.draws.size() > before ? g_renderer.frame.draws.back().vertex_count : 0;
        EXPECT_EQ(drawn, c.vertices) << "kind " << c.kind << " alpha " << int(c.alpha) << " strength " << c.strength;
    }
}

TEST_F(Deform, KindEightAtAlphaZeroStillTrembles) {
    Vantor_SRand(9);
    const uint32_t first = Vantor_Rand();
    // Seeding again puts the same number next in line, so a different one after the call proves
    // that the call drew from the generator.
    Vantor_SRand(9);
    const size_t before = g_renderer.frame.draws.size();
    SubDeform(8, 0, 21);
    EXPECT_EQ(g_renderer.frame.draws.size(), before);
    EXPECT_NE(Vantor_Rand(), first) << "the edge took its random texture coordinates";
    EXPECT_EQ(eff_deform[0], 8);

    // The centre stays, the edge moves within the quarter-size capture.
    SubDeform(8, 128, 21);
    const DrawCommand& c = g_renderer.frame.draws.back();
    float x, y;
    Pixel(0, &x, &y);
    EXPECT_FLOAT_EQ(x, 320.0f);
    EXPECT_FLOAT_EQ(y, 224.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 0).a, 0.0f) << "the centre is clear";
}

TEST_F(Deform, ThePhotoSequenceFreezesThePhasesButNotTheTremble) {
    eff_wrk.photo_seq = 1;
    deform4_r = 1.0f;
    SubDeform(5, 128, 40);
    // The vertices are copied because the next call adds a draw, and the comparison needs the old
    // positions.
    std::vector<SpriteVertex> a(&Vertex(g_renderer.frame.draws.back(), 0),
                                &Vertex(g_renderer.frame.draws.back(), 0) + 4608);
    SubDeform(5, 128, 40);
    EXPECT_EQ(deform4_r, 1.0f);
    int moved = 0;
    for (uint32_t i = 0; i < 4608; ++i)
        if (Vertex(g_renderer.frame.draws.back(), i).x != a[i].x) ++moved;
    EXPECT_GT(moved, 0) << "the random factor goes on";

    deform0_r = 30.0f;
    // Outside the photo sequence each of these draws adds 6 degrees, so 30 becomes 36, and 358 + 6
    // = 364 wraps to 4. Kind 5 moves its own phase by 0.02.
    SubDeform(1, 128, 40);
    EXPECT_EQ(deform0_r, 30.0f);
    eff_wrk.photo_seq = 0;
    SubDeform(1, 128, 40);
    EXPECT_EQ(deform0_r, 36.0f);
    deform0_r = 358.0f;
    SubDeform(1, 128, 40);
    EXPECT_EQ(deform0_r, 4.0f);
    SubDeform(5, 128, 40);
    EXPECT_FLOAT_EQ(deform4_r, 1.02f);
}

TEST_F(Deform, TheRippleDrawsWithoutChanceOrCaptureAndAlwaysMoves) {
    Vantor_SRand(9);
    const uint32_t first = Vantor_Rand();
    // Here the seed is reset for the opposite proof: the first number must still be waiting after
    // the ripple.
    Vantor_SRand(9);
    eff_wrk.photo_seq = 1;  // the ripple's phase moves all the same
    deform_ripple_r = 0.5f;
    SetDeformScrRipple(128, 40);
    EXPECT_EQ(g_renderer.frame.draws.back().vertex_count, 4608u);
    EXPECT_FLOAT_EQ(deform_ripple_r, 0.506f);
    EXPECT_EQ(Vantor_Rand(), first) << "no random factor";
    float x1, y1;
    Pixel(100, &x1, &y1);

    // With the phase put back, the same vertex must land on exactly the same spot, as nothing but
    // the phase varies.
    deform_ripple_r = 0.5f;
    SetDeformScrRipple(128, 40);
    float x2, y2;
    Pixel(100, &x2, &y2);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);

    const size_t before = g_renderer.frame.draws.size();
    SetDeformScrRipple(0, 40);
    SetDeformScrRipple(128, 0);
    EXPECT_EQ(g_renderer.frame.draws.size(), before);
    // The two calls that draw nothing still add 0.006 each: 0.506 + 0.012 = 0.518.
    EXPECT_FLOAT_EQ(deform_ripple_r, 0.518f);
}

}  // namespace effect_deform_testCases
