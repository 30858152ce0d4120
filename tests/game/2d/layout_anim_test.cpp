// The window manager over the synthetic window layout: opening, the state
// steps, flags, alpha, the stick-as-d-pad stack and a full slot pool.
#include "game/2d/layout_anim.h"

#include "game/2d/BpCtl.h"
#include "game/2d/layout_hook.h"
#include "game/2d/pause_menu.h"
#include "game/2d/layout_msg.h"
#include "game/2d/layout_wdw.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/phase_handlers.h"
#include "support/sound_system.h"
#include "support/window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TestWindows::labels;

class LayoutAnim : public TestWindows::Fixture {};

bool Played(const std::string& label) { return std::find(labels.begin(), labels.end(), label) != labels.end(); }

TEST_F(LayoutAnim, WindowGoesThroughItsStatesAndRestoresTheStick) {
    const int slot = LayoutAnimStart(6, 12);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(LayoutAnimGetState(slot), 1);
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 1);
    EXPECT_EQ(PadStickDpadDepth(), 1);
    Arrive();
    Frame();  // the layout is set up by the frame pass
    EXPECT_EQ(LayoutAnimGetState(slot), 1);
    Frame();
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
    EXPECT_EQ(LayoutAnimIsStateChanged(slot), 1);
    EXPECT_TRUE(Played("in"));
    int x = -1, y = -1;
    B2dCtlGetPos(layout_anim[slot].handle, &x, &y);
    EXPECT_EQ(y, 12);
    Frame();
    EXPECT_EQ(LayoutAnimIsStateChanged(slot), 0);

    YesNoReqClose(1);
    Frame();
    EXPECT_EQ(LayoutAnimGetState(slot), 3);
    EXPECT_TRUE(Played("out"));
    // The closing animation runs before the window finishes.
    const int frames = FramesUntil(slot, 4);
    EXPECT_GE(frames, 3);
    EXPECT_EQ(LayoutAnimIsStateChanged(slot), 1);
    EXPECT_EQ(layout_anim[slot].handle, -1);
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 0);
    EXPECT_EQ(PadStickDpadDepth(), 0);
    EXPECT_EQ(BpCtlGetHandleByFileNo(4834), -1);
    // State 4 lasts one step.
    Frame();
    EXPECT_EQ(LayoutAnimGetState(slot), 0);
}

// The cancel answer of each window type that has one, read through the
// window's slot; true for the types without one.
bool ReadsCancel(int type, int slot) {
    switch (type) {
    case 3: case 5: case 9: case 12:
        return LayoutMsgGetResult(slot) == LAYOUT_MSG_CANCELLED && Anim2dMsgGetCsr(slot) == LAYOUT_MSG_CSR_CANCEL;
    case 8: return MenuWdwGetResult(slot) == 3 && MenuWdwGetInput(slot) == 2;
    case 4: return PauseMenuGetSel(slot) == 0;
    default: return true;
    }
}

