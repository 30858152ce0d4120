// Memos: opening and advancing stages, the notices with their queue, timing
// and fades, the file menu's gate and requests, the memo lists, refused memo
// numbers and saved stages, and the two save blocks.
#include "game/menu/memo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/common/lock_tbl.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/finder.h"
#include "game/player/plyr_wrk.h"
#include "game/system/gphase.h"
#include "game/system/mc_save.h"
#include "game/system/sys_wrk.h"
#include "support/system_heap.h"

namespace MemoCases {

namespace {

// Calls the memo functions directly and checks them against the globals they change: memo_wrk,
// memo_flg, ingame_wrk and the phase controller's request and link. Clean wipes that shared state
// before and after a test, while the leaf node and video mode are saved and put back. The notice
// queue exists only from MemoNoticeCreate in SetUp to MemoNoticeDelete in TearDown. Clean leaves
// memo_flg[0] off, so a test that expects notices or an open menu has to set it first.
class Memo : public testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        saved_leaf_ = GetGPhaseCtrl()->leaf;
        GetGPhaseCtrl()->leaf = nullptr;
        mode_ = GetSysWrk()->video_mode;
        // The length of a notice depends on the video mode, 70 frames under NTSC and 65 under PAL,
        // so the mode is fixed here. A test may switch to PAL without switching back, as TearDown
        // restores the saved mode.
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        Clean();
        MemoNoticeCreate();
    }
    void TearDown() override {
        MemoNoticeDelete();
        Clean();
        GetSysWrk()->video_mode = mode_;
        GetGPhaseCtrl()->leaf = saved_leaf_;
    }
    static void Clean() {
        MemoWrkInit();
        MemoMenuReqInit();
        LockTblInit();
        GetFinderStateWrk()->Init();
        // -1 stands for no request. The menu tests rely on it: a refused request has to leave this
        // -1 in place.
        GetGPhaseCtrl()->request = -1;
        GetGPhaseCtrl()->link = 0;
        // The finder case points this at a PLYR_WRK of its own. Without the reset the next test
        // would still see the finder flag.
        ingame_wrk.plyr = nullptr;
    }
    // The notice queue's memos, front first.
    static std::vector<int> Queue() {
        std::vector<int> out;
        // Reads the list pointer out of the first bytes of the notice object. This holds only
        // while that pointer is the object's first member and the class has no virtual functions.
        SINGLE_LINK_LIST* list = *reinterpret_cast<SINGLE_LINK_LIST**>(MemoNoticeGet());
        for (SLL_CELL* c = list->head; c; c = c->next)
            out.push_back(static_cast<MEMO_NOTICE_CELL*>(SingleLinkListCellBodyPtr(c))->memo);
        return out;
    }
    GPHASE_NODE* saved_leaf_ = nullptr;
    uint8_t mode_ = 0;
};

TEST_F(Memo, OpeningSetsTheStateAndQueuesANoticeOnlyWhileMemosAreOn) {
    EXPECT_EQ(MemoOpen(4), 1);
    EXPECT_EQ(MemoGetStatus(4), 1);
    EXPECT_EQ(Queue(), std::vector<int>{}) << "memos off";
    EXPECT_EQ(MemoOpen(4), 0) << "already open";
    memo_flg[0] = 1;
    EXPECT_EQ(MemoOpen(5), 1);
    EXPECT_EQ(Queue(), std::vector<int>{5});
    // A memo found not again but past its first stage is left alone.
    memo_wrk[6] = {0, 1};
    // The return value alone does not tell that a memo was opened: memo 6 is at stage 1 with
    // status 0, so the call gives 1 yet changes neither its status nor the queue.
    EXPECT_EQ(MemoOpen(6), 1);
    EXPECT_EQ(MemoGetStatus(6), 0);
    EXPECT_EQ(Queue(), std::vector<int>{5});
}

