// The story menu under the screen harness: the pages offered, the help
// lines, opening over play with its music, leaving to the phase it came
// from, and the camera page's phase running the camera menu to its close.
// The story phase and the play phases it returns to stand without their
// handlers.
#include "game/menu/story_menu.h"

#include <gtest/gtest.h>

#include "game/2d/B2dCtl.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_bg.h"
#include "game/2d/menu_draw_tex.h"
#include "game/common/lock_tbl.h"
#include "support/call_log.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/ingame/soul_list.h"
#include "game/menu/doc_flag.h"
#include "game/menu/ghost_list.h"
#include "game/menu/menu_item.h"
#include "game/menu/story_menu_doc.h"
#include "game/menu/story_menu_film.h"
#include "game/menu/story_menu_map.h"
#include "game/photo/photo_file.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_mode.h"
#include "game/outgame/finder.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/plyr_dmg.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/renderer/renderer_draw_fixture.h"
#include "vantor/vantor_menu_mouse.h"
#include "support/cam_menu_files.h"
#include "support/screen_harness.h"
#include "support/sound_system.h"
#include "tests/game/menu/menu_draw_record.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// The menu pauses and resumes the event sounds: seen in the log, then done.
extern "C" {
void __real__Z12EvSoundPausev();
void __real__Z14EvSoundRestartv();
void __wrap__Z12EvSoundPausev() {
    CallLogAdd("EvSoundPause");
    __real__Z12EvSoundPausev();
}
void __wrap__Z14EvSoundRestartv() {
    CallLogAdd("EvSoundRestart");
    __real__Z14EvSoundRestartv();
}
}

namespace StoryMenuCases {

namespace {

constexpr uint32_t kRefuse = 0x1A9B0002;
constexpr int kMapLock = 27;

bool Logged(const char* name) {
    const auto& log = CallLogGet();
    return std::find(log.begin(), log.end(), std::string(name)) != log.end();
}

std::vector<int> RowIds() {
    std::vector<int> ids;
    for (int row = 0; row < StoryMenuGetRowNum(); ++row) ids.push_back(StoryMenuGetRowId(row));
    return ids;
}

class StoryMenu : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        for (int phase : {9, 32, 34}) StandIn(phase);
        *ItemGetCnt(8) = 0;
        ingame_wrk.world = 0;
        PlyrSetCurrent(0);
        CallLogClear();
    }
    void TearDown() override {
        StoryMapRelease();
        Harness::TearDown();
        *ItemGetCnt(8) = 0;
        MenuListDelete(story_menu_list);
        story_menu_list = nullptr;
    }
    // The menu requested over play in phase `from`; true once its top page
    // runs.
    static bool Open(int from = 32) {
        if (!Enter(from)) return false;
        GetGPhaseCtrl()->SetNext(37, 0);
        GetGPhaseCtrl()->Change();
        return StepUntil(57, 200) >= 0;
    }
};

TEST_F(StoryMenu, TheSpiritGlassAddsTheCameraAndTheGhostList) {
    story_menu_list = StoryMenuListCreate();
    EXPECT_EQ(RowIds(), (std::vector<int>{0, 1, 3, 4}));
    MenuListDelete(story_menu_list);
    *ItemGetCnt(8) = 1;
    story_menu_list = StoryMenuListCreate();
    EXPECT_EQ(RowIds(), (std::vector<int>{0, 1, 2, 3, 4, 6}));
    EXPECT_EQ(StoryMenuGetRowPhase(2), 64);
    EXPECT_EQ(StoryMenuGetRowPhase(5), 63);
    EXPECT_EQ(StoryMenuGetRowPhase(6), -1);
    // Help lines: the page's own, 7 outside the list and for the locked map.
    EXPECT_EQ(StoryMenuGetHelpMsg(2), 2);
    EXPECT_EQ(StoryMenuGetHelpMsg(5), 6);
    EXPECT_EQ(StoryMenuGetHelpMsg(6), 7);
    EXPECT_EQ(StoryMenuGetHelpMsg(-1), 7);
    EXPECT_EQ(StoryMenuGetHelpMsg(0), 0);
    LockTblInc(kMapLock);
    EXPECT_EQ(StoryMenuGetHelpMsg(0), 7);
    EXPECT_EQ(StoryMenuGetHelpMsg(1), 1);
    LockTblDec(kMapLock);
    EXPECT_STREQ(StoryMenuGetItemLabelById(6), "R list");
    EXPECT_EQ(StoryMenuGetItemNum(), 7);
}

