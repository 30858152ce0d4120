// The finder HUD's counters, frame and charge marks, read from the log of
// the sprites drawn.
#include "game/photo/finder_hud_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/ingame/ingame_wrk.h"
#include "game/photo/finder_hud_panel.h"
#include "game/photo/finder_view_hud.h"
#include "game/photo/hud_sprt.h"
#include "game/ingame/item.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_equip.h"

namespace FinderHudCountCases {

// Runs the HUD's draw functions against a log of sprite calls. They read their inputs from the
// player works, equip levels, lenses and items, all global, so the fixture saves or resets these
// around each test.
class HudLog : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(saved_, plyr_wrk, sizeof(saved_));
        std::memcpy(equip_, plyr_equip_lv, sizeof(equip_));
        plyr_ = ingame_wrk.plyr;
        char_ = ingame_wrk.current_char;
        // Comes after the player pointer and character have been saved, so that tear-down brings
        // back the earlier ones.
        PlyrSetCurrent(0);
        // Opening also empties the log, which is why tests call it again between two draws they
        // want to tell apart.
        FinderHudLog::Open();
    }
    void TearDown() override {
        FinderHudLog::Close();
        std::memcpy(plyr_wrk, saved_, sizeof(saved_));
        std::memcpy(plyr_equip_lv, equip_, sizeof(equip_));
        ingame_wrk.plyr = plyr_;
        ingame_wrk.current_char = char_;
        // Drops the lens functions a test has added; they would otherwise add sprites to later
        // finder frames.
        GetLensWrk()->Init();
        ItemSetNum(PHOTO_CAMERA_ITEM, 0, 1);
    }
    // The calls of one sprite, in order.
    static std::vector<HUD_SPRT_CALL> Of(int index) {
        std::vector<HUD_SPRT_CALL> out;
        // The calls are copied, so a result stays usable after the log is opened again.
        for (const HUD_SPRT_CALL& c : FinderHudLog::Calls())
            if (c.index == index) out.push_back(c);
        return out;
    }
    // How far the centre of a logged sprite lies from (cx, cy).
    static float Radius(const HUD_SPRT_CALL& c, float cx = 320.0f, float cy = 224.0f) {
        const SPRT_DAT& d = hud_sprt[c.index];
        // The logged position is the sprite's top left corner; half the table's size leads to its
        // centre. The default point, 320 and 224, is the finder's centre when it is drawn with no
        // offset.
        return std::hypot(c.x + float(d.w) / 2.0f - cx, c.y + float(d.h) / 2.0f - cy);
    }
    PLYR_WRK saved_[3];
    uint8_t equip_[sizeof(plyr_equip_lv)];
    PLYR_WRK* plyr_ = nullptr;
    uint8_t char_ = 0;
};

TEST_F(HudLog, FinderCountsWithTheFlashUsable) {
    plyr_equip_lv[0] = 1;  // the flash
    ItemSetNum(PHOTO_CAMERA_ITEM, 1, 1);
    ASSERT_EQ(HudGetCamType(), 1);
    const float x = 10.0f, y = -6.0f;
    // The arguments include film type 3 with 27 shots and a flash count of 7. They come back below
    // as sprite 62 + 3 for the film, 20 + 2 and 20 + 7 for its digits, and a two-digit 07 for the
    // flash.
    HudFinderCountDraw(x, y, 1.0f, 3, 27, 1, 7, 1);
    const auto& calls = FinderHudLog::Calls();
    // Guards the fixed indices below, which go up to 12. They also pin the draw order, so a sprite
    // drawn earlier or later fails here.
    ASSERT_GE(calls.size(), 13u);
    EXPECT_EQ(calls[0].index, 72);
    EXPECT_EQ(calls[1].index, 70);
    EXPECT_EQ(calls[2].index, 71);
    EXPECT_EQ(calls[3].index, 18);  // the flash icon, bright
    EXPECT_EQ(calls[3].x, x + 556.0f);
    EXPECT_EQ(calls[3].y, y + 400.0f);
    EXPECT_EQ(calls[3].alpha, 128);
    EXPECT_EQ(calls[4].index, 19);
    EXPECT_EQ(calls[5].index, 20 + 0);  // 07
    EXPECT_EQ(calls[5].x, x + 583.0f);
    EXPECT_EQ(calls[6].index, 20 + 7);
    EXPECT_EQ(calls[6].x, x + 593.0f);
    EXPECT_EQ(calls[7].index, 62 + 3);  // the film group from x + 441
    EXPECT_EQ(calls[7].x, x + 441.0f);
    EXPECT_EQ(calls[8].index, 241);
    EXPECT_EQ(calls[9].index, 242 + 3);
    EXPECT_EQ(calls[11].index, 22);
    EXPECT_EQ(calls[11].x, x + 441.0f + 91.0f);
    EXPECT_EQ(calls[12].index, 27);

    // No flash: the film panel and the group from x + 471; no films: dim.
    plyr_equip_lv[0] = 0;
    FinderHudLog::Open();
    HudFinderCountDraw(0.0f, 0.0f, 1.0f, 0, 0, 1, 0, 0);
    EXPECT_EQ(FinderHudLog::Calls()[0].index, 69);
    // Type 0 gives sprite 62 itself, now at 471 instead of 441.
    ASSERT_EQ(Of(62).size(), 1u);
    EXPECT_EQ(Of(62)[0].x, 471.0f);
    EXPECT_EQ(Of(62)[0].alpha, 32);
}