// A window that cannot open answers as closed. Without a layout (here every
// layout slot is taken, so its request is refused) a window that waits for
// the player opens and closes at once, its stick setting restored, and what
// its caller reads through its slot is the cancel answer from its opening
// on, after it has closed too; one its caller drives opens and closes when
// asked. A layout message or menu window its caller keeps open stays for the
// caller, answered with cancel.
TEST_F(LayoutAnim, AWindowWithoutItsLayoutAnswersAsClosed) {
    std::vector<int> taken;
    for (int i = 0; i < B2D_LAYOUT_NUM; ++i) taken.push_back(BpCtlLoadReq(4849, nullptr));
    ASSERT_EQ(BpCtlLoadReq(4849, nullptr), -1);
    Arrive();
    for (int type = 0; type < LAYOUT_ANIM_TYPES; ++type) {
        SCOPED_TRACE("window type " + std::to_string(type));
        MenuWdwSetKeepOpen(0);
        const int slot = LayoutAnimStart(type, 0);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(LayoutAnimIsLoading(slot), 0);
        EXPECT_EQ(LayoutAnimIsActive(LayoutAnimGetSlot(slot)), 1);
        EXPECT_EQ(LayoutAnimIsUnseen(slot), 0) << "not before it opens";
        const bool driven = type == 2 || type == 6 || type == 7 || type == 10 || type == 11;
        Frame();
        if (driven) {
            for (int i = 0; i < 5; ++i) Frame();
            EXPECT_EQ(LayoutAnimGetState(slot), 2) << "stays open for its caller";
            YesNoReqClose(1);
            SlotSelReqClose(1);
            ItemGetReqClose(1);
            EXPECT_EQ(FramesUntil(slot, 4, 5), 2);
        } else {
            EXPECT_EQ(LayoutAnimGetState(slot), 2) << "opened without waiting";
            EXPECT_EQ(LayoutAnimIsUnseen(slot), 1);
            EXPECT_EQ(FramesUntil(slot, 4, 5), 2) << "and closed at once";
            EXPECT_EQ(LayoutAnimIsStateChanged(slot), 1);
        }
        EXPECT_EQ(PadStickDpadDepth(), 0);
        Frame();
        EXPECT_EQ(LayoutAnimGetState(slot), 0);
        EXPECT_EQ(LayoutAnimIsAnyActive(), 0);
        EXPECT_TRUE(ReadsCancel(type, slot)) << "closed, it still reads its cancel answer";
    }

    // Kept open by its caller: it stays, answered, reading no pad.
    LayoutMsgSetKeepOpen(1);
    const int kept = LayoutAnimStart(5, 0);
    EXPECT_EQ(LayoutMsgGetResult(kept), 0) << "a new window is not answered yet";
    LayoutMsgSetArg(1);
    for (int i = 0; i < 5; ++i) Frame(i == 2 ? PAD_CROSS : 0);
    EXPECT_EQ(LayoutAnimGetState(kept), 2);
    EXPECT_TRUE(ReadsCancel(5, kept));
    EXPECT_TRUE(TestWindows::sounds.empty()) << "no press was read";
    LayoutAnimReset(kept);
    LayoutMsgSetKeepOpen(0);
    EXPECT_EQ(PadStickDpadDepth(), 0);
    for (int h : taken) BpCtlRelease(h);

    // A new window that opens with its layout (in the same slot) is
    // answered by the player.
    const int seen = Open(5);
    EXPECT_EQ(seen, kept);
    EXPECT_EQ(LayoutAnimIsUnseen(seen), 0);
    EXPECT_NE(LayoutMsgGetResult(seen), LAYOUT_MSG_CANCELLED);
    LayoutAnimReset(seen);
}

// A window asked for when all eight slots are taken is not started: slot -1
// reads as just closed and as cancelled.
TEST_F(LayoutAnim, AWindowWithoutASlotAnswersAsClosed) {
    for (int type : {0, 1, 2, 4, 6, 7, 10, 11}) ASSERT_GE(LayoutAnimStart(type, 0), 0);
    const int depth = PadStickDpadDepth();
    MenuWdwSetKeepOpen(1);
    MenuWdwSetYesNo(1, 1);
    for (int type : {3, 5, 8, 9, 12}) {
        SCOPED_TRACE(type);
        const int slot = LayoutAnimStart(type, 0);
        EXPECT_EQ(slot, -1);
        EXPECT_EQ(LayoutAnimIsUnseen(slot), 1);
        EXPECT_TRUE(ReadsCancel(type, slot));
    }
    EXPECT_TRUE(ReadsCancel(4, -1)) << "a pause window: continue";
    EXPECT_EQ(LayoutAnimGetState(-1), 4);
    EXPECT_EQ(LayoutAnimIsStateChanged(-1), 1);
    EXPECT_EQ(PadStickDpadDepth(), depth) << "a refused window pushes nothing";
    MenuWdwSetKeepOpen(0);
}

// The mark is the failed window's own. A question shown in a layout message
// window is answered by the player, though windows of the same record failed
// while it was up (one without its layout, one without a slot); those read
// cancel, however many windows open after them.
TEST_F(LayoutAnim, AShownQuestionIsThePlayersWhenAnotherWindowOfItsRecordFails) {
    LayoutMsgSetKeepOpen(1);
    const int shown = Open(9);
    LayoutMsgSet(TestWindows::kGroup, 1);
    LayoutMsgSetMode(1, 0);
    LayoutMsgSetArg(1);

    const std::vector<int> taken = TestWindows::TakeEveryLayoutSlot();
    const int no_layout = LayoutAnimStart(12, 0);
    ASSERT_GE(no_layout, 0);
    Frame();
    for (int h : taken) BpCtlRelease(h);
    std::vector<int> held;
    for (int type : {0, 1, 2, 4, 6, 7}) {
        held.push_back(LayoutAnimStart(type, 0));
        LayoutAnimSetFlag(held.back(), LAYOUT_ANIM_HOLD);
    }
    const int no_slot = LayoutAnimStart(3, 0);
    ASSERT_EQ(no_slot, -1);
    for (int slot : held) LayoutAnimReset(slot);
    const int later = Open(10);

    for (int failed : {no_layout, no_slot}) EXPECT_TRUE(ReadsCancel(12, failed)) << failed;
    EXPECT_EQ(LayoutAnimIsUnseen(later), 0);
    EXPECT_EQ(LayoutAnimIsUnseen(shown), 0);
    EXPECT_EQ(LayoutMsgGetResult(shown), 0) << "not answered";
    Frame(PAD_CROSS);
    EXPECT_EQ(LayoutMsgGetResult(shown), LAYOUT_MSG_CONFIRMED);
    EXPECT_EQ(Anim2dMsgGetCsr(shown), 0) << "yes";
    EXPECT_TRUE(ReadsCancel(12, no_layout));
    LayoutMsgSetKeepOpen(0);
}

