// The camera upgrade menu under the screen harness, run in the camera
// phase's calling order over a synthetic layout: the level rules and costs,
// the page flips, purchases on the basic and lens level pages, and the
// equipment page's states. The pages' sprite and number draws are recorded.
#include "game/menu/menuCam.h"
#include "game/menu/menuCamLv.h"

#include <gtest/gtest.h>

#include "game/2d/BpCtl.h"
#include "game/2d/bp_obj.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_wdw.h"
#include "game/ingame/ingame_wrk.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_lens.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_equip.h"
#include "game/player/plyr_param.h"
#include "game/player/plyr_wrk.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/packet_buf_mgr.h"
#include "game/system/pad_wrk.h"
#include "support/cam_menu_files.h"
#include "support/screen_harness.h"
#include "tests/game/menu/menu_draw_record.h"

#include <string>
#include <vector>

namespace MenuDrawRecord {

// Runs the camera menu frame by frame and judges it by what it drew, the message it gave the
// window, the sounds played and the globals it changed. The two wrapped draw functions below
// append to these lists and then call the real ones. CamMenu::Frame empties both lists first, so a
// check sees the latest frame only. The cost and level functions are tested first without a menu;
// the page tests then go through OpenMenu and Flip, and read levels, points and equipment back
// from the game's own work areas.
std::vector<Draw> draws;
std::vector<Number> numbers;

}  // namespace MenuDrawRecord

using MenuDrawRecord::Draw;
using MenuDrawRecord::draws;
using MenuDrawRecord::Number;
using MenuDrawRecord::numbers;

extern "C" {
int __real__Z19B2dDrawSpriteDirectPK13B2D_HOOK_ARGS(const B2D_HOOK_ARGS* args);
// The linker's wrap option sends calls of B2dDrawSpriteDirect here, and the __real_ name reaches
// the function itself. Both names carry the mangled C++ signature, so they must be rewritten when
// a parameter type changes. Being extern "C" keeps them from being mangled a second time.
int __wrap__Z19B2dDrawSpriteDirectPK13B2D_HOOK_ARGS(const B2D_HOOK_ARGS* args) {
    // Recorded before the real call, while the item name and the draw handle, which are not among
    // the arguments, still belong to this sprite.
    draws.push_back({MenuCamDrawName(), int(args->slot[5]), int(args->slot[6]), int(args->slot[9]), BpGetDrawHandle()});
    return __real__Z19B2dDrawSpriteDirectPK13B2D_HOOK_ARGS(args);
}
int __real__Z14B2dNumDrawFontiiPKciiii(int, int, const char*, int, int, int, int);
int __wrap__Z14B2dNumDrawFontiiPKciiii(int value, int layout, const char* font, int x, int y, int alpha, int digits) {
    // The record puts the layout before the value, the reverse of the parameters. A null font is
    // stored as an empty text, since a std::string must not be built from a null pointer.
    numbers.push_back({layout, value, font ? font : "", x, y, alpha, digits});
    return __real__Z14B2dNumDrawFontiiPKciiii(value, layout, font, x, y, alpha, digits);
}
}

namespace MenuCamCases {

namespace {

using TestCamMenu::X;
using TestCamMenu::Y;

// Expected when a purchase is answered with yes, and expected to stay silent when it is answered
// with no.
constexpr uint32_t kBuySound = 0x1A9B0006;

// Holds the menu and the helpers that play frames and search their draws. The tests start as
// character 0 with no points, no lenses and all levels at 0, and add what they need before
// OpenMenu.
class CamMenu : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        draws.clear();
        numbers.clear();
        ingame_wrk.points = 0;
        ingame_wrk.world = 0;
        PlyrSetCurrent(0);
        for (PLYR_WRK& p : plyr_wrk) p.cam_lv_charge = p.cam_lv_range = p.cam_lv_finder = 0;
        PlyrEquipLvClear();
        GetLensWrk()->Init();
        GetFilmWrk()->type = 0;
        // Shows compares with the message held here, so one left by an earlier test could pass for
        // a new one.
        menu_wdw = MENU_WDW{};
    }
    void TearDown() override {
        // The menu goes before the harness it runs on is torn down. A test that has deleted the
        // menu itself sets the pointer to null, which makes this delete harmless.
        delete menu;
        menu = nullptr;
        Harness::TearDown();
    }

