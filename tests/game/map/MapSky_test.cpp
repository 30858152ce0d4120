// The movie texture player and the sky dome over synthetic 160 x 128 movies
// read through the real stream and decoder: buffer sizes, stop requests
// before and after the first frame, restarts, the frame hand-over, the
// shuffled order of the nine sky movies and the still texture drawn when no
// frame is ready.
#include "game/common/utility.h"
#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/map/MapSky.h"
#include "game/mpeg/playpss.h"
#include "game/system/heap.h"
#include "game/system/packet_buf_mgr.h"
#include "ps2/libmpeg.h"
#include "support/graph3d_layer.h"
#include "support/model_writer.h"
#include "support/movie_fixture.h"
#include "support/sound_system.h"
#include "tools/gamedata/phf_writer.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_rand.h"
#include "vantor/vantor_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace MapSkyCases {

namespace {

constexpr int kPictures = 3;
constexpr int kSingle = 2600;  // a movie of its own, not one of the sky's
constexpr int kLooping = 2610;  // a looping movie; its in-memory copy is the next file

TestMovie::Bytes SkyMovie() {
    static const TestMovie::Bytes stream =
        TestMovie::PackProgramStream(TestMovie::EncodeVideo(TestMovie::MakePictures(160, 128, kPictures)));
    return stream;
}

uint64_t g_now = 9000000000;
uint64_t FakeClock() { return g_now; }

int g_fake[64];
int g_made = 0;
SDL_GPUTexture* FakeTexture(uint32_t, uint32_t) { return reinterpret_cast<SDL_GPUTexture*>(&g_fake[g_made++ % 64]); }

TestSound::System sky_files([](TestSound::DataSet& set) {
    for (int file : map_sky_movie_tbl) set.Add(uint32_t(file), SkyMovie());
    set.Add(kSingle, SkyMovie());
    // The copy is read in whole 16 KiB chunks: it fills its last one.
    TestMovie::Bytes copy = SkyMovie();
    copy.resize((copy.size() + 16383) / 16384 * 16384, 0);
    set.Add(kLooping, SkyMovie());
    set.Add(kLooping + 1, copy);
    const TestData::Bytes still = TestPhf::RampTexture();
    const TestData::Bytes textures = TestData::Pk4(std::vector<TestData::Bytes>{still, still});
    set.Add(MAP_SKY_MODEL, TestData::MeshPackage({-1, -1, -1, 1}, {1, 1, 1, 1}, {{"tpk", textures}}));
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x1000000);
    playPssInit();
});

class MapSkyTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sky_files.Start());
        VantorRendererTest::StartWithoutDevice();
        VantorRendererTest::SetTextureFactory(FakeTexture);
        VantorMpegTest::SetClock(FakeClock);
        GetMapSky()->Init();
        GetMapSkyData()->Init();
    }
    void TearDown() override {
        GetMapSkyData()->Release();
        GetMapSky()->Reset();
        VantorRendererTest::SetTextureFactory(nullptr);
        VantorMpegTest::SetClock(nullptr);
    }
    // One frame of a movie user: the step inside a renderer frame; the
    // movie clock moves on a frame unless `still`.
    template <class F>
    static auto Frame(F&& step, bool still = false) {
        Vantor_RendererBeginFrame();
        auto r = step();
        VantorRenderer::g_renderer.texture_uploads.pending.clear();
        Vantor_RendererEndFrame();
        if (!still) g_now += 33366667;
        return r;
    }
    // Asks until the movie is ready: its stream is read by the console's
    // threads, so the wait is bounded by time, not by a count of frames, and
    // the movie clock stands still meanwhile.
    static bool Ready() {
        return TestSound::WaitUntil([] { return Frame([] { return GetMapSky()->MovieIsReady(); }, true) != 0; });
    }
};

