// The title: where each menu item leads and what it hands to the game, the
// idle time before the attract movie, the difficulty row and its glow, and
// when the title music is faded.
#include "game/outgame/title_menu.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/menu_csr.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/album.h"
#include "game/outgame/title_room.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/screen_harness.h"
#include "support/sound_system.h"
#include "vantor/vantor_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool hold_attract = false;
std::vector<int> bgm_stops;  // channels faded out

}  // namespace

extern "C" {
void __real__Z10SndBgmStopii(int, int);
void __wrap__Z10SndBgmStopii(int frames, int channel) {
    bgm_stops.push_back(channel);
    __real__Z10SndBgmStopii(frames, channel);
}
}

// The backdrop's hold on the attract movie, as the tests set it.
extern "C" bool __wrap__Z21TitleRoomHoldsAttractv() { return hold_attract; }

namespace {

using TestScreens::Harness;

constexpr uint32_t kSeDecide = 0x1A9B0003;

class Title : public Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        TitleMenuItemOpenInit();
        TitleMovieFlagClear();
        title_start_flg = TITLE_START_FLG{9, 9, 9};
        bgm_stops.clear();
        hold_attract = false;
    }
    void TearDown() override {
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        Harness::TearDown();
    }
    // The title menu with the cursor on `item`.
    void MenuOn(int item) {
        ASSERT_TRUE(Enter(17));
        for (int i = 0; i < item; ++i) Press(PAD_RIGHT);
        ASSERT_EQ(MenuCsrGetPos(17), item);
    }
};

struct ItemCase {
    int item, phase, restore, start_mode;
    bool leaves;  // the title root ends
};

class TitleItem : public Title, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(TitleItem, RequestsItsPhaseSetsTheStartFlagsAndFadesTheMusicOnlyWhenGone) {
    const ItemCase c = GetParam();
    AlbumSetIngame(2, 7);
    EventSetMode(5);
    MenuOn(c.item);
    Step(PAD_CROSS);
    EXPECT_TRUE(Changed(17, c.phase));
    EXPECT_EQ(title_start_flg.restore, c.restore);
    EXPECT_EQ(title_start_flg.start_mode, c.start_mode);
    EXPECT_EQ(title_start_flg.start_menu, 9) << "the save-done flag is not the title's";
    EXPECT_EQ(AlbumIsIngame(), c.item == 2 ? 0 : 2);
    EXPECT_EQ(AlbumGetOpenArg(), c.item == 2 ? 0 : 7);
    EXPECT_EQ(EventGetMode(), 0);
    ASSERT_GE(StepUntil(c.phase, 200), 0);
    const bool faded = std::find(bgm_stops.begin(), bgm_stops.end(), 0) != bgm_stops.end();
    // Leaving on options or video keeps the title music.
    EXPECT_EQ(faded, c.leaves && c.item != 3 && c.item != 4);
    EXPECT_EQ(GetGPhaseTree()->IsAncestor(5, int16_t(c.phase)), !c.leaves);
}

// Without the port's menu host the options item falls back to phase 7.
INSTANTIATE_TEST_SUITE_P(Items, TitleItem,
                         ::testing::Values(ItemCase{0, 51, 0, 1, false}, ItemCase{1, 9, 1, 1, true},
                                           ItemCase{2, 8, 0, 0, true}, ItemCase{3, 7, 0, 0, true},
                                           ItemCase{4, 18, 0, 0, true}));

TEST_F(Title, BackFromTheMenuReturnsToTheTopAndTheMenuRemembersItsPlace) {
    MenuOn(2);
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Changed(17, 15));
    EXPECT_TRUE(Played("START_back"));
    ASSERT_GE(StepUntil(15), 0);
    Step(PAD_START);
    ASSERT_GE(StepUntil(17), 0);
    EXPECT_EQ(MenuCsrGetPos(17), 2);
    EXPECT_TRUE(Played("START_next"));
}

