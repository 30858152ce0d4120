// The screen flash, the monochrome switch and the brightness filter on the
// device-less renderer.
#include "game/effect/effect_flash.h"

#include <gtest/gtest.h>

#include "game/effect/effect.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/ingame/map_area.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/option.h"
#include "game/system/sys_wrk.h"
#include "support/graph3d_layer.h"
#include "support/map_room.h"
#include "tests/game/effect/screen_filter_fixture.h"

namespace effect_flash_testCases {

using namespace ScreenFilterFixture;

// The cases start a flash, fade, brightness filter or monochrome switch and judge it by the draws
// the renderer recorded, above all by the alpha of the newest one. A flash or fade lives in the
// global screen_flash and advances one count per ScreenFlashDraw, so the order and number of steps
// in a case matter. Video mode, brightness and world are global as well; setup saves them and
// teardown puts them back, with monochrome switched off on both the effect and the 3D side.
class Flash : public ScreenFilterTest {
protected:
    void SetUp() override {
        ScreenFilterTest::SetUp();
        video_mode = GetSysWrk()->video_mode;
        brightness = GetOptionWrk()->brightness;
        world = ingame_wrk.world;
    }
    void TearDown() override {
        GetSysWrk()->video_mode = video_mode;
        GetOptionWrk()->brightness = brightness;
        ingame_wrk.world = world;
        gra3dMonotoneDrawEnable(0);
        eff_wrk.monochrome = 0;
        ScreenFilterTest::TearDown();
    }
    // The alpha one flash step draws, -1 for none.
    float Step() {
        // Compares the draw count around the step, so a step that draws nothing gives -1, a value
        // no real alpha can take.
        const size_t before = Draws();
        ScreenFlashDraw();
        return Draws() > before ? Alpha(before) : -1.0f;
    }
    uint8_t video_mode = 0, brightness = 0, world = 0;
};

TEST_F(Flash, AFlashFallsAndEnds) {
    // Length 0 has no frame to show: the first step draws nothing and switches the flash off.
    ScreenFlashWhite(0);
    EXPECT_EQ(Step(), -1.0f);
    EXPECT_EQ(screen_flash.mode, 0);
    EXPECT_EQ(Step(), -1.0f) << "switched off";

    ScreenFlashWhite(4);
    // The alpha falls by 128 / 4 = 32 a step, and the step that would reach 0 draws nothing and
    // ends the flash.
    for (const float a : {128.0f, 96.0f, 64.0f, 32.0f}) EXPECT_NEAR(Step(), a, 0.01f);
    EXPECT_EQ(Step(), -1.0f);
    EXPECT_EQ(screen_flash.mode, 0);
    EXPECT_EQ(Step(), -1.0f);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws.back(), 0).r, 1.0f) << "white";
}

TEST_F(Flash, AFadeRisesAndHoldsUntilSwitchedOff) {
    ScreenFadeToBlack(30);
    EXPECT_EQ(Step(), -1.0f) << "count 0 draws alpha 0";
    // Whole-number steps of n * 128 / 30: 4 at n = 1, 64 at n = 15 and 128 at n = 30.
    for (int n = 1; n <= 30; ++n) EXPECT_NEAR(Step(), float(n * 128 / 30), 0.01f) << n;
    // The mode is 0 once the fade is complete, yet the black screen goes on being drawn. Mode 0
    // therefore does not mean a clear screen; an all-zero request is needed to drop it.
    EXPECT_EQ(screen_flash.mode, 0);
    for (int n = 0; n < 5; ++n) EXPECT_NEAR(Step(), 128.0f, 0.01f);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws.back(), 0).r, 0.0f) << "black";
    ScreenFlashReq(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Step(), -1.0f);
}