TEST_F(StoryMenu, OpensWithItsMusicAndLeavesToPlay) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Played("menu4-in"));
    EXPECT_EQ(story_menu_bgm_mode, 2);
    EXPECT_TRUE(Logged("EvSoundPause"));
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 1);
    Press(PAD_DOWN);
    EXPECT_TRUE(Sounded(SND_SE_CURSOR));
    EXPECT_EQ(StoryMenuGetCsrRow(), 1);
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Sounded(SND_SE_CANCEL));
    EXPECT_GE(StepUntil(32, 200), 0);
    EXPECT_TRUE(Changed(57, 32));
    EXPECT_TRUE(Played("menu4_cancel"));
    EXPECT_TRUE(Logged("EvSoundRestart"));
    EXPECT_EQ(story_menu_bgm_mode, 0);
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 0);
    EXPECT_EQ(story_menu_list, nullptr);
}

TEST_F(StoryMenu, StartLeavesLikeCancelBackToTheDoor) {
    ingame_wrk.world = 1;  // the waking world: no menu music
    ASSERT_TRUE(Open(34));
    EXPECT_EQ(StoryMenuGetRetPhase(), 34);
    EXPECT_EQ(story_menu_bgm_mode, 0);
    EXPECT_FALSE(Logged("EvSoundPause"));
    Step(0x800);
    EXPECT_TRUE(Sounded(SND_SE_CANCEL));
    EXPECT_GE(StepUntil(34, 200), 0);
    EXPECT_TRUE(Changed(57, 34));
}

TEST_F(StoryMenu, TheMapOpenedDirectlyHasNoMusicAndNoBackdrop) {
    ASSERT_TRUE(Enter(32));
    GetGPhaseCtrl()->SetNext(58, 0);
    GetGPhaseCtrl()->Change();
    ASSERT_GE(StepUntil(58, 200), 0);
    EXPECT_EQ(story_menu_bgm_mode, 0);
    EXPECT_FALSE(Logged("EvSoundPause"));
    EXPECT_EQ(menu_bg.enabled, 0);
    EXPECT_FALSE(Played("menu4-in"));
}

TEST_F(StoryMenu, TheLockedMapIsRefused) {
    ASSERT_TRUE(Open());
    LockTblInc(kMapLock);
    Step(PAD_CROSS);
    EXPECT_TRUE(Sounded(kRefuse));
    Step();
    EXPECT_EQ(Leaf(), 57);
    LockTblDec(kMapLock);
}

TEST_F(StoryMenu, TheCameraPageRunsTheCameraMenuAndComesBack) {
    *ItemGetCnt(8) = 1;
    for (int n : {0, 1}) GetPlyrCameraWrk(n)->ec = 0;
    ASSERT_TRUE(Open());
    Press(PAD_DOWN);
    Press(PAD_DOWN);
    ASSERT_EQ(StoryMenuGetCsrRow(), 2);
    Step(PAD_CROSS);
    EXPECT_TRUE(Sounded(SND_SE_DECIDE));
    ASSERT_GE(StepUntil(64, 200), 0);
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_TRUE(Played("cm_daisi_in"));
    Step(PAD_TRIANGLE);
    ASSERT_GE(StepUntil(57, 200), 0);
    EXPECT_TRUE(Played("cn_daisi_out"));
    EXPECT_TRUE(Changed(64, 57));
    EXPECT_TRUE(Played("menu6-back"));
    for (int n : {0, 1}) EXPECT_EQ(GetPlyrCameraWrk(n)->ec, 1) << n;
}

// Every page of the story menu with its layouts and windows refused (no
// layout slot left once the top page is up): each page starts and runs
// within a bounded number of frames, and cancel brings the top page back,
// itself without its layouts.
TEST_F(StoryMenu, EveryPageGoesOnWithoutItsLayouts) {
    *ItemGetCnt(8) = 1;
    ASSERT_TRUE(Open());
    std::vector<int> taken;
    for (int h = BpCtlLoadReq(4550, nullptr); h >= 0; h = BpCtlLoadReq(4550, nullptr)) taken.push_back(h);
    Arrive();
    const int rows = StoryMenuGetRowNum();
    for (int row = 0; row < rows; ++row) {
        const int page = StoryMenuGetRowPhase(row);
        SCOPED_TRACE("page phase " + std::to_string(page));
        ASSERT_EQ(Leaf(), 57);
        while (StoryMenuGetCsrRow() != row) Press(PAD_DOWN);
        Step(PAD_CROSS);
        EXPECT_GE(StepUntil(page, 60), 0) << "the page started";
        for (int i = 0; i < 5; ++i) Step();
        Step(PAD_TRIANGLE);
        EXPECT_GE(StepUntil(57, 60), 0) << "cancel came back to the top page";
    }
    Step(PAD_TRIANGLE);
    EXPECT_GE(StepUntil(32, 60), 0) << "and the menu closed";
    for (int h : taken) BpCtlRelease(h);
}

