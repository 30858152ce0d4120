// The save point and the card save and load phases: the menu's cursor row
// from normal play and back from a linked phase, cancel leaving through the
// last row to the phase the save point was entered from (the stick given
// back), a choice running its phase linked, the menu and its confirmation
// without a window slot or their layouts, the play time held still during
// the card save, a save onto a card without save data, and leaving
// the card load to the title menu or back to the game-loading phase.
#include "game/ingame/story_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_wdw.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/savepoint_menu.h"
#include "game/ingame/story_save_mc.h"
#include "game/menu/gameover.h"
#include "game/outgame/outgame_bg.h"
#include "game/system/gphase.h"
#include "game/system/mc_ctrl.h"
#include "game/system/mc_game.h"
#include "game/system/pad_wrk.h"
#include "support/card.h"
#include "support/running_phase.h"
#include "support/screen_harness.h"
#include "support/sound_system.h"
#include "support/window_fixture.h"

namespace StorySaveCases {

namespace {

constexpr int kNormal = 32;
constexpr int kSavePoint = 41;

class SavePoint : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        ingame_wrk.world = 1;  // the dream world's layout background
    }
    void TearDown() override {
        SavePointMenuRelease();
        OutgameBgRelease();
        ingame_wrk.world = 0;
        Harness::TearDown();
    }
    // Enters phase 41 from `from` in `node`; false when it takes too long.
    static bool EnterFrom(GPHASE_NODE& node, int from) {
        GetGPhaseCtrl()->current = int16_t(from);
        node.step = 0;
        for (int n = 0; n < 60; ++n) {
            if (init_Story_SaveGame() == 1) return true;
            Arrive();
            Frame();
        }
        return false;
    }
    // One phase frame with `pressed` newly pressed; its result.
    static int Frame41(uint16_t pressed = 0) {
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = pressed;
        BpCtlFrameReset();
        const int r = one_Story_SaveGame();
        after_Story_SaveGame();
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = 0;
        Arrive();
        return r;
    }
    // Steps until the menu takes a choice (at most `max` frames).
    static bool UntilChoosing(int max = 60) {
        for (int n = 0; n < max; ++n) {
            Frame41();
            if (SavePointMenuIsInEnd()) {
                Frame41();  // the phase takes the end of the opening
                return true;
            }
        }
        return false;
    }
    // Presses `pressed` once, then steps until the phase returns 1.
    static int Choose(uint16_t pressed, int max = 60) {
        if (Frame41(pressed) == 1) return 1;
        for (int n = 1; n < max; ++n)
            if (Frame41() == 1) return n + 1;
        return -1;
    }
    // One frame of the menu's yes/no confirmation as the phase runs it (the
    // windows first) with `pressed` newly pressed; its answer.
    static int ConfirmFrame(uint16_t pressed = 0) {
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = pressed;
        LayoutAnimMain();
        const int r = SavePointMenuConfirm();
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = 0;
        return r;
    }
};

TEST_F(SavePoint, CancelLeavesThroughTheLastRowToWhereItWasEntered) {
    TestPhase::Running running(kSavePoint);
    ASSERT_TRUE(EnterFrom(running.Node(), kNormal));
    ASSERT_TRUE(UntilChoosing());
    pad_wrk[0].stick_as_dpad = 1;  // as a menu before it left it on
    EXPECT_EQ(SavePointMenuGetRow(), 0) << "from normal play the cursor starts on row 0";
    // The row's help is the yes/no window's message: the phase steps the
    // window, which opens, and its message follows the cursor row.
    const LAYOUT_ANIM* help = LayoutAnimFindType(6);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->state, 2);
    EXPECT_EQ(yes_no.group, 105);
    EXPECT_EQ(yes_no.number, 4);
    Frame41(PAD_DOWN);
    EXPECT_EQ(yes_no.number, 5);
    Frame41(PAD_UP);
    EXPECT_GT(Choose(uint16_t(pad_key[1])), 0);
    EXPECT_EQ(SavePointMenuGetPhase(), -1);
    EXPECT_EQ(SavePointMenuGetKeptRow(), 2);
    EXPECT_EQ(GetGPhaseCtrl()->request, kNormal);
    EXPECT_EQ(GetGPhaseCtrl()->link, 0);
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 0) << "the released menu gives the stick back";
}

