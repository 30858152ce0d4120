// The movie front end over a synthetic movie file: played to its end and
// counted, skipped by a new press of its buttons, a start whose buffer
// cannot be had, the PAL count; and the captions: the frames they
// show for (x 5/6 in PAL mode) and where a line's plate goes. (Named to
// run after this program's window tests, whose data set is made when their
// first test starts.)
#include "game/ingame/movie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/ingame/ingame_wrk.h"
#include "game/ingame/movie_title.h"
#include "game/map/MapLoad.h"
#include "game/mpeg/playpss.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "ps2/libmpeg.h"
#include "support/map_room.h"
#include "support/movie_fixture.h"
#include "support/sound_system.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_prim.h"
#include "vantor/vantor_renderer.h"

namespace MovieCases {

constexpr int kMovieFile = 2430;  // scene 1
constexpr int kPictures = 8;
constexpr uint64_t kPeriod = 33366667;

uint64_t now_ns = 5000000000;
uint64_t FakeClock() { return now_ns; }

const TestMovie::Bytes& Movie() {
    static const TestMovie::Bytes stream =
        TestMovie::PackProgramStream(TestMovie::EncodeVideo(TestMovie::MakePictures(320, 224, kPictures)));
    return stream;
}

TestSound::System movie_files([](TestSound::DataSet& set) {
    set.Add(kMovieFile, Movie());
    playPssInit();
});

class MovieFront : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(movie_files.Start());
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x1000000);
        VantorMpegTest::SetClock(FakeClock);
        VantorRendererTest::StartWithoutDevice();
        MovieSetRetryWait(nullptr);
        title_start_flg = TITLE_START_FLG{};
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        pad_wrk[0].pressed = 0;
        std::copy(pad_key_cfg[0], pad_key_cfg[0] + PAD_KEY_ACTIONS, pad_key);
    }
    void TearDown() override {
        EndMovie();
        MovieSetRetryWait(Vantor_Sleep);
        VantorMpegTest::SetClock(nullptr);
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        title_start_flg = TITLE_START_FLG{};
        pad_wrk[0].pressed = 0;
        TestData::MapNoRooms();
    }
    // One game frame of the movie; `press` is newly pressed on the first pad.
    static int Frame(int skippable, int buttons, uint16_t press = 0) {
        pad_wrk[0].pressed = press;
        Vantor_RendererBeginFrame();
        const int result = MovieDispMain(skippable, buttons);
        Vantor_RendererEndFrame();
        pad_wrk[0].pressed = 0;
        now_ns += kPeriod;
        return result;
    }
    // Frames until the movie ends (or 200): the end result and the frames.
    static int PlayOut(int skippable, int buttons, int* frames) {
        int result = 0;
        *frames = 0;
        while (result == 0 && *frames < 200) {
            result = Frame(skippable, buttons);
            *frames += 1;
        }
        return result;
    }
};

TEST_F(MovieFront, AMoviePlaysToItsEndAndCountsItsFrames) {
    EXPECT_EQ(MovieCountGet(), -1);
    EXPECT_EQ(MovieDispMain(1, -1), 1) << "no movie";
    ASSERT_EQ(StartMovie(kMovieFile, 100, 0), 1);
    EXPECT_EQ(MovieCountGet(), 0);
    int frames = 0;
    EXPECT_EQ(PlayOut(1, -1, &frames), 1);
    EXPECT_GE(frames, kPictures);
    EXPECT_LT(frames, 200);
    EXPECT_EQ(MovieCountGet(), frames);
    EndMovie();
    EXPECT_EQ(MovieCountGet(), -1);
    EndMovie();  // nothing plays: nothing happens

    // In PAL mode a displayed frame is one field: the count is halved.
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    ASSERT_EQ(StartMovie(kMovieFile, 100, 0), 1);
    for (int i = 0; i < 6; ++i) Frame(0, -1);
    EXPECT_EQ(MovieCountGet(), 3);
}