TEST_F(Memo, StagesOnlyRiseWithinTheMemoAndTheCurrentOneMarksItNewAgain) {
    memo_flg[0] = 1;
    EXPECT_EQ(MemoSetPage(0, 2, 1), 1);
    EXPECT_EQ(memo_wrk[0].stage, 2);
    EXPECT_EQ(MemoSetPage(0, 1, 1), 0) << "below the current stage";
    EXPECT_EQ(MemoSetPage(0, 5, 1), 0) << "memo 0 has five stages";
    MemoSetRead(0);
    EXPECT_EQ(MemoSetPage(0, 2, 1), 1);
    EXPECT_EQ(MemoGetStatus(0), 1);
    // The queue does not merge repeats. One entry comes from the rise to stage 2, the other from
    // setting stage 2 again after the memo was read.
    EXPECT_EQ(Queue(), (std::vector<int>{0, 0}));
    EXPECT_EQ(MemoSetPage(0, 3, 0), 1);
    EXPECT_EQ(Queue().size(), 2u) << "not asked to notify";
    EXPECT_EQ(MemoNextPage(0), 1);
    EXPECT_EQ(memo_wrk[0].stage, 4);
    EXPECT_EQ(MemoNextPage(0), 0) << "the last stage";
    memo_wrk[1] = {1, -3};  // a negative stage counts as 0
    EXPECT_EQ(MemoSetPage(1, 0, 0), 1);
    // A found memo counts its stage plus one: memo 0 at stage 4 gives 5 pages, and memo 1, whose
    // -3 counts as 0, gives 1.
    EXPECT_EQ(MemoGetOpenPageNum(), 5 + 1);
    EXPECT_EQ(MemoGetAllPageNum(), 97);
    EXPECT_EQ(MemoSetRead(2), 0);
    EXPECT_EQ(MemoSetNotFound(0), 1);
    EXPECT_EQ(MemoSetNotFound(0), 0);
    // Status 2 is accepted and 3 is refused. Memo 3 was not opened beforehand, so setting a status
    // does not need a found memo.
    EXPECT_EQ(MemoSetStatus(3, 3), 0);
    EXPECT_EQ(MemoSetStatus(3, 2), 1);
}

TEST_F(Memo, BadMemoNumbersAndBadSavedStagesAreRefused) {
    memo_flg[0] = 1;
    // Memo numbers run from 0 to 32, so 33 is the first one past the end of memo_wrk.
    for (int memo : {-1, 33, 200}) {
        EXPECT_EQ(MemoOpen(memo), 0) << memo;
        EXPECT_EQ(MemoSetPage(memo, 0, 1), 0) << memo;
        EXPECT_EQ(MemoNextPage(memo), 0) << memo;
        EXPECT_EQ(MemoSetStatus(memo, 1), 0) << memo;
        EXPECT_EQ(MemoSetRead(memo), 0) << memo;
        EXPECT_EQ(MemoSetNotFound(memo), 0) << memo;
        EXPECT_EQ(MemoNoticeReq(memo), 0) << memo;
        EXPECT_EQ(MemoDetailReq(memo, 0), 0) << memo;
        EXPECT_EQ(MemoGetTitleMsg(memo), -1) << memo;
    }
    EXPECT_EQ(Queue(), std::vector<int>{});
    // Stages from a damaged save read as stage 0.
    memo_wrk[32] = {1, 100};
    memo_wrk[31] = {2, -7};
    EXPECT_EQ(MemoGetStage(32), 0);
    EXPECT_EQ(MemoGetTitleMsg(32), 54) << "title 53 of its first stage";
    // A bad stage passed as an argument is not turned into stage 0 as a bad stored stage is: the
    // page is null and the page breaks are 0.
    EXPECT_EQ(MemoGetPage(32, 100), nullptr);
    EXPECT_EQ(MemoGetOpenPageNum(), 2);
    EXPECT_EQ(MemoGetPageBreakNum(32, 100), 0);
    memo_wrk[30] = {1, 2};
    EXPECT_EQ(MemoGetTitleMsg(30), 51);
    EXPECT_EQ(MemoGetPage(30, 2)->pic, 1916);
}