    // Constructs and loads the menu, waits until it is ready, opens it and
    // lets the window open.
    void OpenMenu(bool window = true) {
        menu = new CmenuCamMain();
        menu->Load();
        int ready = 0;
        // IsReady is asked before each round, so loading stops as soon as the menu is ready. The
        // limit of 60 turns a load that does not finish into a failed check instead of an endless
        // loop.
        for (int i = 0; i < 60 && !(ready = menu->IsReady()); ++i) {
            Arrive();
            LayoutAnimMain();
            BpCtlFrameReset();
            BpCtlMain();
        }
        ASSERT_TRUE(ready);
        menu->Open();
        for (int i = 0; i < 6; ++i) Frame();
        // State 2 is the fully open window. A test that has used up the window slots passes false,
        // because wdw_slot is then -1 and there is no state to read.
        if (window) ASSERT_EQ(LayoutAnimGetState(menu->wdw_slot), 2);
        TestWindows::ClearRecords();
    }
    // One frame of the camera phase with these presses: the windows, then
    // the menu's Run and Draw (the layouts draw once, in the HUD's step);
    // this frame's draws are kept.
    void Frame(uint16_t pressed = 0) {
        // A press is set as pressed, repeat and held together for one frame, and is cleared again
        // below so that code run outside Frame does not see it.
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = pressed;
        draws.clear();
        numbers.clear();
        BpCtlFrameReset();
        LayoutAnimMain();
        run_result = menu->Run();  // the HUD's step draws the layouts
        menu->Draw();
        BpCtlMain();
        // The frame's end: the packets go out and the next buffer starts
        // empty (the basic and lens pages live behind the packets).
        GetPacketBufMgr()->Kick();
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = 0;
        Arrive();
    }
    // The empty second frame lets the press take effect and be drawn. It also ends a cursor move,
    // during which the lens page ignores confirm.
    void Tap(uint16_t pressed) {
        Frame(pressed);
        Frame();
    }
    // A flip by the button and the frames until it has finished; the page.
    int Flip(uint16_t button) {
        Frame(button);
        // next_page is 0 or more while a flip runs and -1 at rest. The extra frame after the loop
        // makes the recorded draws those of the new page at rest.
        for (int i = 0; i < 30 && menu->next_page >= 0; ++i) Frame();
        EXPECT_EQ(menu->next_page, -1);
        Frame();
        return menu->cur_page;
    }
    // Answers the menu window's yes/no: yes moves the choice onto yes first.
    void Answer(bool yes) {
        // The question starts on no, so yes takes two frames and no takes one. Tests that count
        // frames after a purchase start counting after the second.
        if (yes) Frame(PAD_RIGHT);
        Frame(yes ? PAD_CROSS : PAD_TRIANGLE);
    }
    // The draws and numbers of the current page's layout.
    int Page() const { return menu->GetPage()->handle; }
    // A negative y counts the item at any height. Draws of other layouts are left out, so an item
    // of the same name elsewhere does not count.
    int Count(const char* item, int y = -1) const {
        int n = 0;
        for (const Draw& d : draws) n += d.layout == Page() && d.item == item && (y < 0 || d.y == y);
        return n;
    }
    // Gives the first match, or null. The pointer goes into draws and is invalid after the next
    // Frame, which empties the list; the same holds for NumberAt and numbers.
    const Draw* Find(const char* item) const {
        for (const Draw& d : draws)
            if (d.layout == Page() && d.item == item) return &d;
        return nullptr;
    }
    const Number* NumberAt(int x, int y) const {
        for (const Number& n : numbers)
            if (n.layout == Page() && n.x == x && n.y == y) return &n;
        return nullptr;
    }
    // A number record holds no item name, so the name is turned into the item's position in the
    // synthetic layout and the number drawn exactly there is looked up.
    const Number* NumberAt(const char* item) const {
        const int id = TestCamMenu::NameId(item);
        return NumberAt(X(id), Y(id));
    }
    static bool Shows(int group, int number) { return menu_wdw.group == group && menu_wdw.number == number; }

    CmenuCamMain* menu = nullptr;
    int run_result = 0;
};

// ---- Levels and costs -------------------------------------------------------------