// ---- The ghost list ---------------------------------------------------------------

class GhostList : public StoryMenu {
protected:
    void SetUp() override {
        StoryMenu::SetUp();
        SoulListInit();
        GetFinderStateWrk()->Init();
        *ItemGetCnt(8) = 1;
    }
    void TearDown() override {
        StoryMenu::TearDown();
        SoulListInit();
        GetFinderStateWrk()->Init();
    }
    // The menu opened and the ghost list (the last row) chosen.
    static bool OpenList() {
        if (!Open()) return false;
        Press(PAD_UP);
        Step(PAD_CROSS);
        return StepUntil(63, 200) >= 0 || Leaf() == 88;
    }
};

// The bonus page's music is on the disc with its header cut short: the
// stream player refuses it each time, and the page goes on without it.
TEST_F(GhostList, TwoThresholdsAtOnceShowTheBonusPageTwice) {
    const std::string refusal = "cannot start body file 4023 (header size)";
    const size_t refused = TestSound::LogCount(refusal);
    GetFinderStateWrk()->AddClear(0);  // the whole list counts
    for (int i = 0; i < 100; ++i) SoulListSetHave(i);
    ASSERT_TRUE(OpenList());
    ASSERT_GE(StepUntil(88, 100), 0);
    for (int i = 0; i < 5; ++i) Step();
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(88, 200), 0);  // back to the list, which finds the second
    EXPECT_EQ(soul_list_bonus[0], 1);
    EXPECT_EQ(soul_list_bonus[1], 0);
    EXPECT_GE(std::count(TestWindows::labels.begin(), TestWindows::labels.end(), "bonus_IN"), 2);
    EXPECT_EQ(TestSound::LogCount(refusal), refused + 2) << "its music refused on both pages";
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(63, 200), 0);
    EXPECT_EQ(soul_list_bonus[1], 1);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(Leaf(), 63);
}

TEST_F(GhostList, ConfirmReadsACollectedEntryOnce) {
    SoulListSetHave(0);
    SoulListSetHave(1);
    SoulListSetRead(1);
    ASSERT_TRUE(OpenList());
    EXPECT_EQ(ghost_list_in, 0);  // entry 0 is not read: no panel
    TestWindows::ClearRecords();
    Step(PAD_CROSS);
    EXPECT_TRUE(Sounded(SND_SE_DECIDE));
    EXPECT_TRUE(SoulListIsRead(0));
    EXPECT_TRUE(Played("G_list_IN"));
    EXPECT_EQ(ghost_list_in, 1);
    Step();
    Press(PAD_DOWN);  // entry 1, read: the panel stays
    TestWindows::ClearRecords();
    Step(PAD_CROSS);
    EXPECT_TRUE(Sounded(SND_SE_DECIDE));
    EXPECT_FALSE(Played("G_list_IN"));
    Step();
    Press(PAD_DOWN);  // entry 2, not collected: refused, the panel goes
    EXPECT_TRUE(Played("G_list_OUT"));
    EXPECT_EQ(ghost_list_in, 0);
    Step(PAD_CROSS);
    EXPECT_TRUE(Sounded(0x1A9B0002));
    Step(PAD_TRIANGLE);
    EXPECT_GE(StepUntil(57, 200), 0);
    EXPECT_EQ(ghost_list_pic, nullptr);
}

// ---- The item page ------------------------------------------------------------------

constexpr uint16_t kL1 = PAD_L1;  // page up (action 16)
constexpr uint16_t kR1 = PAD_R1;  // page down (action 17)

bool Printed(int group, int number) {
    const std::string m = std::to_string(group) + "." + std::to_string(number);
    const auto all = TestWindows::PrintedMessages();
    return std::find(all.begin(), all.end(), m) != all.end();
}