TEST_F(SavePoint, AChoiceRunsLinkedAndTheRowIsKeptOnReturn) {
    TestPhase::Running running(kSavePoint);
    ASSERT_TRUE(EnterFrom(running.Node(), kNormal));
    ASSERT_TRUE(UntilChoosing());
    Frame41(PAD_DOWN);
    EXPECT_EQ(SavePointMenuGetRow(), 1);
    EXPECT_GT(Choose(uint16_t(pad_key[0])), 0);
    EXPECT_EQ(SavePointMenuGetPhase(), 8) << "the album";
    EXPECT_EQ(GetGPhaseCtrl()->request, 8);
    EXPECT_EQ(GetGPhaseCtrl()->link, 1);
    // Back from the album: the menu comes again on the row chosen before.
    GetGPhaseCtrl()->request = -1;
    GetGPhaseCtrl()->current = 8;
    Frame41();
    ASSERT_TRUE(UntilChoosing());
    EXPECT_EQ(SavePointMenuGetRow(), 1);
    EXPECT_EQ(StorySaveGetFrom(), kNormal) << "still returns where it was entered";
    SavePointMenuRelease();

    // A new visit from normal play starts on row 0 again.
    TestPhase::Running again(kSavePoint);
    ASSERT_TRUE(EnterFrom(again.Node(), kNormal));
    ASSERT_TRUE(UntilChoosing());
    EXPECT_EQ(SavePointMenuGetRow(), 0);
}

// With every layout slot taken the save point's background, menu and yes/no
// window have no layout: the menu starts, and its choices are taken.
TEST_F(SavePoint, WithoutItsLayoutsTheMenuStillChooses) {
    std::vector<int> taken;
    for (int h = BpCtlLoadReq(4618, nullptr); h >= 0; h = BpCtlLoadReq(4618, nullptr)) taken.push_back(h);
    Arrive();
    {
        TestPhase::Running running(kSavePoint);
        ASSERT_TRUE(EnterFrom(running.Node(), kNormal));
        ASSERT_TRUE(UntilChoosing(30));
        Frame41(PAD_DOWN);
        EXPECT_GT(Choose(uint16_t(pad_key[0]), 30), 0);
        EXPECT_EQ(GetGPhaseCtrl()->request, 8) << "the album";
        GetGPhaseCtrl()->request = -1;
        GetGPhaseCtrl()->current = 8;
        Frame41();
        ASSERT_TRUE(UntilChoosing(30));
        EXPECT_GT(Choose(uint16_t(pad_key[1]), 30), 0);
        EXPECT_EQ(GetGPhaseCtrl()->request, kNormal);
    }
    for (int h : taken) BpCtlRelease(h);
}

// With no window slot free the menu has no yes/no window: it starts all the
// same, its confirmation, which nobody can see, is answered with cancel at
// once, and its last row leaves. Without its layouts (every layout slot
// taken) the window goes on unseen and the confirmation takes the player's
// answer.
TEST_F(SavePoint, WithoutAWindowSlotOrItsLayoutsTheMenuGoesOn) {
    std::vector<int> taken;
    for (const bool no_slot : {true, false}) {
        SCOPED_TRACE(no_slot ? "no window slot" : "no layouts");
        if (no_slot) TestWindows::TakeEverySlot({6});
        else taken = TestWindows::TakeEveryLayoutSlot();
        Arrive();
        TestPhase::Running running(kSavePoint);
        ASSERT_TRUE(EnterFrom(running.Node(), kNormal));
        ASSERT_TRUE(UntilChoosing(30));
        EXPECT_EQ(ConfirmFrame(), no_slot ? -1 : 0);
        if (!no_slot) {
            EXPECT_EQ(ConfirmFrame(uint16_t(pad_key[1])), -1);
        }
        EXPECT_GT(Choose(uint16_t(pad_key[1]), 30), 0);
        EXPECT_EQ(GetGPhaseCtrl()->request, kNormal);
        SavePointMenuRelease();
        OutgameBgRelease();
        LayoutAnimClearAll();
        GetGPhaseCtrl()->request = -1;
    }
    for (int h : taken) BpCtlRelease(h);
}