TEST(CamLevels, EveryCostCellThroughTheLookUp) {
    // cost is indexed by character, then by the level already reached. Ids 0 to 8 are lenses and
    // 2000 to 2004 the camera's own stats. Lens 1 for character 0 at level 0 costs 15000, the sum
    // the lens page test pays.
    struct Row {
        int id;
        int cost[3][3];
    };
    const Row rows[] = {
        {0, {{10000, 15000, 20000}, {0, 0, 0}, {0, 0, 0}}},
        {1, {{15000, 25000, 35000}, {0, 0, 0}, {15000, 25000, 35000}}},
        {2, {{20000, 35000, 50000}, {0, 0, 0}, {20000, 35000, 50000}}},
        {3, {{20000, 35000, 50000}, {0, 0, 0}, {20000, 35000, 50000}}},
        {4, {{0, 0, 0}, {0, 0, 0}, {10000, 15000, 20000}}},
        {5, {{15000, 25000, 35000}, {0, 0, 0}, {15000, 25000, 35000}}},
        {6, {{10000, 15000, 20000}, {0, 0, 0}, {10000, 15000, 20000}}},
        {7, {{10000, 15000, 20000}, {0, 0, 0}, {10000, 15000, 20000}}},
        {8, {{0, 0, 0}, {0, 0, 0}, {15000, 25000, 35000}}},
        {2000, {{10000, 20000, 40000}, {15000, 30000, 50000}, {10000, 20000, 40000}}},
        {2001, {{10000, 20000, 40000}, {15000, 30000, 50000}, {10000, 20000, 40000}}},
        {2002, {{10000, 20000, 40000}, {15000, 30000, 50000}, {10000, 20000, 40000}}},
        {2003, {{10000, 15000, 20000}, {20000, 40000, 60000}, {10000, 15000, 20000}}},
        {2004, {{10000, 15000, 20000}, {20000, 40000, 60000}, {0, 0, 0}}},
    };
    for (const Row& r : rows)
        for (int c = 0; c < 3; ++c)
            for (int l = 0; l < 3; ++l) EXPECT_EQ(UpCostGet(c, r.id, l), r.cost[c][l]) << r.id << " " << c << " " << l;
    // The two kinds of failure differ: an unknown id gives -1, while a known id with a character
    // or level out of range gives 0.
    EXPECT_EQ(UpCostGet(0, 9, 0), -1);
    EXPECT_EQ(UpCostGet(0, 1999, 1), -1);
    EXPECT_EQ(UpCostGet(0, 0, -1), 0);
    EXPECT_EQ(UpCostGet(3, 0, 0), 0);
    EXPECT_EQ(UpCostGet(-1, 2000, 0), 0);
    // Kinds 1-4 read rows 2001-2004; any other kind row 2000.
    for (int kind : {1, 2, 3, 4}) EXPECT_EQ(CamLvGetCost(1, kind, 2), UpCostGet(1, 2000 + kind, 2));
    // 30000 is row 2000 for character 1 at level 1, the row an unknown kind falls back to.
    for (int kind : {0, 5, -1, 99}) EXPECT_EQ(CamLvGetCost(1, kind, 1), 30000);
    EXPECT_EQ(CamLvGetCost(0, 3, -1), 0);
    EXPECT_EQ(CamLvGetCost(3, 3, 0), 0);
}

class CamLevelsPlay : public testing::Test {
protected:
    void SetUp() override {
        PlyrEquipLvClear();
        GetLensWrk()->Init();
        for (PLYR_WRK& p : plyr_wrk) p.cam_lv_charge = p.cam_lv_range = p.cam_lv_finder = 0;
    }
    void TearDown() override {
        PlyrEquipLvClear();
        PlyrSetCurrent(0);
    }
};

TEST_F(CamLevelsPlay, RowsFollowWhatTheCharacterOwns) {
    // kind3 and kind4 are the kinds shown in rows 3 and 4, and -1 marks a row that is absent. sp3
    // and sp4 are looked up by kind, not by row, so they can differ from what the row suggests.
    struct Case {
        int chr;
        std::vector<int> owned;
        int kind3, kind4, sp3, sp4, rows;  // rows: 3 + the special rows
    };
    // In the first case character 1 owns only slot 5: kind 4 moves up into row 3, row 4 is empty,
    // and special 3 is still found under kind 4. Character 0 has kind 3 without owning anything,
    // and character 2 gets no row from slots 2 and 5.
    const Case cases[] = {
        {1, {5}, 4, -1, -1, 3, 4},     {1, {2, 5}, 3, 4, 2, 3, 5}, {1, {}, -1, -1, -1, -1, 3},
        {1, {2}, 3, -1, 2, -1, 4},     {0, {}, 3, -1, 0, -1, 4},   {0, {0}, 3, 4, 0, 1, 5},
        {2, {0, 2, 5}, 3, -1, 0, -1, 4},
    };
    for (const Case& c : cases) {
        // Equipment is cleared in every round, or the slots of one case would add rows to the
        // next.
        PlyrEquipLvClear();
        for (int slot : c.owned) PlyrEquipObtain(slot);
        PlyrSetCurrent(c.chr);
        SCOPED_TRACE(c.chr);
        EXPECT_EQ(CamLvGetKind(3), c.kind3);
        EXPECT_EQ(CamLvGetKind(4), c.kind4);
        EXPECT_EQ(CamLvGetSpKind(3), c.sp3);
        EXPECT_EQ(CamLvGetSpKind(4), c.sp4);
        EXPECT_EQ(3 + CamLvSpGetEquip(3) + CamLvSpGetEquip(4), c.rows);
        for (int row : {0, 1, 2}) EXPECT_EQ(CamLvGetKind(row), row);
        EXPECT_EQ(CamLvGetKind(-1), -1);
        EXPECT_EQ(CamLvGetKind(5), -1);
    }
    PlyrSetCurrent(2);
    // -1 means that this character lacks the kind, while a kind that does not exist gives 0.
    EXPECT_EQ(CamLvGet(4), -1);
    EXPECT_EQ(CamLvGet(7), 0);
}

