// The menu mouse's per-frame poll over a loaded hint layout: a click on a
// button hint (and the label beside it) presses the hint's input, a split
// icon presses one input per half, and hovering the other yes/no choice
// moves the choice.
#include "game/2d/menu_mouse.h"

#include <gtest/gtest.h>

#include "support/device_skip.h"

#include "game/2d/BpCtl.h"
#include "game/common/cap_ctl.h"
#include "game/file/fileload.h"
#include "game/system/heap.h"
#include "game/system/sys_wrk.h"
#include "support/menu_pointer.h"
#include "tools/gamedata/phf_writer.h"
#include "support/sound_system.h"

namespace {

using TestMenuPointer::HeldButton;

// At namespace scope, as every data set of a program with more than one; the
// set is made before the case that picks the language, so it holds the hints
// of every language.
TestSound::System hint_files([](TestSound::DataSet& set) {
    for (int language = 0; language < 5; ++language)
        set.Add(4541 + language,
                TestPhf::Package({{"tex.tm2", TestPhf::RampTexture()}, {"hint.b2d", TestPhf::SlidingSpriteLayout()}}));
});

class MenuMouseHints : public testing::Test {
protected:
    void SetUp() override {
        if (!pointer_.Open()) VANTOR_SKIP_WITHOUT_DEVICE() << "no window: " << pointer_.error;
        ASSERT_TRUE(hint_files.Start());
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x100000);
        B2dSystemInit();
        BpArenaSet(0x8f8000, 0x345000);
        hint_ = BpCtlLoadReq(4541 + GetSysWrk()->GetLanguage(), nullptr);
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        BpCtlFrameReset();
        BpCtlMain();
        ASSERT_EQ(BpCtlIsDataReady(hint_), 1);
        GetCmnFadeLayer()->alpha = 128;
        for (int i = 0; i < 4; ++i) Vantor_MenuMousePoll();
    }
    void TearDown() override { B2dSystemEnd(); }
    // The hint bar drawn: icon 1000 with its label 6 pixels to the right,
    // the split icon 1004, and an icon 1001 too faint to count.
    void DrawHints() {
        Vantor_MenuMouseNoteItem(hint_, 1000, -1, "", 128, 100, 400, 20, 20);
        Vantor_MenuMouseNoteItem(hint_, 1011, -1, "", 128, 126, 402, 60, 16);
        Vantor_MenuMouseNoteItem(hint_, 1004, -1, "", 128, 300, 400, 40, 20);
        Vantor_MenuMouseNoteItem(hint_, 1001, -1, "", 40, 400, 400, 20, 20);
    }
    // A press the poll makes is held from that read on.
    void ReadAt(float x, float y, bool click) { pointer_.ReadAt(x, y, click); }
    // The input pressed by a click at (x, y) on the hint bar, or -1.
    int ClickHint(float x, float y) {
        DrawHints();
        ReadAt(x, y, true);
        const int held = HeldButton();
        Vantor_MenuMousePoll();
        return held;
    }
    TestMenuPointer::Pointer pointer_;
    int hint_ = -1;
};

TEST_F(MenuMouseHints, ClickOnAHintPressesItsInput) {
    EXPECT_EQ(ClickHint(110, 410), 5);  // the icon
    EXPECT_EQ(ClickHint(170, 410), 5);  // its label
    EXPECT_EQ(ClickHint(310, 410), 8);  // left half of a split icon
    EXPECT_EQ(ClickHint(330, 410), 10);  // right half
    EXPECT_EQ(ClickHint(410, 410), -1);  // too faint
    GetCmnFadeLayer()->alpha = 60;  // the hint bar is fading out
    EXPECT_EQ(ClickHint(110, 410), -1);
}

int NoteNo(const B2D_HOOK_ARGS*) {
    MenuMouseNoteChoice(1);
    return 0;
}

TEST_F(MenuMouseHints, HoveringTheOtherChoiceMovesTheChoice) {
    GetCmnFadeLayer()->alpha = 0;
    ASSERT_EQ(BpPlayLabel(hint_, "show"), 0);
    const B2D_ITEM_HOOK hook{NoteNo};
    B2dCtlSetItemHook(B2dCtlFindItemByName(hint_, "spr"), &hook);
    BpCtlFrameReset();
    BpCtlMain();  // the window's cursor hook notes choice 1 ("no")
    Vantor_MenuMouseNoteItem(hint_, 50, -1, "yes_on", 128, 200, 300, 40, 20);
    Vantor_MenuMouseNoteItem(hint_, 51, -1, "no_on", 128, 200, 340, 40, 20);
    ReadAt(170, 310, false);  // inside the 116-wide box around "yes_on"
    EXPECT_EQ(HeldButton(), 2);
}

}  // namespace
