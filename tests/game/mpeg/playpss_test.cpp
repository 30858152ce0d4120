// The movie player over movies encoded here and read from memory: starting
// and filling the rings, pictures reaching the hand-off, sound reaching the
// IOP ring, stop, pause, texture movies, the console upload packets and the
// uploads they still perform when no movie is live.
#include "game/mpeg/playpss.h"

#include "ps2/libgraph.h"
#include "ps2/libsd.h"
#include "support/movie_fixture.h"
#include "support/movie_player.h"
#include "support/sound_system.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/vantor_video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// The file's own names, apart from those of the other tests compiled with it.
namespace PlaypssCases {

namespace {

using TestMovie::Bytes;

constexpr int kGsAddr = 0x1A40;

uint64_t g_now = 5000000000;
uint64_t FakeClock() { return g_now; }

// The movie's bytes, read in whole chunks as the movie stream delivers them:
// zeros past the end, or nothing at all when `dry` is set.
struct Source {
    Bytes bytes;
    size_t position = 0;
    int reads = 0;
    bool dry = false;
};
Source g_source;

int ReadSource(void* dst, int n) {
    g_source.reads += 1;
    if (g_source.dry && g_source.position >= g_source.bytes.size()) return 0;
    auto* out = static_cast<uint8_t*>(dst);
    const size_t have = g_source.position < g_source.bytes.size() ? g_source.bytes.size() - g_source.position : 0;
    const size_t take = std::min(have, size_t(n));
    std::memcpy(out, g_source.bytes.data() + g_source.position, take);
    std::memset(out + take, 0, size_t(n) - take);
    g_source.position += size_t(n);
    return n;
}

// A 320 x 240 movie of `count` pictures at 29.97 a second with a sound
// track, packed one sound pack after every two video packs.
struct Movie {
    std::vector<TestMovie::Picture> pictures;
    Bytes track;
    Bytes stream;
};

const Movie& SmallMovie() {
    static const Movie movie = [] {
        Movie m;
        m.pictures = TestMovie::MakePictures(320, 240, 8);
        std::vector<int16_t> left(12800), right(12800);
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = int16_t(7000 * std::sin(0.02 * double(i)));
            right[i] = int16_t(int(i % 200) * 100 - 10000);
        }
        m.track = TestMovie::SoundTrack(left, right);
        m.stream = TestMovie::PackProgramStream(TestMovie::EncodeVideo(m.pictures), m.track, {.sound_every = 2});
        return m;
    }();
    return movie;
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System player_files([](TestSound::DataSet&) {});

class Player : public ::testing::Test, protected TestMovie::PlayerResources {
protected:
    Player() : PlayerResources(64 * 1024, 48 * 1024) {}
    void SetUp() override {
        ASSERT_TRUE(player_files.Start());
        static bool init = (playPssInit(), true);
        (void)init;
        VantorMpegTest::SetClock(FakeClock);
        g_source = Source{};
        g_source.bytes = SmallMovie().stream;
        AttachIop();
    }
    void TearDown() override {
        playPssEnd();
        VantorMpegTest::SetClock(nullptr);
    }
    // One game frame of a full-screen movie, one picture period long.
    // The mixer plays about as much sound meanwhile.
    int Frame() {
        const int result = playPssMain(&rsrcs, kGsAddr);
        g_now += 33366667;
        TestSound::Render(1536);
        return result;
    }
    // Plays to the end; returns the pictures taken from the hand-off.
    std::vector<Bytes> PlayToEnd(int* result = nullptr, int max_frames = 200) {
        std::vector<Bytes> taken;
        int r = 0;
        for (int i = 0; i < max_frames && (r = Frame()) == 0; ++i) {
            std::vector<uint8_t> picture;
            if (Vantor::Video::AcquireFrame(picture, nullptr, nullptr)) taken.push_back(std::move(picture));
        }
        if (result) *result = r;
        return taken;
    }
};

void ExpectPicturesInOrder(const std::vector<Bytes>& taken, const std::vector<TestMovie::Picture>& pictures) {
    ASSERT_EQ(taken.size(), pictures.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        double difference = 0;
        ASSERT_EQ(taken[i].size(), pictures[i].rgba.size());
        EXPECT_EQ(TestMovie::ClosestPicture(pictures, taken[i].data(), &difference), int(i));
        EXPECT_LT(difference, 4.0) << i;
    }
}

TEST_F(Player, AFullScreenMoviePlaysEveryPictureAndItsSoundToTheEnd) {
    const Movie& movie = SmallMovie();
    const int32_t generation = Vantor_VideoGeneration();
    playPssStart(ReadSource, &rsrcs);
    EXPECT_EQ(zero, Bytes(2048, 0));
    PLAY_PSS_MPEG_INFO info{};
    playPssGetMpegInfo(&info);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_EQ(Vantor_VideoIsLive(), 0);

    EXPECT_EQ(Frame(), 0);  // primes; the packet makes the movie's address live
    EXPECT_EQ(Vantor_VideoGsAddr(), kGsAddr);
    EXPECT_EQ(Vantor_VideoGeneration(), generation + 1);
    // The IOP ring was filled and playback started from its first byte.
    EXPECT_EQ(Bytes(iop, iop + 1024), TestMovie::SoundBlock(movie.track, 0));
    EXPECT_EQ(sceSdGetParam(SD_P_BVOLL | 1), 0x7FFF);

    int result = 0;
    const std::vector<Bytes> taken = PlayToEnd(&result);
    EXPECT_EQ(result, 1);
    ExpectPicturesInOrder(taken, movie.pictures);
    EXPECT_EQ(playPssMain(&rsrcs, kGsAddr), 1);
    playPssEnd();
    EXPECT_EQ(Vantor_VideoIsLive(), 0);
}

TEST_F(Player, WithoutSoundResourcesOnlyThePicturesPlay) {
    rsrcs.iopZeroBuff = 0;
    std::memset(audio.data(), 0x42, audio.size());
    playPssStart(ReadSource, &rsrcs);
    int result = 0;
    ExpectPicturesInOrder(PlayToEnd(&result), SmallMovie().pictures);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(audio, Bytes(audio.size(), 0x42));  // the sound packets went nowhere
}

TEST_F(Player, AFullRingHoldsTheDemultiplexerUntilPicturesFreeIt) {
    demux.assign(8192, 0);  // room for four video packets
    rsrcs.demuxBuff = demux.data();
    rsrcs.demuxBuffSize = 8192;
    playPssStart(ReadSource, &rsrcs);
    EXPECT_EQ(g_source.reads, 1);  // the fifth video packet did not fit
    const int pending = VantorMpegVideoPending();
    EXPECT_EQ(pending, 4 * (2048 - 14 - 9) - 5);
    EXPECT_EQ(Frame(), 0);  // the picture request's no-data calls hand out the ring
    EXPECT_GT(VantorMpegVideoPending(), pending);
    int result = 0;
    ExpectPicturesInOrder(PlayToEnd(&result), SmallMovie().pictures);
    EXPECT_EQ(result, 1);
}

TEST_F(Player, StopEndsTheMovieOnTheNextFrame) {
    playPssStart(ReadSource, &rsrcs);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(), 0);
    playPssStop();
    EXPECT_EQ(sceSdGetParam(SD_P_BVOLL | 1), 0);  // the sound paused at once
    EXPECT_EQ(Frame(), 0);                        // the stop takes effect
    EXPECT_EQ(Frame(), 2);
    EXPECT_EQ(Frame(), 2);
    playPssStop();  // no longer playing: nothing
    EXPECT_EQ(Frame(), 2);
}

TEST_F(Player, PauseHoldsThePictureAndTheSound) {
    playPssStart(ReadSource, &rsrcs);
    playPssPause();  // before the sound has started: ignored
    EXPECT_EQ(playPssIsPause(), 0);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(), 0);
    std::vector<uint8_t> picture;
    ASSERT_TRUE(Vantor::Video::AcquireFrame(picture, nullptr, nullptr));
    playPssPause();
    EXPECT_EQ(playPssIsPause(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), 0);
    EXPECT_FALSE(Vantor::Video::AcquireFrame(picture, nullptr, nullptr));
    playPssRestart();
    EXPECT_EQ(playPssIsPause(), 0);
    EXPECT_EQ(sceSdGetParam(SD_P_BVOLL | 1), 0x7FFF);
    EXPECT_EQ(Frame(), 0);
    ASSERT_TRUE(Vantor::Video::AcquireFrame(picture, nullptr, nullptr));
    EXPECT_GE(TestMovie::ClosestPicture(SmallMovie().pictures, picture.data()), 1);
}