// Phase 68 over a card that holds no game: the load screen says so, the
// player dismisses the message and so leaves the load screen. At the start of
// play (entered from 29, on a background of its own) that goes to the title
// menu; under the game-loading phase (40) it goes back there, on that
// phase's background.
class CardLoad : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        TestCard::EmptyCard();
        MemoryCardInit();
        title_start_flg.restore = 0;
    }
    void TearDown() override {
        OutgameBgRelease();
        title_start_flg.restore = 0;
        GetGPhaseCtrl()->request = -1;
        Harness::TearDown();
    }
    // One phase frame (the phase steps the layouts itself); decide is
    // pressed while the card machine waits for a message to be dismissed.
    static int Frame68(bool under_40, int* kind_seen) {
        const bool dismiss = mc_load_wrk.state == 2 && mc_load_wrk.step == 13 && (++presses_ & 1) == 0;
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = dismiss ? uint16_t(pad_key[0]) : 0;
        BpCtlFrameReset();
        const int r = one_Story_LoadGame_Mc();
        if (under_40) after_Story_LoadGame();
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = 0;
        if (OutgameBgGetKind() != OUTGAME_BG_NONE) *kind_seen = OutgameBgGetKind();
        Arrive();
        return r;
    }
    static int presses_;
};
int CardLoad::presses_ = 0;

TEST_F(CardLoad, LeavingTheLoadScreenAtTheStartOfPlayGoesToTheTitleMenu) {
    struct Case {
        int from;
        int own_bg;  // kind 0, the title movie, file 2634
        int to;
        bool layouts;  // false: every layout slot taken, so the screen has none
    } cases[] = {{29, 1, 17, true}, {40, 0, 40, true}, {29, 1, 17, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.layouts ? "" : ", without layouts"));
        std::vector<int> taken;
        if (!c.layouts)
            for (int h = BpCtlLoadReq(4618, nullptr); h >= 0; h = BpCtlLoadReq(4618, nullptr)) taken.push_back(h);
        if (!c.own_bg) OutgameBgStart(OUTGAME_BG_MENU, 4548, 1019);  // the game-loading phase's own
        TestPhase::Running running(68);
        GetGPhaseCtrl()->current = int16_t(c.from);
        GetGPhaseCtrl()->request = -1;
        int n = 0;
        while (init_Story_LoadGame_Mc() != 1 && n++ < 60) Arrive();
        ASSERT_LT(n, 60) << "started";
        running.Node().step = 0;
        int kind = OUTGAME_BG_NONE, frames = 0;
        bool messaged = false;
        while (frames++ < 600) {
            messaged |= mc_load_wrk.message != 0;
            if (Frame68(c.from == 40, &kind) == 1) break;
        }
        ASSERT_LT(frames, 600) << "left the load screen";
        EXPECT_TRUE(messaged) << "the card's state was shown";
        EXPECT_EQ(GetGPhaseCtrl()->request, c.to);
        EXPECT_EQ(title_start_flg.restore, 0) << "nothing was loaded";
        EXPECT_EQ(kind, c.own_bg ? OUTGAME_BG_MOVIE : OUTGAME_BG_MENU);
        EXPECT_EQ(OutgameBgGetKind(), c.own_bg ? OUTGAME_BG_NONE : OUTGAME_BG_MENU)
            << "its own background released, the caller's kept";
        running.Node().step = 0;
        n = 0;
        while (end_Story_LoadGame_Mc() != 1 && n++ < 60) Arrive();
        EXPECT_LT(n, 60) << "ended";
        OutgameBgRelease();
        for (int h : taken) BpCtlRelease(h);
    }
}

