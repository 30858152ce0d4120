// The subject glow's four sprites and their counters, the halo's two
// screen sprites, and the parts-deform rows.
#include "game/effect/effect_kind1e.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_kind1e_testCases {

using namespace EneEffectFixture;

// Steps the subject glow and the halo by hand and reads back what they sent to the renderer. The
// glow arrives as four effect quads in the recorder, animated by counters in the slot's fval,
// while the halo arrives as two plain draws whose vertices are measured in pixels. The halo
// follows the fixture's pos by address, so changing pos between steps moves it. The parts-deform
// rows are a plain table lookup and need no fixture.
class Kind1E : public EneEffectTest {
protected:
    float pos[4] = {0.0f, 0.0f, 100.0f, 1.0f};
};

TEST_F(Kind1E, StrengthZeroKeepsTheGlowAnimatingUnseen) {
    EFFECT_CONT* s = EffKind1EReq(0.0f, pos);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pnt[0], s->set_pos);
    SetEffKind1E(s);
    ASSERT_EQ(bridge.effect_quads.size(), 4u);
    for (const auto& q : bridge.effect_quads) EXPECT_EQ(q.a, 0);
    // The counters advance although every alpha is zero, so a glow that is given strength later
    // carries on from where its animation has got to.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->fval[i], 1.0f) << i;

    ASSERT_EQ(EffKind1ESetRate(1.0f, s), 1);
    bridge.effect_quads.clear();
    // Here sin(-pi + 0.34) is about -0.33, so the alpha is 6 - 1.33 = 4.67, cut to 4.
    s->fval[0] = 0.0f;  // b = -pi: alpha 6 + 4 sin(-pi + 0.34)
    SetEffKind1E(s);
    ASSERT_EQ(bridge.effect_quads.size(), 4u);
    EXPECT_EQ(bridge.effect_quads[0].a, int(6.0f + 4.0f * std::sin(-3.14159265f + 0.34f)));
    EXPECT_EQ(bridge.effect_quads[1].g, 171) << "the second sprite is green";

    // One more step takes the counter past its period and puts it back to 0. Starting from 0 also
    // makes the hold below easy to see: an unheld step would leave 1.
    s->fval[0] = 157.0f;
    SetEffKind1E(s);
    EXPECT_EQ(s->fval[0], 0.0f) << "restarts past its period";
    eff_wrk.photo_seq = 1;
    SetEffKind1E(s);
    EXPECT_EQ(s->fval[0], 0.0f) << "held by the photo sequence";
    EXPECT_EQ(EffKind1ESetRate(1.0f, nullptr), 0);
    EXPECT_EQ(EffKind1ECut(s), 1);
    EXPECT_EQ(s->eff_type, 0);
    EXPECT_EQ(EffKind1ECut(nullptr), 0);
}

TEST_F(Kind1E, TheHaloDrawsTwoSpritesOnScreenOrNothing) {
    EFFECT_CONT* s = SetEffects(19, 2, 1, static_cast<const float*>(pos), 200, 100, 50, 1.0f, 0);
    ASSERT_NE(s, nullptr);
    const size_t before = Draws();
    SetHalo(s);
    ASSERT_EQ(Draws() - before, 2u);
    const auto& draws = g_renderer.frame.draws;
    // The left and top edges of a draw in pixels.
    const auto left_top = [](const DrawCommand& d, float* x, float* y) {
        *x = *y = 1e9f;
        // Vertex positions run from -1 to 1 with y upwards. Adding 1 and scaling by 320 gives
        // pixels from the left, and the flipped y scaled by 224 gives pixels from the top of a 640
        // by 448 screen.
        for (uint32_t i = 0; i < d.vertex_count; ++i) {
            *x = std::min(*x, (Vertex(d, i).x + 1.0f) * 320.0f);
            *y = std::min(*y, (1.0f - Vertex(d, i).y) * 224.0f);
        }
    };
    float big_x = 0.0f, small_x = 0.0f, y = 0.0f, big_y = 0.0f;
    // The larger sprite is drawn first and the smaller one last, so they are the last two entries
    // of the draw list.
    left_top(draws[draws.size() - 2], &big_x, &big_y);
    left_top(draws.back(), &small_x, &y);
    // A square of half side 4 at 100 ahead spans 12.8 pixels each way.
    EXPECT_NEAR(320.0f - big_x, 2.0f * 12.0f, 1.5f);
    EXPECT_NEAR(320.0f - small_x, 12.0f, 1.5f);
    EXPECT_NEAR(224.0f - y, 12.0f, 1.5f);
    // Vertex alpha is brought back to the 0 to 128 scale. Taking off the fixed 3 leaves the
    // flicker, so the whole alpha lies between 6 and 11.
    const float flicker = Vertex(draws.back(), 0).a * 128.0f - 3.0f;  // mode 1: 3 to 8
    EXPECT_GE(flicker, 3.0f);
    EXPECT_LE(flicker, 8.0f);

    pos[0] = 318.0f;  // a corner off the screen's right edge
    SetHalo(s);
    EXPECT_EQ(Draws() - before, 2u);
    // Back at the centre, so that the sprite kind alone can be what stops the next draw.
    pos[0] = 0.0f;
    s->dat_b[6] = 40;  // a sprite kind beyond the table
    SetHalo(s);
    EXPECT_EQ(Draws() - before, 2u);
}

TEST(Kind1ERows, PartsDeformRowsAndRowZeroOutside) {
    EXPECT_EQ(EffPDeformPrmGet(1)->deform, 24);
    EXPECT_FLOAT_EQ(EffPDeformPrmGet(1)->start[0], 0.865f);
    EXPECT_EQ(EffPDeformPrmGet(2)->rgb[2], 160);
    EXPECT_EQ(EffPDeformPrmGet(3), EffPDeformPrmGet(0));
    // An index outside the table, above or below, gives row zero and never null, so callers may
    // use the result directly. Row zero's deform is 19.
    EXPECT_EQ(EffPDeformPrmGet(-1)->deform, 19);
}

}  // namespace effect_kind1e_testCases