TEST_F(HudLog, FinderFrameByModeAndFunctions) {
    HudFinderFrameDraw(0.0f, 0.0f, 1.0f, 1);
    EXPECT_EQ(FinderHudLog::Calls().size(), 20u);
    EXPECT_EQ(FinderHudLog::Calls().front().index, 120);
    FinderHudLog::Open();
    HudFinderFrameDraw(0.0f, 0.0f, 1.0f, 0);
    EXPECT_EQ(FinderHudLog::Calls().size(), 13u);
    EXPECT_TRUE(Of(58).empty());
    // The functions stay in the lens work until tear-down, and the log is opened again so that
    // only the frame drawn with them is searched.
    GetLensWrk()->AddFunc(4);
    GetLensWrk()->AddFunc(1);
    FinderHudLog::Open();
    HudFinderFrameDraw(0.0f, 0.0f, 1.0f, 0);
    EXPECT_EQ(Of(58).size(), 1u);
    EXPECT_EQ(Of(60).size(), 1u);
}

TEST_F(HudLog, ChargeMarksAtTheirRadiiTimesTheFinderScale) {
    ingame_wrk.current_char = 0;
    plyr_wrk[0].cam_lv_finder = 0;  // finder scale 0.8
    // The charge stands at one full step of four, with the second 97 percent full.
    PHOTO_CHARGE_DISP d{};
    d.max = 4;
    d.num = 1;
    d.frac = 0.97f;
    // An alpha of 0 draws nothing, so the log needs no reopening before the next call.
    HudChargeGaugeDraw(0.0f, 0.0f, 0.0f, &d);
    EXPECT_TRUE(FinderHudLog::Calls().empty());
    HudChargeGaugeDraw(0.0f, 0.0f, 1.0f, &d);
    const auto radius = [](const HUD_SPRT_CALL& c) { return Radius(c); };
    ASSERT_EQ(Of(HUD_SPR_CHARGE_INNER).size(), 4u);
    // At scale 0.8 the inner marks lie at 123 * 0.8 = 98.4 and the step marks below at 131 * 0.8 =
    // 104.8 from the centre.
    for (const auto& c : Of(HUD_SPR_CHARGE_INNER)) EXPECT_NEAR(radius(c), 123.0f * 0.8f, 1e-3f);
    for (const auto& c : Of(HUD_SPR_CHARGE_STEP)) EXPECT_NEAR(radius(c), 131.0f * 0.8f, 1e-3f);
    ASSERT_EQ(Of(HUD_SPR_CHARGE_GLOW).size(), 1u);  // only the step nearly full
    EXPECT_NEAR(radius(Of(HUD_SPR_CHARGE_GLOW)[0]), 140.0f * 0.8f, 1e-3f);
    // One fill for the full step and one for the step in progress.
    ASSERT_EQ(Of(HUD_SPR_CHARGE_FILL).size(), 2u);
    EXPECT_NEAR(radius(Of(HUD_SPR_CHARGE_FILL)[0]), 125.0f * 0.8f, 1e-3f);

    EXPECT_FLOAT_EQ(HudChargeMarkAngle(0, 4, 1), -90.0f);
    EXPECT_FLOAT_EQ(HudChargeMarkAngle(1, 3, 0), 90.0f);
    EXPECT_FLOAT_EQ(HudChargeMarkAngle(2, 4, 2), -90.0f);
}

