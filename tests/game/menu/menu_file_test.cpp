// The file menu under the screen harness: its tabs before and after a
// clear, a requested memo's tab, row and focus, stepping between found
// memos, paging long lists, the first visit's explanation and the page view.
// The story phase and the story menu stand without their handlers.
#include "game/menu/menu_file.h"

#include <gtest/gtest.h>

#include "game/2d/layout_anim.h"
#include "game/2d/menu_csr.h"
#include "game/menu/memo.h"
#include "game/outgame/finder.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "support/phase_handlers.h"
#include "support/screen_harness.h"

#include <vector>

#include "game/sound/snd_ctrl.h"

namespace MenuFileCases {

namespace {

constexpr uint32_t kSeFile = 0x1BC90000;

class FileMenu : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        for (int phase : kStill)
            saved_.push_back(TestPhases::Swap(phase, {nullptr, pre_func[phase], nullptr, after_func[phase], nullptr}));
        pad_key[0] = PAD_CROSS;
        pad_key[1] = PAD_TRIANGLE;
        pad_key[14] = PAD_L2;
        pad_key[15] = PAD_R2;
        pad_key[16] = PAD_L1;
        pad_key[17] = PAD_R1;
        MemoWrkClear();
        MemoMenuReqInit();
        memo_flg[0] = 1;
        memo_flg[1] = 1;
        *GetFinderStateWrk() = {};
    }
    void TearDown() override {
        Harness::TearDown();
        for (size_t i = 0; i < saved_.size(); ++i) TestPhases::Swap(kStill[i], saved_[i]);
        MenuFileListFree();
        MemoWrkClear();
        MemoMenuReqInit();
        *GetFinderStateWrk() = {};
    }
    static void Found(std::initializer_list<int> memos, int status = 2) {
        for (int m : memos) MemoSetStatus(m, status);
    }
    static std::vector<int> Tabs() {
        std::vector<int> cats;
        for (int i = 0; i < menu_file.tab_num; ++i) cats.push_back(menu_file.tab_cat[i]);
        return cats;
    }

private:
    // The story phase and the story menu, whose handlers are taken out.
    static constexpr int kStill[] = {9, 37};
    std::vector<TestPhases::Handlers> saved_;
};

TEST_F(FileMenu, BeforeAClearOnlyCategoriesWithAFoundMemoGetTabs) {
    Found({1, 20, 22});
    MenuFileListBuild();
    EXPECT_EQ(Tabs(), (std::vector<int>{0, 2}));
    EXPECT_EQ(MenuFileListGetMemo(1, 0), 20);
    EXPECT_EQ(MenuFileListGetMemo(1, 1), 22);
    EXPECT_EQ(MenuFileListGetMemo(1, 2), -1);
    EXPECT_EQ(MenuFileListGetMemo(2, 0), -1);

    GetFinderStateWrk()->AddClear(0);
    MenuFileListBuild();
    EXPECT_EQ(Tabs(), (std::vector<int>{0, 1, 2, 3}));
    int all = 0;
    for (int tab = 0; tab < 4; ++tab)
        for (int row = 0; MenuFileListGetMemo(tab, row) != -1; ++row) ++all;
    EXPECT_EQ(all, 33) << "all memos, found or not";
}

TEST_F(FileMenu, ARequestedMemoOpensItsTabAndRow) {
    Found({4, 9, 12, 30});
    memo_menu_req = {12, MEMO_MENU_ROW, 0};
    MenuFileListBuild();
    EXPECT_EQ(MenuFileGetTab(), 0) << "category 1 is the first tab";
    EXPECT_EQ(MenuFileGetRow(), 2);
    EXPECT_EQ(MenuFileGetMemo(), 12);
    EXPECT_EQ(menu_file.focus, 1) << "a row select starts on the rows";

    menu_file.focus = 0;
    memo_menu_req = {30, MEMO_MENU_LIST, 0};
    MenuFileListBuild();
    EXPECT_EQ(MenuFileGetMemo(), 30);
    EXPECT_EQ(menu_file.focus, 0);
}

