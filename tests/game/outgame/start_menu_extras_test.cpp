// The start menu's points shop and gallery under the real phase tables: a
// purchase at the exact price, the refusals with their messages, the save
// question only after a purchase, paging the list; locked gallery entries,
// the always-open information pages, wrapping picture pages, and a movie
// replay coming back to its entry with the start mode restored.
#include "game/outgame/start_menu_gallery.h"
#include "game/outgame/start_menu_option.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/menu_csr.h"
#include "game/common/cap_ctl.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/phase12.h"
#include "game/ingame/story_movie.h"
#include "game/outgame/finder.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/phase_handlers.h"
#include "support/screen_harness.h"

// The sprites drawn by name, recorded and drawn.
namespace StartMenuExtrasCases {
std::vector<std::string> named_sprites;
}
extern "C" void __real__Z19B2dDrawSpriteByNameiPKciiiiiffffff(int handle, const char* name, int x, int y, int r,
                                                               int g, int b, float alpha, float rot, float sx,
                                                               float sy, float cx, float cy);
extern "C" void __wrap__Z19B2dDrawSpriteByNameiPKciiiiiffffff(int handle, const char* name, int x, int y, int r,
                                                               int g, int b, float alpha, float rot, float sx,
                                                               float sy, float cx, float cy) {
    StartMenuExtrasCases::named_sprites.push_back(name ? name : "");
    __real__Z19B2dDrawSpriteByNameiPKciiiiiffffff(handle, name, x, y, r, g, b, alpha, rot, sx, sy, cx, cy);
}

namespace StartMenuExtrasCases {

namespace {

constexpr int kStory = 9, kStoryStart = 29, kStartMenu = 55;
constexpr int kTop = 80, kShop = 109, kGallery = 111, kView = 112, kInfo = 113, kReplay = 56;

// The start menu as its pages need it: its cursors, the shop's and the
// gallery menu's layouts with their hooks, and the layouts run every frame.
int menu_layout[2] = {-1, -1};

int init_Menu() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        MenuCsrInit(kTop, 1, 7, 0);
        MenuCsrInit(kShop, 1, FINDER_SLOT_NUM, 0);
        MenuCsrSetViewY(kShop, 6, 0);
        MenuCsrInit(kGallery, 1, 6, 0);
        const int language = GetSysWrk()->GetLanguage();
        menu_layout[0] = BpCtlLoadReq(4724 + language, nullptr);
        menu_layout[1] = BpCtlLoadReq(4760 + language, nullptr);
        node->step = 1;
        return 0;
    }
    for (int handle : menu_layout)
        if (BpCtlIsDataReady(handle) != 1) return 0;
    StartMenuOptionSetHooks();
    StartMenuGallerySetHooks();
    return 1;
}
void pre_Menu() {
    GetCmnFadeLayer()->Update();
    LayoutAnimMain();
    BpCtlMain();
}
int one_Menu() { return 0; }
int end_Menu() {
    for (int& handle : menu_layout) {
        BpCtlRelease(handle);
        handle = -1;
    }
    for (int csr : {kTop, kShop, kGallery}) MenuCsrRelease(csr);
    return 1;
}
int init_Quiet() { return 1; }
int one_Quiet() { return 0; }
int end_Quiet() { return 1; }

using TestPhases::Handlers;
using TestPhases::Swap;

uint16_t Decide() { return uint16_t(pad_key[0] & 0xFFFF); }
uint16_t Cancel() { return uint16_t(pad_key[1] & 0xFFFF); }

void SetPoints(uint32_t n) {
    IngameWrkSubPoint(IngameWrkGetPoint());
    IngameWrkAddPoint(n);
}