class ItemPage : public StoryMenu {
protected:
    void SetUp() override {
        StoryMenu::SetUp();
        for (int i = 0; i < ITEM_NUM; ++i) *ItemGetCnt(i) = 0;
        GetPhotoModeWrk()->mode = PHOTO_MODE_FINDER;
        GetFilmWrk()->type = 0;
    }
    void TearDown() override {
        StoryMenu::TearDown();
        for (int i = 0; i < ITEM_NUM; ++i) *ItemGetCnt(i) = 0;
    }
    // The menu opened and the item page (row 1) chosen.
    static bool OpenItems() {
        if (!Open()) return false;
        Press(PAD_DOWN);
        Step(PAD_CROSS);
        return StepUntil(59, 200) >= 0;
    }
    // Answers the open yes/no question with Yes.
    static void Yes() {
        for (int i = 0; i < 5; ++i) Step();
        Press(PAD_LEFT);
        Step(PAD_CROSS);
        for (int i = 0; i < 20; ++i) Step();
    }
};

TEST_F(ItemPage, ReasonsAnItemCannotBeUsed) {
    *ItemGetCnt(1) = 2;   // a film
    *ItemGetCnt(5) = 1;   // a healing item
    *ItemGetCnt(11) = 1;  // a key item
    ASSERT_TRUE(OpenItems());
    ASSERT_EQ(ItemMenuGetList(0)->count, 2);
    EXPECT_EQ(ItemMenuUseCheck(1, 0), 1) << "a key item";
    EXPECT_EQ(ItemMenuUseCheck(0, 5), 1) << "a row outside the list";
    EXPECT_EQ(ItemMenuUseCheck(0, 0), 2) << "a film without the camera";
    *ItemGetCnt(8) = 1;
    EXPECT_EQ(ItemMenuUseCheck(0, 0), 0);
    GetFilmWrk()->type = 1;
    EXPECT_EQ(ItemMenuUseCheck(0, 0), 3) << "the film already loaded";
    GetPlyrWrk(PlyrGetCurNo())->hp_max = 100;
    GetPlyrWrk(PlyrGetCurNo())->hp = 100;
    ASSERT_EQ(PlyrGetHpRate(), 1.0f);
    EXPECT_EQ(ItemMenuUseCheck(0, 1), 2) << "healing at full health";
    // Refused from the page: the film loaded shows (97, 4) and stays.
    TestWindows::ClearRecords();
    Step(PAD_CROSS);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(Sounded(SND_SE_REFUSE));
    EXPECT_TRUE(Printed(97, 4));
    Step(PAD_CROSS);
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(*ItemGetCnt(1), 2);
    EXPECT_EQ(Leaf(), 59);
}

// Films load the camera and are spent by shots; healing items are spent
// when used.
TEST_F(ItemPage, UsingTheLastOfAnItemKeepsTheViewRowOrMovesUpOne) {
    GetPlyrWrk(PlyrGetCurNo())->hp_max = 100;
    GetPlyrWrk(PlyrGetCurNo())->hp = 10;
    for (int item : {1, 5, 6}) *ItemGetCnt(item) = 1;  // a film, two healing items
    ASSERT_TRUE(OpenItems());
    ASSERT_EQ(ItemMenuGetList(0)->count, 3);
    // The middle row: the next item comes up into the same view row.
    Press(PAD_DOWN);
    ASSERT_EQ(ItemMenuGetCsrIndex(0), 1);
    Step(PAD_CROSS);
    Yes();
    EXPECT_EQ(*ItemGetCnt(5), 0);
    ASSERT_EQ(ItemMenuGetList(0)->count, 2);
    EXPECT_EQ(ItemMenuGetCsrIndex(0), 1);
    EXPECT_EQ(ItemMenuGetCsrViewRow(0), 1);
    // The last row: the cursor moves up one.
    GetPlyrWrk(PlyrGetCurNo())->hp = 10;
    Step(PAD_CROSS);
    Yes();
    EXPECT_EQ(*ItemGetCnt(6), 0);
    ASSERT_EQ(ItemMenuGetList(0)->count, 1);
    EXPECT_EQ(ItemMenuGetCsrIndex(0), 0);
    EXPECT_EQ(ItemMenuGetCsrViewRow(0), 0);
}

