// The game side of the unlock-everything assist: what one frame raises, what
// it leaves alone during a warp or outside play, and that a second frame
// changes nothing.
#include "port/port_assists.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/ingame/ingame_wrk.h"
#include "game/menu/doc_flag.h"
#include "game/outgame/finder.h"
#include "game/outgame/mission.h"
#include "game/photo/photo_lens.h"
#include "game/photo/photo_mode.h"
#include "tests/port/debug/warp_fixture.h"

namespace PortAssistsCases {

namespace {

// Runs PortAssists::Apply on the game's own global records and checks which it raises and which it
// leaves. The phase chain set up first decides the outcome: at the title the menus, slots and
// missions open, at the story start the clear-save flag can follow, and in play the camera extras
// are granted. The fixture saves title_start_flg after the base set-up, then empties every record
// the assist touches, so each case counts from zero.
class AssistApply : public WarpTest::Fixture {
protected:
    void SetUp() override {
        WarpTest::Fixture::SetUp();
        saved_title_ = title_start_flg;
        Reset();
    }
    // Reset zeroes title_start_flg, so the saved value goes back after it; the base fixture
    // restores phases and play state last.
    void TearDown() override {
        Reset();
        title_start_flg = saved_title_;
        WarpTest::Fixture::TearDown();
    }
    static void Reset() {
        GetFinderStateWrk()->Init();
        GetFinderSlotWrk()->Init();
        TitleMenuItemOpenInit();
        MissionWrkInit();
        DocFlagInit();
        GetLensWrk()->Init();
        title_start_flg = TITLE_START_FLG{};
    }
    // True only if functions 5 to 8 and all six lens pairs are held. A false result therefore
    // proves that at least one is missing, not that none was granted.
    static bool CameraExtrasHeld() {
        LENS_WRK* lens = GetLensWrk();
        for (int f = 5; f <= 8; ++f)
            if (!lens->HaveFunc(f)) return false;
        for (int l : {2, 3, 5})
            for (int ch : {0, 2})
                if (!lens->IsHave(l, ch)) return false;
        return true;
    }
    TITLE_START_FLG saved_title_{};
};

TEST_F(AssistApply, OneFrameOpensEverythingAndASecondChangesNothing) {
    AtTitle();
    PortAssists::Apply();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(TitleMenuIsItemOpen(i), 1) << "difficulty " << i;
    const FINDER_STATE_WRK* state = GetFinderStateWrk();
    EXPECT_EQ(state->clear[DIFFICULTY_NORMAL], 1) << "without any clear the start menu becomes reachable";
    EXPECT_EQ(state->clear[DIFFICULTY_EASY] + state->clear[DIFFICULTY_HARD] + state->clear[DIFFICULTY_NIGHTMARE], 0);
    EXPECT_EQ(state->clear_save, 0) << "not at the story start";
    EXPECT_EQ(state->ending0, 1);
    EXPECT_EQ(state->ending1, 1);
    for (int s = 0; s < FINDER_SLOT_NUM; ++s) EXPECT_EQ(GetFinderSlotWrk()->Get(s), FINDER_SLOT_BOUGHT) << s;
    for (int g = 0; g < MISSION_GROUP_NUM; ++g) EXPECT_EQ(MissionGroupIsOpen(g), 1) << g;
    EXPECT_FALSE(CameraExtrasHeld()) << "the camera's extras wait for play";

    // These are copies because state points at the live record; comparing through the pointer
    // alone would match whatever the second call did.
    FINDER_STATE_WRK state_before = *state;
    FINDER_SLOT_WRK slots_before = *GetFinderSlotWrk();
    MISSION_SAVE missions_before = mission_save;
    PortAssists::Apply();
    EXPECT_EQ(std::memcmp(&state_before, state, sizeof state_before), 0);
    EXPECT_EQ(std::memcmp(&slots_before, GetFinderSlotWrk(), sizeof slots_before), 0);
    EXPECT_EQ(std::memcmp(&missions_before, &mission_save, sizeof missions_before), 0);
}

// The one clear on HARD makes the total non-zero, so NORMAL stays 0 where an empty record would
// get 1.
TEST_F(AssistApply, ExistingClearsAreKeptAndOnlyRaised) {
    AtTitle();
    GetFinderStateWrk()->clear[DIFFICULTY_HARD] = 3;
    GetFinderSlotWrk()->slot[4] = FINDER_SLOT_BOUGHT;
    PortAssists::Apply();
    EXPECT_EQ(GetFinderStateWrk()->clear[DIFFICULTY_NORMAL], 0) << "a save with a clear keeps its counts";
    EXPECT_EQ(GetFinderStateWrk()->clear[DIFFICULTY_HARD], 3);
    EXPECT_EQ(GetFinderSlotWrk()->Get(4), FINDER_SLOT_BOUGHT);
}

TEST_F(AssistApply, AtTheStoryStartOfANewGameTheClearSaveFlagIsSet) {
    struct Case {
        const char* what;
        int restore;
        int clear_save;
    };
    const Case cases[] = {{"a new game", 0, 1}, {"a game loaded from the card", 1, 0}};
    for (const Case& c : cases) {
        // Without this the clear raised by the first case would still be there in the second, and
        // clear[NORMAL] would prove nothing. It also zeroes title_start_flg, so restore has to be
        // set after it.
        Reset();
        Chain({0, 9, 29});
        title_start_flg.restore = c.restore;
        PortAssists::Apply();
        EXPECT_EQ(GetFinderStateWrk()->clear[DIFFICULTY_NORMAL], 1) << c.what;
        EXPECT_EQ(GetFinderStateWrk()->clear_save, c.clear_save) << c.what;
    }
}

TEST_F(AssistApply, APendingWarpKeepsTheClearRecordAsItIs) {
    AtTitle();
    VantorWarp::g_job.kind = VantorWarp::kJobWarp;
    PortAssists::Apply();
    // The job is withdrawn before the checks, so that a failing expectation cannot leave a warp
    // pending for later code.
    VantorWarp::g_job.kind = VantorWarp::kJobNone;
    EXPECT_EQ(GetFinderStateWrk()->GetClearTotal(), 0);
    EXPECT_EQ(GetFinderStateWrk()->ending0, 1) << "the rest still applies";
}

TEST_F(AssistApply, CameraExtrasAreGrantedOnlyInPlay) {
    InPlay();
    PortAssists::Apply();
    EXPECT_TRUE(CameraExtrasHeld());
    // The player switched function 6 off: holding everything, no grant runs
    // again and the choice stays.
    GetLensWrk()->ClearFunc(6);
    PortAssists::Apply();
    EXPECT_EQ(GetLensWrk()->GetFunc(6), 0);
}

}  // namespace

}  // namespace PortAssistsCases