class Extras : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        saved_[0] = Swap(kStory, {init_Quiet, nullptr, one_Quiet, nullptr, end_Quiet});
        saved_[1] = Swap(kStoryStart, {init_Quiet, nullptr, one_Quiet, nullptr, end_Quiet});
        saved_[2] = Swap(kStartMenu, {init_Menu, pre_Menu, one_Menu, nullptr, end_Menu});
        GetFinderSlotWrk()->Init();
        GetFinderStateWrk()->Init();
        SetPoints(0);
        MovieReqInit();
    }
    void TearDown() override {
        end_Menu();
        Swap(kStory, saved_[0]);
        Swap(kStoryStart, saved_[1]);
        Swap(kStartMenu, saved_[2]);
        GetFinderSlotWrk()->Init();
        GetFinderStateWrk()->Init();
        SetPoints(0);
        Harness::TearDown();
    }
    // The list with its cursor on `slot`.
    static void EnterShop(int slot) {
        ASSERT_TRUE(Enter(kShop, 300));
        MenuCsrSetPos(kShop, slot);
    }
    // Answers phase 12's window with a press and waits for `back`.
    static void Answer(uint16_t press, int back) {
        ASSERT_GE(StepUntil(12, 300), 0);
        for (int i = 0; i < 20; ++i) Step();
        Press(press);
        ASSERT_GE(StepUntil(back, 300), 0);
    }

    // One frame's sprites drawn by name with the gallery's cursor on `entry`.
    static std::vector<std::string> NamedSpritesAt(int entry) {
        MenuCsrSetPos(kGallery, entry);
        named_sprites.clear();
        Step();
        return named_sprites;
    }

private:
    Handlers saved_[3];
};

TEST_F(Extras, BuyingAtTheExactPriceLeavesNoPointsAndTheSlotBought) {
    GetFinderSlotWrk()->Set(24, FINDER_SLOT_OPEN);
    SetPoints(uint32_t(start_menu_bonus[24].price));
    EnterShop(24);
    Press(Decide());
    const PHASE12_PARAM* p = Phase12GetParam();
    EXPECT_EQ(p->group, 107);
    EXPECT_EQ(p->number, 4);
    EXPECT_NE(p->kind, 2);
    EXPECT_TRUE(Sounded(SND_SE_DECIDE));
    Answer(Decide(), kShop);
    EXPECT_EQ(IngameWrkGetPoint(), 0u);
    EXPECT_EQ(GetFinderSlotWrk()->Get(24), FINDER_SLOT_BOUGHT);
    EXPECT_EQ(start_menu_option_bought, 1);

    // Leaving now asks to save: yes saves, no goes to the top page, cancel stays.
    Press(Cancel());
    EXPECT_TRUE(Changed(kShop, 12));
    p = Phase12GetParam();
    EXPECT_EQ(p->group, 107);
    EXPECT_EQ(p->number, 0);
    EXPECT_EQ(p->next_phase, 110);
    EXPECT_EQ(p->no_phase, kTop);
    EXPECT_EQ(p->cancel_phase, kShop);
}

// Leaving after a purchase asks to save. Shown, cancel on the question keeps
// the list. Asked with no window slot free, nobody sees it and its cancel
// would keep the list, where leaving asks it again: it is taken as no, and
// the shop is left for the top page without saving.
TEST_F(Extras, AfterAPurchaseAnUnseenSaveQuestionLeavesForTheTopPage) {
    GetFinderSlotWrk()->Set(24, FINDER_SLOT_OPEN);
    SetPoints(uint32_t(start_menu_bonus[24].price));
    EnterShop(24);
    Press(Decide());
    Answer(Decide(), kShop);
    ASSERT_EQ(start_menu_option_bought, 1);

    Press(Cancel());
    Answer(Cancel(), kShop);
    EXPECT_TRUE(Changed(12, kShop)) << "cancel on the question shown keeps the list";

    TestWindows::TakeEverySlot({5});
    Press(Cancel());
    EXPECT_GE(StepUntil(kTop, 60), 0) << "the shop is left";
    EXPECT_TRUE(Changed(12, kTop));
    EXPECT_FALSE(Changed(12, 110)) << "without saving";
    EXPECT_EQ(GetFinderSlotWrk()->Get(24), FINDER_SLOT_BOUGHT);
}

