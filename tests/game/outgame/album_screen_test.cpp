// The album's phases in the screen harness: the open questions for both
// sides, browsing across the pages, copying, erasing, the leave question,
// the menu and the zoom view.
#include "game/2d/BpCtl.h"
#include "game/2d/fade.h"
#include "game/2d/layout_anim.h"
#include "game/2d/menu_csr.h"
#include "game/common/cap_ctl.h"
#include "game/map/MapLoad.h"
#include "game/outgame/album.h"
#include "game/outgame/album_card.h"
#include "game/outgame/album_edit.h"
#include "game/outgame/album_view.h"
#include "game/outgame/album_zoom.h"
#include "game/photo/photo_file.h"
#include "game/system/gphase.h"
#include "game/system/mc_ctrl.h"
#include "game/system/pad_wrk.h"
#include "support/card.h"
#include "support/device_skip.h"
#include "support/menu_pointer.h"
#include "support/screen_harness.h"
#include "vantor/vantor_menu_mouse.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kSeRefuse = 0x1A9B0002, kSeProtect = 0x1A9B0005;

class AlbumScreen : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        saved_addr_ = MapLoadBuff[0].load_addr;
        MapLoadBuff[0].load_addr = 0x8f8000;
        InitPhotoWrk();
    }
    void TearDown() override {
        Harness::TearDown();
        MapLoadBuff[0].load_addr = saved_addr_;
        AlbumSetIngame(0, 0);
        InitPhotoWrk();
    }
    // Opens the album with the title's album item and waits for the first
    // question; `mode` 1 then stands for an album opened over a game.
    static void Open(int mode = 0) {
        ASSERT_TRUE(Enter(17, 300));
        for (int i = 0; i < 5 && MenuCsrGetPos(17) != 2; ++i) Press(PAD_RIGHT);
        ASSERT_EQ(MenuCsrGetPos(17), 2);
        Step(PAD_CROSS);
        if (mode != 0) AlbumSetIngame(mode, 0);
        ASSERT_GE(StepUntil(ALBUM_PH_CONFIRM, 400), 0);
    }
    static int Guide() { return album_guide[0].want_msg; }
    // A new album: yes, then the first cover.
    static void NewAlbum() {
        Press(PAD_CROSS);
        ASSERT_GE(StepUntil(ALBUM_PH_OPEN, 60), 0);
        Press(PAD_CROSS);
    }
    // A new album, then its menu's zoom row: the zoom view.
    static void NewAlbumToZoom() {
        NewAlbum();
        ASSERT_GE(StepUntil(ALBUM_PH_MAIN, 60), 0);
        Press(PAD_SQUARE);
        ASSERT_GE(StepUntil(ALBUM_PH_MENU, 60), 0);
        Press(PAD_CROSS);  // zoom
        ASSERT_GE(StepUntil(ALBUM_PH_ZOOM, 120), 0);
    }
    // A camera file of n photos, the first `protect` of them protected.
    static void CameraFile(int n, int protect) {
        PFILE_WRK* f = GetCamPhotoFile();
        for (int i = 0; i < n; ++i) {
            f->rec[i].flags = PFILE_USED | (i < protect ? PFILE_PROTECT : 0);
            f->rec[i].score = uint32_t(100 + i);
        }
        f->count = uint8_t(n);
        f->protect = uint8_t(protect);
    }
    uint32_t saved_addr_ = 0;
};

TEST_F(AlbumScreen, OutsidePlayAsksForSideZeroThenOneAndCancelGoesBack) {
    Open();
    EXPECT_EQ(Guide(), 14);
    NewAlbum();
    ASSERT_GE(StepUntil(ALBUM_PH_CONFIRM, 60), 0);
    EXPECT_EQ(Guide(), 15) << "the second album";
    Press(PAD_TRIANGLE);
    ASSERT_GE(StepUntil(ALBUM_PH_CONFIRM, 60), 0);
    EXPECT_EQ(Guide(), 14) << "back to the first";
    EXPECT_EQ(album_sel.edit_side, 0);
    Press(PAD_TRIANGLE);
    Step();
    EXPECT_EQ(album_edit_wrk.exit, 1) << "cancelled on side 0 the album closes";
}