TEST_F(Player, ATextureMovieReportsItsPacketSize) {
    const auto pictures = TestMovie::MakePictures(128, 128, 3);
    g_source.bytes = TestMovie::PackProgramStream(TestMovie::EncodeVideo(pictures));
    playPssStart(ReadSource, &rsrcs);
    int size = -1;
    EXPECT_EQ(playPssSetTexPacket(&rsrcs, 0x3000, &size, 128, 128), 0);
    EXPECT_EQ(size, 64 + 96 * 64);
    EXPECT_EQ(Vantor_VideoGsAddr(), 0x3000);
    std::vector<Bytes> taken;
    int result = 0;
    for (int i = 0; i < 50 && result == 0; ++i) {
        size = -1;
        result = playPssSetTexPacket(&rsrcs, 0x3000, &size, 128, 128);
        g_now += 33366667;
        EXPECT_EQ(size, result == 0 ? 6208 : 0);
        std::vector<uint8_t> picture;
        if (Vantor::Video::AcquireFrame(picture, nullptr, nullptr)) taken.push_back(std::move(picture));
    }
    EXPECT_EQ(result, 1);
    ExpectPicturesInOrder(taken, pictures);
}

// A texture movie whose pictures are larger than its texture (a film of
// another size on the disc) builds its packet for the texture alone: the
// caller made the packet buffer that large, and nothing goes past it.
TEST_F(Player, ATextureMovieLargerThanItsTextureStaysInsideItsPacket) {
    playPssStart(ReadSource, &rsrcs);  // pictures of 320 x 240
    const size_t room = 64 + 96 * (160 / 16) * (128 / 16);
    std::fill(tags.begin(), tags.end(), 0xA5A5A5A5u);
    for (int i = 0; i < 3; ++i) {
        int size = -1;
        EXPECT_EQ(playPssSetTexPacket(&rsrcs, 0x3000, &size, 160, 128), 0);
        EXPECT_LE(size, int(room));
        g_now += 33366667;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(tags.data());
    size_t past = room;
    while (past < 4 * tags.size() && bytes[past] == 0xA5) ++past;
    EXPECT_EQ(past, 4 * tags.size()) << "the packet was written past its room, at byte " << past;
}

// A read function that stops delivering before the stream's end code (a
// looping copy cut short) ends the movie instead of stalling the game.
TEST_F(Player, AReadFunctionThatRunsDryEndsTheMovie) {
    const Bytes& whole = SmallMovie().stream;
    g_source.bytes.assign(whole.begin(), whole.begin() + 16384);
    g_source.dry = true;
    playPssStart(ReadSource, &rsrcs);
    int result = 0;
    const std::vector<Bytes> taken = PlayToEnd(&result);
    EXPECT_EQ(result, 1);
    EXPECT_GT(taken.size(), 0u);
    EXPECT_LT(taken.size(), SmallMovie().pictures.size());
}

TEST(PlayerPackets, TheFullScreenPacketUploadsMacroblocksColumnByColumn) {
    std::vector<sceIpuRGB32> blocks(6);  // 48 x 32: 3 columns of 2
    for (size_t k = 0; k < blocks.size(); ++k)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) blocks[k].c[y][x] = 0x80000000u | uint32_t(k) << 16 | uint32_t(y << 8 | x);
    std::vector<uint32_t> tags(4 * (5 + 6 * 6));
    uint32_t* end = setLoadImageTags(tags.data(), blocks.data(), 32, 16, 48, 32, 0x40);
    EXPECT_EQ(end - tags.data(), 4 * (4 + 6 * 6 + 1));
    EXPECT_EQ(Vantor_VideoGsAddr(), 0x40);
    const auto q = [&](int i, int word) { return tags[size_t(i) * 4 + size_t(word)]; };
    EXPECT_EQ(q(0, 0), 0x10000003u);  // CNT, 3 quadwords
    EXPECT_EQ(q(2, 1), 0x000A0040u);  // BITBLTBUF: DBP 0x40, DBW 10, PSMCT32
    EXPECT_EQ(q(3, 0), 16u);          // TRXREG 16 x 16
    EXPECT_EQ(q(3, 1), 16u);
    // Macroblock 3 (second column, second row): TRXPOS at (48, 32), its
    // image tag without EOP, then a REF to the block.
    const int m = 4 + 6 * 3;
    EXPECT_EQ(q(m, 0), 0x10000004u);
    EXPECT_EQ(q(m + 2, 1), uint32_t(48 | 32 << 16));
    EXPECT_EQ(q(m + 4, 0), 64u);
    EXPECT_EQ(q(m + 4, 1) >> 26, 2u << 0);  // FLG image in bits 58-59
    EXPECT_EQ(q(m + 5, 0), 0x30000040u);
    uint64_t host = 0;
    std::memcpy(&host, &tags[size_t(m + 5) * 4 + 2], 8);
    EXPECT_EQ(host, uint64_t(uintptr_t(&blocks[3])));
    EXPECT_EQ(q(4 + 6 * 5 + 4, 0), 64u | 0x8000u);  // EOP on the last
    EXPECT_EQ(q(4 + 6 * 6, 0), 0x70000000u);        // END

    // While the movie is live the packet uploads nothing; once it is not,
    // every macroblock lands where its TRXPOS says.
    Vantor_GsClear();
    Vantor_GsConsumePendingUploads(nullptr, nullptr);
    loadImage(tags.data());
    EXPECT_EQ(Vantor_GsHasPendingUploads(), 0);
    Vantor_VideoEnd();
    loadImage(tags.data());
    std::vector<uint32_t> back(48 * 32);
    sceGsStoreImage store;
    sceGsSetDefStoreImage(&store, 0x40, 10, 0, 32, 16, 48, 32);
    Vantor_GsStore(&store, back.data());
    for (int k = 0; k < 6; ++k) {
        const int x0 = (k / 2) * 16, y0 = (k % 2) * 16;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(back[size_t(y0 + y) * 48 + size_t(x0 + x)], blocks[k].c[y][x]) << k;
    }

    // Without TRXREG nothing is uploaded.
    tags[3 * 4 + 2] = tags[3 * 4 + 3] = 0;  // the TRXREG pair's register: 0
    Vantor_GsClear();
    Vantor_GsConsumePendingUploads(nullptr, nullptr);
    loadImage(tags.data());
    EXPECT_EQ(Vantor_GsHasPendingUploads(), 0);
}

