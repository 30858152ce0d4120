// Candle and blue fires: the state machine (flicker, flare-up, gutter and
// recovery) frame by frame, the gutter trigger's reach, the photo sequence
// holding the counters, and what the draw hands the bridge: the glow and
// two flames, all or nothing at the screen edge, a blue glow losing only
// its outer cells, grey records in monochrome.
#include "game/effect/effect_fire.h"

#include <gtest/gtest.h>

#include "game/effect/effect_data.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_fire_testCases {

using namespace EneEffectFixture;

// Each case requests a fire slot, drives it with SetFire and inspects either the slot's state or
// the quads from EffCandleFireDraw. Stepping and drawing are separate: SetFire advances the phase,
// its counter and the pulse and works out the glow alpha, and the draw reads them. Near checks and
// flare-up requests change the phase between steps. The slot follows the fixture's pos array by
// pointer, so a case moves a fire by writing to pos.
class Fire : public EneEffectTest {
protected:
    EFFECT_CONT* Candle() { return EffCandleFireReq(0.5f, 0.5f, 0.7f, 0.0f, pos); }
    EFFECT_CONT* Blue() { return EffBlueFireReq(3.75f, 2.04f, 1.8f, 2.6f, pos); }
    // Steps until the state changes; the frames it took.
    static int FramesInState(EFFECT_CONT* s) {
        // The step that changes the state is counted too. A state that stays put returns 1000, so
        // a wrong transition fails instead of hanging.
        const uint32_t state = s->phase;
        int n = 0;
        while (s->phase == state && n < 1000) {
            SetFire(s);
            ++n;
        }
        return n;
    }
    float pos[4] = {0.0f, 0.0f, 100.0f, 1.0f};  // straight ahead of the camera
};

TEST_F(Fire, ACandleGuttersThirtyFramesABlueFireTwoAndBothRecoverInSeventyFive) {
    EFFECT_CONT* candle = Candle();
    ASSERT_NE(candle, nullptr);
    EXPECT_EQ(candle->phase, FIRE_STEADY);
    EXPECT_EQ(candle->dat_l, 0u);
    // y grows downward and the check adds 20 to the height difference: 10 above gives 10 + 20 =
    // 30, and 900 is over the limit of 800.
    const float above[4] = {pos[0], pos[1] - 10.0f, pos[2], 1.0f};
    EffCandleFireNearCheck(candle, above);
    EXPECT_EQ(candle->phase, FIRE_STEADY) << "10 above the foot counts as 30 away";
    // 20 below cancels the added 20, so the distance is 0 and the fire must gutter.
    const float below[4] = {pos[0], pos[1] + 20.0f, pos[2], 1.0f};
    EffCandleFireNearCheck(candle, below);
    ASSERT_EQ(candle->phase, FIRE_GUTTER);
    EXPECT_EQ(FramesInState(candle), 30);
    EXPECT_EQ(candle->phase, FIRE_RECOVER);
    // The previous call stopped on the first frame of the recovery, so this one counts the
    // recovery in full.
    EXPECT_EQ(FramesInState(candle), 75);
    EXPECT_EQ(candle->phase, FIRE_STEADY);

    EFFECT_CONT* blue = Blue();
    ASSERT_NE(blue, nullptr);
    // The same near check puts a blue fire into its own gutter state, which is much shorter; the
    // recovery length is shared.
    EffCandleFireNearCheck(blue, below);
    ASSERT_EQ(blue->phase, FIRE_GUTTER_BLUE);
    EXPECT_EQ(FramesInState(blue), 2);
    EXPECT_EQ(FramesInState(blue), 75);
}