TEST_F(MapSkyTest, BuffersAreSizedByTheMacroblocksOfThePicture) {
    EXPECT_EQ(MAP_SKY::DemuxSize(160, 128), 102400);
    EXPECT_EQ(MAP_SKY::PictureSize(160, 128), 81920);
    EXPECT_EQ(MAP_SKY::PacketSize(160, 128), 7936);
    MAP_SKY* sky = GetMapSky();
    EXPECT_EQ(sky->MovieLoad(), 0);  // idle: nothing set
    sky->MovieSet(kSingle, 0x2000, 160, 128, 0, 0);
    EXPECT_EQ(sky->MovieLoad(), 1);
    EXPECT_EQ(sky->step, MAP_SKY_STEP_PLAY);
    EXPECT_EQ(sky->stop_state, MAP_SKY_STOP_RUNNING);
    EXPECT_EQ(sky->rsrcs.demuxBuffSize, 102400);
    EXPECT_EQ(sky->rsrcs.mpegBuffSize, 0x30000);
    for (const void* p : {static_cast<const void*>(sky->rsrcs.demuxBuff), static_cast<const void*>(sky->rsrcs.rgb32),
                          static_cast<const void*>(sky->rsrcs.tags), static_cast<const void*>(sky->rsrcs.mpegBuff),
                          static_cast<const void*>(sky->rsrcs.readBuff)})
        EXPECT_NE(p, nullptr);
    // A stop before the first frame takes effect at once.
    sky->MovieStop();
    EXPECT_EQ(sky->stop_state, MAP_SKY_STOP_STOPPED);
    EXPECT_EQ(sky->MovieProc(0), 1);
    // An absent movie ends at once and holds nobody up.
    sky->MovieSet(4444, 0x2000, 160, 128, 0, 0);
    EXPECT_EQ(sky->MovieIsReady(), 1);
    EXPECT_EQ(sky->stop_state, MAP_SKY_STOP_STOPPED);
    EXPECT_NE(TestSound::LogText().find("movie file 4444 is absent"), std::string::npos);
}

