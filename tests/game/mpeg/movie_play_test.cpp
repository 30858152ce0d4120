// Movies played as the game plays them: read from a synthetic data image,
// stepped once a frame by the player, their pictures drawn on a quad that
// names the movie's GS address by a renderer without a device, and their
// sound rendered by the detached mixer. A movie texture on scenery loops
// through the stream and its in-memory copy.
#include "game/file/fileload.h"
#include "game/mpeg/mystr.h"
#include "game/mpeg/playpss.h"
#include "game/system/heap.h"
#include "support/movie_fixture.h"
#include "support/movie_player.h"
#include "support/sound_system.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_movie_stream.h"
#include "vantor/vantor_renderer.h"
#include "vantor/vantor_video.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using TestMovie::Bytes;

constexpr int kFull = 60;       // 640 x 448 with sound
constexpr int kScenery = 62;    // 320 x 240, its copy is file 63
constexpr int kFullPictures = 12;
constexpr int kSceneryPictures = 6;
constexpr int kSoundFrames = 19200;
constexpr uint64_t kPeriod = 33366667;

uint64_t g_now = 9000000000;
uint64_t FakeClock() { return g_now; }

struct Movie {
    std::vector<TestMovie::Picture> pictures;
    std::vector<int16_t> left, right;
    Bytes stream;
};

const Movie& FullMovie() {
    static const Movie movie = [] {
        Movie m;
        m.pictures = TestMovie::MakePictures(640, 448, kFullPictures);
        m.left.resize(kSoundFrames);
        m.right.resize(kSoundFrames);
        for (int i = 0; i < kSoundFrames; ++i) {
            m.left[size_t(i)] = int16_t(6000 * std::cos(0.015 * i));
            m.right[size_t(i)] = int16_t(4000 * std::sin(0.031 * i + 1.0));
        }
        m.stream = TestMovie::PackProgramStream(TestMovie::EncodeVideo(m.pictures),
                                                TestMovie::SoundTrack(m.left, m.right), {.sound_every = 3});
        return m;
    }();
    return movie;
}

const Movie& SceneryMovie() {
    static const Movie movie = [] {
        Movie m;
        m.pictures = TestMovie::MakePictures(320, 240, kSceneryPictures);
        m.stream = TestMovie::PackProgramStream(TestMovie::EncodeVideo(m.pictures));
        // The copy is read in whole 16 KiB chunks: a looping movie fills its
        // last one.
        m.stream.resize((m.stream.size() + 16383) / 16384 * 16384, 0);
        return m;
    }();
    return movie;
}

int g_fake_textures[64];
int g_fake_made = 0;
SDL_GPUTexture* FakeTexture(uint32_t, uint32_t) {
    return reinterpret_cast<SDL_GPUTexture*>(&g_fake_textures[g_fake_made++ % 64]);
}

// What reached the movie texture: clearing uploads and pictures.
struct Shown {
    int clears = 0;
    std::vector<Bytes> pictures;
    uint32_t width = 0, height = 0;
};

// At namespace scope, as every data set of a program with more than one.
TestSound::System movie_files([](TestSound::DataSet& set) {
    set.Add(kFull, FullMovie().stream);
    set.Add(kScenery, SceneryMovie().stream);
    set.Add(kScenery + 1, SceneryMovie().stream);
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x1000000);
    playPssInit();
});

class MoviePlay : public ::testing::Test, protected TestMovie::PlayerResources {
protected:
    MoviePlay() : PlayerResources(256 * 1024, 64 * 1024) {}
    void SetUp() override {
        ASSERT_TRUE(movie_files.Start());
        VantorMpegTest::SetClock(FakeClock);
        VantorRendererTest::StartWithoutDevice();
        VantorRendererTest::SetTextureFactory(FakeTexture);
        AttachIop();
    }
    void TearDown() override {
        VantorMpegTest::SetClock(nullptr);
        VantorRendererTest::SetTextureFactory(nullptr);
    }

