// The start menu: where the top page's cursor starts and what it skips, the
// question before the title (cancelled when no window slot is free), the difficulties offered and the new game a
// choice starts, the variants offered and the costumes written back.
#include "game/outgame/start_menu.h"

#include "game/2d/layout_anim.h"
#include "game/2d/menu_csr.h"
#include "game/common/window_msg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/phase12.h"
#include "game/outgame/finder.h"
#include "game/player/cat_ctrl.h"
#include "game/player/plyr_costume.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "support/phase_handlers.h"
#include "support/screen_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace StartMenuCases {

namespace {

constexpr int kStoryMain = 9;
constexpr int kStoryStart = 29;

class StartMenu : public TestScreens::Harness {
protected:
    // The play phases above the start menu run nothing here: the menu is
    // looked at on its own.
    void SetUp() override {
        for (int p : {kStoryMain, kStoryStart}) {
            saved_[p] = TestPhases::Swap(p, {});
        }
        Harness::SetUp();
        GetFinderStateWrk()->Init();
        GetFinderStateWrk()->clear[DIFFICULTY_NORMAL] = 1;
        GetFinderSlotWrk()->Init();
        TitleMenuItemOpenInit();
        title_start_flg = TITLE_START_FLG{};
        for (int c = 0; c < 3; ++c) {
            PlyrSetCostume(c, 0);
            PlyrSetAcs(c, 0);
        }
        CatSetAcsNum(0, 0);
    }
    void TearDown() override {
        // A case that ends inside the menu or its question: their windows go
        // before the next case lays the windows anew.
        EndQuestion();
        delete start_menu_sel_win;
        start_menu_sel_win = nullptr;
        Harness::TearDown();
        for (int p : {kStoryMain, kStoryStart}) TestPhases::Swap(p, saved_[p]);
        GetFinderStateWrk()->Init();
        GetFinderSlotWrk()->Init();
        TitleMenuItemOpenInit();
        title_start_flg = TITLE_START_FLG{};
        IngameWrkSetDifficulty(0);
    }
    // Opens the top page, then the entry's page when it is one.
    void OpenTop() { ASSERT_TRUE(Enter(80, 300)); }
    void Open(int entry, int phase) {
        OpenTop();
        while (MenuCsrGetPos(START_MENU_CSR_TOP) != entry) Press(PAD_DOWN);
        Step(PAD_CROSS);
        ASSERT_GE(StepUntil(phase, 200), 0);
    }
    // Out of the start menu to the root, as a page's request would take it,
    // so that the next Open builds it anew.
    void Leave() {
        const int leaf = Leaf();
        const GPHASE_ONE_FUNC saved = one_func[leaf];
        one_func[leaf] = [] {
            GetGPhaseCtrl()->SetNext(0, 0);
            return 1;
        };
        Step();
        one_func[leaf] = saved;
        ASSERT_GE(StepUntil(0, 300), 0);
        // Its end released what its start made.
        EXPECT_EQ(start_menu_loaded, 0);
        EXPECT_EQ(start_menu_sel_win, nullptr);
        EXPECT_EQ(pad_wrk[0].stick_as_dpad, 0);
        EXPECT_EQ(StartMenuHandle(START_MENU_FILE_TOP), -1);
    }
    TestPhases::Handlers saved_[30]{};
};

TEST_F(StartMenu, TheCursorStartsOnContinueUnlessTheSaveWasMadeAtAClear) {
    OpenTop();
    EXPECT_EQ(MenuCsrGetPos(START_MENU_CSR_TOP), 1);
    EXPECT_EQ(title_start_flg.start_mode, 1);
    EXPECT_EQ(title_start_flg.restore, 1) << "continue restores the loaded game";
    EXPECT_TRUE(Played("in"));
    Step(PAD_CROSS);
    EXPECT_TRUE(Changed(80, kStoryStart)) << "entry 1 continues the loaded game";
}

TEST_F(StartMenu, AClearSaveStartsOnNewGameAndSkipsContinue) {
    GetFinderStateWrk()->clear_save = 1;
    OpenTop();
    EXPECT_EQ(MenuCsrGetPos(START_MENU_CSR_TOP), 0);
    Press(PAD_DOWN);
    EXPECT_EQ(MenuCsrGetPos(START_MENU_CSR_TOP), 2) << "entry 1 is skipped";
    EXPECT_TRUE(Sounded(0x1A9B0000));
    Press(PAD_UP);
    EXPECT_EQ(MenuCsrGetPos(START_MENU_CSR_TOP), 0);
}

TEST_F(StartMenu, CancelAsksBeforeTheTitleAndNoKeepsTheMenu) {
    OpenTop();
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Sounded(0x1A9B0001));
    EXPECT_EQ(MenuCsrGetPos(START_MENU_CSR_TOP), 6) << "cancel moves to the title entry";
    EXPECT_TRUE(Changed(80, 12));
    const PHASE12_PARAM* q = Phase12GetParam();
    EXPECT_EQ(q->group, 106);
    EXPECT_EQ(q->number, 8);
    EXPECT_EQ(q->next_phase, 17);
    EXPECT_EQ(q->no_phase, 80);
    EXPECT_EQ(q->cancel_phase, 80);
    ASSERT_GE(StepUntil(12), 0);
    Step(PAD_CROSS);  // the question starts on No
    ASSERT_GE(StepUntil(80), 0);
    EXPECT_FALSE(Changed(12, 17));
    // Yes leaves for the title menu.
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(12), 0);
    Press(PAD_LEFT);
    Step(PAD_CROSS);
    EXPECT_TRUE(Changed(12, 17));
}

