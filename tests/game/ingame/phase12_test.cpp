// The generic message phases: phase 12's own window (its six-frame fade-out,
// a paged message taking one press per page, cancel refused without a cancel
// phase; unseen, without a window slot or its layout), a caller's window (never run, faded nor destroyed; the answers of
// a selection), and phase 11's request of the mission selection.
#include "game/ingame/phase12.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/2d/BpCtl.h"
#include "game/2d/message.h"
#include "game/common/window_msg.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "support/running_phase.h"
#include "support/window_fixture.h"

namespace Phase12Cases {

namespace {

constexpr int kConfirm = 20, kSecond = 21, kCancel = 22;

std::vector<int> answers;
void Note(int answer) { answers.push_back(answer); }

class Phase12 : public TestWindows::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        GetGPhaseTree()->Init(gphase_tree_def);
        GetGPhaseCtrl()->Init();
        answers.clear();
    }
    void TearDown() override {
        GetGPhaseCtrl()->Init();
        Fixture::TearDown();
    }
    static void Set(int number, int kind, int cancel, CWindowMsg* window = nullptr) {
        const PHASE12_PARAM p{int16_t(TestWindows::kGroup), int16_t(number), kind, kConfirm, kSecond,
                              int16_t(cancel), Note, window};
        Phase12ParamSet(&p);
    }
    // Starts phase 12 in `node`, the windows stepped between its tries;
    // false when the start takes too long.
    static bool Start(GPHASE_NODE& node) {
        node.step = 0;
        node.timer = 0;
        for (int n = 0; n < 20; ++n) {
            if (init_Phase12() == 1) return true;
            Arrive();
            Frame();
        }
        return false;
    }
    // Ends phase 12 in `node` (its own window fades out and goes).
    static void End(GPHASE_NODE& node) {
        node.timer = 0;
        for (int n = 0; n < 20 && end_Phase12() == 0; ++n) {
        }
    }
    // The alpha of the one open window.
    static int WindowAlpha() {
        for (int slot = 0; slot < LAYOUT_ANIM_SLOTS; ++slot)
            if (LayoutAnimIsActive(LayoutAnimGetSlot(slot))) return LayoutAnimGetAlpha(slot);
        return -1;
    }
    // One phase frame with `pressed` newly pressed; its result.
    static int Press(uint16_t pressed = 0) {
        pad_wrk[0].pressed = pressed;
        pad_wrk[0].repeat = pressed;
        BpCtlFrameReset();
        const int r = one_Phase12();
        BpCtlMain();
        pad_wrk[0].pressed = 0;
        pad_wrk[0].repeat = 0;
        return r;
    }
};

TEST_F(Phase12, TheOwnWindowFadesOutInSixFramesBeforeItGoes) {
    TestPhase::Running phase(12);
    Set(1, 2, -1);
    ASSERT_TRUE(Start(phase.Node()));
    for (int n = 0; n < 5; ++n) Press();
    EXPECT_EQ(Press(PAD_CROSS), 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, kConfirm);
    phase.Node().timer = 0;  // the node changes state
    std::vector<int> alphas;
    int r = 0;
    for (int n = 0; n < 10 && r == 0; ++n) {
        r = end_Phase12();
        if (r == 0) alphas.push_back(WindowAlpha());
    }
    EXPECT_EQ(r, 1);
    EXPECT_EQ(alphas, (std::vector<int>{128, 103, 78, 53, 28, 3}));
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_EQ(LayoutAnimIsAnyActive(), 0) << "destroyed";
}

TEST_F(Phase12, APagedMessageTakesOnePressPerPage) {
    TestPhase::Running phase(12);
    Set(2, 2, -1);  // three pages
    ASSERT_TRUE(Start(phase.Node()));
    int presses = 0;
    for (int n = 0; n < 400 && GetGPhaseCtrl()->request == -1; ++n) {
        const bool press = n % 20 == 19;
        presses += press ? 1 : 0;
        Press(press ? PAD_CROSS : 0);
    }
    EXPECT_EQ(GetGPhaseCtrl()->request, kConfirm);
    EXPECT_EQ(presses, 3);
    End(phase.Node());
}