TEST_F(Extras, RefusedChoicesShowTheirMessageAndChangeNothing) {
    struct Case {
        int state;
        uint32_t points;
        int message;
    };
    const Case cases[] = {
        {FINDER_SLOT_LOCKED, 999999, 1},
        {FINDER_SLOT_BOUGHT, 999999, 2},
        {FINDER_SLOT_OPEN, uint32_t(start_menu_bonus[3].price - 1), 3},
        // A balance below 0 (as a damaged or foreign save may hold) is too
        // little, not a fortune: no question whose yes then does nothing.
        {FINDER_SLOT_OPEN, uint32_t(-10), 3},
    };
    EnterShop(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.message << " " << int32_t(c.points));
        GetFinderSlotWrk()->SetForce(3, c.state);
        ingame_wrk.points = c.points;
        TestWindows::sounds.clear();
        MenuCsrSetPos(kShop, 3);
        Press(Decide());
        const PHASE12_PARAM* p = Phase12GetParam();
        EXPECT_EQ(p->group, 107);
        EXPECT_EQ(p->number, c.message);
        EXPECT_EQ(p->kind, 2);
        EXPECT_EQ(p->next_phase, kShop);
        EXPECT_TRUE(Sounded(SND_SE_REFUSE));
        EXPECT_FALSE(Sounded(SND_SE_DECIDE));
        Answer(Decide(), kShop);
        EXPECT_EQ(GetFinderSlotWrk()->Get(3), c.state);
        EXPECT_EQ(IngameWrkGetPoint(), c.points);
        EXPECT_EQ(start_menu_option_bought, 0);
    }
}

TEST_F(Extras, LeavingWithoutAPurchaseGoesStraightToTheTopPage) {
    EnterShop(0);
    Press(Cancel());
    EXPECT_TRUE(Sounded(SND_SE_CANCEL));
    EXPECT_TRUE(Changed(kShop, kTop));
    EXPECT_FALSE(Changed(kShop, 12));
}

TEST_F(Extras, L1AndR1PageTheListBySixRows) {
    EnterShop(0);
    const uint16_t back = uint16_t(pad_key[16] & 0xFFFF), forward = uint16_t(pad_key[17] & 0xFFFF);
    Press(forward);
    EXPECT_EQ(MenuCsrGetPos(kShop), 6);
    EXPECT_TRUE(Sounded(SND_SE_PAGE));
    Press(forward);
    EXPECT_EQ(MenuCsrGetPos(kShop), 12);
    Press(back);
    EXPECT_EQ(MenuCsrGetPos(kShop), 6);
    EXPECT_EQ(Leaf(), kShop);
}

TEST_F(Extras, LockedEntriesAreRefusedAndTheInformationPagesAlwaysOpen) {
    ASSERT_TRUE(Enter(kGallery, 300));
    for (int entry : {0, 1, 2, 3}) {
        SCOPED_TRACE(entry);
        TestWindows::sounds.clear();
        MenuCsrSetPos(kGallery, entry);
        Press(Decide());
        EXPECT_TRUE(Sounded(SND_SE_REFUSE));
        EXPECT_EQ(Leaf(), kGallery);
    }
    MenuCsrSetPos(kGallery, 5);
    Press(Decide());
    EXPECT_TRUE(Sounded(SND_SE_DECIDE));
    ASSERT_GE(StepUntil(kInfo, 300), 0);
    Press(Cancel());
    ASSERT_GE(StepUntil(kGallery, 300), 0);
    EXPECT_EQ(MenuCsrGetPos(kGallery), 5);

    // Cancel leaves for the top page with its cursor on the gallery entry.
    Press(Cancel());
    EXPECT_TRUE(Changed(kGallery, kTop));
    EXPECT_EQ(MenuCsrGetPos(kTop), 5);
}