// The gauge shows the charge in percent, right-aligned outside the finder
// circle's lower left, moving with the finder.
TEST_F(HudLog, TheChargeGaugeShowsItsPercent) {
    ingame_wrk.current_char = 0;
    plyr_wrk[0].cam_lv_finder = 0;  // finder scale 0.8
    PHOTO_CHARGE_DISP d{};
    d.max = 4;
    d.num = 3;
    d.percent = 75;
    HudChargeGaugeDraw(10.0f, -10.0f, 1.0f, &d);
    ASSERT_EQ(Of(HUD_SPR_DIGIT + 7).size(), 1u);
    ASSERT_EQ(Of(HUD_SPR_DIGIT + 5).size(), 1u);
    // The offset of 10 and -10 moves the centre to 330, 214. The number then ends at x 220 with
    // its top at 326, and digits 10 wide put the 5 at 210 and the 7 at 200.
    const float end = 330.0f - 110.0f, top = 214.0f + 112.0f;
    EXPECT_FLOAT_EQ(Of(HUD_SPR_DIGIT + 5)[0].x, end - 10.0f);
    EXPECT_FLOAT_EQ(Of(HUD_SPR_DIGIT + 7)[0].x, end - 20.0f);
    EXPECT_FLOAT_EQ(Of(HUD_SPR_DIGIT + 5)[0].y, top);
    EXPECT_EQ(Of(HUD_SPR_DIGIT + 5)[0].alpha, 128);
}

// The finder view is on while its alpha is not 0: in the finder, and while
// a view fades outside it; the flash count outside the finder waits for it.
TEST_F(HudLog, TheViewIsOnWhileItsAlphaIsNotZero) {
    PHOTO_MODE_WRK* w = GetPhotoModeWrk();
    plyr_equip_lv[0] = 1;  // the flash
    ItemSetNum(PHOTO_CAMERA_ITEM, 1, 1);
    // Outside the finder the view depends on its fade alone, which the next steps vary.
    PlyrGetCurWrk()->flags &= ~PLYR_FLG_FINDER;
    w->SetViewFade(0);
    EXPECT_EQ(HudIsViewOn(), 0);
    w->SetViewFade(8);
    w->view_alpha.value = 64;
    EXPECT_EQ(HudIsViewOn(), 1) << "a view fading outside the finder";
    HudFlashCountDraw(0.0f, 0.0f, 1.0f, 5, 1);
    // The flash is fitted and the camera held, so it is the fading view that keeps the count away.
    // The same call draws it once the alpha is 0.
    EXPECT_TRUE(Of(HUD_SPR_FLASH).empty());
    w->view_alpha.value = 0;
    EXPECT_EQ(HudIsViewOn(), 0) << "faded out";
    HudFlashCountDraw(0.0f, 0.0f, 1.0f, 5, 1);
    EXPECT_EQ(Of(HUD_SPR_FLASH).size(), 1u);
    PlyrGetCurWrk()->flags |= PLYR_FLG_FINDER;
    // The finder flag is enough by itself: the alpha was last set to 0 above.
    EXPECT_EQ(HudIsViewOn(), 1);
    // The photo mode work isn't among what the fixture restores, so the fade is put back here.
    w->SetViewFade(0);
}