TEST_F(LayoutAnim, OpeningATypeAgainClosesTheFirstAtOnce) {
    const int first = Open(6);
    const int handle = layout_anim[first].handle;
    const int second = LayoutAnimStart(6, 0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(LayoutAnimGetState(second), 1);
    EXPECT_EQ(PadStickDpadDepth(), 1);  // the first window's push was popped
    EXPECT_EQ(layout_anim[second].handle, handle);  // released, then taken again
    EXPECT_EQ(LayoutAnimFindType(6), &layout_anim[second]);
    EXPECT_EQ(LayoutAnimStart(13, 0), -1);
    EXPECT_EQ(LayoutAnimStart(-1, 0), -1);
}

TEST_F(LayoutAnim, FlagsHoldPauseAndPickTheOpeningLabel) {
    const int slot = LayoutAnimStart(10, 0);
    LayoutAnimSetFlag(slot, LAYOUT_ANIM_HOLD | LAYOUT_ANIM_OPEN_LAYOUT | LAYOUT_ANIM_OPEN_NEW);
    Arrive();
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(LayoutAnimGetState(slot), 1);
    EXPECT_EQ(LayoutAnimIsDataReady(slot), 1);
    LayoutAnimClearFlag(slot, LAYOUT_ANIM_HOLD);
    Frame();
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
    EXPECT_EQ(labels.back(), "NewLabel_0");

    LayoutAnimSetFlag(slot, LAYOUT_ANIM_PAUSE);
    YesNoReqClose(1);
    Frame();
    Frame();
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
    LayoutAnimClearFlag(slot, LAYOUT_ANIM_PAUSE);
    Frame();
    EXPECT_EQ(LayoutAnimGetState(slot), 3);

    const int other = LayoutAnimStart(6, 0);
    LayoutAnimSetFlag(other, LAYOUT_ANIM_OPEN_LAYOUT);
    Arrive();
    Frame();
    Frame();
    EXPECT_TRUE(Played("layout"));
}

TEST_F(LayoutAnim, AlphaItemAndScaleDriveTheLayoutAlpha) {
    const int slot = Open(6);
    const int handle = layout_anim[slot].handle;
    B2D_ITEM* item = B2dCtlFindItem(handle, 1012);
    ASSERT_NE(item, nullptr);
    item->parts[B2D_PART_ALPHA].current = 64;
    item->parts[B2D_PART_ALPHA].cur = nullptr;
    LayoutAnimSetAlphaItemById(slot, handle, 1012);
    Frame();
    EXPECT_EQ(B2dCtlGetAlpha(handle), 64);
    EXPECT_EQ(LayoutAnimIsAnyVisible(), 1);  // 64 x 128 reaches 128
    LayoutAnimSetAlphaScale(slot, 64);
    Frame();
    EXPECT_EQ(B2dCtlGetAlpha(handle), 32);

    LayoutAnimSetAlphaItem(slot, nullptr);
    LayoutAnimSetAlpha(slot, 0);
    EXPECT_EQ(LayoutAnimGetAlpha(slot), 0);
    EXPECT_EQ(LayoutAnimIsAnyVisible(), 0);
    EXPECT_EQ(LayoutAnimIsAnyActive(), 1);
}

TEST_F(LayoutAnim, FilesFollowTheTypeTable) {
    const int language = GetSysWrk()->language;
    GetSysWrk()->language = 4;  // German: index 2
    const int pause = LayoutAnimStart(4, 0);
    EXPECT_EQ(bp_ctl[layout_anim[pause].handle].file_no, 4829 + GetSysWrk()->GetLanguage());
    const int last = LayoutAnimStart(11, 0);
    EXPECT_EQ(layout_anim[last].handle, B2D_LAYOUT_NUM - 1);
    EXPECT_EQ(LayoutAnimGetTypeTblByHandle(layout_anim[last].handle)->file_no, 4842);
    EXPECT_EQ(LayoutAnimFindItemAttr(layout_anim[pause].handle, 1008)->number, 1);
    EXPECT_EQ(LayoutAnimFindItemAttr(layout_anim[pause].handle, 1045), nullptr);
    GetSysWrk()->language = language;
    Arrive();
}

TEST_F(LayoutAnim, ListedItemsPrintTheirMessages) {
    // A type 4 window's listed items, without the pause menu's own hooks.
    const int handle = BpCtlLoadReq(4829, nullptr);
    Arrive();
    Frame();
    layout_anim[0] = LAYOUT_ANIM{0, 4, 0, 2, 2, handle, 0, nullptr, 128, 128};
    BpPlayLabel(handle, "in");
    LayoutAnimSetItemHooks(handle, LayoutAnimGetTypeTbl(4));
    TestWindows::ClearRecords();
    BpCtlFrameReset();
    BpCtlMain();
    using TestWindows::printed;
    ASSERT_EQ(printed.size(), 3u);
    // 1051 "p0" left at its x, 1008 "p1_M" centred, 1009 "p2_R" right.
    EXPECT_EQ(TestWindows::PrintedMessages(), (std::vector<std::string>{"102.2", "102.1", "102.0"}));
    EXPECT_EQ(printed[0].align, 0);
    EXPECT_EQ(printed[0].x, 60);
    EXPECT_EQ(printed[1].align, 2);
    EXPECT_EQ(printed[1].x, 60 + 40);
    EXPECT_EQ(printed[2].align, 1);
    EXPECT_EQ(printed[2].y, 160);
}

TEST_F(LayoutAnim, SeventeenWindowsLeftOpenDoNotOverflowTheStack) {
    std::vector<int> slots;
    for (int i = 0; i < 17; ++i) slots.push_back(LayoutAnimStart(i % 13 == 4 ? 5 : i % 13, 0));
    // Eight windows took the eight slots; the others were refused without
    // touching the stack, or replaced a window of their own type.
    EXPECT_EQ(slots[8], 7);
    EXPECT_EQ(slots[9], -1);
    EXPECT_EQ(slots[13], 0);
    int active = 0;
    for (int s = 0; s < LAYOUT_ANIM_SLOTS; ++s) active += LayoutAnimIsActive(LayoutAnimGetSlot(s));
    EXPECT_EQ(active, 8);
    EXPECT_EQ(PadStickDpadDepth(), 8);
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 1);
    Arrive();
    LayoutAnimResetAll();
    EXPECT_EQ(LayoutAnimIsAnyActive(), 0);
    Anim2dInit();
    EXPECT_EQ(PadStickDpadDepth(), 0);
}