// With every layout slot taken once the title is up, the album opened from
// it has no layouts: it opens all the same, asks its first question, and
// cancel closes it.
TEST_F(AlbumScreen, WithoutItsLayoutsTheAlbumStillOpensAndCloses) {
    ASSERT_TRUE(Enter(17, 300));
    std::vector<int> taken;
    for (int h = BpCtlLoadReq(4618, nullptr); h >= 0; h = BpCtlLoadReq(4618, nullptr)) taken.push_back(h);
    for (int i = 0; i < 5 && MenuCsrGetPos(17) != 2; ++i) Press(PAD_RIGHT);
    ASSERT_EQ(MenuCsrGetPos(17), 2);
    Step(PAD_CROSS);
    EXPECT_GE(StepUntil(ALBUM_PH_CONFIRM, 400), 0);
    Press(PAD_TRIANGLE);
    Step();
    EXPECT_EQ(album_edit_wrk.exit, 1);
    for (int h : taken) BpCtlRelease(h);
}

// Loading from a card without albums brings nothing back: the open step asks
// for the first album again.
TEST_F(AlbumScreen, AnEmptyLoadAsksAgain) {
    MemoryCardInit();
    TestCard::EmptyCard();
    Open();
    ASSERT_EQ(Guide(), 14);
    Press(PAD_RIGHT);  // no: load one
    Press(PAD_CROSS);
    ASSERT_GE(StepUntil(ALBUM_PH_LOAD, 120), 0);
    bool refused = false;
    for (int i = 0; i < 600 && Leaf() == ALBUM_PH_LOAD; ++i) {
        const ALBUM_CARD_CTRL& c = album_load_ctrl;
        if (c.mode == 1 && c.message == 45) refused = true;
        if (c.top_step != 2)
            Step();
        else if (refused && c.mode == 0)
            Press(PAD_TRIANGLE);  // leave the card-slot choice
        else
            Press(PAD_CROSS);  // card slot 1, then the notice
    }
    EXPECT_TRUE(refused) << "no album on the card";
    EXPECT_TRUE(Changed(ALBUM_PH_LOAD, ALBUM_PH_OPEN)) << "the load phase hands back to the open step";
    ASSERT_GE(StepUntil(ALBUM_PH_CONFIRM, 120), 0);
    EXPECT_EQ(AlbumLoadResultGet(), 0);
    EXPECT_EQ(Guide(), 14) << "the first album is asked for again";
    EXPECT_EQ(album_sel.edit_side, 0);
    EXPECT_FALSE(MemoryCardIsInUse());
}

TEST_F(AlbumScreen, FromAGameTheCursorLandsOnTheFirstUsedPhotoAndDownCrossesPages) {
    CameraFile(5, 0);
    GetCamPhotoFile()->rec[0].flags = 0;
    GetCamPhotoFile()->count = 4;
    AlbumSetIngame(1, 0);
    AlbumIngameFlagSet();  // no help texts
    Open(1);
    EXPECT_EQ(Guide(), 13);
    EXPECT_EQ(album_sel.edit_side, 1) << "only the card album is asked for";
    NewAlbum();
    ASSERT_GE(StepUntil(ALBUM_PH_MAIN, 60), 0);
    EXPECT_EQ(album_sel.edit_side, 0);
    EXPECT_EQ(album_sel.edit_photo, 1);
    Press(PAD_DOWN);
    EXPECT_EQ(album_sel.edit_side, 0);
    EXPECT_EQ(album_sel.edit_photo, 9);
    Press(PAD_DOWN);
    EXPECT_EQ(album_sel.edit_side, 1) << "off the lower row onto the other page";
    EXPECT_EQ(album_sel.edit_photo, 1);
}