TEST_F(Phase12, WithoutACancelPhaseCancelIsIgnored) {
    TestPhase::Running phase(12);
    Set(1, 2, -1);
    Phase12FadeLayerOn();
    ASSERT_TRUE(Start(phase.Node()));
    for (int n = 0; n < 10; ++n) EXPECT_EQ(Press(PAD_TRIANGLE), 0);
    EXPECT_EQ(GetGPhaseCtrl()->request, -1);
    Set(1, 2, kCancel);
    phase.Node().step = 0;
    ASSERT_TRUE(Start(phase.Node()));
    int r = 0;
    for (int n = 0; n < 10 && r == 0; ++n) r = Press(PAD_TRIANGLE);
    EXPECT_EQ(GetGPhaseCtrl()->request, kCancel);
    End(phase.Node());
}

TEST_F(Phase12, ACallersWindowIsNeitherRunNorFadedNorDestroyed) {
    CWindowMsg window;
    window.Open();
    Arrive();
    for (int n = 0; n < 5 && !window.IsReady(); ++n) Frame();
    ASSERT_TRUE(window.IsReady());
    window.SetAlpha(90);
    TestPhase::Running phase(12);
    const struct {
        int answer, phase;
    } cases[] = {{0, -1}, {1, kConfirm}, {2, kSecond}, {4, kSecond}, {3, kCancel}};
    for (const auto& c : cases) {
        Set(3, 0, kCancel, &window);
        phase.Node().step = 0;
        ASSERT_EQ(init_Phase12(), 1) << "at once";
        GetGPhaseCtrl()->request = -1;
        window.result = c.answer;
        EXPECT_EQ(Press(), c.phase == -1 ? 0 : 1) << c.answer;
        EXPECT_EQ(GetGPhaseCtrl()->request, c.phase) << c.answer;
        EXPECT_EQ(end_Phase12(), 1) << "at once";
    }
    EXPECT_EQ(answers, (std::vector<int>{0, 1, 2, 4, 3}));
    EXPECT_EQ(window.GetAlpha(), 90);
    EXPECT_TRUE(window.IsReady()) << "still open";
    window.Close();
}

// A screen that asks through its own window more than once (the stone
// puzzle's questions, the options' and the start menu's): the second
// question waits for the player, whatever the first was answered.
TEST_F(Phase12, ACallersWindowWaitsForTheAnswerToEachQuestion) {
    CWindowMsg window;
    window.Open();
    Arrive();
    for (int n = 0; n < 5 && !window.IsReady(); ++n) Frame();
    ASSERT_TRUE(window.IsReady());
    window.SetItem(-1, -1);  // shown, as the puzzle shows it
    TestPhase::Running phase(12);
    // The caller runs its window after phase 12 in each frame, as the
    // puzzle's after handler does.
    auto frame = [&](uint16_t pressed) {
        const int r = Press();
        Frame(pressed);
        window.Main();
        return r;
    };
    auto ask = [&] {
        Set(3, 1, kCancel, &window);  // the cursor on the second answer
        phase.Node().step = 0;
        GetGPhaseCtrl()->request = -1;
        return init_Phase12() == 1;
    };
    ASSERT_TRUE(ask());
    int r = 0;
    for (int n = 0; n < 40 && r == 0; ++n) r = frame(n == 10 ? PAD_CROSS : 0);
    EXPECT_EQ(GetGPhaseCtrl()->request, kSecond) << "the first question answered with its second answer";
    EXPECT_EQ(end_Phase12(), 1);

    ASSERT_TRUE(ask());
    for (int n = 0; n < 20; ++n) EXPECT_EQ(frame(0), 0) << "frame " << n << ": answered without the player";
    EXPECT_EQ(GetGPhaseCtrl()->request, -1);
    r = 0;
    for (int n = 0; n < 40 && r == 0; ++n) r = frame(n == 2 ? PAD_LEFT : n == 10 ? PAD_CROSS : 0);
    EXPECT_EQ(GetGPhaseCtrl()->request, kConfirm) << "the second question answered with its first answer";
    EXPECT_EQ(end_Phase12(), 1);
    window.Close();
}

