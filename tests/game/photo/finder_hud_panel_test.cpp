// The score panel: the level or shutter-chance mark converging as the panel
// pulses in, the bonus icons sliding in one line each, then the points.
#include "game/photo/finder_hud_panel.h"

#include <gtest/gtest.h>

#include "game/photo/finder_view_hud.h"
#include "game/photo/hud_sprt.h"
#include "game/photo/photo_mode.h"

namespace FinderHudPanelCases {

class Panel : public ::testing::Test {
protected:
    void SetUp() override { FinderHudLog::Open(); }
    void TearDown() override { FinderHudLog::Close(); }
    static std::vector<HUD_SPRT_CALL> Of(int index) {
        std::vector<HUD_SPRT_CALL> out;
        for (const HUD_SPRT_CALL& c : FinderHudLog::Calls())
            if (c.index == index) out.push_back(c);
        return out;
    }
    PHOTO_WRK_288 s{};
};

TEST_F(Panel, TheMarkConvergesAsThePanelPulsesIn) {
    struct Row {
        uint8_t level, strong;
        int sprite;
    };
    const Row rows[] = {{3, 1, HUD_SPR_PANEL_LEVEL}, {1, 1, HUD_SPR_PANEL_MARK1}, {0, 0, HUD_SPR_PANEL_MARK2}};
    for (const Row& r : rows) {
        FinderHudLog::Open();
        s.level = r.level;
        s.strong = r.strong;
        s.panel.value = 0;
        PhotoWrk288Draw(&s, 128, 0, 0.0f, 0.0f);
        EXPECT_TRUE(FinderHudLog::Calls().empty());  // the panel is not up
        s.panel.value = 64;
        PhotoWrk288Draw(&s, 128, 0, 10.0f, 20.0f);
        const auto copies = Of(r.sprite);
        ASSERT_EQ(copies.size(), 4u) << r.sprite;
        const float rest = 1.0f - 64.0f / 127.0f;
        float xs = 0.0f, ys = 0.0f;
        for (const auto& c : copies) {
            EXPECT_NEAR(std::fabs(c.x - (10.0f + HUD_PANEL_X)), 6.0f * rest, 1e-4f);
            xs += c.x;
            ys += c.y;
        }
        EXPECT_NEAR(xs / 4.0f, 10.0f + HUD_PANEL_X, 1e-4f);  // around the panel's point
        EXPECT_NEAR(ys / 4.0f, 20.0f + HUD_PANEL_Y - 36.0f, 1e-4f);
    }
    FinderHudLog::Open();
    PhotoWrk288Draw(&s, 128, 1, 0.0f, 0.0f);  // the real camera shows no mark
    EXPECT_TRUE(FinderHudLog::Calls().empty());
}

TEST_F(Panel, IconsSlideInFromTheLeftWhileRisingThenUpOneLineEach) {
    s.bonus[0] = 1;  // icon 1 rising
    s.icon[0].value = 64;
    s.icon[0].step = 21;
    s.bonus[3] = 2;  // icon 4 staying
    s.icon[3].value = 127;
    s.icon[3].stay = 1;
    s.icon[3].step = -21;
    s.icon[5].value = 127;  // pulsing but not met: not drawn
    s.bonus[7] = 1;         // met but still waiting: not drawn
    s.icon[7].delay = 3;
    s.shown = 250;  // the points, shown at once
    s.icon[12].value = 127;
    PhotoWrk288Draw(&s, 128, 1, 0.0f, 0.0f);

    const float rest = 1.0f - 64.0f / 127.0f;
    const auto first = Of(HUD_SPR_PANEL_ICON);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FLOAT_EQ(first[0].x, HUD_PANEL_X - 12.0f * rest);
    EXPECT_FLOAT_EQ(first[1].x, HUD_PANEL_X - 3.0f * rest);
    EXPECT_FLOAT_EQ(first[1].y, HUD_PANEL_Y);
    const auto fourth = Of(HUD_SPR_PANEL_ICON + 3);
    ASSERT_EQ(fourth.size(), 2u);
    EXPECT_FLOAT_EQ(fourth[1].x, HUD_PANEL_X);
    EXPECT_FLOAT_EQ(fourth[1].y, HUD_PANEL_Y + HUD_PANEL_LINE);
    EXPECT_EQ(fourth[1].alpha, 64);  // alpha x 0.5 at the top of the pulse
    EXPECT_TRUE(Of(HUD_SPR_PANEL_ICON + 5).empty());
    EXPECT_TRUE(Of(HUD_SPR_PANEL_ICON + 7).empty());

    // The points on the third line, two copies of 2, 5, 0.
    const auto twos = Of(HUD_SPR_DIGIT + 2);
    ASSERT_EQ(twos.size(), 2u);
    EXPECT_FLOAT_EQ(twos[0].y, HUD_PANEL_Y + 2.0f * HUD_PANEL_LINE);
    EXPECT_EQ(Of(HUD_SPR_DIGIT + 5).size(), 2u);
    EXPECT_EQ(Of(HUD_SPR_DIGIT + 0).size(), 2u);
}

}  // namespace FinderHudPanelCases
