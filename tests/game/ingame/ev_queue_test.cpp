// The research reward queues: shown in the order earned, an empty queue
// finished at once, a shown entry queued anew, entries without a row
// skipped, the queue and entry guards, the rewards granted at the end of an
// entry, the confirms a paged message needs, and the queue commands through
// the event engine.
#include "game/ingame/ev_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/2d/message.h"
#include "support/call_log.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/menu/doc_flag.h"
#include "game/menu/memo.h"
#include "game/system/pad_wrk.h"
#include "support/event_script.h"
#include "tools/gamedata/text_writer.h"

namespace ev_queue_testCases {

using namespace TestEvent;
using TestData::EventJoin;

class EvQueue : public ::testing::Test {
protected:
    void SetUp() override {
        EvQueueInit();
        LayoutAnimClearAll();
        CallLogClear();
        pad_wrk[0].pressed = 0;
        PadKeyUpdate();
        PadLockReset(-1);
    }
    void TearDown() override {
        EvQueueInit();
        LayoutAnimClearAll();
        pad_wrk[0].pressed = 0;
    }
    static void Close(int slot) {
        if (LAYOUT_ANIM* a = LayoutAnimGetSlot(slot)) a->state = 4;
    }
    // One call of the queue, as the player would answer it: confirm on the
    // message, each window closed once it is up. Records each entry shown.
    static int Step(std::vector<int>* shown) {
        EV_QUEUE_WRK& w = ev_queue_wrk;
        pad_wrk[0].pressed = 0;
        switch (w.step) {
        case 1:
            if (shown) shown->push_back(w.entry);
            break;
        case 2:
            pad_wrk[0].pressed = uint16_t(pad_key[0]);
            break;
        case 3:
        case 5:
        case 7:
            Close(w.window);
            break;
        case 4:
            Close(w.msg_window);
            break;
        }
        return EvQueueMain();
    }
    static std::vector<int> ShowAll(int queue) {
        std::vector<int> shown;
        EvQueueStart(queue);
        for (int i = 0; i < 400 && Step(&shown) >= 0; ++i) {
        }
        return shown;
    }
    static bool Logged(const char* name) {
        const auto& log = CallLogGet();
        return std::find(log.begin(), log.end(), name) != log.end();
    }
};

TEST_F(EvQueue, EntriesShowInTheOrderEarnedAndAShownOneIsQueuedAnew) {
    for (int e : {5, 2, 9}) EvQueueAdd(0, e);
    EXPECT_EQ(EvQueueGetStatus(0, 2), 3);
    EXPECT_EQ(ShowAll(0), (std::vector<int>{5, 2, 9}));
    for (int e : {5, 2, 9}) EXPECT_EQ(EvQueueGetStatus(0, e), 2);
    EXPECT_EQ(EvQueueGetStatus(0, 3), 1);
    EvQueueAdd(0, 2);
    EXPECT_EQ(EvQueueGetOrder(0, 2), 0);
    EXPECT_EQ(ShowAll(0), std::vector<int>{2});

    EvQueueStart(1);
    EXPECT_EQ(EvQueueMain(), -1) << "nothing queued: finished at once";
}

TEST_F(EvQueue, TheRewardOpensTheMemoPagesAndSetsTheDocumentAndGivesTheItem) {
    PLYR_WRK plyr{};
    ingame_wrk.plyr = &plyr;
    ingame_wrk.current_char = 0;
    AllPlyrItemInit();
    MemoWrkInit();
    DocFlagInit();
    EvQueueAdd(0, 0);
    EvQueueAdd(2, 4);
    ShowAll(0);
    EXPECT_EQ(MemoGetStage(4), 1);
    EXPECT_NE(MemoGetStatus(4), 0);
    EXPECT_EQ(DocFlagGet(68), DOC_NEW);
    const int before = *ItemGetCnt(54);
    ShowAll(2);
    EXPECT_EQ(*ItemGetCnt(54), before + 1);
    ingame_wrk.plyr = nullptr;
    MemoNoticeDelete();
    MemoWrkInit();
    DocFlagInit();
}

TEST_F(EvQueue, AMessageWithThreePageBreaksNeedsThreeConfirms) {
    // Group 0: "a" without a page break, "a|" with one, "a|b|c|" with three.
    TestText::Install(TestText::TextFile({{{1, 0xFF}, {1, 0xFB, 0xFF}, {1, 0xFB, 2, 0xFB, 3, 0xFB, 0xFF}}}));
    for (auto [message, confirms] : {std::pair{0, 1}, {1, 1}, {2, 3}}) {
        SCOPED_TRACE(message);
        EvQueueInit();
        LayoutAnimClearAll();
        EvQueueAdd(0, 5);
        EvQueueStart(0);
        EvQueueMain();  // the message window opens
        ASSERT_EQ(ev_queue_wrk.step, 2);
        layout_msg.group = 0;
        layout_msg.number = message;
        msg_page = MSG_PAGE{};
        int presses = 0;
        while (ev_queue_wrk.step == 2 && presses < 10) {
            msg_page.wait = 1;  // the printer waits at the end of the page
            pad_wrk[0].pressed = uint16_t(pad_key[0]);
            EvQueueMain();
            ++presses;
        }
        EXPECT_EQ(presses, confirms);
    }
    msg_page = MSG_PAGE{};
    MsgSetTextSize(0);
}

TEST_F(EvQueue, EntriesWithoutARowAreSkippedAndTheGuardsHold) {
    EvQueueAdd(1, 20);  // queue 1 has rows 0..12
    EvQueueAdd(1, 3);
    EXPECT_EQ(ShowAll(1), std::vector<int>{3});
    EXPECT_EQ(EvQueueGetStatus(1, 20), 2) << "skipped and marked shown";
    for (auto [q, e] : {std::pair{4, 0}, {-1, 0}, {0, 50}, {0, -1}}) EvQueueAdd(q, e);
    for (int q = 0; q < EV_QUEUE_NUM; ++q) EXPECT_EQ(EvQueueGetNext(q), -1);
    EvQueueStart(7);
    EXPECT_EQ(EvQueueMain(), -1);
    void* block = nullptr;
    EXPECT_EQ(EvQueueSaveGet(&block), 200);
}

TEST_F(EvQueue, TheQueueCommandsHoldTheEventUntilTheQueueEnds) {
    EventRelease();
    EventInit();
    ASSERT_TRUE(Install({{5, {.exec = EventJoin({Cmd(169, {3, 1, 0}), Cmd(170, {3}), Mark(1)})}}}));
    SetEventExeStatus(5);
    EventExe();
    EXPECT_EQ(EvQueueGetStatus(3, 1), 3);
    EXPECT_EQ(GetEvWrkWaitFlg(), 1);
    for (int i = 0; i < 100 && GetEvState(5) != EV_STATE_END; ++i) {
        EV_QUEUE_WRK& w = ev_queue_wrk;
        pad_wrk[0].pressed = w.step == 2 ? uint16_t(pad_key[0]) : 0;
        if (w.step == 3 || w.step == 5 || w.step == 7) Close(w.window);
        if (w.step == 4) Close(w.msg_window);
        EventExe();
    }
    EXPECT_EQ(GetEvState(5), EV_STATE_END);
    EXPECT_EQ(GetEvWrkWaitFlg(), 0);
    EXPECT_EQ(EvQueueGetStatus(3, 1), 2);
    EventRelease();
}

// With all eight window slots taken no window of the queue can open: each
// reads as closed with the cancel answer, so the entry runs through without a
// press, its rewards are granted and the event goes on.
TEST_F(EvQueue, WithNoWindowSlotFreeTheQueueRunsThroughUnanswered) {
    EventRelease();
    EventInit();
    DocFlagInit();
    // Windows of other types than the queue's (one of the same type would be
    // closed to make room).
    for (int type : {0, 3, 4, 6, 7, 8, 9, 10}) LayoutAnimSetFlag(LayoutAnimStart(type, 0), LAYOUT_ANIM_HOLD);
    ASSERT_TRUE(Install({{5, {.exec = EventJoin({Cmd(169, {3, 1, 0}), Cmd(170, {3}), Mark(1)})}}}));
    SetEventExeStatus(5);
    for (int i = 0; i < 30 && GetEvState(5) != EV_STATE_END; ++i) EventExe();
    EXPECT_EQ(GetEvState(5), EV_STATE_END) << "at step " << ev_queue_wrk.step;
    EXPECT_EQ(GetEvWrkWaitFlg(), 0);
    EXPECT_EQ(EvQueueGetStatus(3, 1), 2);
    EXPECT_EQ(DocFlagGet(46), DOC_NEW) << "the entry's document flag";
    EventRelease();
}

}  // namespace ev_queue_testCases