TEST_F(Title, ThirtyIdleSecondsStartTheAttractMovieUnlessTheRoomHoldsIt) {
    for (int mode : {VIDEO_MODE_NTSC, VIDEO_MODE_PAL}) {
        GetSysWrk()->video_mode = uint8_t(mode);
        const int idle = mode == VIDEO_MODE_PAL ? 750 : 900;
        ASSERT_TRUE(Enter(15));
        // The frame the top screen came up in counted the first idle frame.
        for (int i = 0; i < idle - 2; ++i) Step();
        EXPECT_EQ(GetGPhaseCtrl()->target, 15) << mode;
        Step();
        EXPECT_TRUE(Changed(15, 16)) << mode;
        // The movie phase comes back at once; the top screen follows.
        ASSERT_GE(StepUntil(15, 200), 0);
        EXPECT_EQ(MovieReqGetSceneNo(), 24);
        EXPECT_EQ(movie_req.film_mode, 0);
        EXPECT_TRUE(Changed(16, 67));
        EXPECT_TRUE(Changed(67, 16) || Changed(90, 16) || Changed(67, 15) || Changed(16, 15));
    }
    hold_attract = true;
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    ASSERT_TRUE(Enter(15));
    for (int i = 0; i < 2000; ++i) Step();
    EXPECT_EQ(GetGPhaseCtrl()->target, 15);
}

TEST_F(Title, TheDifficultyRowOffersTheOpenOnesFromNormal) {
    MenuOn(0);
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(51), 0);
    EXPECT_EQ(MenuCsrGetPos(51), 1);
    EXPECT_TRUE(Played("difficulty_in"));
    Press(PAD_RIGHT);
    EXPECT_EQ(MenuCsrGetPos(51), 1) << "hard is not open";
    Press(PAD_LEFT);
    Press(PAD_LEFT);
    EXPECT_EQ(MenuCsrGetPos(51), 0) << "the row does not wrap";
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Changed(51, 17));
    EXPECT_TRUE(Played("difficulty_back"));
    ASSERT_GE(StepUntil(17), 0);
    EXPECT_EQ(TitleMenuCtrlInit(), 0);
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(51), 0);
    Step(PAD_CROSS);
    EXPECT_TRUE(Changed(51, 9));
    EXPECT_TRUE(Played("diffuculty_next"));
}

TEST_F(Title, TheGlowRisesOnTheChosenDifficultyAndFallsOnTheOthers) {
    TitleDifficultyGlowUpdate(-1);
    for (int i = 0; i < 10; ++i) TitleDifficultyGlowUpdate(-1);
    TitleDifficultyGlowUpdate(1);
    EXPECT_FLOAT_EQ(TitleDifficultyGlow(1), 0.125f);
    EXPECT_FLOAT_EQ(TitleDifficultyGlow(0), 0.0f);
    for (int i = 0; i < 10; ++i) TitleDifficultyGlowUpdate(1);
    EXPECT_FLOAT_EQ(TitleDifficultyGlow(1), 1.0f);
    TitleDifficultyGlowUpdate(0);
    EXPECT_FLOAT_EQ(TitleDifficultyGlow(1), 0.875f);
    EXPECT_FLOAT_EQ(TitleDifficultyGlow(0), 0.125f);
    int open[4];
    EXPECT_EQ(TitleMenuGetEnableItems(open), 2);
    TitleMenuItemOpenSet(3, 1);
    EXPECT_EQ(TitleMenuGetEnableItems(open), 3);
    EXPECT_EQ(open[2], 3);
}

// The title set to play music that the stream player refuses (on the disc,
// its header cut short): the title does not wait for it, its start ends and
// the top comes up.
TEST_F(Title, MusicTheStreamPlayerRefusesDoesNotHoldTheTitle) {
    const std::string refusal = "cannot start body file 4027 (header size)";
    const size_t refused = TestSound::LogCount(refusal);
    const int saved = vantor_config.title.music;
    vantor_config.title.music = 4027;
    EXPECT_EQ(TitleRoomTitleBgm(), 4027) << "a listed track on the disc";
    const bool entered = Enter(15);
    vantor_config.title.music = saved;
    EXPECT_TRUE(entered) << "the title's start still waits for its music";
    EXPECT_EQ(TestSound::LogCount(refusal), refused + 1) << "the stream player refused it";
}

TEST_F(Title, DecisionsWithoutTheMenu) {
    const int cases[][3] = {{1, 1, 1}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {0, 0, 1}, {7, 0, 1}};
    for (const auto& c : cases) {
        TitleMenuDecide(c[0]);
        EXPECT_EQ(title_start_flg.restore, c[1]) << c[0];
        EXPECT_EQ(title_start_flg.start_mode, c[2]) << c[0];
    }
}

}  // namespace