// The game's card icon, which the save data's making writes.
TestSound::System card_save_files([](TestSound::DataSet& set) {
    set.Add(3851, TestSound::Noise(TestCard::kIconGameSize, 3851));
});

// Phase 69 over a card that holds no save data, answered as a player does:
// Yes to making save data and to saving, then decide on the saved message,
// which the card machine takes only once the message window is open: the
// phase steps the windows itself, so the game is saved and the save screen
// left, back to the save point.
class CardSave : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        ASSERT_TRUE(card_save_files.Start());
        TestCard::EmptyCard();
        MemoryCardInit();
    }
    void TearDown() override {
        OutgameBgRelease();
        GetGPhaseCtrl()->request = -1;
        Harness::TearDown();
    }
};

TEST_F(CardSave, YesToMakingSaveDataSavesIntoTheFirstSlotAndLeaves) {
    TestPhase::Running running(69);
    GetGPhaseCtrl()->current = kSavePoint;
    GetGPhaseCtrl()->request = -1;
    int n = 0;
    while (init_Story_SaveGame_Mc() != 1 && n++ < 60) Arrive();
    ASSERT_LT(n, 60) << "started";
    running.Node().step = 0;
    std::vector<uint32_t> messages;
    int frames = 0, presses = 0;
    while (frames++ < 1500) {
        // Typed every other frame while the card machine runs with a message
        // up: Left to Yes while a question stands on No, decide otherwise.
        uint16_t key = 0;
        if (mc_save_wrk.state == 2 && mc_save_wrk.message != 0 && (++presses & 1) == 0)
            key = mc_save_wrk.choice != 0 ? uint16_t(PAD_LEFT) : uint16_t(pad_key[0]);
        if (mc_save_wrk.message != 0 && (messages.empty() || messages.back() != mc_save_wrk.message))
            messages.push_back(mc_save_wrk.message);
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = key;
        BpCtlFrameReset();
        const int r = one_Story_SaveGame_Mc();
        after_Story_SaveGame();  // the save point's, under which it runs
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = 0;
        Arrive();
        if (r == 1) break;
    }
    ASSERT_LT(frames, 1500) << "left the save screen";
    EXPECT_NE(std::find(messages.begin(), messages.end(), 20u), messages.end()) << "the game saved";
    EXPECT_EQ(mc_save_wrk.slot_flag[0], MC_SLOT_USED);
    EXPECT_EQ(GetGPhaseCtrl()->request, kSavePoint);
    running.Node().step = 0;
    n = 0;
    while (end_Story_SaveGame_Mc() != 1 && n++ < 60) Arrive();
    EXPECT_LT(n, 60) << "ended";
}

TEST(SaveGameMc, PlayTimeStandsDuringTheSaveAndCountsAfterOnlyIfItDid) {
    PLYR_WRK* const plyr = ingame_wrk.plyr;
    for (int before : {0, 1}) {
        PlayTimeSetStop(before);
        TestPhase::Running running(69);
        GetGPhaseCtrl()->current = kSavePoint;
        ASSERT_EQ(init_Story_SaveGame_Mc(), 1);
        EXPECT_EQ(PlayTimeGetStop(), 1);
        running.Node().step = 0;
        ASSERT_EQ(end_Story_SaveGame_Mc(), 1);
        EXPECT_EQ(PlayTimeGetStop(), before);
    }
    PlayTimeSetStop(0);
    ingame_wrk.plyr = plyr;
    GetGPhaseCtrl()->Init();
}

}  // namespace

}  // namespace StorySaveCases