TEST_F(Flash, PalShortensTheLength) {
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    ScreenFlashWhite(19);
    // The shortening happens at the request: under PAL both 19 and the short flash's 18 are stored
    // as 15.
    EXPECT_EQ(screen_flash.length, 15);
    ScreenFlashWhiteShort();
    EXPECT_EQ(screen_flash.length, 15);
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    ScreenFlashWhiteShort();
    EXPECT_EQ(screen_flash.length, 18);
}

TEST_F(Flash, BrightnessDarkensOrBrightensByItsLevel) {
    struct Case {
        uint8_t setting, world;
        uint64_t alpha_reg;
        float alpha;
    };
    // Setting 11 uses the brightening blend, 0x49, in world 0 but darkens by 8 in world 1, so the
    // world has to be set along with the setting.
    for (const Case c : {Case{6, 0, 0x44, 43}, Case{11, 0, 0x49, 23}, Case{11, 1, 0x44, 8}, Case{0, 0, 0x44, 108}}) {
        GetOptionWrk()->brightness = c.setting;
        ingame_wrk.world = c.world;
        const size_t before = Draws();
        BrightnessAdjustmentFilterDraw(1.0f, 0, 0, 640, 448);
        ASSERT_EQ(Draws(), before + 1) << int(c.setting);
        EXPECT_EQ(*GetGsRegCached(GS_REG_ALPHA_1), c.alpha_reg) << int(c.setting) << " world " << int(c.world);
        EXPECT_NEAR(Alpha(before), c.alpha, 0.01f) << int(c.setting) << " world " << int(c.world);
    }
    GetOptionWrk()->brightness = 6;
    ingame_wrk.world = 0;
    const size_t before = Draws();
    BrightnessAdjustmentFilterDraw(0.5f, 10, 10, 100, 100);
    // Half strength of 43 is 21.5, cut to 21.
    EXPECT_NEAR(Alpha(before), 21.0f, 0.01f);
    BrightnessAdjustmentFilterDraw(2.0f, 10, 10, 100, 100);
    EXPECT_NEAR(Alpha(before + 1), 43.0f, 0.01f) << "limited to 1";
    BrightnessAdjustmentFilterDraw(0.0f, 10, 10, 100, 100);
    // Strength 0 returns without drawing, so the count stays at the two draws above.
    EXPECT_EQ(Draws(), before + 2);
}

TEST_F(Flash, TheMonochromeSwitchSetsBothSides) {
    // A second argument of 0 changes both switches without a relight, so no room has to be loaded
    // yet.
    EffectMonochromeSet(1, 0);
    EXPECT_EQ(eff_wrk.monochrome, 1u);
    EXPECT_NE(gra3dIsMonotoneDrawEnable(), 0);
    EffectMonochromeSet(0, 0);
    EXPECT_EQ(eff_wrk.monochrome, 0u);
    EXPECT_EQ(gra3dIsMonotoneDrawEnable(), 0);

    // A relight bakes the player's room again, which installs its light
    // set in place of a probe set; only a change of the switch relights.
    TestData::StartGraph3d();
    // A relight needs a room to bake, so room 19 is made resident and set as the player's area.
    TestData::MapNoRooms();
    TestData::MapResidentRoom(0, 19);
    MapAreaNoSet(19);
    GRA3DLIGHTDATA probe{};
    // 0.75 serves as a marker: it survives in the light set unless a relight installs the room's
    // own values.
    probe.ambient[0] = 0.75f;
    auto relit = [&](int on) {
        gra3dSetLightData(&probe, nullptr);
        EffectMonochromeSet(on, 1);
        GRA3DLIGHTDATA now{};
        gra3dGetLightData(&now);
        return now.ambient[0] != 0.75f;
    };
    // The order matters: the switch was left off above, so the first call is a change and the
    // second repeats it.
    EXPECT_TRUE(relit(1));
    EXPECT_FALSE(relit(1)) << "already monochrome";
    EXPECT_TRUE(relit(0));
    EXPECT_FALSE(relit(0));
    TestData::MapNoRooms();
}

}  // namespace effect_flash_testCases
