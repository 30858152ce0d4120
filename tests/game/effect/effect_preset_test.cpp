// The story screen-effect presets: the chosen and the effective number, the
// one-frame requests a preset makes, the high-contrast pull, and the saved
// screen-effect state through its save block.
#include "game/effect/effect_preset.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/effect/effect.h"
#include "game/effect/ingame_effect.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_internal.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/candle_ctrl.h"
#include "game/player/plyr_wrk.h"

namespace effect_preset_testCases {

// Checks how a chosen preset number becomes an effective one and which screen-effect requests
// follow from it. Tests set the number, the player flags or the candle, call
// IgEffectStoryMainScreenEffectReq, and read the resulting slots by effect number. The player work
// is replaced by one inside the fixture, while the candle, the preset number and the monochrome
// state are globals that are changed in place and put back afterwards.
class Preset : public ::testing::Test {
protected:
    void SetUp() override {
        ingame_draw_flags = 0;
        InitEffects();
        saved_plyr = ingame_wrk.plyr;
        // The fixture's player starts with all flags clear, so neither finder nor slow motion
        // applies until a test sets it.
        ingame_wrk.plyr = &plyr;
        saved_candle = *GetCandleControl();
        screen_effect_no = 0;
    }
    void TearDown() override {
        // The fixture's own player is destroyed after the test, so the global pointer must not be
        // left on it.
        ingame_wrk.plyr = saved_plyr;
        *GetCandleControl() = saved_candle;
        screen_effect_no = 0;
        IgEffectHighContrastReset();
        gra3dMonotoneDrawEnable(0);
        eff_wrk.monochrome = 0;
        ScreenEffectParamInit();
    }
    // Burnt out means enabled and lit with no power left; the candle test below shows that an
    // unlit candle does not count.
    static void BurnOut() {
        CandleControl* c = GetCandleControl();
        c->enabled = 1, c->lit = 1, c->power = 0.0f;
    }
    // Gives the slot whether or not an effect is in it, so tests ask EffectIsSlotNo first where
    // that is in doubt.
    static const EFFECT_CONT& Slot(int n) { return *EffectGetScreenCont(n); }
    PLYR_WRK plyr{};
    PLYR_WRK* saved_plyr = nullptr;
    CandleControl saved_candle{};
};

TEST_F(Preset, OnlyNumbersZeroToElevenAreChosen) {
    EffectSetScreenEffectNo(7);
    // A number out of range is ignored, not clamped, so 7 stays chosen. The unsigned -1 fails the
    // same upper limit as 12.
    EffectSetScreenEffectNo(12);
    EffectSetScreenEffectNo(static_cast<unsigned>(-1));
    EXPECT_EQ(EffectGetScreenEffectNo(), 7);
    EXPECT_EQ(EffectGetScreenEffectParamPtr(11), &screen_effect_param[11]);
    // The parameter lookup handles a bad number differently: it falls back to entry 0.
    EXPECT_EQ(EffectGetScreenEffectParamPtr(12), &screen_effect_param[0]);
    EXPECT_EQ(EffectGetScreenEffectParamPtr(-1), &screen_effect_param[0]) << "a negative number too";
}

TEST_F(Preset, TheFinderAndABurntOutCandleChangeTheEffectivePreset) {
    // The finder moves 0, 2 and 10 to the next number but leaves 4 alone. A burnt-out candle
    // replaces the chosen 9 by 5, or by 6 with the finder up.
    const struct {
        int chosen;
        bool finder, burnt;
        int now;
    } cases[] = {{2, false, false, 2}, {2, true, false, 3}, {4, true, false, 4}, {0, true, false, 1},
                 {10, true, false, 11}, {9, false, true, 5}, {9, true, true, 6}};
    for (const auto& c : cases) {
        *GetCandleControl() = saved_candle;
        // Follows the restored candle, so a burnt-out case does not carry over into the next one.
        if (c.burnt) BurnOut();
        plyr.flags = c.finder ? PLYR_FLG_FINDER : 0;
        EffectSetScreenEffectNo(c.chosen);
        EXPECT_EQ(EffectNowScreenEffectNo(), c.now) << c.chosen << " finder " << c.finder;
        EXPECT_EQ(EffectNowScreenEffectIs5Or6(), c.now == 5 || c.now == 6);
    }
    // Continues from the last row: 9 is chosen, the finder is up and the candle has no power. With
    // the candle unlit, 6 goes back to 9.
    GetCandleControl()->lit = 0;
    EXPECT_EQ(EffectNowScreenEffectNo(), 9) << "an unlit candle changes nothing";
}

TEST_F(Preset, PresetZeroRequestsItsGlowDitherAndContrastForOneFrame) {
    IgEffectStoryMainScreenEffectReq(0);
    EXPECT_TRUE(EffectIsSlotNo(16));
    ASSERT_TRUE(EffectIsSlotNo(2));
    // The request lasts one frame, so the preset has to be requested again each frame to stay
    // visible.
    EXPECT_EQ(Slot(2).req_flags, EFF_REQ_ONE_FRAME);
    EXPECT_EQ(Slot(2).dat_b[2], 3);
    EXPECT_FLOAT_EQ(Slot(2).dat_f[0], 32.0f) << "alpha";
    EXPECT_FLOAT_EQ(Slot(2).dat_f[1], 8.0f) << "prm2";
    EXPECT_EQ(Slot(2).dat_b[3], 54);
    EXPECT_EQ(Slot(2).dat_b[4], 18);
    ASSERT_TRUE(EffectIsSlotNo(12));
    EXPECT_EQ(Slot(12).dat_b[2], 75);
    EXPECT_FALSE(EffectIsSlotNo(17)) << "no film noise";
    EXPECT_FALSE(EffectIsSlotNo(4)) << "no deform";
}

TEST_F(Preset, FilmNoiseFocusAndFadeFrameCarryTheirValues) {
    // Preset 7 fills the slots that preset 0 leaves empty: film noise in 17 and the deform in 4.
    IgEffectStoryMainScreenEffectReq(7);
    ASSERT_TRUE(EffectIsSlotNo(17));
    EXPECT_EQ(Slot(17).dat_b[2], 61);
    EXPECT_EQ(Slot(17).dat_b[3], 20);
    EXPECT_FLOAT_EQ(Slot(17).fval[0], 0.053f);
    EXPECT_FLOAT_EQ(Slot(17).fval[1], 0.053f);
    EXPECT_FLOAT_EQ(Slot(17).fval[2], 0.0f);
    ASSERT_TRUE(EffectIsSlotNo(5));
    EXPECT_EQ(Slot(5).dat_b[2], 13);
    ASSERT_TRUE(EffectIsSlotNo(7));
    EXPECT_EQ(Slot(7).dat_b[2], 32);
    ASSERT_TRUE(EffectIsSlotNo(4));
    EXPECT_EQ(Slot(4).dat_b[2], 8);
}

TEST_F(Preset, HighContrastPullsTheContrastOfPresetsFiveAndSix) {
    EffectSetScreenEffectNo(5);
    // Stays at 50 for both halves of the test, so preset 10 is also requested with the pull
    // active.
    HighContrast.value = 50;
    IgEffectStoryMainScreenEffectReq(EffectNowScreenEffectNo());
    ASSERT_TRUE(EffectIsSlotNo(13));
    EXPECT_EQ(Slot(13).dat_b[2], 62);
    EXPECT_EQ(Slot(13).dat_b[3], 171);

    // Slot 13 still holds the request of preset 5; clearing it makes sure the values read next
    // belong to preset 10.
    CutEffects(13);
    EffectSetScreenEffectNo(10);  // same contrast type, not 5 or 6
    IgEffectStoryMainScreenEffectReq(EffectNowScreenEffectNo());
    EXPECT_EQ(Slot(13).dat_b[2], 84);
    EXPECT_EQ(Slot(13).dat_b[3], 124);
    // The type returned is the effect number of the contrast, the same 13 and 12 used as slot
    // numbers in these tests.
    EXPECT_EQ(IgEffectStoryMainContrastTypeGet(10), 13);
    EXPECT_EQ(IgEffectStoryMainContrastTypeGet(0), 12);
}

TEST_F(Preset, ADitherAlreadyInPlaceKeepsItsValues) {
    // The values differ from preset 0's own dither (type 3, alpha 32, prm2 8), so an overwrite
    // would show.
    ASSERT_NE(SetEffects(2, EFF_REQ_PERSIST, 1, 10.0f, 5.0f, 3, 4), nullptr);
    IgEffectStoryMainScreenEffectReq(0);
    EXPECT_EQ(Slot(2).dat_b[2], 1);
    EXPECT_FLOAT_EQ(Slot(2).dat_f[0], 10.0f);
    EXPECT_EQ(Slot(2).req_flags, EFF_REQ_PERSIST);
}

TEST_F(Preset, SlowMotionBlursAboutTheCentreAndDeforms) {
    plyr.flags = PLYR_FLG_SLOW;
    IgEffectStoryMainScreenEffectReq(0);
    ASSERT_TRUE(EffectIsSlotNo(3));
    EXPECT_EQ(Slot(3).dat_b[2], 4);
    EXPECT_EQ(Slot(3).dat_b[3], 128);
    EXPECT_EQ(Slot(3).dat_f_u[0], 1015u);
    // 320 is the middle of the 640-pixel screen width.
    EXPECT_FLOAT_EQ(Slot(3).fval[0], 320.0f);
    // Preset 0 has no deform of its own, so this one comes from the slow-motion flag.
    ASSERT_TRUE(EffectIsSlotNo(4));
    EXPECT_EQ(Slot(4).dat_b[2], 8);
    EXPECT_EQ(Slot(4).dat_b[3], 21);
}

TEST_F(Preset, NoStoryScreenNoRequests) {
    eff_wrk.story_scr_on = 0;
    // Preset 7 would otherwise fill slots 4, 5, 7 and 17, which makes the empty slots below
    // meaningful.
    IgEffectStoryMainScreenEffectReq(7);
    for (int n : {1, 2, 3, 4, 5, 7, 12, 16, 17}) EXPECT_FALSE(EffectIsSlotNo(n)) << n;
}

TEST_F(Preset, SavedStateRoundTripsThroughItsBlock) {
    ScreenEffectParamInit();
    EXPECT_EQ(HandLightEffectIsDisp(), 1);
    eff_wrk.monochrome = 1;
    gra3dMonotoneDrawEnable(1);
    HandLightEffectSetDisp(0);
    // Copies the live state into the save block; the pointer fetched next then shows these values.
    MonotoneSaveStore();
    void* block = nullptr;
    // Twelve bytes are three 32-bit values; the first is the monochrome state and the last the
    // hand light's display flag.
    ASSERT_EQ(ScreenEffectParamSaveGet(&block), 12);
    int32_t saved[3];
    std::memcpy(saved, block, sizeof saved);
    EXPECT_EQ(saved[0], 1);
    EXPECT_EQ(saved[1], 1);
    EXPECT_EQ(saved[2], 0);

    // Resets the live state, so that what is checked after the restore can only have come from the
    // block.
    ScreenEffectParamInit();
    gra3dMonotoneDrawEnable(0);
    EXPECT_EQ(eff_wrk.monochrome, 0u);
    saved[0] = 5;  // any non-zero saved monochrome restores 1
    // Writes all three values through the pointer fetched earlier; the restore reads that same
    // storage, so the changed 5 reaches it.
    std::memcpy(block, saved, sizeof saved);
    MonotoneLoadRestore();
    EXPECT_EQ(eff_wrk.monochrome, 1u);
    EXPECT_NE(gra3dIsMonotoneDrawEnable(), 0);
    EXPECT_EQ(HandLightEffectIsDisp(), 0);
}

TEST_F(Preset, NoTexturePackWithoutItsFile) {
    ScreenEffectDataLoadReq();  // no file table here: size none
    EXPECT_EQ(vram_tex_pk4, nullptr);
    // Setup and free both have to cope with the null pack left by the load request.
    ScreenEffectDataSetup();
    ScreenEffectDataFree();
}

}  // namespace effect_preset_testCases