    // One game frame: the player's step inside a renderer frame that draws
    // the movie's quad, then a frame's worth of sound.
    int Frame(const std::function<int()>& step, int gs_addr, int tw, int th, Shown& shown) {
        Vantor_RendererBeginFrame();
        const int result = step();
        sceGsTex0 tex0{};
        tex0.TBP0 = uint64_t(gs_addr);
        tex0.TBW = 10;
        tex0.TW = uint64_t(tw);
        tex0.TH = uint64_t(th);
        const float quad[8] = {0, 0, 640, 0, 0, 448, 640, 448};
        const float texels[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        Vantor_RendererDrawTexturedQuad(&tex0, nullptr, quad, texels, 128, 128, 128, 128);
        for (VantorRenderer::PendingTextureUpload& upload : VantorRenderer::g_renderer.texture_uploads.pending) {
            if (upload.key != VantorRenderer::kVideoTextureHash) continue;
            if (upload.width == (1u << tw) && upload.height == (1u << th) &&
                upload.pixels == Bytes(upload.pixels.size(), 0)) {
                shown.clears += 1;
            } else {
                shown.width = upload.width;
                shown.height = upload.height;
                shown.pictures.push_back(std::move(upload.pixels));
            }
        }
        VantorRenderer::g_renderer.texture_uploads.pending.clear();
        Vantor_RendererEndFrame();
        const std::vector<int16_t> out = TestSound::Render(1600);
        sound.insert(sound.end(), out.begin(), out.end());
        g_now += kPeriod;
        return result;
    }

    std::vector<int16_t> sound;
};

void ExpectSourcePictures(const Shown& shown, const std::vector<TestMovie::Picture>& pictures) {
    ASSERT_EQ(shown.pictures.size(), pictures.size());
    EXPECT_EQ(shown.width, uint32_t(pictures[0].width));
    EXPECT_EQ(shown.height, uint32_t(pictures[0].height));
    for (size_t i = 0; i < pictures.size(); ++i) {
        double difference = 0;
        EXPECT_EQ(TestMovie::ClosestPicture(pictures, shown.pictures[i].data(), &difference), int(i));
        EXPECT_LT(difference, 4.0) << i;
    }
}

TEST_F(MoviePlay, AFullScreenMovieIsShownAndHeardToItsEnd) {
    const Movie& movie = FullMovie();
    constexpr int kAddr = 0x2300;
    ASSERT_EQ(MyStrStart(kFull, 4, 8), 1);
    playPssStart(MyStrRead, &rsrcs);
    Shown shown;
    int result = 0, frames = 0;
    while (result == 0 && frames < 100) {
        result = Frame([&] { return playPssMain(&rsrcs, kAddr); }, kAddr, 10, 9, shown);
        frames += 1;
    }
    playPssEnd();
    EXPECT_EQ(MyStrStop(), 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Vantor_VideoIsLive(), 0);
    EXPECT_EQ(shown.clears, 1);  // the new movie's texture starts cleared
    ExpectSourcePictures(shown, movie.pictures);
    EXPECT_LT(frames, kFullPictures + 12);

    // The mixer played the track from its first frame on.
    size_t start = 0;
    while (start < sound.size() / 2 && sound[2 * start] == 0 && sound[2 * start + 1] == 0) ++start;
    ASSERT_LT(start + kSoundFrames, sound.size() / 2);
    for (size_t i = 0; i < size_t(kSoundFrames); ++i) {
        const auto heard = [](int16_t s) { return int((int64_t(s) * 0x7FFF >> 15) * 0x7FFE >> 15); };
        ASSERT_NEAR(sound[2 * (start + i)], heard(movie.left[i]), 1) << i;
        ASSERT_NEAR(sound[2 * (start + i) + 1], heard(movie.right[i]), 1) << i;
    }
}

TEST_F(MoviePlay, AMovieOnSceneryLoopsThroughItsCopy) {
    const Movie& movie = SceneryMovie();
    constexpr int kAddr = 0x3400;
    rsrcs.iopBuff = 0;  // no sound
    ASSERT_EQ(PssLoopSet(kScenery, 4, 8), 1);
    ASSERT_TRUE(TestSound::WaitUntil([] { return PssLoopStart() == 1; }));
    for (int pass = 0; pass < 3; ++pass) {
        playPssStart(PssLoopRead, &rsrcs);
        Shown shown;
        int result = 0, frames = 0, size = 0;
        while (result == 0 && frames < 60) {
            result = Frame([&] { return playPssSetTexPacket(&rsrcs, kAddr, &size, 320, 240); }, kAddr, 9, 8, shown);
            frames += 1;
            if (result == 0) {
                EXPECT_EQ(size, 64 + 96 * 300);
            }
        }
        EXPECT_EQ(result, 1) << pass;
        EXPECT_EQ(shown.clears, 1) << pass;
        ExpectSourcePictures(shown, movie.pictures);
        // The owner restarts the movie: from the copy, then the stream again.
        PssLoopRewind();
        playPssEnd();
        EXPECT_EQ(Vantor_MovieStreamIsOpen(), 1);
    }
    PssLoopEnd();
    ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
}

}  // namespace