TEST_F(CamLevelsPlay, EveryStatRisesToThreeAndStops) {
    // Character 0: charge, finder, range, camera grade, flash level.
    PlyrSetCurrent(0);
    PlyrEquipObtain(0);
    for (int kind = 0; kind < 5; ++kind) {
        // Five rises for three levels: the last two must be ignored without an error.
        for (int i = 0; i < 5; ++i) CamLvUp(kind);
        EXPECT_EQ(CamLvGet(kind), 3) << kind;
    }
    // For character 0 kind 3 is stored as the lens work's grade and kind 4 as equipment level 1,
    // so both are read at their source as well as through CamLvGet.
    EXPECT_EQ(GetLensWrk()->GetGrade(0), 3);
    EXPECT_EQ(PlyrGetEquipLv(1), 3);
    // Character 1's specials are the equipment levels 4 and 6.
    PlyrSetCurrent(1);
    PlyrEquipObtain(2);
    PlyrEquipObtain(5);
    for (int i = 0; i < 2; ++i) CamLvUp(3);
    EXPECT_EQ(PlyrGetEquipLv(4), 2);
    for (int i = 0; i < 5; ++i) CamLvUp(3), CamLvUp(4);
    EXPECT_EQ(PlyrGetEquipLv(4), 3);
    EXPECT_EQ(PlyrGetEquipLv(6), 3);
    // Character 2 has no kind 4: nothing changes.
    PlyrSetCurrent(2);
    CamLvUp(4);
    EXPECT_EQ(CamLvGet(4), -1);
    // Character 0's finder after two purchases: 2 + 2 of 5 pips.
    PlyrSetCurrent(0);
    // The loop at the top left the finder at 3, so it is put back to 0 before the two purchases
    // are counted.
    plyr_wrk[0].cam_lv_finder = 0;
    CamLvUp(1);
    CamLvUp(1);
    EXPECT_EQ(CamLvGetBase(1) + CamLvGet(1), 4);
    EXPECT_EQ(CamLvGetBase(1) + CAM_LV_MAX, 5);
}

// ---- The frame and the flips ---------------------------------------------------------

TEST_F(CamMenu, PagesFlipInTheirOrderAndSetUpOnce) {
    // One lens is enough to bring the lens page into the flips; the next test shows the order
    // without it.
    GetLensWrk()->AddHave(0, 0);
    OpenMenu();
    EXPECT_EQ(menu->cur_page, MENU_CAM_PAGE_STAT);
    EXPECT_EQ(Flip(PAD_RIGHT), MENU_CAM_PAGE_BASIC);
    EXPECT_TRUE(Sounded(SND_SE_PAGE));
    EXPECT_EQ(Flip(PAD_R2), MENU_CAM_PAGE_LENS);
    CmenuCamStLens* lens = GetMenuCamStLens();
    // Taken on the first visit and compared after two more visits. A page that built its cursor
    // again would normally hold another pointer.
    const B2D_GRID_SPR* spr = lens->csr_spr[0];
    ASSERT_NE(spr, nullptr);
    EXPECT_EQ(Flip(PAD_RIGHT), MENU_CAM_PAGE_STAT);
    EXPECT_EQ(Flip(PAD_L2), MENU_CAM_PAGE_LENS);
    EXPECT_EQ(Flip(PAD_LEFT), MENU_CAM_PAGE_BASIC);
    EXPECT_EQ(Flip(PAD_L2), MENU_CAM_PAGE_STAT);
    EXPECT_EQ(Flip(PAD_L2), MENU_CAM_PAGE_LENS);
    // Each page was set up once.
    EXPECT_EQ(lens->csr_spr[0], spr);
    EXPECT_EQ(GetMenuCamStat()->sel.count, 3);
    EXPECT_EQ(menu->setup_pending, 0);
}

TEST_F(CamMenu, WithoutALensOnlyTheFirstTwoPagesFlip) {
    OpenMenu();
    // With the lens page left out both directions lead to the other page, so left from the first
    // page goes to the basic page. The lens page's handle stays -1, as it was given no layout.
    EXPECT_EQ(Flip(PAD_LEFT), MENU_CAM_PAGE_BASIC);
    EXPECT_EQ(Flip(PAD_L2), MENU_CAM_PAGE_STAT);
    EXPECT_EQ(Flip(PAD_R2), MENU_CAM_PAGE_BASIC);
    EXPECT_EQ(Flip(PAD_RIGHT), MENU_CAM_PAGE_STAT);
    EXPECT_EQ(menu->pages[MENU_CAM_PAGE_LENS]->handle, -1);
}

