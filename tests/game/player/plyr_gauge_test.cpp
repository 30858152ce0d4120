// The slow-motion gauge of the second character: start and its cost, the
// drain to the end, the fill, and the time step and damage factor every
// player timer and ghost damage use.
#include "game/player/plyr_gauge.h"

#include <gtest/gtest.h>

#include "game/ingame/item.h"
#include "game/photo/finder_view_hud.h"
#include "game/photo/photo_mode.h"
#include "game/enemy/ene_snd.h"
#include "game/player/plyr_equip.h"
#include "player_fixture.h"

namespace PlyrGaugeCases {

class Gauge : public PlayerFixture::Player {
protected:
    void SetUp() override {
        Player::SetUp();
        PlyrSetCurrent(1);
        W().mdl_ready = 1;
        g = GetAlbumSaveDisp();
        EneSndInit();
        PlyrEquipLvClear();
    }
    void TearDown() override {
        FinderHudLog::Close();
        ItemSetNum(PHOTO_CAMERA_ITEM, 0, 1);
        Player::TearDown();
    }
    // The colour of the slow gauge's bar as drawn now: 0 none drawn, else
    // its red.
    int BarRed() {
        FinderHudLog::Open();
        PlyrGaugeDraw(0, 0, g, 128);
        int red = 0;
        for (const HUD_SPRT_CALL& c : FinderHudLog::Calls())
            if (c.index == HUD_SPR_SLOW_BAR) red = c.r;
        FinderHudLog::Close();
        return red;
    }
    PLYR_GAUGE* g = nullptr;
};

TEST_F(Gauge, StartNeedsFiftyAndTheLastFiftyEndOnTheNextFrame) {
    g->fill = 49.9f;
    EXPECT_EQ(PlyrGaugeSlowStart(g), 0);
    EXPECT_EQ(W().flags & PLYR_FLG_SLOW, 0u);
    EXPECT_EQ(BarRed(), 0);  // the camera cannot be used: no gauge
    plyr_equip_lv[2] = 1;
    ItemSetNum(PHOTO_CAMERA_ITEM, 1, 1);
    EXPECT_EQ(BarRed(), hud_slow_col[2][0]);  // too low to start

    g->fill = 50.0f;
    EXPECT_EQ(PlyrGaugeSlowStart(g), 1);
    EXPECT_EQ(g->fill, 0.0f);
    EXPECT_NE(W().flags & PLYR_FLG_SLOW, 0u);  // on for this frame
    EXPECT_EQ(ene_snd_wrk.se_pitch_rate, 0.7f);
    EXPECT_EQ(BarRed(), hud_slow_col[1][0]);  // slow motion
    PlyrGaugeMain(g);
    EXPECT_EQ(W().flags & PLYR_FLG_SLOW, 0u);
    EXPECT_EQ(ene_snd_wrk.se_pitch_rate, 1.0f);
    EXPECT_EQ(g->fill, 0.0f);
    EXPECT_EQ(g->loop_se, -1);
}

TEST_F(Gauge, DrainsOnePerFrameAndTheShownFillEases) {
    g->fill = 1000.0f;
    g->disp = 1.0f;
    ASSERT_EQ(PlyrGaugeSlowStart(g), 1);
    EXPECT_EQ(g->fill, 950.0f);
    for (int i = 0; i < 10; ++i) PlyrGaugeMain(g);
    EXPECT_FLOAT_EQ(g->fill, 940.0f);
    EXPECT_FLOAT_EQ(g->disp, 0.94f);  // within 0.02 a frame
    PlyrGaugeSlowEnd(g);
    g->disp = 0.0f;
    PlyrGaugeMain(g);
    EXPECT_FLOAT_EQ(g->disp, 0.02f);
}

TEST_F(Gauge, FillsOnlyOutsideSlowMotionAndOnlyForTheSecondCharacter) {
    PlyrGaugeAdd(10.0f, g);
    EXPECT_FLOAT_EQ(g->fill, 7.0f) << "fill level 0 takes 0.7";
    g->fill = 0.0f;
    plyr_equip_lv[3] = 3;  // the full fill factor from here on
    PlyrGaugeAdd(30.0f, g);
    EXPECT_EQ(g->fill, 30.0f);
    PlyrGaugeAdd(5000.0f, g);
    EXPECT_EQ(g->fill, 1000.0f);
    ASSERT_EQ(PlyrGaugeSlowStart(g), 1);
    PlyrGaugeAdd(7.0f, g);  // damage in slow motion does not fill
    EXPECT_EQ(g->fill, 950.0f);
    EXPECT_FLOAT_EQ(100.0f * PlyrGaugeDmgRate(g), 34.0f);
    EXPECT_FLOAT_EQ(PlyrGaugeTimeStep(g), 0.67f);
    PlyrGaugeSlowEnd(g);

    PlyrSetCurrent(0);
    PlyrGaugeAdd(30.0f, g);
    EXPECT_EQ(g->fill, 950.0f);
    EXPECT_EQ(PlyrGaugeGet(g), 0.0f);
    EXPECT_EQ(PlyrGaugeGetRate(g), 0.0f);
    EXPECT_EQ(PlyrGaugeSlowStart(g), 0);
    PlyrSetCurrent(1);
    EXPECT_FLOAT_EQ(PlyrGaugeGetRate(g), 0.95f);
}

TEST_F(Gauge, TimeStepBySlowedCameraDeathAndHold) {
    EXPECT_EQ(PlyrGaugeTimeStep(g), 1.0f);
    W().flags |= PLYR_FLG_SLOW_STEP;
    EXPECT_FLOAT_EQ(PlyrGaugeTimeStep(g), 0.6f);
    W().flags |= PLYR_FLG_SLOW;
    EXPECT_FLOAT_EQ(PlyrGaugeTimeStep(g), 0.6f * 0.67f);
    W().mode = PLYR_MODE_DEATH;
    EXPECT_EQ(PlyrGaugeTimeStep(g), 1.0f);
    EXPECT_EQ(PlyrGaugeDmgRate(g), 1.0f);

    // A hold animates with the holding ghost's step.
    W().flags = 0;
    W().mode = PLYR_MODE_DMG_HELD;
    W().attack_kind = 4;
    W().hold_ene = 3;
    ene_wrk[3].state = 3;
    ene_wrk[3].frame_step = 0.25f;
    EXPECT_EQ(PlyrGaugeTimeStep(g), 0.25f);
    W().attack_kind = 2;
    EXPECT_EQ(PlyrGaugeTimeStep(g), 1.0f);
}

}  // namespace PlyrGaugeCases