TEST_F(ItemPage, AnEmptiedTabSwitchesToTheOtherThenNothingHeldLeaves) {
    GetPlyrWrk(PlyrGetCurNo())->hp_max = 100;
    GetPlyrWrk(PlyrGetCurNo())->hp = 10;
    *ItemGetCnt(8) = 1;
    *ItemGetCnt(5) = 1;
    ASSERT_TRUE(OpenItems());
    EXPECT_TRUE(Played("tabA_in"));
    // Tab B holds the Spirit Glass, a key item.
    Step(PAD_RIGHT);
    EXPECT_TRUE(Sounded(SND_SE_PAGE));
    EXPECT_EQ(ItemMenuGetTab(), 1);
    Step(PAD_LEFT);
    EXPECT_EQ(ItemMenuGetTab(), 0);
    Step(PAD_CROSS);
    Yes();
    EXPECT_EQ(*ItemGetCnt(5), 0);
    EXPECT_EQ(ItemMenuGetTab(), 1) << "tab A emptied";
    TestWindows::ClearRecords();
    Step(PAD_RIGHT);
    EXPECT_TRUE(Sounded(SND_SE_REFUSE)) << "tab A is empty now";
    EXPECT_EQ(ItemMenuGetTab(), 1);
    Step(PAD_TRIANGLE);
    EXPECT_GE(StepUntil(57, 200), 0);
    EXPECT_TRUE(Played("tabB_out"));
}

TEST_F(ItemPage, NothingHeldShowsTheNoticeAndReturns) {
    ASSERT_TRUE(OpenItems());
    EXPECT_TRUE(Played("in_item0"));
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(Printed(97, 5));
    EXPECT_TRUE(Sounded(SND_SE_REFUSE));
    Step(PAD_CROSS);
    EXPECT_GE(StepUntil(57, 200), 0);
    EXPECT_TRUE(Played("out_item0"));
    EXPECT_TRUE(Changed(59, 57));
}

// The page shows the picture pair of the item under the cursor: the two
// players, empty as the page opens, take it at once and fade it in.
TEST_F(ItemPage, TheItemUnderTheCursorShowsItsPicturePair) {
    *ItemGetCnt(1) = 2;  // a film
    ASSERT_TRUE(OpenItems());
    ASSERT_EQ(ItemMenuGetList(0)->count, 1);
    for (int i = 0; i < 40; ++i) Step();
    const int pic = item_dat[1].pic;
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(ItemMenuGetPic(i), nullptr);
        const MENU_PIC& p = *ItemMenuGetPic(i);
        EXPECT_TRUE(p.slot[p.cur]->IsFile(pic + i)) << "player " << i << " shows file " << p.slot[p.cur]->file;
        EXPECT_LT(p.counter, 0) << "player " << i << " still fading";
    }
}

TEST_F(ItemPage, PageKeysActOnlyAboveSevenEntries) {
    for (int item : {11, 12, 14, 15, 18, 19, 20}) *ItemGetCnt(item) = 1;  // seven key items of the real world
    ASSERT_TRUE(OpenItems());
    ASSERT_EQ(ItemMenuGetTab(), 1);
    const int n = ItemMenuGetList(1)->count;
    ASSERT_EQ(n, 7);
    TestWindows::ClearRecords();
    Step(kR1);
    EXPECT_FALSE(Sounded(SND_SE_PAGE));
    EXPECT_EQ(ItemMenuGetCsrIndex(1), 0);
    Step(PAD_TRIANGLE);
    ASSERT_GE(StepUntil(57, 200), 0);
    *ItemGetCnt(21) = 1;
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(59, 200), 0);
    ASSERT_EQ(ItemMenuGetList(1)->count, 8);
    Step(kR1);
    EXPECT_TRUE(Sounded(SND_SE_PAGE));
    EXPECT_NE(ItemMenuGetCsrIndex(1), 0);
}

// ---- The film page ------------------------------------------------------------------