TEST_F(Memo, ANoticeShowsSeventyFramesThenTheNextAndAForgottenMemoIsDropped) {
    memo_flg[0] = 1;
    MemoOpen(4);
    MemoOpen(5);
    MemoOpen(7);
    // Forgetting memo 5 does not take its notice out of the queue. The notice is dropped only when
    // it reaches the front, which costs one call of MemoNoticeMain.
    MemoSetNotFound(5);
    EXPECT_EQ(MemoNoticeGetLast(), -1);
    MemoNoticeMain();
    EXPECT_EQ(MemoNoticeGet()->GetHead()->sound, 0) << "the sound played";
    EXPECT_EQ(MemoNoticeGetLast(), 4);
    // Starts at 1 because the call above was already the first frame: 1 + 69 makes the 70 frames
    // after which memo 4 leaves the queue.
    for (int f = 1; f < 70; ++f) MemoNoticeMain();
    EXPECT_EQ(Queue(), (std::vector<int>{5, 7})) << "shown for 70 frames";
    MemoNoticeMain();  // memo 5 is no longer found: dropped unseen
    EXPECT_EQ(Queue(), (std::vector<int>{7}));
    EXPECT_EQ(MemoNoticeGetLast(), 4);
    MemoNoticeMain();
    EXPECT_EQ(MemoNoticeGetMemo(), 7);
    EXPECT_EQ(MemoNoticeGetLast(), 7);
    MemoNoticeClear();
    EXPECT_EQ(MemoNoticeGetMemo(), -1);
    EXPECT_EQ(MemoNoticeGetLast(), 7) << "the memo key still opens the last one";

    // The mode has to change before the request, since the frame count is already in the queued
    // notice before MemoNoticeMain runs.
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    MemoNoticeReq(8);
    EXPECT_EQ(MemoNoticeGet()->GetHead()->frames, 65);
    EXPECT_EQ(MemoNoticeGet()->Remove(8), 1);
    EXPECT_EQ(MemoNoticeGet()->Remove(8), 0);
}

// The argument is the number of frames left, so 70 is the start and 0 the end. The values fit a
// quarter sine, not a straight line: 9 of 10 frames in gives 128 * sin(81°) = 126, and 15 of the
// last 30 gives 128 * sin(45°) = 90, where a line would give 64.
TEST_F(Memo, TheNoticeFadesInOverTenFramesAndOutOverThirty) {
    EXPECT_EQ(MemoNoticeAlpha(70), 0);
    EXPECT_EQ(MemoNoticeAlpha(61), 126);
    EXPECT_EQ(MemoNoticeAlpha(60), 128);
    EXPECT_EQ(MemoNoticeAlpha(30), 128);
    EXPECT_EQ(MemoNoticeAlpha(15), 90);
    EXPECT_EQ(MemoNoticeAlpha(0), 0);
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    EXPECT_EQ(MemoNoticeAlpha(65), 0);
    EXPECT_EQ(MemoNoticeAlpha(56), 126);
    EXPECT_EQ(MemoNoticeAlpha(55), 128);
    EXPECT_EQ(MemoNoticeAlpha(15), 90);
}

// Fields other than the name are 0 or 1. The clears field goes into the finder state's clear[1],
// open makes memo 3 found, and expect is the answer of both the gate and the request. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct EnableCase {
    const char* name;
    int force, lock18, lock15, enabled, finder, clears, open;
    int expect;
};

class MemoEnable : public Memo, public testing::WithParamInterface<EnableCase> {};

