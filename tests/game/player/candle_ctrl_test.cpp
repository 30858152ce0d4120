// The dream-world candle: its grades, the drain while it burns, the quiet
// phases, relighting a burnt-out candle through its states with the colour
// brought back by phase 48, and a load that finds it burnt out.
#include "game/player/candle_ctrl.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/system/gphase.h"
#include "player_fixture.h"

namespace CandleCases {

// These tests drive the one shared candle control: they light it at a chosen power, put it in a
// state, then step Main for the drain or Draw for the state animation. Results are read from the
// control itself, the animation's state record and the phase controller's request. Because all of
// these are globals, SetUp and TearDown both reset the candle and clear the request, and each test
// begins in phase 32.
class Candle : public PlayerFixture::Player {
protected:
    void SetUp() override {
        Player::SetUp();
        C().Init();
        GetGPhaseCtrl()->current = 32;
        GetGPhaseCtrl()->request = -1;
    }
    void TearDown() override {
        C().Init();
        GetGPhaseCtrl()->current = -1;
        GetGPhaseCtrl()->request = -1;
        CutEffects(2);
        Player::TearDown();
    }
    static CandleControl& C() { return *GetCandleControl(); }
    // Derives the grade from the power but names no state, so tests that step the animation call
    // SetState or LoadRestore afterwards.
    static void Lit(float power) {
        C().enabled = C().lit = 1;
        C().power = power;
        C().UpdateGrade();
    }
};

TEST_F(Candle, GradesFollowThePowerLeft) {
    // Each limit belongs to the dimmer grade: 70.001 is still grade 0 while 70.0 is already 1, and
    // grade 4 needs exactly zero.
    const struct {
        float power;
        int grade;
    } cases[] = {{100.0f, 0}, {70.001f, 0}, {70.0f, 1}, {30.5f, 1}, {30.0f, 2}, {10.0f, 3}, {0.01f, 3}, {0.0f, 4}};
    for (const auto& c : cases) EXPECT_EQ(CandleGradeOf(c.power), c.grade) << c.power;
    // The return value tells whether the power hit a limit: 120 is cut to 100 and gives 1, 100 -
    // 150 stops at 0 and gives 1, while 0 + 5 fits and gives 0.
    EXPECT_EQ(C().SetPower(120.0f), 1);
    EXPECT_EQ(C().power, 100.0f);
    EXPECT_EQ(C().SubPower(150.0f), 1);
    EXPECT_EQ(C().power, 0.0f);
    EXPECT_EQ(C().AddPower(5.0f), 0);
}

TEST_F(Candle, ItDrainsWhileNormalExceptInTheQuietPhases) {
    Lit(50.0f);
    C().SetState(GetCandleAnimeNormal());
    for (int i = 0; i < 100; ++i) C().Main();
    // A hundred frames take 1.1, so one frame costs 0.011; the tolerance absorbs the rounding of
    // repeated float subtraction.
    EXPECT_NEAR(C().power, 50.0f - 1.1f, 1e-3f);
    for (int phase : {33, 34, 47}) {
        GetGPhaseCtrl()->current = int16_t(phase);
        const float power = C().power, time = CandleAnimeGetState()->time;
        C().Main();
        C().Draw();
        EXPECT_EQ(C().power, power) << phase;
        EXPECT_EQ(CandleAnimeGetState()->time, time) << "not drawn in phase " << phase;
    }
    GetGPhaseCtrl()->current = 32;
    // The phase is back at 32, so the lock is the only thing left that can stop the drain.
    LockTblInc(3);
    const float power = C().power;
    C().Main();
    EXPECT_EQ(C().power, power) << "lock 3 holds it";
    LockTblDec(3);
}

TEST_F(Candle, ARelitCandleLightsUpAndBringsTheColourBackWhileMenusAreOpen) {
    // Burnt out and monochrome.
    Lit(0.0f);
    C().mono = 1;
    C().SetState(GetCandleAnimeFadeWait());
    C().Draw();
    EXPECT_EQ(C().state, GetCandleAnimeFadeWait());
    EXPECT_EQ(GetGPhaseCtrl()->request, -1) << "already monochrome";
    C().AddPower(50.0f);
    C().Draw();
    EXPECT_EQ(C().state, GetCandleAnimeLighting());
    EXPECT_EQ(C().grade, 1) << "Lighting follows the power's grade";
    int frames = 0;
    LockTblInc(15);  // menus closed
    // The cap of 400 turns a state that never ends into a failed check instead of a hang.
    while (C().state == GetCandleAnimeLighting() && frames < 400) {
        C().Draw();
        ++frames;
    }
    EXPECT_EQ(C().state, GetCandleAnimeNormal());
    EXPECT_GE(frames, 170);
    C().Draw();
    EXPECT_EQ(GetGPhaseCtrl()->request, -1) << "no colour change while menus are closed";
    LockTblDec(15);
    // The first Draw after the unlock makes the request, so the closed menus only postponed the
    // colour change.
    C().Draw();
    EXPECT_EQ(GetGPhaseCtrl()->request, 48);
    EXPECT_EQ(CandleAnimeGetState()->mono_color, 1);
    EXPECT_EQ(CandleAnimeGetState()->mono_ret, 32);
    // Applies the recorded change: mono_color 1 clears mono here, and in the burning-out test
    // mono_color 0 sets it.
    EXPECT_EQ(one_Story_CandleMono(), 1);
    EXPECT_EQ(C().mono, 0);
}

TEST_F(Candle, BurningOutFadesIntoTheWaitingStateAndMonochrome) {
    Lit(1.0f);
    C().SetState(GetCandleAnimeNormal());
    // Writing the field directly bypasses SubPower, so the next Draw must notice the empty candle
    // from the power itself.
    C().power = 0.0f;
    C().Draw();
    EXPECT_EQ(C().state, GetCandleAnimeFade());
    int frames = 0;
    while (C().state == GetCandleAnimeFade() && frames < 400) {
        C().Draw();
        ++frames;
    }
    EXPECT_EQ(C().state, GetCandleAnimeFadeWait());
    EXPECT_EQ(C().grade, 4);
    EXPECT_TRUE(C().IsOut());
    C().Draw();
    EXPECT_EQ(GetGPhaseCtrl()->request, 48);
    EXPECT_EQ(CandleAnimeGetState()->mono_color, 0);
    one_Story_CandleMono();
    EXPECT_EQ(C().mono, 1);
}

TEST_F(Candle, ALoadAtPowerZeroIsMonochromeAtOnceAndTheBlockHoldsFourWords) {
    Lit(0.0f);
    // The state follows from the restored power with no fade played: 0 goes straight to FadeWait,
    // 42.5 to Normal.
    C().LoadRestore();
    EXPECT_EQ(C().mono, 1);
    EXPECT_EQ(C().state, GetCandleAnimeFadeWait());
    C().Init();
    Lit(42.5f);
    C().LoadRestore();
    EXPECT_EQ(C().mono, 0);
    EXPECT_EQ(C().state, GetCandleAnimeNormal());
    void* block = nullptr;
    ASSERT_EQ(CandleControlSaveGet(&block), 16);
    int32_t words[3];
    float power;
    // The block is three 32-bit integers and then the float at byte 12, 16 bytes in all; changing
    // that order or size changes the saved layout.
    std::memcpy(words, block, sizeof words);
    std::memcpy(&power, static_cast<char*>(block) + 12, sizeof power);
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], 1);
    EXPECT_EQ(words[2], 0);
    EXPECT_EQ(power, 42.5f);
    // No picture file: nothing to wait for, and no picture.
    EXPECT_EQ(C().DataLoad(), 1);
    EXPECT_EQ(C().data, nullptr);
    EXPECT_EQ(C().TexSend(0), 0);
}

}  // namespace CandleCases