TEST_F(CamMenu, CancelClosesInTheCallingOrder) {
    OpenMenu();
    Frame(PAD_TRIANGLE);
    EXPECT_NE(run_result, 0);
    EXPECT_TRUE(Sounded(SND_SE_CANCEL));
    // The order matters: Run reports the wish to leave, Close starts the closing movements, and
    // the menu may be deleted only after IsClosed. Meanwhile only UpdateHud is called, no longer
    // Run or Draw.
    menu->Close();
    EXPECT_TRUE(Played("out"));
    EXPECT_TRUE(Played("cn_daisi_out"));
    EXPECT_EQ(menu->wdw_slot, -1);
    EXPECT_EQ(menu_wdw.keep_open, 0);
    int closed = 0;
    for (int i = 0; i < 30 && !(closed = menu->IsClosed()); ++i) {
        menu->UpdateHud();
        BpCtlFrameReset();
        BpCtlMain();
    }
    EXPECT_TRUE(closed);
    delete menu;
    menu = nullptr;
    // The menu clears its global pointer when it is deleted, so later callers get null and not a
    // dangling pointer.
    EXPECT_EQ(GetMenuCamMain(), nullptr);
}

// ---- The basic page -------------------------------------------------------------------

class CamBasic : public CamMenu {
protected:
    void OpenBasic(bool window = true) {
        OpenMenu(window);
        ASSERT_EQ(Flip(PAD_R2), MENU_CAM_PAGE_BASIC);
        // Drops the records of the flip, so that its page sound is not taken for one made by the
        // test.
        TestWindows::ClearRecords();
    }
};

TEST_F(CamBasic, ExactlyTheCostBuysAndTheLevelRisesOnTheThirtyFourthFrame) {
    // Row 2000 asks 10000 of character 0 at level 0, so this is the smallest sum that buys and it
    // leaves 0.
    ingame_wrk.points = 10000;
    OpenBasic();
    Frame(PAD_CROSS);
    EXPECT_TRUE(Shows(MENU_CAM_MSG_GROUP, 0));
    EXPECT_EQ(menu_wdw.yes_no, 1);
    Answer(true);
    EXPECT_EQ(ingame_wrk.points, 0u);
    EXPECT_TRUE(Sounded(kBuySound));
    EXPECT_EQ(menu_wdw.yes_no, 0);
    // The points go at the answer, but the level waits for the shine: it is still 0 after 33
    // frames and rises on the next. In between the purchase is paid for and not yet given.
    for (int frame = 1; frame <= 33; ++frame) {
        Frame();
        ASSERT_EQ(PlyrGetCamLvCharge(0), 0) << frame;
    }
    Frame();
    EXPECT_EQ(PlyrGetCamLvCharge(0), 1);
    // Ten further frames show that the level rises once, not on each frame after the wait.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(PlyrGetCamLvCharge(0), 1);
    EXPECT_EQ(GetMenuCamBasic()->seq.index, 0);  // back at the top
}

// With every window slot taken the menu runs without its window: the
// purchase question nobody can see is answered with cancel (nothing bought,
// the cancel sound) and the page is left by cancel.
TEST_F(CamBasic, APurchaseQuestionWithoutAWindowSlotIsCancelled) {
    // Every slot is started and held before the menu is opened, so the menu finds none for its
    // window and keeps wdw_slot at -1.
    for (int type = 0; type < LAYOUT_ANIM_SLOTS; ++type) LayoutAnimSetFlag(LayoutAnimStart(type, 0), LAYOUT_ANIM_HOLD);
    ingame_wrk.points = 10000;
    OpenBasic(false);
    ASSERT_EQ(menu->wdw_slot, -1);
    Frame(PAD_CROSS);
    EXPECT_EQ(menu_wdw.yes_no, 1) << "asked";
    // No button is pressed in this frame; the cancel comes from the menu itself, one frame after
    // the question was asked.
    Frame();
    EXPECT_TRUE(Sounded(SND_SE_CANCEL));
    EXPECT_EQ(ingame_wrk.points, 10000u);
    EXPECT_EQ(GetMenuCamBasic()->seq.index, 0) << "back at the top";
    Frame(PAD_TRIANGLE);
    EXPECT_NE(run_result, 0) << "the page is left";

}