TEST_F(Extras, LocksShowOnTheEntriesThatCannotBeChosen) {
    GetFinderSlotWrk()->SetForce(24, FINDER_SLOT_BOUGHT);
    ASSERT_TRUE(Enter(kGallery, 300));
    for (int i = 0; i < 10; ++i) Step();
    auto count = [](const std::vector<std::string>& v, const char* name) {
        return int(std::count(v.begin(), v.end(), name));
    };
    // Entry 0 is bought: no lock on it, the other three picture and movie
    // entries locked.
    std::vector<std::string> drawn = NamedSpritesAt(0);
    EXPECT_EQ(count(drawn, "R_lockon"), 0);
    EXPECT_EQ(count(drawn, "R_lockoff"), 3);
    EXPECT_EQ(count(drawn, "R_casoru00"), 1);
    drawn = NamedSpritesAt(2);
    EXPECT_EQ(count(drawn, "R_lockon"), 1);
    EXPECT_EQ(count(drawn, "R_lockoff"), 2);
    // The information pages never show a lock.
    drawn = NamedSpritesAt(4);
    EXPECT_EQ(count(drawn, "R_lockon"), 0);
    EXPECT_EQ(count(drawn, "R_lockoff"), 3);
    EXPECT_EQ(count(drawn, "R_casoru00"), 1);
    // Entry 4 always opens.
    Press(Decide());
    EXPECT_TRUE(Sounded(SND_SE_DECIDE));
    EXPECT_GE(StepUntil(kInfo, 300), 0);
}

TEST_F(Extras, PicturePagesWrapAtTheSetsPageCounts) {
    GetFinderSlotWrk()->SetForce(24, FINDER_SLOT_BOUGHT);
    GetFinderSlotWrk()->SetForce(25, FINDER_SLOT_BOUGHT);
    ASSERT_TRUE(Enter(kGallery, 300));
    struct Case {
        int entry, pages, first_file;
    };
    for (const Case c : {Case{0, 21, 2130}, Case{1, 7, 2151}}) {
        SCOPED_TRACE(c.entry);
        MenuCsrSetPos(kGallery, c.entry);
        Press(Decide());
        ASSERT_GE(StepUntil(kView, 300), 0);
        EXPECT_EQ(start_menu_gallery_pages, c.pages);
        EXPECT_EQ(start_menu_gallery_page, 0);
        Press(PAD_LEFT);
        EXPECT_EQ(start_menu_gallery_page, c.pages - 1);
        EXPECT_EQ(StartMenuGalleryPicFile(c.entry, start_menu_gallery_page), c.first_file + c.pages - 1);
        Press(PAD_R1);
        EXPECT_EQ(start_menu_gallery_page, 0);
        Press(PAD_RIGHT);
        EXPECT_EQ(start_menu_gallery_page, 1);
        Press(Cancel());
        ASSERT_GE(StepUntil(kGallery, 300), 0);
        EXPECT_TRUE(Played("outgallary"));
        EXPECT_TRUE(Played("ingallary"));
    }
    // A set not bought shows the first set's first picture.
    GetFinderSlotWrk()->SetForce(25, FINDER_SLOT_OPEN);
    EXPECT_EQ(StartMenuGalleryPicFile(1, 3), 2130);
}

TEST_F(Extras, AReplayComesBackToItsEntryWithTheStartModeRestored) {
    GetFinderStateWrk()->ending1 = 1;
    title_start_flg.start_mode = 1;
    ASSERT_TRUE(Enter(kGallery, 300));
    MenuCsrSetPos(kGallery, 3);
    Press(Decide());
    ASSERT_GE(StepUntil(kReplay, 300), 0);
    EXPECT_EQ(title_start_flg.start_mode, 0);
    ASSERT_GE(StepUntil(kGallery, 1200), 0);
    EXPECT_TRUE(Changed(kReplay, 67));
    EXPECT_EQ(MenuCsrGetPos(kGallery), 3);
    EXPECT_EQ(title_start_flg.start_mode, 1);
    title_start_flg.start_mode = 0;
}

}  // namespace

}  // namespace StartMenuExtrasCases