TEST_F(HudLog, TheHoldChargeLiesAtItsLevelsRadiusAndFadesInByItsRise) {
    ingame_wrk.current_char = 0;
    plyr_wrk[0].cam_lv_finder = 0;  // finder scale 0.8
    PHOTO_CHARGE_DISP d{};
    d.max = 4;
    d.num2 = 1;
    d.sub_frac = 0.5f;
    d.level = 2;
    HudCharge2Draw(0.0f, 0.0f, 1.0f, &d);  // no rise yet
    // The overall alpha is 1 here, so it is the rise of 0 that hides the marks.
    EXPECT_TRUE(FinderHudLog::Calls().empty());
    d.rise = 1.0f;
    HudCharge2Draw(5.0f, 0.0f, 1.0f, &d);
    const auto radius = [](const HUD_SPRT_CALL& c) { return Radius(c, 325.0f); };
    ASSERT_EQ(Of(HUD_SPR_CHARGE2_MARK).size(), 4u);
    // Level 2 gives 118 * 0.8 = 94.4, measured from 325 because the HUD is drawn 5 to the right.
    for (const auto& c : Of(HUD_SPR_CHARGE2_MARK)) EXPECT_NEAR(radius(c), 118.0f * 0.8f, 1e-3f);
    EXPECT_EQ(Of(HUD_SPR_CHARGE2_FILL).size(), 2u);  // one full, one half

    FinderHudLog::Open();
    d.level = 9;  // beyond the table: the top level's radius
    HudCharge2Draw(0.0f, 0.0f, 1.0f, &d);
    EXPECT_NEAR(Radius(Of(HUD_SPR_CHARGE2_MARK)[0]), 119.0f * 0.8f, 1e-3f);
}

TEST_F(HudLog, StepPipsAndTheFullFlash) {
    ingame_wrk.current_char = 0;
    plyr_wrk[0].cam_lv_finder = 3;  // finder scale 1.0
    PHOTO_CHARGE_DISP d{};
    d.max = 5;
    d.num = 2;
    HudChargeStepsDraw(0.0f, 0.0f, 1.0f, &d);
    // There is a pip for each of the five steps, not just for the two that are charged.
    EXPECT_EQ(Of(HUD_SPR_CHARGE_PIP).size(), 5u);

    FinderHudLog::Open();
    // The mark needs both the flash value and the battle gauge; with either at 0 nothing is drawn,
    // so the log is still empty for the third call.
    HudChargeFullDraw(0.0f, 0.0f, 1.0f, 0.5f, 0.0f);  // battle gauge down
    HudChargeFullDraw(0.0f, 0.0f, 1.0f, 0.0f, 1.0f);  // no flash
    EXPECT_TRUE(FinderHudLog::Calls().empty());
    HudChargeFullDraw(0.0f, 0.0f, 1.0f, 0.5f, 1.0f);
    ASSERT_EQ(Of(HUD_SPR_CHARGE_FULL).size(), 1u);
    EXPECT_FLOAT_EQ(Of(HUD_SPR_CHARGE_FULL)[0].scale, 1.25f);
}