TEST_F(CamBasic, AShineThatEndsEarlyStillRaisesTheStat) {
    ingame_wrk.points = 50000;
    OpenBasic();
    Tap(PAD_DOWN);
    Frame(PAD_CROSS);
    Answer(true);
    EXPECT_EQ(ingame_wrk.points, 40000u);
    // Ending the shine by hand ends the wait: the finder rises on the very next frame instead of
    // the 34th. The frame after that checks that it does not rise twice.
    menu->shine->Release();
    Frame();
    EXPECT_EQ(PlyrGetCamLvFinder(0), 1);
    Frame();
    EXPECT_EQ(PlyrGetCamLvFinder(0), 1);
}

TEST_F(CamBasic, RefusalsAndNoChangeNothing) {
    // One point short of the cost, so the page shows a message in place of the yes/no question.
    ingame_wrk.points = 9999;
    OpenBasic();
    Frame(PAD_CROSS);
    EXPECT_TRUE(Shows(MENU_CAM_MSG_GROUP, 1));
    EXPECT_EQ(menu_wdw.yes_no, 0);
    Tap(PAD_CROSS);
    TestWindows::ClearRecords();

    ingame_wrk.points = 10000;
    Frame(PAD_CROSS);
    Answer(false);
    EXPECT_TRUE(Sounded(SND_SE_CANCEL));
    EXPECT_FALSE(Sounded(kBuySound));
    EXPECT_EQ(ingame_wrk.points, 10000u);
    // Longer than the 34 frames a purchase needs, so a level bought by mistake would have shown by
    // now.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(PlyrGetCamLvCharge(0), 0);

    // At level 3: message 2, and the cost shown is 0.
    plyr_wrk[0].cam_lv_charge = 3;
    Frame(PAD_CROSS);
    EXPECT_TRUE(Shows(MENU_CAM_MSG_GROUP, 2));
    EXPECT_EQ(ingame_wrk.points, 10000u);
    const Number* cost = NumberAt("Num_1buy06_R");
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->value, 0);
    EXPECT_EQ(cost->font, "R_num_buy_0");
    const Number* other = NumberAt("Num_2buy06_R");
    // Only the row under the cursor uses the buy font. The row below is still at level 0, so it
    // shows its full cost in the select font.
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->value, 10000);
    EXPECT_EQ(other->font, "R_num_select_0");
}

TEST_F(CamBasic, PipsShowBasePlusLevelAndRowsWrap) {
    plyr_wrk[0].cam_lv_finder = 2;
    OpenBasic();
    const int pips = 1366;  // the finder row's pip row
    // Base 2 plus level 2 gives 4 blue pips. The row has room for base 2 plus the maximum 3, so 5
    // sockets are drawn and 5 - 4 = 1 pip stays dark. The closing piece sits five item widths
    // after the first.
    EXPECT_EQ(Count("R_tama_ao", Y(pips)), 4);
    EXPECT_EQ(Count("R_tamaana_01", Y(pips)), 5);
    EXPECT_EQ(Count("R_tama_kuro", Y(pips)), 1);
    const Draw* cap = nullptr;
    for (const Draw& d : draws)
        if (d.item == "R_tamaana_02" && d.y == Y(pips)) cap = &d;
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->x, X(pips) + 5 * TestCamMenu::kItemW);
    // Character 0 without the flash: four rows, row 3 wraps to row 0.
    EXPECT_EQ(Count("R_tamaana_00"), 4);
    EXPECT_EQ(Count("R_lve_04"), 1);  // the finder's 2 + 2
    for (int i = 0; i < 3; ++i) Tap(PAD_DOWN);
    EXPECT_EQ(GetMenuCamBasic()->Row(), 3);
    EXPECT_TRUE(Sounded(SND_SE_CURSOR));
    EXPECT_EQ(Count("R_special_l_03"), 1);
    EXPECT_TRUE(Shows(MENU_CAM_MSG_GROUP, 7));
    Tap(PAD_DOWN);
    EXPECT_EQ(GetMenuCamBasic()->Row(), 0);
}

// ---- The lens level page ----------------------------------------------------------------

class CamLens : public CamMenu {
protected:
    // The lenses must be owned before the flip, since the page cannot be reached without one. L2
    // on the first page goes backwards straight to the lens page.
    void OpenLens() {
        // Character 0's column holds seven lenses.
        for (int lens : {0, 1, 2, 3, 5, 6, 7}) GetLensWrk()->AddHave(lens, 0);
        OpenMenu();
        ASSERT_EQ(Flip(PAD_L2), MENU_CAM_PAGE_LENS);
        TestWindows::ClearRecords();
    }
};