class FilmPage : public StoryMenu {
protected:
    void SetUp() override {
        StoryMenu::SetUp();
        InitPhotoWrk();
        FilmMenuSortInit();
    }
    void TearDown() override {
        StoryMenu::TearDown();
        InitPhotoWrk();
    }
    // A photo taken on day `day` with a score; it becomes record 0.
    static void Add(int slot, int day, int score) {
        const uint8_t clock[8] = {0, 0, 0, 0x12, 0, uint8_t(day), 1, 0x05};
        const int16_t none[4] = {0, -1, -1, 0};
        AddPhotoData(slot, score, 3, 1, 0, clock, none, 0);
    }
    static std::vector<int> Days() {
        std::vector<int> days;
        for (int r = 0; r < GetFilePhotoNum(); ++r) days.push_back(GetPhotoData(r)->clock[5]);
        return days;
    }
    // The menu opened and the film page (row 2 without the Spirit Glass).
    static bool OpenFilm() {
        if (!Open()) return false;
        Press(PAD_DOWN);
        Press(PAD_DOWN);
        Step(PAD_CROSS);
        return StepUntil(60, 200) >= 0;
    }
};

TEST_F(FilmPage, TheTimeRowSortsNewestFirstThenOldestAnotherRowKeepsTheOrder) {
    Add(0, 2, 50);
    Add(1, 1, 10);
    Add(2, 3, 30);  // records by day: 3, 1, 2
    ASSERT_TRUE(OpenFilm());
    for (int i = 0; i < 5; ++i) Step();
    Step(PAD_SQUARE);
    EXPECT_TRUE(Played("menu_in"));
    ASSERT_EQ(FilmMenuGetStep(), 1);
    Step(PAD_CROSS);
    EXPECT_EQ(Days(), (std::vector<int>{3, 2, 1})) << "newest first";
    Step(PAD_CROSS);
    EXPECT_EQ(Days(), (std::vector<int>{1, 2, 3})) << "oldest first";
    Press(PAD_DOWN);
    Step(PAD_CROSS);  // the score row keeps the direction: lowest first
    EXPECT_EQ(GetPhotoData(0)->score, 10u);
    EXPECT_EQ(GetPhotoData(2)->score, 50u);
    EXPECT_EQ(film_sort_order, 1);
    Step(PAD_SQUARE);
    EXPECT_TRUE(Played("menu_out"));
    EXPECT_EQ(FilmMenuGetStep(), 0);
}

// The date item drawn through a probe: the span in pixels of the glyphs the
// date hook draws (the vertices are in clip space, the 640 pixels across
// spanning 2), and the width of the item's top edge.
float date_span = 0.0f;
int date_width = 0;
int DateProbe(const B2D_HOOK_ARGS* args) {
    const auto& frame = RendererDrawFixture::g_renderer.frame;
    const size_t first = frame.vertices.size();
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (quad != nullptr) date_width = quad[3][0] - quad[0][0];
    const int result = FilmDateHook(args);
    float lo = 1e9f, hi = -1e9f;
    for (size_t i = first; i < frame.vertices.size(); ++i) {
        lo = std::min(lo, frame.vertices[i].x);
        hi = std::max(hi, frame.vertices[i].x);
    }
    date_span = hi > lo ? (hi - lo) * 320.0f : 0.0f;
    return result;
}
const B2D_ITEM_HOOK kDateProbe = {DateProbe};

// The photo's date and time (dd/mm/yy  hh:mm:ss) run across the date item,
// seventeen cells wide, rather than piling up at its left edge.
TEST_F(FilmPage, TheDateAndTimeRunAcrossTheirItem) {
    Add(0, 2, 50);
    ASSERT_TRUE(OpenFilm());
    for (int i = 0; i < 5; ++i) Step();
    B2D_ITEM* date = B2dCtlFindItem(BpCtlGetHandleByFileNo(4590 + GetSysWrk()->GetLanguage()), 1082);
    ASSERT_NE(date, nullptr);
    B2dCtlSetItemHook(date, &kDateProbe);
    date_span = 0.0f;
    date_width = 0;
    Step();
    ASSERT_GT(date_width, 0);
    EXPECT_GT(date_span, 0.75f * float(date_width));
}

TEST_F(FilmPage, TheSixteenthProtectionIsRefusedAndAProtectedPhotoStays) {
    for (int slot = 0; slot < 16; ++slot) Add(slot, 1 + slot, slot);
    for (int r = 1; r < 16; ++r) ASSERT_TRUE(SetFilePhotoProtect(r));
    ASSERT_TRUE(OpenFilm());
    for (int i = 0; i < 5; ++i) Step();
    TestWindows::ClearRecords();
    Step(PAD_CROSS);  // slot 0, the only unprotected one
    EXPECT_TRUE(Sounded(SND_SE_REFUSE));
    EXPECT_EQ(GetFilePhotoState(0) & PFILE_PROTECT, 0);
    Press(PAD_RIGHT);
    Step(PAD_CIRCLE);  // delete a protected photo: a notice only
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(Printed(103, 2));
    Step(PAD_CROSS);
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(GetFilePhotoNum(), 16);
    EXPECT_EQ(FilmMenuGetStep(), 0);
    // Unprotecting one lets slot 0 be protected.
    Step(PAD_CROSS);
    EXPECT_TRUE(Sounded(SND_SE_CANCEL));
    Press(PAD_LEFT);
    Step(PAD_CROSS);
    EXPECT_NE(GetFilePhotoState(0) & PFILE_PROTECT, 0);
}