TEST_F(Fire, TheGutterReachesOnlyASteadyFireWithinItsRadius) {
    EFFECT_CONT* s = Candle();
    ASSERT_NE(s, nullptr);
    // dx^2 + (dy + 20)^2 + dz^2: 800 reaches, 801 does not.
    const float edge[4] = {pos[0] + 20.0f, pos[1] + 20.0f + 20.0f, pos[2], 1.0f};
    // For the edge point dx is 20 and the height term is 40 - 20 = 20, so 400 + 400 = 800; one
    // more unit in z makes 801.
    const float beyond[4] = {pos[0] + 20.0f, pos[1] + 20.0f + 20.0f, pos[2] + 1.0f, 1.0f};
    EffCandleFireNearCheck(s, beyond);
    EXPECT_EQ(s->phase, FIRE_STEADY);
    EffOthCandleFlameFlareUpReq(s);
    EffCandleFireNearCheck(s, edge);
    EXPECT_EQ(s->phase, FIRE_FLARE_RISE) << "ignored during a flare-up";
    // The flare-up passes through three states of 7, 4 and 9 frames, 20 in total, before the fire
    // is steady and can be made to gutter again.
    EXPECT_EQ(FramesInState(s), 7);
    EXPECT_EQ(FramesInState(s), 4);
    EXPECT_EQ(FramesInState(s), 9);
    ASSERT_EQ(s->phase, FIRE_STEADY);
    EffCandleFireNearCheck(s, edge);
    ASSERT_EQ(s->phase, FIRE_GUTTER);
    // One step moves the gutter off its start, so the zero counter below comes from the flare-up
    // request.
    SetFire(s);
    EffOthCandleFlameFlareUpReq(s);
    EXPECT_EQ(s->phase, FIRE_FLARE_RISE) << "a flare-up restarts a gutter";
    EXPECT_EQ(s->phase_cnt, 0u);
}

TEST_F(Fire, TheSteadyFlickerRunsOneHundredFiftyFramesAndThePulseTwenty) {
    EFFECT_CONT* s = Candle();
    ASSERT_NE(s, nullptr);
    for (int f = 0; f < 150; ++f) SetFire(s);
    EXPECT_EQ(s->phase_cnt, 0u) << "wrapped after row 149";
    // The pulse has its own period of 20 and does not restart with the flicker: after 150 steps it
    // stands at 10.
    EXPECT_EQ(s->in_time, 150u % 20u);
    // tail_b[3] is the alpha the glow is drawn with; the flicker keeps it between 5 and 13.
    EXPECT_GE(s->tail_b[3], 5);
    EXPECT_LE(s->tail_b[3], 13);
}

TEST_F(Fire, ThePhotoSequenceHoldsTheCountersButTheFireStillDraws) {
    EFFECT_CONT* s = Candle();
    ASSERT_NE(s, nullptr);
    SetFire(s);
    const uint32_t cnt = s->phase_cnt, pulse = s->in_time;
    const uint8_t glow = s->tail_b[3];
    // While the photo sequence is on, steps must change neither counter nor glow, yet the slot
    // stays alive and drawable.
    eff_wrk.photo_seq = 1;
    for (int f = 0; f < 5; ++f) SetFire(s);
    EXPECT_EQ(s->phase_cnt, cnt);
    EXPECT_EQ(s->in_time, pulse);
    EXPECT_EQ(s->tail_b[3], glow);
    EffCandleFireDraw(s);
    EXPECT_EQ(bridge.effect_quads.size(), 3u);
}

TEST_F(Fire, ACandleDrawsItsGlowAndTwoFlamesOrNothing) {
    EFFECT_CONT* s = Candle();
    ASSERT_NE(s, nullptr);
    SetFire(s);
    EffCandleFireDraw(s);
    ASSERT_EQ(bridge.effect_quads.size(), 3u);
    EXPECT_EQ(bridge.effect_quads[0].tex0, effdat[70].tex0) << "the glow first";
    EXPECT_EQ(bridge.effect_quads[0].a, s->tail_b[3]);
    EXPECT_EQ(bridge.effect_quads[1].tex0, effdat[54].tex0);
    EXPECT_EQ(bridge.effect_quads[2].tex0, effdat[56].tex0);
    EXPECT_EQ(bridge.effect_quads[1].r, 128);
    EXPECT_EQ(bridge.effect_quads[1].a, 128);
    // Whole-number arithmetic: at pulse 1, 64 * 1 / 10 = 6, so the alpha is 122.
    EXPECT_EQ(bridge.effect_quads[2].a, 128 - 64 * int(s->in_time) / 10) << "the outer flame dims with the pulse";

    // A flame corner beyond the screen edge hides the whole fire.
    bridge.effect_quads.clear();
    // The centre is at 319.8 / 100 = 3.198, still on screen, but the flame's width carries a
    // corner past 3.2. The glow must go with it, so nothing is recorded.
    pos[0] = 319.8f;  // x / z just inside 3.2
    EffCandleFireDraw(s);
    EXPECT_TRUE(bridge.effect_quads.empty());

    // Nothing of a slot of another type, or with the effect group skipped.
    pos[0] = 0.0f;
    ingame_draw_flags = 0x10;
    EffCandleFireDraw(s);
    ingame_draw_flags = 0;
    s->eff_type = 19;
    EffCandleFireDraw(s);
    // The type goes back to 20 so that the slot is again a fire when the case ends.
    s->eff_type = 20;
    EXPECT_TRUE(bridge.effect_quads.empty());
}