TEST_F(AlbumScreen, CopyAcrossThenLeaveWritesTheCameraFileBack) {
    CameraFile(2, 0);
    AlbumSetIngame(1, 0);
    AlbumIngameFlagSet();
    Open(1);
    NewAlbum();
    ASSERT_GE(StepUntil(ALBUM_PH_MAIN, 60), 0);
    Press(PAD_CROSS);  // copy photo 0
    ASSERT_GE(StepUntil(ALBUM_PH_COPY, 60), 0);
    EXPECT_EQ(album_sel.dst_side, 1);
    Press(PAD_CROSS);  // onto the free first record
    ASSERT_GE(StepUntil(ALBUM_PH_MAIN, 60), 0);
    EXPECT_EQ(AlbumGetPhotoNum(1), 1);
    EXPECT_EQ(AlbumGetPhoto(1, 0)->score, 100u);

    Press(PAD_CIRCLE);  // erase side 0's photo 0: asked
    ASSERT_GE(StepUntil(ALBUM_PH_CONFIRM, 60), 0);
    EXPECT_EQ(Guide(), 24);
    Press(PAD_LEFT);  // yes
    Press(PAD_CROSS);
    ASSERT_GE(StepUntil(ALBUM_PH_MAIN, 60), 0);
    EXPECT_FALSE(AlbumPhotoIsUsed(0, 0));

    Press(PAD_TRIANGLE);  // leave?
    ASSERT_GE(StepUntil(ALBUM_PH_CONFIRM, 60), 0);
    EXPECT_EQ(Guide(), 26);
    Press(PAD_LEFT);
    Press(PAD_CROSS);
    for (int i = 0; i < 300 && GetGPhaseTree()->IsAncestor(0, ALBUM_PH_MAIN) && Leaf() >= ALBUM_PH_MAIN; ++i) Step();
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(GetFilePhotoNum(), 1);
    EXPECT_EQ(GetCamPhotoFile()->rec[0].score, 101u) << "the erased photo is gone, the rest compacted";
    EXPECT_EQ(AlbumIngameFlagGet(), 1);
}

TEST_F(AlbumScreen, InAGameTheHelpShowsOnlyUntilThePlayerFirstLeaves) {
    AlbumSetIngame(1, 0);
    AlbumIngameFlagClear();
    ASSERT_TRUE(Enter(17, 300));
    for (int i = 0; i < 5 && MenuCsrGetPos(17) != 2; ++i) Press(PAD_RIGHT);
    Step(PAD_CROSS);
    AlbumSetIngame(1, 0);
    ASSERT_GE(StepUntil(ALBUM_PH_HELP, 400), 0);
    EXPECT_TRUE(Changed(ALBUM_PH_MAIN, ALBUM_PH_HELP));
    EXPECT_EQ(album_edit_wrk.help_open, 1);
}

TEST_F(AlbumScreen, WithAnEmptyCameraFileTheMenuRefusesEveryRow) {
    AlbumSetIngame(1, 0);
    AlbumIngameFlagSet();
    Open(1);
    EXPECT_FALSE(Changed(ALBUM_PH_MAIN, ALBUM_PH_HELP)) << "the player left the album once in this game";
    NewAlbum();
    ASSERT_GE(StepUntil(ALBUM_PH_MAIN, 60), 0);
    EXPECT_EQ(album_sel.edit_side, 1) << "both empty: the cursor stays on the card album";
    Press(PAD_DOWN);
    Press(PAD_DOWN);
    ASSERT_EQ(album_sel.edit_side, 0);
    Press(PAD_SQUARE);
    ASSERT_GE(StepUntil(ALBUM_PH_MENU, 60), 0);
    EXPECT_EQ(AlbumSortCsrGetRow(), 255);
    Press(PAD_CROSS);
    EXPECT_TRUE(Sounded(kSeRefuse));
    EXPECT_EQ(Leaf(), ALBUM_PH_MENU);
}