// With no window slot free the menu has no description window: it starts
// all the same, the question before the title (in phase 12's own window,
// which gets no slot either) is answered with cancel, back on the top page,
// and an entry still leaves the menu.
TEST_F(StartMenu, WithoutAWindowSlotTheTitleQuestionIsCancelledAndAnEntryLeaves) {
    TestWindows::TakeEverySlot({5});
    OpenTop();
    EXPECT_FALSE(start_menu_sel_win->IsOpen());
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Changed(80, 12));
    for (int n = 0; n < 60 && !Changed(12, 80); ++n) Step();
    EXPECT_TRUE(Changed(12, 80)) << "answered without the player";
    EXPECT_FALSE(Changed(12, 17));
    EXPECT_TRUE(Sounded(0x1A9B0001)) << "the cancel sound";
    ASSERT_GE(StepUntil(80), 0);
    for (int n = 0; n < 8 && MenuCsrGetPos(START_MENU_CSR_TOP) != 1; ++n) Press(PAD_UP);
    ASSERT_EQ(MenuCsrGetPos(START_MENU_CSR_TOP), 1);
    Step(PAD_CROSS);
    EXPECT_TRUE(Changed(80, kStoryStart)) << "continue";
    LayoutAnimClearAll();
}

TEST_F(StartMenu, OnlyOpenDifficultiesAreOffered) {
    for (int open : {2, 3, 4}) {  // difficulties 0 .. open - 1
        TitleMenuItemOpenInit();
        for (int d = 2; d < open; ++d) TitleMenuItemOpenSet(d, 1);
        Open(0, 107);
        std::vector<int> reached;
        for (int i = 0; i < 5; ++i) {
            reached.push_back(MenuCsrGetPos(START_MENU_CSR_DIFFICULTY));
            Press(PAD_DOWN);
        }
        EXPECT_EQ(*std::max_element(reached.begin(), reached.end()), open - 1) << open;
        EXPECT_EQ(reached[open], 0) << open << ": the last open difficulty wraps to the first";
        Leave();
    }
}

TEST_F(StartMenu, ADifficultyStartsANewGameOnIt) {
    TitleMenuItemOpenSet(2, 1);
    GetFinderStateWrk()->clear_save = 1;
    ingame_wrk.play_time = PLAY_TIME{3, 4, 5, 6};
    Open(0, 107);
    Press(PAD_DOWN);
    Press(PAD_DOWN);
    Step(PAD_CROSS);
    EXPECT_TRUE(Changed(107, kStoryStart));
    EXPECT_EQ(IngameWrkGetDifficulty(0), 2);
    EXPECT_EQ(GetFinderStateWrk()->clear_save, 0);
    EXPECT_EQ(title_start_flg.restore, 0) << "the loaded game is not restored";
    EXPECT_EQ(ingame_wrk.play_time.hour, 0);
    EXPECT_EQ(ingame_wrk.play_time.frame, 0);
}

TEST_F(StartMenu, WithNothingBoughtAVariantOffersOnlyTheDefault) {
    uint16_t cells[5];
    struct Case {
        int entry;
        std::vector<uint16_t> moves;
    };
    const Case cases[] = {{0, {}}, {7, {PAD_RIGHT, PAD_DOWN, PAD_DOWN, PAD_DOWN}}};
    for (const Case& c : cases) {
        const int entry = c.entry;
        Open(3, 108);
        for (uint16_t move : c.moves) Press(move);
        ASSERT_EQ(MenuCsrGetPos(START_MENU_CSR_COSTUME), entry);
        Step(PAD_CROSS);
        ASSERT_GE(StepUntil(118), 0);
        StartMenuCostumeSelCsrFilter(cells, 5, 1);
        EXPECT_EQ(cells[0], 0) << entry;
        for (int i = 1; i < 5; ++i) EXPECT_EQ(cells[i], 0xFFFF) << entry << " " << i;
        Press(PAD_RIGHT);
        EXPECT_EQ(start_menu_costume_sel[entry], 0) << entry;
        Leave();
    }
}

TEST_F(StartMenu, BoughtVariantsAreOfferedInOrderAndTheChoiceIsWrittenBack) {
    // Costumes 2 and 3 of character 1 (slots 5, 6), accessory 2 of the cat
    // (slot 23).
    for (int slot : {5, 6, 23}) GetFinderSlotWrk()->SetForce(slot, FINDER_SLOT_BOUGHT);
    Open(3, 108);
    Press(PAD_DOWN);
    EXPECT_EQ(MenuCsrGetPos(START_MENU_CSR_COSTUME), 1);
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(118), 0);
    uint16_t cells[5];
    StartMenuCostumeSelCsrFilter(cells, 5, 1);
    EXPECT_EQ(std::vector<uint16_t>(cells, cells + 5), (std::vector<uint16_t>{0, 2, 3, 0xFFFF, 0xFFFF}));
    Press(PAD_RIGHT);
    Press(PAD_RIGHT);
    EXPECT_EQ(start_menu_costume_sel[1], 3) << "the value follows the cursor";
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(108), 0);
    EXPECT_EQ(PlyrGetCostume(1), 3);

    // The cat's accessory: the bottom right cell.
    Press(PAD_RIGHT);
    Press(PAD_DOWN);
    Press(PAD_DOWN);
    EXPECT_EQ(MenuCsrGetPos(START_MENU_CSR_COSTUME), 7);
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(118), 0);
    Press(PAD_RIGHT);
    Step(PAD_TRIANGLE);
    ASSERT_GE(StepUntil(108), 0);
    EXPECT_EQ(CatGetAcsNum(0), 2);
    // Every value goes back, the others as they were.
    EXPECT_EQ(PlyrGetCostume(0), 0);
    EXPECT_EQ(PlyrGetCostume(1), 3);
    EXPECT_EQ(PlyrGetAcs(2), 0);
}

}  // namespace

}  // namespace StartMenuCases