TEST_F(CamLens, SevenLensesScrollSixRows) {
    OpenLens();
    CmenuCamStLens* page = GetMenuCamStLens();
    ASSERT_EQ(page->count, 7);
    EXPECT_TRUE(page->bar->IsScrollable());
    // Six rows fit on the page and each lens has three levels, all still dark at level 0: 18 pips
    // for the rows shown, not 21 for the seven owned.
    EXPECT_EQ(Count("R_tama_r_kuro"), 6 * 3);
    ASSERT_NE(NumberAt("Num_6buy06_renz_R"), nullptr);
    EXPECT_EQ(NumberAt("Num_6buy06_renz_R")->value, 10000);  // lens 7
    for (int i = 0; i < 6; ++i) Tap(PAD_DOWN);
    // Index 6 is one past the six visible rows, so the top row becomes 6 - 5 = 1 and the cursor
    // stays on the bottom row.
    EXPECT_EQ(page->CurIndex(), 6);
    EXPECT_EQ(page->TopRow(), 1);
    // Looked up again because the earlier frames emptied the list. The bottom row now shows lens 5
    // where it showed lens 7, so the page's order is not that of the lens numbers.
    const Number* last = NumberAt("Num_6buy06_renz_R");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->value, 15000);  // lens 5
    EXPECT_EQ(last->font, "R_num_buy_r_0");
    EXPECT_EQ(Count("R renz_stp_s"), 1);
    EXPECT_EQ(Count("R renz_blast_s"), 0);
    // The help message of a lens is 13 plus its number, here lens 5 and message 18.
    EXPECT_TRUE(Shows(MENU_CAM_MSG_GROUP, 13 + 5));
}

TEST_F(CamLens, ConfirmWhileMovingDoesNothingAndLevelThreeRefuses) {
    ingame_wrk.points = 100000;
    OpenLens();
    // Both buttons arrive in one frame: the cursor starts to move and the confirm is dropped. The
    // empty frame below lets the move end before the real confirm.
    Frame(PAD_DOWN | PAD_CROSS);
    EXPECT_EQ(menu_wdw.yes_no, 0);
    EXPECT_FALSE(Sounded(SND_SE_DECIDE));
    Frame();

    // Lens 1 bought: points at yes, the level on the 34th frame.
    Frame(PAD_CROSS);
    EXPECT_TRUE(Shows(MENU_CAM_MSG_GROUP, 10));
    Answer(true);
    EXPECT_EQ(ingame_wrk.points, 85000u);
    for (int i = 0; i < 33; ++i) Frame();
    EXPECT_EQ(GetLensWrk()->GetLevel(1, 0), 0);
    Frame();
    EXPECT_EQ(GetLensWrk()->GetLevel(1, 0), 1);
    for (int i = 0; i < 10; ++i) Frame();

    // The purchase gave level 1, so two more rises reach the limit of 3, where the page refuses
    // and shows a cost of 0.
    for (int i = 0; i < 2; ++i) GetLensWrk()->LevelUp(1, 0);
    Frame(PAD_CROSS);
    EXPECT_TRUE(Shows(MENU_CAM_MSG_GROUP, 12));
    EXPECT_EQ(NumberAt("Num_2buy06_renz_R")->value, 0);
    Tap(PAD_CROSS);
    ingame_wrk.points = 9999;
    // Moves up to lens 0, still at level 0 and costing 10000. On lens 1 the level limit would
    // answer with message 12 before the lack of points could be tested.
    Tap(PAD_UP);
    Frame(PAD_CROSS);
    EXPECT_TRUE(Shows(MENU_CAM_MSG_GROUP, 11));
}

// ---- The equipment page -------------------------------------------------------------------

TEST_F(CamMenu, SwitchingTheMultiSlotFunctionOffEmptiesTheOtherSlots) {
    LENS_WRK* lens = GetLensWrk();
    for (int l : {0, 1, 2}) lens->AddHave(l, 0);
    lens->AddFunc(0);
    for (int s : {0, 1, 2}) lens->SetEquip(s, s, 0);
    OpenMenu();
    CmenuCamStat* page = GetMenuCamStat();
    // The slot cursor is placed on slot 2 so that its return to 0, once the function is off, can
    // be noticed.
    page->csr[CmenuCamStat::STATE_SLOT].SetPos(0, 2);
    Tap(PAD_DOWN);
    Tap(PAD_DOWN);
    ASSERT_EQ(page->TopRow(), 3);
    Tap(PAD_CROSS);
    ASSERT_EQ(page->state, CmenuCamStat::STATE_FUNC);
    EXPECT_TRUE(Shows(MENU_CAM_STAT_MSG_GROUP, 30));
    // Switching the function off keeps the lens in slot 0 and empties slots 1 and 2; 255 marks an
    // empty slot.
    Tap(PAD_CROSS);
    EXPECT_FALSE(lens->GetFunc(0));
    EXPECT_EQ(lens->GetEquip(0, 0), 0);
    EXPECT_EQ(lens->GetEquip(1, 0), 255);
    EXPECT_EQ(lens->GetEquip(2, 0), 255);
    EXPECT_EQ(page->csr[CmenuCamStat::STATE_SLOT].axis[0].pos, 0);
    Tap(PAD_TRIANGLE);
    EXPECT_EQ(page->state, CmenuCamStat::STATE_TOP);
}

