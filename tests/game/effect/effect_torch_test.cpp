// Torch fires, sparks and the big flare, and the particle quad drawer they
// share: what is drawn and counted, the torch rows by type, bursts, the
// young flame following its torch, the root glow, frozen sparks and the
// flare's pulse.
#include "game/effect/effect_torch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/effect/effect.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_torch_testCases {

using namespace EneEffectFixture;

// Draws particles through the shared quad drawer, then runs the torch, spark and big flare effects
// built on them. Particles are placed by hand where an exact position or lifetime matters, and
// random results are checked by range. World quads are read back from bridge.effect_quads and
// particle draws from the renderer's frame. Sparks and the flare also occupy world effect slots,
// so their tests follow the slot from request to release.
class Torch : public EneEffectTest {
protected:
    // A particle at a point of the camera's world (along +z).
    static PARTICLE At(float x, float y, float z, float alpha) {
        PARTICLE p{};
        p.pos[0] = x, p.pos[1] = y, p.pos[2] = z, p.pos[3] = 1.0f;
        p.rgb[0] = 180.0f, p.rgb[1] = 90.0f, p.rgb[2] = 60.0f;
        p.alpha = alpha;
        p.size = 1.0f;
        return p;
    }
    int Draw(const PARTICLE* p, int count) {
        return draw_distortion_particles2(cam->worldScreen, cam->worldClip, count, p, 10.0f, effdat_tex0, 0x48);
    }
    // Both size exponents are 5, and 2 to the power of 5 gives the 32 texels.
    uint64_t effdat_tex0 = 0x2000000000000000ull | (5ull << 26) | (5ull << 30);  // 32 x 32
};

TEST_F(Torch, TheQuadDrawerCountsLiveParticlesAndDrawsThoseInView) {
    // One particle in view, one with alpha 0, one below 0 and one far to the side. The first and
    // last are counted, but only the first is drawn, so the return value is not the number of
    // draws.
    const PARTICLE ps[] = {At(0, 0, 10, 64), At(0, 0, 10, 0), At(0, 0, 10, -1), At(20, 0, 10, 64)};
    const size_t before = Draws();
    EXPECT_EQ(Draw(ps, 4), 2) << "alpha 0 and below neither drawn nor counted; outside the view counted";
    ASSERT_EQ(Draws() - before, 1u);
    const DrawCommand& d = g_renderer.frame.draws.back();
    const SpriteVertex& v = Vertex(d, 0);
    // Vertex colours are scaled so that 128 is 1.0, hence the multiplication back. A component of
    // 180 therefore ends up above 1.
    EXPECT_NEAR(v.r * 128.0f, 180.0f, 0.01f);
    EXPECT_NEAR(v.a * 128.0f, 64.0f, 0.01f);
    float lo = 1e9f, hi = -1e9f;
    for (uint32_t i = 0; i < d.vertex_count; ++i) lo = std::min(lo, Vertex(d, i).u), hi = std::max(hi, Vertex(d, i).u);
    EXPECT_NEAR(lo, 0.01f, 1e-4f) << "inset 1 % into the texture";
    EXPECT_NEAR(hi, 0.99f, 1e-4f);
    EXPECT_EQ(Draw(ps, 0), 0);
    EXPECT_EQ(Draws() - before, 1u);
}

TEST_F(Torch, MonochromeDrawsTheGreyButKeepsTheColour) {
    eff_wrk.monochrome = 1;
    const PARTICLE p = At(0, 0, 10, 64);
    ASSERT_EQ(Draw(&p, 1), 1);
    const SpriteVertex& v = Vertex(g_renderer.frame.draws.back(), 0);
    // The grey is the mean of the three components: (180 + 90 + 60) / 3 = 110.
    EXPECT_NEAR(v.r * 128.0f, 110.0f, 0.01f);
    EXPECT_NEAR(v.g * 128.0f, 110.0f, 0.01f);
    EXPECT_NEAR(v.b * 128.0f, 110.0f, 0.01f);
    EXPECT_EQ(p.rgb[0], 180.0f);
}

TEST_F(Torch, RowsByTypeAndWhichTypesBurst) {
    EXPECT_EQ(EffOthTorch2ParameterPtrGet(9), &TorchType[0]) << "above 8 acts as type 0";
    EXPECT_EQ(EffOthTorch2SparkParameterPtrGet(12), &TorchSparkType[0]);
    EXPECT_EQ(TorchType[7].v[23], 303);
    EXPECT_EQ(TorchType[3].v[19], 1);
    const float pos[4] = {0, 0, 10, 1};
    auto c = std::make_unique<TORCH_CTRL>();
    for (const int type : {1, 2, 3}) {
        // A wait of -1 switches bursts off for the type, as it does for gusts in gust_wait.
        TorchPartInit(c.get(), 50, pos, type, 0);
        EXPECT_EQ(c->burst_wait, -1) << type << " never bursts";
    }
    // The wait is drawn at random, so the start is repeated to try the range: 150 to 299 steps for
    // type 0, 74 to 140 for type 5.
    for (int n = 0; n < 50; ++n) {
        TorchPartInit(c.get(), 50, pos, 0, 0);
        EXPECT_GE(c->burst_wait, 150);
        EXPECT_LT(c->burst_wait, 300);
        TorchPartInit(c.get(), 50, pos, 5, 0);
        EXPECT_GE(c->burst_wait, 74);
        EXPECT_LT(c->burst_wait, 141);
    }
    EXPECT_EQ(c->alpha_rate, 1.0f);
    EXPECT_EQ(c->gust_wait, -1);
}