TEST_F(FilmPage, AnEmptyFileShowsTheNoticeAndReturns) {
    ASSERT_TRUE(OpenFilm());
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(Printed(103, 0));
    Step(PAD_CROSS);
    EXPECT_GE(StepUntil(57, 200), 0);
    EXPECT_TRUE(Changed(60, 57));
}

TEST_F(FilmPage, DeletingAndLeavingPacksTheFile) {
    Add(0, 1, 10);
    Add(1, 2, 20);
    Add(2, 3, 30);
    ASSERT_TRUE(OpenFilm());
    for (int i = 0; i < 5; ++i) Step();
    Press(PAD_RIGHT);
    Step(PAD_CIRCLE);
    for (int i = 0; i < 5; ++i) Step();
    Press(PAD_LEFT);
    Step(PAD_CROSS);
    for (int i = 0; i < 20; ++i) Step();
    ASSERT_EQ(GetFilePhotoNum(), 2);
    Step(PAD_TRIANGLE);
    ASSERT_GE(StepUntil(57, 200), 0);
    EXPECT_NE(GetFilePhotoState(0) & PFILE_USED, 0);
    EXPECT_NE(GetFilePhotoState(1) & PFILE_USED, 0);
    EXPECT_EQ(GetFilePhotoState(2) & PFILE_USED, 0);
}

// ---- The documents page -------------------------------------------------------------

class DocPage : public StoryMenu {
protected:
    void SetUp() override {
        StoryMenu::SetUp();
        DocFlagInit();
    }
    void TearDown() override {
        StoryMenu::TearDown();
        DocFlagInit();
    }
    // The menu opened and the documents page (row 3 without the Spirit Glass).
    static bool OpenDocs() {
        if (!Open()) return false;
        Press(PAD_UP);
        Step(PAD_CROSS);
        return StepUntil(61, 200) >= 0;
    }
};

TEST_F(DocPage, OnlyMapsOpenTheMapTabAndTheTabKeysStay) {
    DocFlagSet(107);
    DocFlagSet(108);
    ASSERT_TRUE(OpenDocs());
    EXPECT_EQ(DocMenuGetTab(), 3);
    for (int i = 0; i < 5; ++i) Step();
    TestWindows::ClearRecords();
    Step(PAD_LEFT);
    EXPECT_TRUE(Sounded(SND_SE_REFUSE));
    Step(PAD_RIGHT);
    EXPECT_EQ(DocMenuGetTab(), 3);
    // The map view steps through both maps, wrapping, and marks them read.
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(85, 100), 0);
    EXPECT_EQ(DocFlagGet(107), DOC_READ);
    Step(PAD_RIGHT);
    EXPECT_EQ(DocMenuGetCurDoc(), 108);
    EXPECT_EQ(DocFlagGet(108), DOC_READ);
    Step(PAD_RIGHT);
    EXPECT_EQ(DocMenuGetCurDoc(), 107);
    Step(PAD_TRIANGLE);
    ASSERT_GE(StepUntil(61, 100), 0);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(Played("back"));
    Step(PAD_TRIANGLE);
    EXPECT_GE(StepUntil(57, 200), 0);
}