// Every sprite the HUD's draw functions name has a place and a look to be
// drawn with: none is left empty.
TEST_F(HudLog, EverySpriteTheHudDrawsHasAPlaceAndALook) {
    // The log is opened once, in set-up, and collects everything drawn below; opening it again
    // midway would lose sprites that the closing checks look for.
    plyr_equip_lv[0] = 1;  // the flash: both counter layouts
    ItemSetNum(PHOTO_CAMERA_ITEM, 1, 1);
    GetLensWrk()->AddFunc(4);
    GetLensWrk()->AddFunc(1);
    for (int film = 0; film < 5; ++film) HudFinderCountDraw(0.0f, 0.0f, 1.0f, film, 12, 1, 3, 1);
    plyr_equip_lv[0] = 0;
    HudFinderCountDraw(0.0f, 0.0f, 1.0f, 0, 98765, 1, 0, 0);  // every digit
    HudNumberDraw(100.0f, 100.0f, 1.0f, 1234567, 0);
    for (int real = 0; real < 2; ++real) {
        HudFinderFrameDraw(0.0f, 0.0f, 1.0f, real);
        HudEneMarkDraw(400.0f, 200.0f, 1.0f, 1.0f, real);
        HudEneMarkCenterDraw(0.0f, 0.0f, 1.0f, real);
    }
    // The flash is fitted again and the finder flag cleared because the flash count is drawn only
    // outside the finder view.
    plyr_equip_lv[0] = 1;
    PlyrGetCurWrk()->flags &= ~PLYR_FLG_FINDER;
    HudFlashCountDraw(0.0f, 0.0f, 1.0f, 5, 1);
    HudPointGlowDraw(0.0f, 0.0f, 1.0f, 167, 136, 69);
    HudPointRingsDraw(0.0f, 0.0f, 1.0f, 0.16f, 0.3f, 69, 136, 167);
    HudWrk274Draw(0.0f, 0.0f, 1.0f, 10.0f, 20.0f);
    HudHpFrameDraw(0.0f, 0.0f, 1.0f);
    HudHpGaugeDraw(0.0f, 0.0f, 1.0f, 0.5f, 0.7f, 1.0f);
    HudGageFrameDraw(0.0f, 0.0f, 1.0f);
    HudDrawGage4bc(0.0f, 0.0f, 1.0f, 0.4f, 0.6f);
    HudFilamentDraw(0.0f, 0.0f, 0.5f, 0.5f, 1);
    HudFilament2Draw(0.0f, 0.0f, 0.5f);
    PHOTO_CHARGE_DISP d{};
    d.max = 4;
    d.num = 2;
    d.num2 = 2;
    // These values make the optional sprites appear: a step at 0.97 brings the glow, and a rise
    // above 0 the hold charge.
    d.frac = 0.97f;
    d.rise = 1.0f;
    HudChargeStepsDraw(0.0f, 0.0f, 1.0f, &d);
    HudChargeGaugeDraw(0.0f, 0.0f, 1.0f, &d);
    HudChargeFullDraw(0.0f, 0.0f, 1.0f, 0.5f, 1.0f);
    HudCharge2Draw(0.0f, 0.0f, 1.0f, &d);
    HudLensSlotsDraw(0.0f, 0.0f, 1.0f, 3, 0, 0.0f);
    HudLensSlotLensDraw(0.0f, 0.0f, 1.0f, 0, 2, 1);
    HudLensDraw(0.0f, 0.0f, 1.0f, 2, 0.5f);
    HudLensMarkDraw(0.0f, 0.0f, 1.0f, 2);
    HudStoneSocketsDraw(0.0f, 0.0f, 1.0f, 3);
    HudStoneDraw(0.0f, 0.0f, 1.0f, 0, 1.0f, 2, 1.0f, 30.0f);
    HudPanelLevelDraw(0.0f, 0.0f, 1.0f, 3);
    HudPanelMark1Draw(0.0f, 0.0f, 1.0f);
    HudPanelMark2Draw(0.0f, 0.0f, 1.0f);
    for (int bonus = 1; bonus <= 12; ++bonus)
        for (int part = 0; part < 2; ++part) HudPanelIconDraw(0.0f, 0.0f, 1.0f, bonus, part);
    HudPanelNumDraw(0.0f, 0.0f, 1.0f, 4321);
    HudDamageNumDraw(400.0f, 100.0f, 1.0f, 56);
    // Switching character comes last, so the draws above all run as character 0.
    PlyrSetCurrent(1);  // the slow-time gauge: character 1 with her camera
    plyr_equip_lv[2] = 1;
    ASSERT_EQ(HudGetCamType(), 2);
    HudSlowGaugeDraw(0, 0.0f, 0.0f, 1.0f, 0.5f);

    std::vector<bool> seen(HUD_SPRT_NUM, false);
    for (const HUD_SPRT_CALL& c : FinderHudLog::Calls()) {
        // The index is checked before it is used on the vector of seen sprites.
        ASSERT_GE(c.index, 0);
        ASSERT_LT(c.index, HUD_SPRT_NUM);
        seen[size_t(c.index)] = true;
    }
    for (int i = 0; i < HUD_SPRT_NUM; ++i) {
        // Table entries that nothing above has drawn may be empty, so they are passed over here.
        if (!seen[size_t(i)]) continue;
        EXPECT_GT(hud_sprt[size_t(i)].w, 0) << "sprite " << i;
        EXPECT_GT(hud_sprt[size_t(i)].h, 0) << "sprite " << i;
        EXPECT_GT(hud_sprt[size_t(i)].alpha, 0) << "sprite " << i;
        EXPECT_NE(hud_look[size_t(i)].shape, HUD_SHAPE_NONE) << "sprite " << i;
    }
    // The markers, glows, gauges, charge marks, lenses, stones and panel
    // marks all were drawn.
    for (int i = HUD_SPR_MARK; i <= HUD_SPR_PANEL_MARK2; ++i) EXPECT_TRUE(seen[size_t(i)]) << "sprite " << i;
    EXPECT_TRUE(seen[HUD_SPR_MARK_REAL]);
}

}  // namespace FinderHudCountCases