TEST_F(CamMenu, ALensEquippedElsewhereEmptiesTheChosenSlot) {
    LENS_WRK* lens = GetLensWrk();
    for (int l : {0, 1}) lens->AddHave(l, 0);
    lens->AddFunc(0);
    lens->SetEquip(0, 0, 0);
    // Lens 1 starts in slot 2 while slot 0 is the one being edited. Choosing it there must neither
    // put the lens in two slots nor move it: slot 0 becomes 255 and slot 2 keeps lens 1.
    lens->SetEquip(2, 1, 0);
    OpenMenu();
    CmenuCamStat* page = GetMenuCamStat();
    Tap(PAD_DOWN);
    Tap(PAD_CROSS);
    ASSERT_EQ(page->state, CmenuCamStat::STATE_SLOT);
    EXPECT_TRUE(Shows(MENU_CAM_STAT_MSG_GROUP, 3));
    Tap(PAD_CROSS);
    ASSERT_EQ(page->state, CmenuCamStat::STATE_LENS);
    Tap(PAD_RIGHT);  // lens 1
    EXPECT_TRUE(Shows(MENU_CAM_STAT_MSG_GROUP, 29));
    Tap(PAD_CROSS);
    EXPECT_EQ(lens->GetEquip(0, 0), 255);
    EXPECT_EQ(lens->GetEquip(2, 0), 1);
    EXPECT_EQ(page->state, CmenuCamStat::STATE_SLOT);
}

TEST_F(CamMenu, WithoutTheMultiSlotTheLensRowEditsSlotZero) {
    LENS_WRK* lens = GetLensWrk();
    for (int l : {0, 1}) lens->AddHave(l, 0);
    OpenMenu();
    CmenuCamStat* page = GetMenuCamStat();
    Tap(PAD_DOWN);
    ASSERT_EQ(page->TopRow(), 2);
    Tap(PAD_CROSS);
    // With a single slot there is nothing to choose, so the slot state is skipped on the way in,
    // and on the way back the page returns directly to the top state.
    EXPECT_EQ(page->state, CmenuCamStat::STATE_LENS);
    EXPECT_TRUE(Shows(MENU_CAM_STAT_MSG_GROUP, 20));
    Tap(PAD_CROSS);
    EXPECT_EQ(lens->GetEquip(0, 0), 0);
    EXPECT_EQ(page->state, CmenuCamStat::STATE_TOP);
    // Without functions the top cursor wraps over the function row.
    Tap(PAD_DOWN);
    EXPECT_EQ(page->TopRow(), 1);
}

TEST_F(CamMenu, FilmRowBlinksAndDimsTheOtherRows) {
    GetFilmWrk()->type = 4;
    OpenMenu();
    const Number* type = NumberAt(X(1151), Y(1151));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->value, 0);
    EXPECT_EQ(type->digits, 2);
    EXPECT_EQ(type->font, "R_num_film_00");
    ASSERT_NE(Find("R_renz_01"), nullptr);
    EXPECT_EQ(Find("R_renz_01")->alpha, 128);

    CmenuCamStat* page = GetMenuCamStat();
    Frame(PAD_CROSS);
    ASSERT_EQ(page->state, CmenuCamStat::STATE_FILM);
    EXPECT_FLOAT_EQ(page->Blink(), 1.0f);
    for (int i = 0; i < 20; ++i) Frame();
    // The blink falls in a straight line from 1.0 to 0.3125 over 40 frames. After 20 it has lost
    // half of 0.6875 and stands at 0.65625; after 40 it is at the lowest value, and the next frame
    // rises again.
    EXPECT_FLOAT_EQ(page->Blink(), 1.0f - (1.0f - 0.3125f) / 2.0f);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(page->Blink(), 0.3125f);
    Frame();
    EXPECT_GT(page->Blink(), 0.3125f);
    // The rows not being edited are drawn at half of 128, while the film row's own item stays at
    // 128 during the blink.
    EXPECT_EQ(Find("R_renz_01")->alpha, 64);
    EXPECT_EQ(Find("R_soubikinou01")->alpha, 64);
    EXPECT_EQ(Find("R_film_01")->alpha, 128);
    EXPECT_TRUE(Shows(MENU_CAM_STAT_MSG_GROUP, 14));
    Tap(PAD_TRIANGLE);
    EXPECT_EQ(page->state, CmenuCamStat::STATE_TOP);
}

}  // namespace

}  // namespace MenuCamCases