TEST_F(Torch, TheYoungFlameFollowsAMovingTorchAndTheRestStays) {
    float pos[4] = {0, 0, 10, 1};
    auto c = std::make_unique<TORCH_CTRL>();
    TorchPartInit(c.get(), 50, pos, 1, 0);
    // Beyond the ring entries this frame's new flame takes.
    PARTICLE& young = c->part[150];
    PARTICLE& old = c->part[151];
    // A life of 45 out of 50 is 90 % and counts as young. 40 is exactly 80 %, which is not more
    // than 80 %, so that flame is already old.
    young = At(0, 0, 0, 10), young.life = 45;  // more than 80 % of 50 left
    old = At(0, 0, 0, 10), old.life = 40;
    pos[0] = 12.4f;  // 10 torch units at scale 1.24
    ContTorch2(c.get(), pos, 0, &TorchType[1], &TorchBurstType[0]);
    // Positions are held relative to the torch. A flame that follows keeps its 0, while one that
    // stays in the world falls back by the 10 units the torch moved.
    EXPECT_NEAR(young.pos[0], 0.0f, 1e-5f) << "moves with the torch";
    EXPECT_NEAR(old.pos[0], -10.0f, 1e-4f) << "stays where it was in the world";
    // Only the two flames placed by hand are counted; those started in this same step are not yet
    // in live_num.
    EXPECT_EQ(c->live_num, 2);
    EXPECT_EQ(young.life, 44);
}

TEST_F(Torch, ATorchWithoutLiveFlameDrawsAnEmptyRootGlowThenFlames) {
    const float pos[4] = {0, 0, 10, 1};
    auto c = std::make_unique<TORCH_CTRL>();
    TorchPartInit(c.get(), 50, pos, 0, 0);
    ContTorch2(c.get(), pos, 0, &TorchType[0], &TorchBurstType[0]);
    // The root glow is recorded before any flame, and its alpha and size depend on the live
    // flames. With none yet it is still submitted, as an empty quad.
    ASSERT_FALSE(bridge.effect_quads.empty());
    const auto& glow = bridge.effect_quads[0];
    EXPECT_EQ(glow.a, 0);
    EXPECT_EQ(glow.points[0][0], glow.points[3][0]) << "size 0";
    // The flames found below were started after the count was taken, so live_num is still 0
    // although the array already holds 1 to 6 of them.
    EXPECT_EQ(c->live_num, 0);
    int spawned = 0;
    for (const PARTICLE& p : c->part) spawned += p.life > 0;
    EXPECT_GE(spawned, 1);
    EXPECT_LE(spawned, 6);
}

TEST_F(Torch, SparksFrozenByThePhotoSequenceStayDrawnAndDieOnTheirOwn) {
    const float origin[4] = {0, 0, 10, 1};
    EFFECT_CONT* s = SetEffects(25, 2, origin, 0, 0.1f, 1.0f);
    ASSERT_NE(s, nullptr);
    // The first run creates the spark control and stores it in pnt[1], so the pointer can only be
    // read after this call.
    SetSpark(s);
    auto* c = static_cast<SPARK_CTRL*>(s->pnt[1]);
    ASSERT_NE(c, nullptr);
    const int live = c->live_num;
    EXPECT_GE(live, 13);
    EXPECT_LE(live, 18);
    // While photo_seq is set, a run draws the sparks but neither moves nor ages them.
    eff_wrk.photo_seq = 1;
    const float x = c->part[0].pos[0];
    const size_t before = Draws();
    SetSpark(s);
    EXPECT_EQ(c->part[0].pos[0], x);
    EXPECT_EQ(c->live_num, live);
    EXPECT_GT(Draws(), before) << "still drawn";
    eff_wrk.photo_seq = 0;
    // The bound of 100 frames keeps a spark that never dies from hanging the test. The slot itself
    // stays readable after its release, with type 0.
    for (int f = 0; f < 100 && s->eff_type == 25; ++f) SetSpark(s);
    EXPECT_EQ(s->eff_type, 0) << "released after the last spark";
}

TEST_F(Torch, TheBigFlarePulsesBetweenEighteenAndThirtyFive) {
    const float pos[4] = {0, 0, 10, 1};
    EffectTorch2BigFreaReq(pos);
    // Runs the flare from frame 0 up to the given frame and returns the alpha of the last one, or
    // -1 when no flare was requested.
    const auto alpha_at = [](int frame) {
        int alpha = -1;
        for (int f = 0; f <= frame; ++f) {
            EffectTorch2BigFreaMain();
            for (int n = 0; n < EFF_WORLD_SLOTS; ++n) {
                EFFECT_CONT* s = EffectGetModelCont(n);
                if (s->eff_type != 26) continue;
                alpha = s->tail_b[3];
                // Each step takes a new world slot. There are only 64, so without freeing them the
                // 110 steps of the longest run would use them up.
                ResetEffects(s);
            }
        }
        return alpha;
    };
    EXPECT_EQ(alpha_at(0), 18);
    EffectTorch2BigFreaReq(pos);
    EXPECT_EQ(alpha_at(55), 35);
    // A new request starts the pulse again at frame 0. Frame 109 is the last of the period, so the
    // next step is back at 18 without another request.
    EffectTorch2BigFreaReq(pos);
    EXPECT_EQ(alpha_at(109), 19);
    EXPECT_EQ(alpha_at(0), 18) << "the next period";
    EffectTorch2BigFreaCut();
    EXPECT_EQ(alpha_at(0), -1);
}

}  // namespace effect_torch_testCases
