// The finder HUD's counters, frame and charge marks, read from the log of
// the sprites drawn.
#include "game/photo/finder_hud_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/ingame/ingame_wrk.h"
#include "game/photo/finder_view_hud.h"
#include "game/ingame/item.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_equip.h"

namespace FinderHudCountCases {

class HudLog : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(saved_, plyr_wrk, sizeof(saved_));
        std::memcpy(equip_, plyr_equip_lv, sizeof(equip_));
        plyr_ = ingame_wrk.plyr;
        char_ = ingame_wrk.current_char;
        PlyrSetCurrent(0);
        FinderHudLog::Open();
    }
    void TearDown() override {
        FinderHudLog::Close();
        std::memcpy(plyr_wrk, saved_, sizeof(saved_));
        std::memcpy(plyr_equip_lv, equip_, sizeof(equip_));
        ingame_wrk.plyr = plyr_;
        ingame_wrk.current_char = char_;
        GetLensWrk()->Init();
        ItemSetNum(PHOTO_CAMERA_ITEM, 0, 1);
    }
    // The calls of one sprite, in order.
    static std::vector<HUD_SPRT_CALL> Of(int index) {
        std::vector<HUD_SPRT_CALL> out;
        for (const HUD_SPRT_CALL& c : FinderHudLog::Calls())
            if (c.index == index) out.push_back(c);
        return out;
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
    HudFinderCountDraw(x, y, 1.0f, 3, 27, 1, 7, 1);
    const auto& calls = FinderHudLog::Calls();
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
    PHOTO_CHARGE_DISP d{};
    d.max = 4;
    d.num = 1;
    d.frac = 0.97f;
    HudChargeGaugeDraw(0.0f, 0.0f, 0.0f, &d);
    EXPECT_TRUE(FinderHudLog::Calls().empty());
    HudChargeGaugeDraw(0.0f, 0.0f, 1.0f, &d);
    const auto radius = [](const HUD_SPRT_CALL& c) { return std::hypot(c.x - 320.0f, c.y - 224.0f); };
    ASSERT_EQ(Of(HUD_SPR_CHARGE_INNER).size(), 4u);
    for (const auto& c : Of(HUD_SPR_CHARGE_INNER)) EXPECT_NEAR(radius(c), 123.0f * 0.8f, 1e-3f);
    for (const auto& c : Of(HUD_SPR_CHARGE_STEP)) EXPECT_NEAR(radius(c), 131.0f * 0.8f, 1e-3f);
    ASSERT_EQ(Of(HUD_SPR_CHARGE_GLOW).size(), 1u);  // only the step nearly full
    EXPECT_NEAR(radius(Of(HUD_SPR_CHARGE_GLOW)[0]), 140.0f * 0.8f, 1e-3f);
    ASSERT_EQ(Of(HUD_SPR_CHARGE_FILL).size(), 2u);
    EXPECT_NEAR(radius(Of(HUD_SPR_CHARGE_FILL)[0]), 125.0f * 0.8f, 1e-3f);

    EXPECT_FLOAT_EQ(HudChargeMarkAngle(0, 4, 1), -90.0f);
    EXPECT_FLOAT_EQ(HudChargeMarkAngle(1, 3, 0), 90.0f);
    EXPECT_FLOAT_EQ(HudChargeMarkAngle(2, 4, 2), -90.0f);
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
    EXPECT_TRUE(FinderHudLog::Calls().empty());
    d.rise = 1.0f;
    HudCharge2Draw(5.0f, 0.0f, 1.0f, &d);
    const auto radius = [](const HUD_SPRT_CALL& c) { return std::hypot(c.x - 325.0f, c.y - 224.0f); };
    ASSERT_EQ(Of(HUD_SPR_CHARGE2_MARK).size(), 4u);
    for (const auto& c : Of(HUD_SPR_CHARGE2_MARK)) EXPECT_NEAR(radius(c), 118.0f * 0.8f, 1e-3f);
    EXPECT_EQ(Of(HUD_SPR_CHARGE2_FILL).size(), 2u);  // one full, one half

    FinderHudLog::Open();
    d.level = 9;  // beyond the table: the top level's radius
    HudCharge2Draw(0.0f, 0.0f, 1.0f, &d);
    EXPECT_NEAR(std::hypot(Of(HUD_SPR_CHARGE2_MARK)[0].x - 320.0f, Of(HUD_SPR_CHARGE2_MARK)[0].y - 224.0f),
                119.0f * 0.8f, 1e-3f);
}

TEST_F(HudLog, StepPipsAndTheFullFlash) {
    ingame_wrk.current_char = 0;
    plyr_wrk[0].cam_lv_finder = 3;  // finder scale 1.0
    PHOTO_CHARGE_DISP d{};
    d.max = 5;
    d.num = 2;
    HudChargeStepsDraw(0.0f, 0.0f, 1.0f, &d);
    EXPECT_EQ(Of(HUD_SPR_CHARGE_PIP).size(), 5u);

    FinderHudLog::Open();
    HudChargeFullDraw(0.0f, 0.0f, 1.0f, 0.5f, 0.0f);  // battle gauge down
    HudChargeFullDraw(0.0f, 0.0f, 1.0f, 0.0f, 1.0f);  // no flash
    EXPECT_TRUE(FinderHudLog::Calls().empty());
    HudChargeFullDraw(0.0f, 0.0f, 1.0f, 0.5f, 1.0f);
    ASSERT_EQ(Of(HUD_SPR_CHARGE_FULL).size(), 1u);
    EXPECT_FLOAT_EQ(Of(HUD_SPR_CHARGE_FULL)[0].scale, 1.25f);
}

}  // namespace FinderHudCountCases