TEST(PlayerPackets, TheTexturePacketIsAVifPacketOfSixtyFourPlusNinetySixBytesAMacroblock) {
    std::vector<sceIpuRGB32> blocks(64);
    std::vector<uint32_t> tags(4 * (4 + 6 * 64));
    EXPECT_EQ(setLoadTexTags(tags.data(), blocks.data(), 0, 0, 128, 128, 0x2000), 6208);
    EXPECT_EQ(Vantor_VideoGsAddr(), 0x2000);
    EXPECT_EQ(tags[0], 0x10000003u);
    EXPECT_EQ(tags[2], 0u);  // VIF NOP
    EXPECT_EQ(tags[3], 0x50000003u);
    EXPECT_EQ(tags[2 * 4 + 1], 0x00022000u);  // DBW 2 for 128 pixels
    EXPECT_EQ(tags[4 * 4 + 3], 0x50000004u);
    EXPECT_EQ(tags[9 * 4 + 0], 0x30000040u);  // the first REF
    EXPECT_EQ(tags[9 * 4 + 3], 0x50000040u);
    EXPECT_EQ(setLoadTexTags(tags.data(), blocks.data(), 0, 0, 8, 8, 0x2000), 64);
    Vantor_VideoEnd();
}

}  // namespace

}  // namespace PlaypssCases