TEST_F(AlbumScreen, ZoomRefusesASixteenthProtectionSilentlyAndKeepsItsAlbum) {
    CameraFile(16, 15);
    AlbumSetIngame(1, 0);
    AlbumIngameFlagSet();
    Open(1);
    NewAlbumToZoom();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(azv_paper.file[0], 2075) << "the camera file's papers";
    EXPECT_EQ(azv_paper.file[1], 2084);
    Press(PAD_DOWN);
    for (int i = 0; i < 7; ++i) Press(PAD_RIGHT);
    ASSERT_EQ(album_sel.edit_photo, 15);
    Press(PAD_CROSS);
    EXPECT_FALSE(AlbumPhotoIsProtected(0, 15));
    EXPECT_FALSE(Sounded(kSeProtect));
    Press(PAD_DOWN);
    EXPECT_EQ(album_sel.edit_side, 0) << "the zoom view stays in its album";
    EXPECT_EQ(album_sel.edit_photo, 7);
    Press(PAD_CIRCLE);  // a protected photo: a notice, nothing erased
    ASSERT_GE(StepUntil(ALBUM_PH_ZOOM_CONFIRM, 60), 0);
    EXPECT_TRUE(AlbumPhotoIsUsed(0, 7));
}

// The start menu (standing still) runs its frame as under its pages: the
// fade layer, the windows, the layouts and the fade.
int start_menu_frames = 0;
void StartMenuFrame() {
    ++start_menu_frames;
    GetCmnFadeLayer()->Update();
    LayoutAnimMain();
    BpCtlMain();
    FadeMain();
}

// An album linked from the mission save page runs under the start menu,
// whose frame steps the windows: the zoom's question steps them only when
// nobody did that frame (stepped twice, a window is closed and free again
// before the question looks), so a question without its layout (every
// layout slot taken), closed on opening, is seen closed and the zoom comes
// back, unanswered (cancel: nothing erased).
TEST_F(AlbumScreen, UnderTheStartMenuAZoomQuestionWithoutItsLayoutComesBack) {
    constexpr int kStory = 9, kStoryStart = 29, kStartMenu = 55;
    StandIn(kStory);
    StandIn(kStoryStart);
    StandIn(kStartMenu, StartMenuFrame);
    ASSERT_TRUE(Enter(kStartMenu));
    CameraFile(2, 0);
    AlbumSetIngame(1, 0);
    AlbumIngameFlagSet();
    GetGPhaseCtrl()->SetNext(ALBUM_PH_MAIN, 1);
    ASSERT_GE(StepUntil(ALBUM_PH_CONFIRM, 400), 0);
    NewAlbumToZoom();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<int> taken;
    for (int h = BpCtlLoadReq(4618, nullptr); h >= 0; h = BpCtlLoadReq(4618, nullptr)) taken.push_back(h);
    start_menu_frames = 0;
    for (int n = 0; n < 30 && (n < 2 || Leaf() != ALBUM_PH_ZOOM); ++n) {
        const uint32_t before = LayoutAnimGetStepCount();
        Step(n == 0 ? PAD_CIRCLE : 0);  // erase? asked
        EXPECT_LE(LayoutAnimGetStepCount() - before, 1u) << "the windows stepped twice in frame " << n;
    }
    EXPECT_TRUE(Changed(ALBUM_PH_ZOOM, ALBUM_PH_ZOOM_CONFIRM));
    EXPECT_EQ(Leaf(), ALBUM_PH_ZOOM) << "the question was seen closed";
    EXPECT_GT(start_menu_frames, 0) << "under the start menu";
    EXPECT_TRUE(AlbumPhotoIsUsed(0, 0));
    for (int h : taken) BpCtlRelease(h);
}