TEST_F(Fire, ABlueGlowLosesOnlyItsCellsOffScreen) {
    EFFECT_CONT* s = Blue();
    ASSERT_NE(s, nullptr);
    SetFire(s);
    EffCandleFireDraw(s);
    ASSERT_EQ(bridge.effect_quads.size(), 49u + 2u) << "7 x 7 glow cells and two flames";
    // The glow cells come first, so quads 0 to 48 are glow and 49 is the first flame.
    EXPECT_EQ(bridge.effect_quads[0].r, 63);
    EXPECT_EQ(bridge.effect_quads[49].b, 70) << "the blue flame's own colour";
    // With the glow beside the flame, moved right until the glow's right
    // cells leave the screen while the narrower flames stay on it.
    bridge.effect_quads.clear();
    s->fval[3] = 0.0f;
    // 300 / 100 = 3.0 keeps the centre inside the 3.2 limit, leaving room for the flames but not
    // for the full glow.
    pos[0] = 300.0f;
    EffCandleFireDraw(s);
    // Takes off the two flames. Had the draw given up altogether, 0 - 2 would wrap to a huge size
    // and fail the upper limit below.
    const size_t glow = bridge.effect_quads.size() - 2;
    EXPECT_GT(glow, 0u);
    EXPECT_LT(glow, 49u);
}

TEST_F(Fire, MonochromeDrawsGreyWithTheOddRecords) {
    // The first colour belongs to the flames and the second to the glow. In grey they become (180
    // + 90 + 60) / 3 = 110 and (30 + 60 + 90) / 3 = 60, so mixing them up would show.
    EFFECT_CONT* s = CallFire2(pos, 180, 90, 60, 0.5f, 30, 60, 90, 0.7f);
    ASSERT_NE(s, nullptr);
    SetFire(s);
    eff_wrk.monochrome = 1;
    EffCandleFireDraw(s);
    ASSERT_EQ(bridge.effect_quads.size(), 3u);
    EXPECT_EQ(bridge.effect_quads[0].tex0, effdat[71].tex0);
    EXPECT_EQ(bridge.effect_quads[0].r, 60);
    EXPECT_EQ(bridge.effect_quads[0].b, 60);
    EXPECT_EQ(bridge.effect_quads[1].tex0, effdat[55].tex0);
    EXPECT_EQ(bridge.effect_quads[1].g, 110);
    EXPECT_EQ(bridge.effect_quads[2].tex0, effdat[57].tex0);
}

TEST_F(Fire, AOneFrameFireEndsAtItsStep) {
    EFFECT_CONT* s = SetEffects(20, 1, int(FIRE_STEADY), static_cast<const float*>(pos), 128, 128, 128, 0.5f, 0.5f, 128,
                                128, 128, 0.7f, 0.0f, 0);
    ASSERT_NE(s, nullptr);
    SetFire(s);
    // Type 0 marks the slot as free; the step itself releases it.
    EXPECT_EQ(s->eff_type, 0);
}

TEST(FireTables, KeyRowsHoldAndTheRowsBetweenRunLinearlyAndIndicesAreClamped) {
    EXPECT_FLOAT_EQ(CandleFlameScaleHGet(0, 15), 1.121f);
    // Row 21 lies midway between two key rows, so it takes their mean, 1.0243.
    EXPECT_FLOAT_EQ(CandleFlameScaleHGet(0, 21), (1.121f + 0.9276f) / 2.0f);
    EXPECT_FLOAT_EQ(CandleFlameScaleWGet(1, 4), 0.1122f);
    EXPECT_FLOAT_EQ(CandleFlameScaleWGet(1, 8), (0.2518f + 0.4971f) / 2.0f);
    // Rows past the end hold the last row, 149, and negative rows hold row 0.
    EXPECT_FLOAT_EQ(CandleFlameScaleWGet(0, 500), CandleFlameScaleWGet(0, 149));
    EXPECT_FLOAT_EQ(CandleFlameScaleHGet(1, -3), 0.6504f);
    EXPECT_FLOAT_EQ(CandleFlameScaleHGet(7, 74), 1.0007f) << "any table but 0 is the recovery table";
}

}  // namespace effect_fire_testCases