TEST_F(LayoutAnim, ResetPopsOnceWhileResetOneAndClearDoNot) {
    const int a = LayoutAnimStart(6, 0);
    const int b = LayoutAnimStart(8, 0);
    const int c = LayoutAnimStart(2, 0);
    Arrive();
    const int handle_c = layout_anim[c].handle;
    EXPECT_EQ(PadStickDpadDepth(), 3);
    LayoutAnimResetOne(a);
    EXPECT_EQ(PadStickDpadDepth(), 3);
    EXPECT_EQ(LayoutAnimIsActive(LayoutAnimGetSlot(a)), 0);
    LayoutAnimReset(b);
    EXPECT_EQ(PadStickDpadDepth(), 2);
    EXPECT_EQ(BpCtlGetHandleByFileNo(4840), -1);  // released
    LayoutAnimClear(c);
    EXPECT_EQ(LayoutAnimIsAnyActive(), 0);
    EXPECT_EQ(BpCtlGetState(handle_c), 1);  // cleared, not released
    BpCtlRelease(handle_c);
    EXPECT_EQ(LayoutAnimGetSlot(8), nullptr);
}

TEST_F(LayoutAnim, LanguageTexturePackMustFitItsBuffer) {
    const int language = GetSysWrk()->language;
    GetSysWrk()->language = 2;  // English
    EXPECT_GE(LangTexLoadReq(), 0);
    GetSysWrk()->language = 3;  // French
    EXPECT_EQ(LangTexLoadReq(), -1);
    EXPECT_NE(TestSound::LogText().find("LangTexLoadReq: file 2762"), std::string::npos);
    GetSysWrk()->language = language;
    Arrive();
}