TEST_F(MapSkyTest, AStopWhileStartedLetsOneFrameThroughThenStops) {
    MAP_SKY* sky = GetMapSky();
    sky->MovieSet(kSingle, 0x2000, 160, 128, 0, 0);
    ASSERT_TRUE(Ready());
    EXPECT_EQ(sky->started, 1);
    PACKET_BUF_MGR* packets = GetPacketBufMgr();
    int sent = 0;
    for (int i = 0; i < 30 && sent == 0; ++i) {
        ASSERT_EQ(Frame([&] { return sky->MovieProc(0); }), 0);
        const uint32_t before = packets->cur[packets->index];
        sent = sky->MovieSendFrame();
        if (sent) {
            EXPECT_EQ(packets->cur[packets->index] - before, uint32_t(sky->packet_length));
        }
    }
    ASSERT_EQ(sent, 1);
    EXPECT_LE(sky->packet_length, MAP_SKY::PacketSize(160, 128));
    sky->MovieRestart();  // running: nothing
    EXPECT_EQ(sky->stop_state, MAP_SKY_STOP_RUNNING);
    sky->MovieStop();
    EXPECT_EQ(sky->stop_state, MAP_SKY_STOP_REQUESTED);
    EXPECT_EQ(sky->MovieIsNotStopping(), 0);
    EXPECT_EQ(sky->MovieSendFrame(), 0);
    sky->MovieRestart();  // stopping: nothing
    EXPECT_EQ(sky->stop_state, MAP_SKY_STOP_REQUESTED);
    int result = 0;
    for (int i = 0; i < 5 && result == 0; ++i) result = Frame([&] { return sky->MovieProc(0); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(sky->stop_state, MAP_SKY_STOP_STOPPED);
    EXPECT_EQ(sky->MovieIsNotStopping(), 1);
    EXPECT_EQ(sky->MovieSendFrame(), 0);
    // A restart reopens the stream and plays it from its start.
    sky->MovieRestart();
    EXPECT_EQ(sky->step, MAP_SKY_STEP_OPEN);
    EXPECT_EQ(sky->stop_state, MAP_SKY_STOP_NONE);
    EXPECT_TRUE(Ready());
}

TEST_F(MapSkyTest, ALoopingMovieRunsOnUntilAStopLetsItEnd) {
    MAP_SKY* sky = GetMapSky();
    sky->MovieSet(kLooping, 0x2000, 160, 128, 1, 1);
    ASSERT_TRUE(Ready());
    for (int i = 0; i < 4 * kPictures + 10; ++i) ASSERT_EQ(Frame([&] { return sky->MovieProc(0); }), 0) << i;
    EXPECT_EQ(sky->MovieProc(1), 0);  // skipped
    sky->MovieStop();
    int result = 0;
    for (int i = 0; i < 10 && result == 0; ++i) result = Frame([&] { return sky->MovieProc(0); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(sky->stop_state, MAP_SKY_STOP_STOPPED);
}

TEST_F(MapSkyTest, EveryShuffleHoldsTheNineMoviesOnce) {
    Vantor_SRand(1234);
    MAP_SKY_DATA* data = GetMapSkyData();
    for (int round = 0; round < 3; ++round) {
        std::vector<int> seen;
        for (int i = 0; i < MAP_SKY_MOVIES; ++i) seen.push_back(data->NextFile());
        std::vector<int> sorted = seen;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_TRUE(std::equal(sorted.begin(), sorted.end(), map_sky_movie_tbl)) << round;
    }
    data->FreeList();
    EXPECT_EQ(data->list, nullptr);
}

TEST_F(MapSkyTest, TheSkyPlaysEachMovieToItsEndAndShowsItsStillTextureMeanwhile) {
    TestData::StartGraph3d(0.0f, 0.0f, -10.0f);
    file_cache.ClearAll();
    Vantor_SRand(99);
    MAP_SKY_DATA* data = GetMapSkyData();
    data->Release();  // without a model: only the flags
    EXPECT_EQ(data->ready, 0);
    EXPECT_EQ(data->Proc(), 1);  // not ready
    data->Create();
    ASSERT_TRUE(TestSound::WaitUntil([&] {
        file_cache.PollAll();
        return data->IsReady() == 1;
    }));
    EXPECT_NE(data->GetTim2(), nullptr);
    MAP_SKY* sky = GetMapSky();
    EXPECT_EQ(sky->width, 160);
    EXPECT_EQ(sky->loop, 0);

    // No frame yet: the still texture is uploaded for the draw.
    const float at[4] = {0, 0, 0, 0};
    const uint64_t uploads = Frame([&] {
        const uint64_t before = Vantor_GsGetUploadCountLive();
        data->Draw(at);
        return Vantor_GsGetUploadCountLive() - before;
    });
    EXPECT_GT(uploads, 0u);

    std::vector<int> played = {sky->movie_file};
    for (int frame = 0; frame < 400 && played.size() <= MAP_SKY_MOVIES; ++frame) {
        Frame([&] { return data->Proc(); });
        if (sky->movie_file != played.back()) played.push_back(sky->movie_file);
    }
    ASSERT_GT(played.size(), size_t(MAP_SKY_MOVIES));
    std::vector<int> first(played.begin(), played.begin() + MAP_SKY_MOVIES);
    std::sort(first.begin(), first.end());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), map_sky_movie_tbl));

    // A stop lets the current movie go and opens no further one.
    for (int i = 0; i < 60 && !data->playing; ++i) Frame([&] { return data->Proc(); });
    ASSERT_EQ(data->playing, 1);
    data->Stop();
    EXPECT_EQ(data->IsNotStopping(), 0);
    for (int i = 0; i < 10; ++i) Frame([&] { return data->Proc(); });
    EXPECT_EQ(sky->stop_state, MAP_SKY_STOP_STOPPED);
    EXPECT_EQ(data->IsNotStopping(), 1);
    const int stopped_on = sky->movie_file;
    for (int i = 0; i < 10; ++i) Frame([&] { return data->Proc(); });
    EXPECT_EQ(sky->movie_file, stopped_on);
    EXPECT_EQ(sky->stop_state, MAP_SKY_STOP_STOPPED);

    data->Release();
    EXPECT_EQ(data->model, nullptr);
    EXPECT_EQ(sky->step, MAP_SKY_IDLE);
}

}  // namespace

}  // namespace MapSkyCases