// The mouse over the album: boxes come from the items the layout drew in
// the previous frame, which the tests note themselves.
class AlbumMouse : public AlbumScreen {
protected:
    void SetUp() override {
        AlbumScreen::SetUp();
        if (!pointer_.Open()) VANTOR_SKIP_WITHOUT_DEVICE() << "no window: " << pointer_.error;
        for (int i = 0; i < 4; ++i) Vantor_MenuMousePoll();
    }
    static int Page() { return AlbumViewLayoutHandle(3); }
    // The cell grid's item at (100, 40), the menu and sort cursors, the two
    // answer lines; then the pointer moves to (x, y) in a fresh read.
    void ReadAt(float x, float y, bool click = false) {
        Vantor_MenuMousePoll();  // drop what the frames drew
        Vantor_MenuMouseNoteItem(Page(), 1047, -1, "", 128, 100, 40, 60, 38);
        Vantor_MenuMouseNoteItem(Page(), 1003, -1, "", 128, 400, 100, 120, 30);
        Vantor_MenuMouseNoteItem(Page(), 1060, -1, "", 128, 400, 300, 120, 30);
        Vantor_MenuMouseNoteItem(Page(), 1112, -1, "", 128, 300, 380, 80, 20);
        Vantor_MenuMouseNoteItem(Page(), 1113, -1, "", 128, 300, 410, 80, 20);
        pointer_.ReadAt(x, y, click);
    }
    // A frame that sees the read, then the next read and the frame that
    // applies the move it left.
    void Frames() {
        Step();
        Vantor_MenuMousePoll();
        Step();
    }
    // An album opened over a game with n photos in the camera file and a new
    // card album, browsing.
    static void Browse(int n) {
        CameraFile(n, 0);
        AlbumSetIngame(1, 0);
        AlbumIngameFlagSet();
        Open(1);
        NewAlbum();
        ASSERT_GE(StepUntil(ALBUM_PH_MAIN, 60), 0);
    }
    // Centre of cell n of a side.
    static float CellX(int n) { return 130.0f + float((n % 8) * 66); }
    static float CellY(int side, int n) { return 59.0f + float(side * 267 + (n / 8) * 42); }
    TestMenuPointer::Pointer pointer_;
};

TEST_F(AlbumMouse, BoxesFollowTheDrawnItems) {
    AlbumSetIngame(1, 0);
    AlbumIngameFlagSet();
    Open(1);
    ReadAt(0, 0);
    Vantor_MenuBox box{};
    ASSERT_EQ(AlbumViewMouseCell(1, 9, &box), 1);
    EXPECT_FLOAT_EQ(box.x, 166.0f);
    EXPECT_FLOAT_EQ(box.y, 40.0f + 267.0f + 42.0f);
    EXPECT_FLOAT_EQ(box.width, 60.0f);
    EXPECT_EQ(AlbumViewMouseCell(2, 0, &box), 0);
    EXPECT_EQ(AlbumViewMouseCell(0, 16, &box), 0);
    ASSERT_EQ(AlbumViewMouseConfBox(1, &box), 1);
    EXPECT_FLOAT_EQ(box.x, 340.0f - 58.0f) << "centred on the answer item";
    EXPECT_FLOAT_EQ(box.y, 409.0f);
    EXPECT_FLOAT_EQ(box.width, 116.0f);
    EXPECT_FLOAT_EQ(box.height, 26.0f);
    ASSERT_EQ(AlbumViewMouseMenuBox(&box), 1);
    EXPECT_FLOAT_EQ(box.y, 100.0f);
}