TEST_F(DocPage, ABodyWithoutPageBreaksIsRefusedAndTheViewWraps) {
    DocFlagSet(63);
    DocFlagSet(TestWindows::kLetter82 + 31);  // row 82, the fixture's letter
    ASSERT_TRUE(OpenDocs());
    EXPECT_EQ(DocMenuGetTab(), 2) << "the first tab with entries";
    for (int i = 0; i < 5; ++i) Step();
    TestWindows::ClearRecords();
    Step(PAD_CROSS);
    EXPECT_TRUE(Sounded(SND_SE_REFUSE)) << "letter 63 has no body here";
    Press(PAD_DOWN);
    ASSERT_EQ(DocMenuGetCurDoc(), 82);
    Step(PAD_CROSS);
    EXPECT_TRUE(Sounded(SND_SE_DECIDE));
    ASSERT_GE(StepUntil(84, 100), 0);
    EXPECT_EQ(DocFlagGet(82), DOC_READ);
    TestWindows::ClearRecords();
    Step(kR1);  // past the last document: the first
    EXPECT_EQ(DocMenuGetCurDoc(), 63);
    EXPECT_TRUE(Sounded(SND_SE_PAGE));
    EXPECT_EQ(DocCsrGetIndex(2), 0);
    EXPECT_EQ(DocCsrSetIndex(2, -1), 1);
    EXPECT_EQ(DocCsrSetIndex(2, 2), 0);
}

TEST_F(DocPage, TheMapViewClaimsTheMouseWithTheWheelOnLeftAndRight) {
    DocFlagSet(107);
    DocFlagSet(108);
    ASSERT_TRUE(OpenDocs());
    for (int i = 0; i < 5; ++i) Step();
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(85, 100), 0);
    Vantor_MenuMousePoll();  // a fresh mouse frame: no flags claimed yet
    Step();
    const std::string path = testing::TempDir() + "doc_map_view_mouse.txt";
    ASSERT_EQ(Vantor_MenuMouseDumpFrame(path.c_str()), 1);
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("claimed 1 flags 0x2 "), std::string::npos) << line;
    in.close();
    std::remove(path.c_str());
}

TEST_F(DocPage, NothingObtainedShowsTheNoticeAndReturns) {
    ASSERT_TRUE(OpenDocs());
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(Printed(94, 0));
    Step(PAD_CROSS);
    EXPECT_GE(StepUntil(57, 200), 0);
    EXPECT_TRUE(Changed(61, 57));
}

TEST_F(GhostList, TheTotalFollowsTheListSizeATwoDigitTotalFurtherLeft) {
    for (bool full : {false, true}) {
        if (full) GetFinderStateWrk()->AddClear(0);
        const int total = full ? 217 : 33;
        ASSERT_EQ(SoulListGetNum(), total);
        ASSERT_TRUE(OpenList());
        MenuDrawRecord::numbers.clear();
        for (int i = 0; i < 5; ++i) Step();
        const MenuDrawRecord::Number* shown = nullptr;
        for (const auto& n : MenuDrawRecord::numbers)
            if (n.font == "R_num_00" && n.value == total) shown = &n;
        ASSERT_NE(shown, nullptr) << total;
        EXPECT_EQ(shown->x, TestCamMenu::X(1084) - (total < 100 ? 17 : 0)) << total;
        Step(PAD_TRIANGLE);
        ASSERT_GE(StepUntil(57, 200), 0);
        Step(PAD_TRIANGLE);
        ASSERT_GE(StepUntil(32, 200), 0);
    }
}

// (The names print from group 84, which the test text file does not hold.)
TEST_F(GhostList, ACollectedUnreadEntryShowsItsNewMarkButNoPicture) {
    SoulListSetHave(0);
    ASSERT_TRUE(OpenList());
    TestWindows::ClearRecords();
    MenuDrawRecord::draws.clear();
    for (int i = 0; i < 5; ++i) Step();
    int marks = 0;
    for (const auto& d : MenuDrawRecord::draws) marks += d.x == TestCamMenu::X(1121);
    EXPECT_GE(marks, 1);
    ASSERT_NE(ghost_list_pic, nullptr);
    for (const Menu_DrawTex* tex : ghost_list_pic->slot) EXPECT_NE(tex->file, GHOST_LIST_PIC);
    EXPECT_EQ(ghost_list_in, 0);
    // Read: the mark goes.
    Step(PAD_CROSS);
    MenuDrawRecord::draws.clear();
    for (int i = 0; i < 5; ++i) Step();
    marks = 0;
    for (const auto& d : MenuDrawRecord::draws) marks += d.x == TestCamMenu::X(1121);
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(ghost_list_in, 1);
}

TEST(GhostListText, MessagesOfAnEntry) {
    EXPECT_EQ(SoulListMsgNo(0, 0), 0);
    EXPECT_EQ(SoulListMsgNo(1, 5), 16);
    EXPECT_EQ(SoulListMsgNo(2, 216), 650);
}

}  // namespace

}  // namespace StoryMenuCases