// The phase controller steps the windows of a frame in which no phase did:
// a window opened by a phase that never steps the windows opens, reads the
// confirmation and closes; a phase that steps them itself is not stepped a
// second time by the controller (twice when it asks for twice).
namespace PhaseWindows {
int window = -1;
int own_steps = 0;  // the running phase's own steps per frame

// The root: the frame's layout pass, as the screens run it.
void RootAfter() {
    BpCtlFrameReset();
    BpCtlMain();
}
// The screen: opens a layout message once and steps the windows itself
// `own_steps` times a frame.
int ScreenOne() {
    if (window == -1) {
        LayoutMsgSet(TestWindows::kGroup, 1);
        window = LayoutAnimStart(3, 0);
    }
    for (int i = 0; i < own_steps; ++i) LayoutAnimMain();
    return 0;
}

class Controller : public TestWindows::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        root_ = TestPhases::Swap(0, {nullptr, nullptr, nullptr, RootAfter, nullptr});
        screen_ = TestPhases::Swap(1, {nullptr, nullptr, ScreenOne, nullptr, nullptr});
        window = -1;
        own_steps = 0;
        GetGPhaseTree()->Init(gphase_tree_def);
        GPHASE_CTRL* c = GetGPhaseCtrl();
        c->Init();
        c->SetNext(0, 0);
        c->Change();
        c->Main();
        c->SetNext(1, 0);
        c->Change();
    }
    void TearDown() override {
        GetGPhaseCtrl()->Term();
        GetGPhaseTree()->Term();
        TestPhases::Swap(0, root_);
        TestPhases::Swap(1, screen_);
        Fixture::TearDown();
    }
    // One game frame with `pressed` newly pressed; the window steps it took.
    static uint32_t GameFrame(uint16_t pressed = 0) {
        const uint32_t before = LayoutAnimGetStepCount();
        pad_wrk[0].pressed = pad_wrk[0].repeat = pressed;
        GetGPhaseCtrl()->Main();
        pad_wrk[0].pressed = pad_wrk[0].repeat = 0;
        Arrive();
        return LayoutAnimGetStepCount() - before;
    }
    TestPhases::Handlers root_, screen_;
};

TEST_F(Controller, AWindowNoPhaseStepsOpensReadsItsInputAndCloses) {
    int frames = 0;
    while (LayoutAnimGetState(window) != 2 && frames++ < 10) EXPECT_LE(GameFrame(), 1u);
    ASSERT_EQ(LayoutAnimGetState(window), 2) << "the window opened";
    EXPECT_TRUE(std::find(labels.begin(), labels.end(), "in") != labels.end());
    EXPECT_EQ(GameFrame(uint16_t(pad_key[0])), 1u);
    EXPECT_EQ(LayoutAnimGetState(window), 3) << "the confirmation was read";
    frames = 0;
    while (LayoutAnimGetState(window) != 0 && frames++ < 10) EXPECT_EQ(GameFrame(), 1u);
    EXPECT_EQ(LayoutAnimGetState(window), 0) << "closed and freed";
    EXPECT_EQ(PadStickDpadDepth(), 0);
    EXPECT_EQ(GameFrame(), 0u) << "no window, no step";
}

TEST_F(Controller, AScreenThatStepsTheWindowsItselfIsNotSteppedAgain) {
    for (int own : {1, 2}) {
        SCOPED_TRACE(std::to_string(own) + " steps of its own");
        own_steps = own;
        for (int n = 0; n < 6; ++n) EXPECT_EQ(GameFrame(), uint32_t(own));
        EXPECT_EQ(LayoutAnimGetState(window), 2);
    }
}
}  // namespace PhaseWindows

TEST(StickDpadStack, PushesPastSixteenAreBoundedAndUnwind) {
    PadStickDpadStackReset();
    pad_wrk[0].stick_as_dpad = 0;
    for (int i = 0; i < 20; ++i) PadStickDpadPush(1);
    EXPECT_EQ(PadStickDpadDepth(), 20);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(PadStickDpadPop(), 1);
    EXPECT_EQ(PadStickDpadPop(), 0);
    // An empty stack restores entry 0 again.
    pad_wrk[0].stick_as_dpad = 1;
    EXPECT_EQ(PadStickDpadPop(), 0);
    EXPECT_EQ(PadStickDpadDepth(), 0);
}

}  // namespace