TEST_F(MovieFront, ANewPressOfItsButtonsStopsASkippableMovie) {
    struct Case {
        const char* name;
        int skippable;
        int buttons;
        uint16_t press;
        int result;
    };
    const Case cases[] = {
        {"START with buttons -1", 1, -1, PAD_START, 2},
        {"the confirm button with buttons -1", 1, -1, uint16_t(pad_key[0]), 2},
        {"a button outside the mask", 1, PAD_CIRCLE, PAD_START, 1},
        {"not skippable", 0, -1, PAD_START, 1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(StartMovie(kMovieFile, 100, 0), 1) << c.name;
        Frame(c.skippable, c.buttons);
        Frame(c.skippable, c.buttons, c.press);
        int frames = 0;
        EXPECT_EQ(PlayOut(c.skippable, c.buttons, &frames), c.result) << c.name;
        if (c.result == 2) {
            EXPECT_LT(frames, kPictures) << c.name;
        }
        EndMovie();
    }
}

TEST_F(MovieFront, AStartWithoutItsBufferGivesZeroAndPlaysNothing) {
    // In the story with both room buffers shown there is no buffer to have.
    title_start_flg.start_mode = 1;
    TestData::MapResidentRoom(0, 1);
    TestData::MapResidentRoom(1, 2);
    ASSERT_NE(MapLoadCheckDisp(0), 0);
    ASSERT_NE(MapLoadCheckDisp(1), 0);
    EXPECT_EQ(StartMovie(kMovieFile, 100, 1), 0);
    EXPECT_EQ(MovieCountGet(), -1);
    EXPECT_EQ(PlayMovieWithTitle(nullptr, 0, 1, 1, -1), 1) << "ends at once";
    TestData::MapNoRooms();
    title_start_flg = TITLE_START_FLG{};
    // And the movie still plays afterwards: everything was freed.
    ASSERT_EQ(StartMovie(kMovieFile, 100, 0), 1);
    EXPECT_EQ(Frame(0, -1), 0);
}

TEST(MovieTitle, CaptionsShowFromTheirFirstFrameUpToTheirEndFrame) {
    const MOVIE_TITLE_DAT* list = GetMovieTitleDat(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0].message, 0);
    EXPECT_EQ(GetMovieTitleDat(1), nullptr) << "rows not supplied show nothing";
    struct Case {
        uint8_t mode;
        int frame;
        int row;
    };
    const Case cases[] = {
        {VIDEO_MODE_NTSC, 1359, -1}, {VIDEO_MODE_NTSC, 1360, 0}, {VIDEO_MODE_NTSC, 1417, 0},
        {VIDEO_MODE_NTSC, 1418, -1}, {VIDEO_MODE_PAL, 1132, -1},  {VIDEO_MODE_PAL, 1133, 0},
        {VIDEO_MODE_PAL, 1180, 0},   {VIDEO_MODE_PAL, 1181, -1},
    };
    for (const Case& c : cases) {
        GetSysWrk()->video_mode = c.mode;
        EXPECT_EQ(GetMovieTitleDatTblPos(list, c.frame), c.row) << int(c.mode) << " " << c.frame;
    }
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    EXPECT_EQ(GetMovieTitleDatTblPos(nullptr, 1400), -1);
    EXPECT_EQ(MovieTitleIsEveryDisp(0), 0);
}

TEST(MovieTitle, AShortLineGetsTheNarrowestPlateAtAFixedPlace) {
    struct Case {
        int line;
        int x, width;
    };
    const Case cases[] = {{20, 218, 48}, {23, 218, 48}, {24, 296, 48}, {100, 258, 124}, {401, 108, 425}};
    for (const Case& c : cases) {
        int x = 0, width = 0;
        MovieTitlePlaceGet(c.line, &x, &width);
        EXPECT_EQ(x, c.x) << c.line;
        EXPECT_EQ(width, c.width) << c.line;
    }
}

// The plate's pieces lie at the GS depth the caller gives (20 bits): their
// priority is its complement.
TEST(MovieTitle, ThePlateLiesAtTheDepthItIsGiven) {
    struct Case {
        int depth;
        int32_t z;
    } cases[] = {{0, 0}, {0x123, 0x123}, {0xFFFFF, 0xFFFFF}, {0x100005, 5}};
    VantorRendererTest::StartWithoutDevice();
    for (const Case& c : cases) {
        VantorRenderer::g_renderer.gs.z_2d = -1;
        MovieTitleBaseDisp(128, c.depth, 100, 200, 60);
        EXPECT_EQ(VantorRenderer::g_renderer.gs.z_2d, c.z) << c.depth;
    }
}

}  // namespace MovieCases
