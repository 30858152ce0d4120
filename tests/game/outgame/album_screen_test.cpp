// The album's phases in the screen harness: the open questions for both
// sides, browsing across the pages, copying, erasing, the leave question,
// the menu and the zoom view.
#include "game/2d/menu_csr.h"
#include "game/map/MapLoad.h"
#include "game/outgame/album.h"
#include "game/outgame/album_edit.h"
#include "game/outgame/album_view.h"
#include "game/outgame/album_zoom.h"
#include "game/photo/photo_file.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "support/screen_harness.h"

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
    NewAlbum();
    ASSERT_GE(StepUntil(ALBUM_PH_MAIN, 60), 0);
    Press(PAD_SQUARE);
    ASSERT_GE(StepUntil(ALBUM_PH_MENU, 60), 0);
    Press(PAD_CROSS);  // zoom
    ASSERT_GE(StepUntil(ALBUM_PH_ZOOM, 120), 0);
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

}  // namespace