TEST_F(FileMenu, SteppingMemosSkipsUnfoundOnesAndWraps) {
    GetFinderStateWrk()->AddClear(0);
    Found({4, 6, 13});  // category 1 lists memos 4..14
    memo_menu_req = {13, MEMO_MENU_LIST, 0};
    MenuFileListBuild();
    ASSERT_EQ(MenuFileGetMemo(), 13);
    MenuFileStepMemo(1);
    EXPECT_EQ(MenuFileGetMemo(), 4) << "wrapped past the unfound 14";
    MenuFileStepMemo(1);
    EXPECT_EQ(MenuFileGetMemo(), 6);
    MenuFileStepMemo(-1);
    MenuFileStepMemo(-1);
    EXPECT_EQ(MenuFileGetMemo(), 13);
    MenuFileSetRow(-1);
    EXPECT_EQ(MenuFileGetRow(), 10);
    MenuFileSetRow(11);
    EXPECT_EQ(MenuFileGetRow(), 0);
}

// The menu asks for its sound bank once and releases it once: leaving it
// frees the bank, however many frames it waited for its files.
TEST_F(FileMenu, ItsSoundBankIsAskedForOnceAndFreedOnLeaving) {
    Found({0});
    ASSERT_TRUE(Enter(62, 200));
    EXPECT_EQ(SndSeBankIsEntry(7113), 1);
    EXPECT_EQ(SndSeBankIsLoaded(7113), 1);
    Press(PAD_TRIANGLE);
    for (int i = 0; i < 60 && SndSeBankIsEntry(7113) != 0; ++i) Step();
    EXPECT_EQ(SndSeBankIsEntry(7113), 0) << "the one release freed it";
}

TEST_F(FileMenu, TheFirstOpeningExplainsOnceThenTheListPagesByNine) {
    GetFinderStateWrk()->AddClear(0);
    memo_flg[1] = 0;
    ASSERT_TRUE(Enter(62, 200));
    ASSERT_GE(StepUntil(87, 5), 0);
    EXPECT_EQ(memo_flg[1], 1);
    // After a second (30 frames) the explanation opens; confirming closes it.
    int frames = 0;
    while (LayoutAnimFindType(1) == nullptr && frames < 40) {
        Step();
        ++frames;
    }
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    // The explanation's text is game data: the window is closed here.
    ASSERT_NE(LayoutAnimFindType(1), nullptr);
    Step();
    EXPECT_EQ(Leaf(), 87) << "waits for the window";
    LayoutAnimFindType(1)->state = 4;
    for (int i = 0; i < 30 && Leaf() != 62; ++i) Step();
    ASSERT_EQ(Leaf(), 62);
    Step();
    EXPECT_EQ(Leaf(), 62) << "shown once";

    // Tab 1 (11 memos): the rows page by 9.
    Press(PAD_DOWN);
    EXPECT_EQ(MenuFileGetTab(), 1);
    Press(PAD_CROSS);
    EXPECT_EQ(menu_file.focus, 1);
    EXPECT_TRUE(Sounded(kSeFile));
    Press(PAD_R1);
    EXPECT_EQ(MenuFileGetRow(), 9);
    // Confirming an unfound memo is refused.
    Press(PAD_CROSS);
    EXPECT_TRUE(Sounded(0x1A9B0002));
    EXPECT_EQ(Leaf(), 62);
    Press(PAD_TRIANGLE);
    EXPECT_EQ(menu_file.focus, 0);
}

TEST_F(FileMenu, ThePageViewReadsTheMemoAndStepsOnlyFromTheList) {
    Found({4, 6}, 1);
    memo_menu_req = {4, MEMO_MENU_ROW, 0};
    ASSERT_TRUE(Enter(62, 200));
    Press(PAD_CROSS);
    ASSERT_GE(StepUntil(86, 60), 0);
    EXPECT_EQ(MemoGetStatus(4), 2) << "read";
    Press(PAD_R1);
    EXPECT_EQ(MenuFileGetMemo(), 6);
    EXPECT_EQ(MemoGetStatus(6), 2);
    Press(PAD_TRIANGLE);
    ASSERT_GE(StepUntil(62, 60), 0);
}

}  // namespace

}  // namespace MenuFileCases