// A caller's window that counts its deletions.
struct KeptWindow : CWindowMsg {
    static int deleted;
    ~KeptWindow() override { ++deleted; }
};
int KeptWindow::deleted = 0;

// Phase 12 keeps none of a caller's window once it has ended: with its own
// window later (the next puzzle's introduction after the stone puzzle, whose
// window is gone by then) it deletes only what it made.
TEST_F(Phase12, ItsOwnWindowLeavesACallersWindowAlone) {
    KeptWindow::deleted = 0;
    auto* window = new KeptWindow;
    window->Open();
    Arrive();
    for (int n = 0; n < 5 && !window->IsReady(); ++n) Frame();
    ASSERT_TRUE(window->IsReady());
    TestPhase::Running phase(12);
    Set(3, 0, kCancel, window);
    ASSERT_EQ(init_Phase12(), 1);
    EXPECT_EQ(end_Phase12(), 1);
    window->Close();  // the caller's screen closes it and keeps the object

    Set(1, 2, -1);
    ASSERT_TRUE(Start(phase.Node()));
    End(phase.Node());
    EXPECT_EQ(KeptWindow::deleted, 0) << "phase 12 deleted its caller's window";
    if (KeptWindow::deleted == 0) delete window;
}

// Phase 12's own window without a window slot or without its layout shows
// nothing: a selection is answered with cancel at once, and a paged message,
// whose pages nobody turns, ends on the first press.
TEST_F(Phase12, ItsOwnWindowUnseenCancelsASelectionAndEndsAMessageOnAPress) {
    std::vector<int> taken;
    for (const bool no_slot : {true, false}) {
        SCOPED_TRACE(no_slot ? "no window slot" : "no layout");
        if (no_slot) TestWindows::TakeEverySlot({5});
        else taken = TestWindows::TakeEveryLayoutSlot();
        TestPhase::Running phase(12);
        answers.clear();
        Set(3, 0, kCancel);
        ASSERT_TRUE(Start(phase.Node()));
        int r = 0;
        for (int n = 0; n < 5 && r == 0; ++n) r = Press();
        EXPECT_EQ(r, 1);
        EXPECT_EQ(GetGPhaseCtrl()->request, kCancel);
        End(phase.Node());
        EXPECT_EQ(answers, std::vector<int>{3});

        GetGPhaseCtrl()->request = -1;
        msg_page.wait = 0;  // the last message printed to its end
        Set(2, 2, -1);  // three pages
        ASSERT_TRUE(Start(phase.Node()));
        EXPECT_EQ(Press(), 0) << "it waits for the player";
        r = 0;
        for (int n = 0; n < 5 && r == 0; ++n) r = Press(PAD_CROSS);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(GetGPhaseCtrl()->request, kConfirm);
        End(phase.Node());
        GetGPhaseCtrl()->request = -1;
        LayoutAnimClearAll();
    }
    for (int h : taken) BpCtlRelease(h);
}

TEST_F(Phase12, Phase11RequestsTheMissionSelection) {
    EXPECT_EQ(init_Phase11(), 1);
    EXPECT_EQ(one_Phase11(), 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 83);
    EXPECT_EQ(GetGPhaseCtrl()->link, 0);
    EXPECT_EQ(end_Phase11(), 1);
    EXPECT_EQ(one_func[11], one_Phase11);
    EXPECT_EQ(one_func[12], one_Phase12);
}

}  // namespace

}  // namespace Phase12Cases