TEST_F(AlbumMouse, PointerMovesTheCursorOnItsPageAndCrossesToTheOther) {
    Browse(4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(album_sel.edit_side, 0);
    ReadAt(CellX(10), CellY(0, 10));
    Frames();
    EXPECT_EQ(album_sel.edit_side, 0);
    EXPECT_EQ(album_sel.edit_photo, 10);

    ReadAt(CellX(3), CellY(1, 3));
    Step();
    EXPECT_EQ(album_sel.edit_side, 1) << "hovering over the other page takes the cursor there";
    EXPECT_EQ(album_sel.edit_photo, 3);
    EXPECT_EQ(album_page[1].csr.on, 1);
    EXPECT_EQ(album_page[0].csr.on, 0);
    Vantor_MenuMousePoll();
    EXPECT_EQ(TestMenuPointer::HeldButton(), -1) << "no press for a hover";

    ReadAt(CellX(5), CellY(0, 5), true);
    Step();
    EXPECT_EQ(album_sel.edit_side, 0);
    EXPECT_EQ(album_sel.edit_photo, 5);
    Vantor_MenuMousePoll();
    EXPECT_EQ(TestMenuPointer::HeldButton(), 5) << "a click on the other page also decides";
}

TEST_F(AlbumMouse, ZoomCountsOnlyTheCurrentPage) {
    Browse(4);
    ASSERT_FALSE(HasFatalFailure());
    Press(PAD_SQUARE);
    ASSERT_GE(StepUntil(ALBUM_PH_MENU, 60), 0);
    Press(PAD_CROSS);
    ASSERT_GE(StepUntil(ALBUM_PH_ZOOM, 120), 0);
    ReadAt(CellX(2), CellY(1, 2));
    Frames();
    EXPECT_EQ(album_sel.edit_side, 0);
    EXPECT_EQ(album_sel.edit_photo, 0);
    ReadAt(CellX(2), CellY(0, 2));
    Frames();
    EXPECT_EQ(album_sel.edit_photo, 2);
}

TEST_F(AlbumMouse, MenuRowsStandByTheirRowNumbers) {
    // The camera file with photos: zoom, sort and help only.
    Browse(3);
    ASSERT_FALSE(HasFatalFailure());
    Press(PAD_SQUARE);
    ASSERT_GE(StepUntil(ALBUM_PH_MENU, 60), 0);
    ASSERT_EQ(AlbumSortCsrGetRow(), 0);
    ReadAt(460, 115 + 4 * 37);  // the help row, two entries on
    Frames();
    EXPECT_EQ(AlbumSortCsrGetRow(), 4);
    ReadAt(460, 115 + 2 * 37);  // the save row is disabled: no entry there
    Frames();
    EXPECT_EQ(AlbumSortCsrGetRow(), 4);
}

TEST_F(AlbumMouse, SortKeysFollowThePointer) {
    Browse(3);
    ASSERT_FALSE(HasFatalFailure());
    Press(PAD_SQUARE);
    ASSERT_GE(StepUntil(ALBUM_PH_MENU, 60), 0);
    Press(PAD_DOWN);
    ASSERT_EQ(AlbumSortCsrGetRow(), 1);
    Press(PAD_CROSS);
    ASSERT_GE(StepUntil(ALBUM_PH_SORT, 60), 0);
    ASSERT_EQ(AlbumKeyCsrGetKey(), 0);
    ReadAt(460, 315 + 2 * 37);
    Frames();
    EXPECT_EQ(AlbumKeyCsrGetKey(), 2);
}

TEST_F(AlbumMouse, AnswerBoxesChooseTheAnswer) {
    Browse(2);
    ASSERT_FALSE(HasFatalFailure());
    Press(PAD_CIRCLE);  // erase? no is preselected
    ASSERT_GE(StepUntil(ALBUM_PH_CONFIRM, 60), 0);
    ASSERT_EQ(AlbumViewGetMsgVariant(), 1);
    ReadAt(300, 390);  // the yes line's box
    Frames();
    EXPECT_EQ(album_edit_wrk.conf_answer, 0);
    EXPECT_EQ(AlbumViewGetMsgVariant(), 0);
}

}  // namespace
