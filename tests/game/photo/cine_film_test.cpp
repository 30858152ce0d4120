// The film projectors: requests, the playing film's flags, the photo
// window, the spot light, the screen grid and its texture coordinates; and
// the film menu: the films held, the help line, pages, the question.
#include "game/photo/cine_film.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/2d/menu_csr.h"
#include "game/ingame/item.h"
#include "game/ingame/map_area.h"
#include "game/map/MapSky.h"
#include "game/photo/cine_menu.h"
#include "game/player/player_fixture.h"
#include "support/camera_sound.h"
#include "support/flat_camera.h"
#include "support/map_room.h"
#include "support/system_heap.h"
#include "vantor/renderer/renderer_internal.h"

namespace CineFilmCases {

// Film state, item counts and the current room are globals, so both set-up and tear-down reset
// them. A test therefore starts with no film held and no room resident, whatever ran before it.
class Projector : public PlayerFixture::Player {
protected:
    void SetUp() override {
        Player::SetUp();
        TestSystemHeapEnsure();
        CineInit();
        TestData::MapNoRooms();
        for (int item = 60; item <= 68; ++item) ItemSetNum(item, 0, 1);
    }
    // The film list is released here and not in the tests: the menu fixture below creates lists,
    // often more than one per test, and leaves the last to this step.
    void TearDown() override {
        CineInit();
        CineFilmListRelease();
        for (int item = 60; item <= 68; ++item) ItemSetNum(item, 0, 1);
        TestData::MapNoRooms();
        Player::TearDown();
    }
    // Moves only the player's side. The projector's room changes through CineFilmPlayReq, so a
    // test can set the two apart.
    static void InRoom(int room) {
        TestData::MapResidentRoom(0, room);
        MapAreaNoSet(room);
    }
};

// A film of -1 means the one already in the slot of the room's projector; room 48 uses slot 1. A
// film number given instead is written into that slot, as 2541 is further down.
TEST_F(Projector, ARequestStartsTheFilmOfTheRoomsProjector) {
    EXPECT_EQ(CineFilmPlayReq(48, -1), 1);
    EXPECT_EQ(cine_wrk.state, 1);
    ASSERT_NE(CineGetProjector(), nullptr);
    EXPECT_EQ(CineGetProjector()->film, 2616);
    EXPECT_EQ(GetMapSky()->movie_file, 2616);
    EXPECT_EQ(GetMapSky()->tex_addr, 11200u);
    EXPECT_EQ(CineGetFilm(), 2616);

    // A second request while it runs changes nothing.
    const CineProjector* running = CineGetProjector();
    EXPECT_EQ(CineFilmPlayReq(48, -1), 1);
    EXPECT_EQ(CineGetProjector(), running);
    EXPECT_EQ(CineFilmIsPlay(), 1);

    // A new film replaces it; an empty slot starts nothing.
    EXPECT_EQ(CineFilmPlayReq(48, 2541), 1);
    EXPECT_EQ(cine_film[1], 2541);
    EXPECT_EQ(GetMapSky()->movie_file, 2541);
    CineFilmStop();
    EXPECT_EQ(CineFilmIsPlay(), 0);
    // With the slot emptied by hand, a request with -1 finds no film and returns 0.
    cine_film[1] = -1;
    EXPECT_EQ(CineFilmPlayReq(48, -1), 0);

    // A room without a projector only becomes the projector room.
    EXPECT_EQ(CineFilmPlayReq(7, 2535), 0);
    // The room is recorded even though the request returned 0, so the area number alone doesn't
    // tell that a film is there.
    EXPECT_EQ(CineGetProjectorAreaNo(), 7);
    EXPECT_EQ(CineGetFilm(), -1);
    EXPECT_EQ(cine_film[0], 2535);
    EXPECT_EQ(cine_film[2], 2613);
}

TEST_F(Projector, AFilmThatEndsIsMarkedWatched) {
    // The film file is absent here: the movie ends at its first step.
    ASSERT_EQ(CineFilmPlayReq(48, 2538), 1);
    // The state goes from 1 (requested) to 2 (playing), and the next CineMain brings it back to 0.
    // The cap of 50 steps makes a film that never starts fail the assertion below instead of
    // hanging the run.
    for (int i = 0; i < 50 && cine_wrk.state == 1; ++i) CineMain();
    ASSERT_EQ(cine_wrk.state, 2);
    EXPECT_EQ(cine_wrk.watch_no, 2);
    EXPECT_EQ(cine_flag[2], CINE_FLG_PLAYING);
    EXPECT_EQ(CineMain(), 0);
    EXPECT_EQ(cine_wrk.state, 0);
    EXPECT_EQ(cine_flag[2], CINE_FLG_WATCHED);
    EXPECT_EQ(cine_wrk.frame, -1);
    EXPECT_EQ(CineGetProjector(), nullptr);
    // One matching bit is enough: the flag holds just the watched bit, yet the mask that also
    // names the window bit gives 1.
    EXPECT_EQ(CineFlagCheck(2, CINE_FLG_WATCHED | CINE_FLG_WINDOW), 1);
    EXPECT_EQ(CineFlagCheck(11, 0xFF), 0) << "rows outside the table";
}

// Item 66 stands for two films. Row 6 is played until its watched flag is set, then the selection
// moves on to row 7, whose file is 2556. Other rows select themselves, and lookups that find
// nothing give -1 or a null pointer.
TEST_F(Projector, RowSixOnceWatchedPlaysRowSeven) {
    EXPECT_EQ(CineFilmSelect(6), 6);
    cine_flag[6] = CINE_FLG_WATCHED;
    EXPECT_EQ(CineFilmSelect(6), 7);
    EXPECT_EQ(CineFilmTblGetFile(CineFilmSelect(6)), 2556);
    EXPECT_EQ(CineFilmSelect(5), 5);
    EXPECT_EQ(CineFilmTblFindFile(2556), 7);
    EXPECT_EQ(CineFilmTblFindFile(1), -1);
    EXPECT_EQ(CineFilmTblGetItem(-1), -1);
    EXPECT_EQ(CineFilmTblGetPhotoWin(11), nullptr);
    EXPECT_EQ(CineFilmTblGetPhotoWin(1)[1], 100);
}

TEST_F(Projector, TheScreenPhotographedInsideTheWindowIsMarked) {
    // The screen of projector 1 straight ahead of a camera whose screen is
    // the world's x and y moved to the frame centre.
    TestData::FlatCamera camera(-184.9f, 15.5f);
    W().finder_cx = 320.0f;
    W().finder_cy = 224.0f;
    ASSERT_EQ(CineFilmPlayReq(48, 2535), 1);
    // The playing state is set by hand because running CineMain would end the film at once, its
    // file being absent.
    cine_wrk.state = 2;
    cine_wrk.watch_no = 1;
    cine_wrk.watch[0] = 10;
    cine_wrk.watch[1] = 100;
    // The window includes both its ends: 9 and 101 lie one frame outside it, 10 and 100 are its
    // first and last frames.
    for (int frame : {9, 101}) {
        cine_wrk.frame = frame;
        CineFlagWatchPhoto();
        EXPECT_EQ(cine_flag[1] & CINE_FLG_PHOTOGRAPHED, 0) << frame;
    }
    for (int frame : {10, 100}) {
        // Cleared on each round, or the mark made at frame 10 would let frame 100 pass unchecked.
        cine_flag[1] = 0;
        cine_wrk.frame = frame;
        CineFlagWatchPhoto();
        EXPECT_EQ(cine_flag[1] & CINE_FLG_PHOTOGRAPHED, CINE_FLG_PHOTOGRAPHED) << frame;
    }
    // The screen out of the frame is not.
    cine_flag[1] = 0;
    camera.Offset(400.0f, 15.5f);
    // Frame 50 is well inside the window, so only the screen's place in the picture can keep the
    // flag at 0.
    cine_wrk.frame = 50;
    CineFlagWatchPhoto();
    EXPECT_EQ(cine_flag[1], 0);
}

TEST_F(Projector, TheSpotLightOnlyWhilePlayerAndProjectorAreInRoom19) {
    InRoom(19);
    EXPECT_EQ(CineGetProjectorSpotId(), 0x7FFFFFFF) << "no projector room yet";
    CineFilmPlayReq(19, -1);
    EXPECT_EQ(CineGetProjectorSpotId(), 32);
    InRoom(20);
    EXPECT_EQ(CineGetProjectorSpotId(), 0x7FFFFFFF);
    // Player and projector share room 48 here and there is still no spot, so matching rooms aren't
    // enough: it has to be room 19.
    InRoom(48);
    CineFilmPlayReq(48, -1);
    EXPECT_EQ(CineGetProjectorSpotId(), 0x7FFFFFFF);
}

TEST_F(Projector, TheGridSpansTheScreenAndItsTextureCropsTwoPercent) {
    CineProjector proj(2535, cine_screen[2], 1);
    proj.MakeGrid();
    const float(*s)[4] = cine_screen[2];
    // Cell (0, 0) starts at the top-left corner; the last cell ends at the
    // bottom-right one.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(proj.grid_pos[0][i], s[0][i]);
        EXPECT_NEAR(proj.grid_pos[(CINE_GRID_CELLS - 1) * 4 + 3][i], s[3][i], 1e-3f);
    }
    // Cell (1, 2): corners (1, 2), (1, 3), (2, 2), (2, 3).
    const int c = (1 * CINE_GRID_W + 2) * 4;
    EXPECT_FLOAT_EQ(proj.grid_u[c], 2.0f / 20.0f);
    EXPECT_FLOAT_EQ(proj.grid_u[c + 3], 3.0f / 20.0f);
    EXPECT_FLOAT_EQ(proj.grid_v[c + 1], 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(proj.grid_v[c + 2], 2.0f / 16.0f);
    // Vertex c + 1 is in column 3, so its z lies 3/20 of the way from corner 0 to corner 1. Row 1
    // adds nothing, which holds because this screen's z is the same at top and bottom.
    EXPECT_NEAR(proj.grid_pos[c + 1][2], s[0][2] + 3.0f / 20.0f * (s[1][2] - s[0][2]), 1e-3f);
    // MakeGrid allocates the three arrays and the test frees them; the pointers are nulled so that
    // proj doesn't keep freed memory.
    delete[] proj.grid_pos;
    delete[] proj.grid_u;
    delete[] proj.grid_v;
    proj.grid_pos = nullptr;
    proj.grid_u = proj.grid_v = nullptr;

    float uv[2];
    CineScreenUV(0.0f, 0.0f, 160.0f, 128.0f, uv);
    // Two percent of 160 is 3.2 and of 128 is 2.56. The far corner mirrors this: 160 - 3.2 = 156.8
    // and 128 - 2.56 = 125.44.
    EXPECT_FLOAT_EQ(uv[0], 3.2f / 256.0f);
    EXPECT_FLOAT_EQ(uv[1], 2.56f / 128.0f);
    CineScreenUV(1.0f, 1.0f, 160.0f, 128.0f, uv);
    EXPECT_FLOAT_EQ(uv[0], 156.8f / 256.0f);
    EXPECT_FLOAT_EQ(uv[1], 125.44f / 128.0f);
}

// The save code gets the addresses of the live arrays, not of copies.
TEST_F(Projector, SavedFilmsAndFlags) {
    void* block = nullptr;
    EXPECT_EQ(CineSaveGetProjector(&block), 12);
    EXPECT_EQ(block, cine_film);
    EXPECT_EQ(CineSaveGetFlag(&block), 11);
    EXPECT_EQ(block, cine_flag);
}

// The film menu.
class FilmMenu : public Projector {
protected:
    void SetUp() override {
        Projector::SetUp();
        // The menu's veil is drawn: with a display about, a renderer started
        // here would open a window and a device for the rest of the program.
        VantorRendererTest::StartWithoutDevice();
        // The key assignment is fixed here so that tests can press buttons by name: entry 0
        // decides, 1 cancels, 16 and 17 turn pages.
        pad_key[0] = PAD_CROSS;
        pad_key[1] = PAD_TRIANGLE;
        pad_key[16] = PAD_L1;
        pad_key[17] = PAD_R1;
        TestCameraSound::Start({0x1A9B});
    }
    void TearDown() override {
        TestCameraSound::Stop();
        MenuCsrRelease(CINE_MENU_CSR);
        cine_menu.state = 0;
        Projector::TearDown();
    }
    static void Hold(std::initializer_list<int> items) {
        for (int item : items) ItemSetNum(item, 1, 1);
    }
    static void List(int at = 0) {
        CineFilmListCreate();
        // The list has to exist first, since its length sizes the cursor.
        MenuCsrInit(CINE_MENU_CSR, 1, cine_menu.list_num, 0);
        MenuCsrSetViewY(CINE_MENU_CSR, CINE_MENU_ROWS, 0);
        MenuCsrSetPos(CINE_MENU_CSR, at);
    }
    static void Ctrl(uint16_t pressed) {
        // A press lasts for one call. Clearing it afterwards keeps the same key from answering the
        // next step too.
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = pressed;
        CineMenuCtrl(CINE_MENU_CSR);
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = 0;
    }
};

// The items are handed over out of order, and the list still follows the table: 61, 64 and 68 give
// rows 1, 4 and 8. An index past the end gives -1.
TEST_F(FilmMenu, TheFilmsHeldAreListedInTableOrder) {
    Hold({68, 64, 61});
    EXPECT_EQ(CineFilmGetHaveNum(), 3);
    EXPECT_EQ(CineFilmListCreate(), 3);
    EXPECT_EQ(CineFilmGetListNo(0), 1);
    EXPECT_EQ(CineFilmGetListNo(1), 4);
    EXPECT_EQ(CineFilmGetListNo(2), 8);
    EXPECT_EQ(CineFilmGetListNo(3), -1);
    ItemSetNum(67, 1, 1);
    EXPECT_EQ(CineFilmGetHaveNum(), 3) << "item 67 is no film";
}

TEST_F(FilmMenu, WithoutFilmsTheHelpSaysSoAndOnlyCancelCloses) {
    EXPECT_EQ(CineFilmListCreate(), 0);
    CineHelpSet();
    EXPECT_EQ(layout_msg.group, 93);
    EXPECT_EQ(layout_msg.number, 1);
    cine_menu.state = CINE_MENU_LIST;
    Ctrl(PAD_CROSS);
    EXPECT_EQ(cine_menu.state, CINE_MENU_LIST);
    Ctrl(PAD_TRIANGLE);
    EXPECT_EQ(cine_menu.state, CINE_MENU_CANCELLED);
    EXPECT_EQ(TestCameraSound::Played().back(), 0x1A9B0001u);
}

TEST_F(FilmMenu, EightFilmsTurnPagesSevenDoNot) {
    Hold({60, 61, 62, 63, 64, 65, 66});
    List();
    cine_menu.state = CINE_MENU_LIST;
    Ctrl(PAD_R1);
    EXPECT_EQ(MenuCsrGetTopY(CINE_MENU_CSR), 0);
    EXPECT_EQ(MenuCsrGetPos(CINE_MENU_CSR), 0);
    // List sets the cursor up anew, so the old one is released first. Item 68 then makes the
    // eighth film, as 67 doesn't count.
    MenuCsrRelease(CINE_MENU_CSR);

    Hold({68});
    List();
    Ctrl(PAD_R1);
    EXPECT_NE(MenuCsrGetPos(CINE_MENU_CSR), 0);
    EXPECT_EQ(TestCameraSound::Played().back(), 0x1A9B0005u);
}

TEST_F(FilmMenu, YesOnItem66AfterItWasWatchedRequestsTheSecondFilm) {
    Hold({61, 66});
    // Entry 1 of the list is item 66, that is row 6.
    List(1);
    InRoom(48);
    CineHelpSet();
    EXPECT_EQ(layout_msg.group, 85);
    EXPECT_EQ(layout_msg.number, item_dat[66].name);
    cine_flag[6] = CINE_FLG_WATCHED;

    // Confirm asks; cancel on the question returns to the list.
    cine_menu.state = CINE_MENU_LIST;
    Ctrl(PAD_CROSS);
    EXPECT_EQ(cine_menu.state, CINE_MENU_ASK);
    // Ctrl only leaves a request in the state; CineLayoutMain carries it out, from ask to question
    // here and from back to list below.
    CineLayoutMain();
    EXPECT_EQ(cine_menu.state, CINE_MENU_QUESTION);
    EXPECT_EQ(layout_msg.group, 93);
    EXPECT_EQ(layout_msg.number, 0);
    Ctrl(PAD_TRIANGLE);
    EXPECT_EQ(cine_menu.state, CINE_MENU_BACK);
    CineLayoutMain();
    EXPECT_EQ(cine_menu.state, CINE_MENU_LIST);
    EXPECT_EQ(CineFilmIsPlay(), 0);

    // Yes is read from the question's own window, as the menu asks for it.
    cine_menu.win = LayoutAnimStart(5, 0);
    ASSERT_GE(cine_menu.win, 0);
    cine_menu.state = CINE_MENU_QUESTION;
    // Cursor 0 is yes.
    layout_msg.csr = 0;
    Ctrl(PAD_CROSS);
    EXPECT_EQ(cine_menu.state, CINE_MENU_CHOSEN);
    // Row 6 is already watched, so the film requested is row 7's, and room 48 puts it into slot 1.
    EXPECT_EQ(cine_film[1], 2556);
    EXPECT_EQ(CineFilmIsPlay(), 1);
    LayoutAnimCloseNow(cine_menu.win);
    cine_menu.win = -1;
}

}  // namespace CineFilmCases