// Force passes over locks 18 and 15, but not over memos being off or the finder being up. Without
// force, a found memo or a clear count is enough to open the menu.
TEST_P(MemoEnable, TheFileMenuOpensOnlyWhenEveryConditionAllows) {
    const EnableCase c = GetParam();
    if (c.lock18) LockTblInc(18);
    if (c.lock15) LockTblInc(15);
    memo_flg[0] = c.enabled;
    // Static because ingame_wrk keeps the address after the test body has returned, until Clean
    // nulls it in TearDown.
    static PLYR_WRK in_finder{};
    in_finder.flags = PLYR_FLG_FINDER;
    if (c.finder) ingame_wrk.plyr = &in_finder;
    GetFinderStateWrk()->clear[1] = int8_t(c.clears);
    if (c.open) memo_wrk[3] = {1, 0};
    EXPECT_EQ(MemoMenuIsEnable(c.force), c.expect);
    EXPECT_EQ(MemoMenuReq(3, 1, 1, c.force), c.expect);
    EXPECT_EQ(GetGPhaseCtrl()->request, c.expect ? 62 : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoEnable,
    testing::Values(EnableCase{"open", 0, 0, 0, 1, 0, 0, 1, 1}, EnableCase{"lock18", 0, 1, 0, 1, 0, 0, 1, 0},
                    EnableCase{"menu_shut", 0, 0, 1, 1, 0, 0, 1, 0},
                    EnableCase{"forced_over_locks", 1, 1, 1, 1, 0, 0, 1, 1},
                    EnableCase{"memos_off", 1, 0, 0, 0, 0, 0, 1, 0}, EnableCase{"finder", 1, 0, 0, 1, 1, 0, 1, 0},
                    EnableCase{"nothing_found", 0, 0, 0, 1, 0, 0, 0, 0},
                    EnableCase{"cleared_nothing_found", 0, 0, 0, 1, 0, 1, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Memo, RequestsRecordTheMemoTheirModeAndLink) {
    memo_flg[0] = 1;
    memo_wrk[3] = {1, 0};
    ASSERT_EQ(MemoMenuReq(3, 1, 1, 0), 1);
    EXPECT_EQ(MemoMenuReqGetMemo(), 3);
    EXPECT_EQ(MemoMenuReqIsRowSelect(), 1);
    EXPECT_EQ(MemoMenuReqGetLink(), 1);
    EXPECT_EQ(GetGPhaseCtrl()->link, 1);
    // A memo not found still opens the list, without a selection.
    ASSERT_EQ(MemoMenuReq(4, 1, 0, 0), 1);
    EXPECT_EQ(MemoMenuReqIsSet(), 0);
    EXPECT_EQ(MemoMenuReqGetMode(), MEMO_MENU_LIST);
    // Reset so that the 86 below can only come from MemoDetailReq. Unlike the list, the detail
    // refuses a memo that is not found.
    GetGPhaseCtrl()->request = -1;
    EXPECT_EQ(MemoDetailReq(4, 0), 0);
    EXPECT_EQ(MemoDetailReq(3, 1), 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 86);
    EXPECT_EQ(MemoMenuReqGetMode(), MEMO_MENU_DETAIL);
    EXPECT_EQ(MemoMenuReqIsRowSelect(), 0);
}

TEST_F(Memo, ListsHoldACategorysFoundMemosOrAllOfThemInOrder) {
    memo_wrk[6] = {2, 0};
    memo_wrk[4] = {1, 0};
    MEMO_LIST found(1, 0);
    EXPECT_EQ(found.count, 2);
    EXPECT_EQ(found.memos[0], 4);
    EXPECT_EQ(found.IndexOf(6), 1);
    EXPECT_EQ(found.IndexOf(5), -1);
    EXPECT_EQ(found.HasNew(), 1);
    MemoSetRead(4);
    // The list was filled before memo 4 was read, yet HasNew changes at once: it looks at the
    // memos' present status, not at a copy taken by the fill.
    EXPECT_EQ(found.HasNew(), 0);
    EXPECT_EQ(found.HasOpen(), 1);
    MEMO_LIST all(1, 1);
    // Category 1 holds memos 4 to 14, which makes 14 - 4 + 1 = 11. The found list above is in memo
    // order too, although memo 6 was set first.
    EXPECT_EQ(all.count, 11);
    EXPECT_EQ(all.memos[10], 14);
    MEMO_LIST none(3, 0);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.memos, nullptr);
    EXPECT_EQ(none.HasOpen(), 0);
    memo_wrk[31] = {1, 0};
    // Fill(0) returns how many memos match and leaves count and memos alone. Fill(1) stores them,
    // here picking up memo 31, found after the list was built.
    EXPECT_EQ(none.Fill(0), 1);
    EXPECT_EQ(none.count, 0) << "only counted";
    EXPECT_EQ(none.Fill(1), 1);
    EXPECT_EQ(none.memos[0], 31);
    all.Free();
    EXPECT_EQ(all.count, 0);
}

TEST_F(Memo, BothBlocksRoundTripThroughThePlayFile) {
    void* block = nullptr;
    // 33 memos of two bytes, status then stage, so memo 32 sits at bytes 64 and 65. The block is
    // memo_wrk itself, which is why values written after this call still reach the file.
    ASSERT_EQ(MemoWrkSaveGet(&block), 66);
    EXPECT_EQ(block, static_cast<void*>(memo_wrk));
    ASSERT_EQ(MemoFlgSaveGet(&block), 8);
    EXPECT_EQ(block, static_cast<void*>(memo_flg));
    memo_wrk[32] = {2, 1};
    memo_flg[0] = 1;
    memo_flg[1] = 1;
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(memo_wrk)[64], 2);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(memo_wrk)[65], 1);
    const int size = GetMemoryCardDataSize(0, 2);
    std::vector<uint8_t> file(static_cast<size_t>(size), 0);
    SetMemoryCardSaveDataToBuff(file.data(), 0, 2);
    MemoWrkClear();
    ASSERT_EQ(DevelopMemoryCardLoadData(file.data(), 0, 2, size), 1);
    EXPECT_EQ(memo_wrk[32].status, 2);
    EXPECT_EQ(memo_wrk[32].stage, 1);
    EXPECT_EQ(memo_flg[0], 1);
    EXPECT_EQ(memo_flg[1], 1);
}

}  // namespace

}  // namespace MemoCases
