// Movie sound: the header and the main-memory ring, whole 1 KiB units moved
// into the IOP ring behind the play position, and the block transfer
// started, paused and resumed, with the sound chip's detached mixer
// rendering what it plays.
#include "game/mpeg/audiodec.h"

#include "ps2/libsd.h"
#include "ps2/sifrpc.h"
#include "support/movie_fixture.h"
#include "support/sound_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using TestMovie::Bytes;

// The tests here drive one decoder by hand: bytes go in through Put, audioDecSendToIOP moves them
// on, and TestSound::Render advances the play position. The order matters: 40 header bytes come
// first, then enough body to fill the IOP ring, and only then audioDecStart. Expected values come
// from the decoder's own counters, from the bytes found in both rings and from the position the
// block transfer reports.
constexpr int kCore = 1;
constexpr int kRing = 16 * 1024;
constexpr int kIopRing = 8 * 1024;

// Keeps the low 32 bits of a host pointer, the form in which the decoder is given its IOP buffers.
uint32_t IopAddress(void* p) { return uint32_t(uintptr_t(p)); }

// At namespace scope, as every data set of a program with more than one.
TestSound::System sound_files([](TestSound::DataSet&) {});

// Gives each test a newly created decoder at volume 100 with empty rings. The IOP buffers are
// shared by all the tests, so SetUp refills them every time.
class MovieSound : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sound_files.Start());
        // Function statics: both IOP blocks are allocated once and reused by every later test.
        static uint8_t* iop_ring = static_cast<uint8_t*>(sceSifAllocIopHeap(kIopRing));
        static uint8_t* iop_zero = static_cast<uint8_t*>(sceSifAllocIopHeap(2048));
        ASSERT_NE(iop_ring, nullptr);
        ASSERT_NE(iop_zero, nullptr);
        iop = iop_ring;
        // A known fill, so that a test can tell which bytes of the ring were never written.
        std::memset(iop, 0x5A, kIopRing);
        // Both silence buffers start non-zero, so the checks after audioDecCreate show that it
        // cleared them.
        std::memset(iop_zero, 0x77, 2048);
        zero.assign(2048, 0x66);
        ring.assign(kRing, 0);
        ASSERT_EQ(audioDecCreate(&dec, ring.data(), kRing, IopAddress(iop), kIopRing, zero.data(), IopAddress(iop_zero),
                                 2048, 100, kCore),
                  1);
        EXPECT_EQ(zero, Bytes(2048, 0));
        EXPECT_EQ(Bytes(iop_zero, iop_zero + 2048), Bytes(2048, 0));
    }
    // Runs before the fixture's vectors are destroyed, while the decoder's pointers into them are
    // still valid.
    void TearDown() override { audioDecReset(&dec); }

    // Puts bytes through the two areas as the movie player does.
    bool Put(const Bytes& bytes) {
        uint8_t *a1 = nullptr, *a2 = nullptr;
        int s1 = 0, s2 = 0;
        audioDecBeginPut(&dec, &a1, &s1, &a2, &s2);
        // Too large a block is refused whole: nothing is copied, and audioDecEndPut is not called,
        // so the decoder's counts stay as they were.
        if (int(bytes.size()) > s1 + s2) return false;
        // The first area is filled before the second, which takes only what is left over.
        const size_t first = std::min(bytes.size(), size_t(s1));
        std::memcpy(a1, bytes.data(), first);
        if (bytes.size() > first) std::memcpy(a2, bytes.data() + first, bytes.size() - first);
        audioDecEndPut(&dec, int(bytes.size()));
        return true;
    }
    uint32_t PlayOffset() const {
        // The difference is cut to 24 bits, so whatever the status holds above them does not reach
        // the offset.
        return (uint32_t(sceSdBlockTransStatus(kCore, 0)) - IopAddress(iop)) & 0xFFFFFF;
    }

    AudioDec dec{};
    Bytes ring, zero;
    uint8_t* iop = nullptr;
};

// The step of 7 is odd, so the pattern repeats only every 256 bytes and a copy shifted by less
// than that shows up.
Bytes Counting(size_t n, uint8_t from = 0) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(from + i * 7);
    return b;
}

TEST_F(MovieSound, TheFortyByteHeaderIsSkippedAcrossPuts) {
    EXPECT_EQ(dec.state, AUDIO_DEC_HEADER);
    ASSERT_TRUE(Put(Counting(30)));
    EXPECT_EQ(dec.state, AUDIO_DEC_HEADER);
    EXPECT_EQ(dec.count, 0);
    // Ten of these 20 bytes complete the header, so the body starts at more[10] and lands at the
    // start of the ring.
    const Bytes more = Counting(20, 100);
    ASSERT_TRUE(Put(more));
    EXPECT_EQ(dec.state, AUDIO_DEC_PRESET);
    EXPECT_EQ(dec.header_count, 40);
    EXPECT_EQ(dec.count, 10);
    EXPECT_EQ(dec.total_put, 10);
    EXPECT_EQ(Bytes(ring.begin(), ring.begin() + 10), Bytes(more.begin() + 10, more.end()));
}

TEST_F(MovieSound, TheFreeSpaceWrapsAroundTheRing) {
    ASSERT_TRUE(Put(Counting(40)));
    // The body starts at offset 0, so this leaves exactly 1000 bytes free, all at the end of the
    // ring.
    ASSERT_TRUE(Put(Counting(kRing - 1000)));
    uint8_t *a1 = nullptr, *a2 = nullptr;
    int s1 = 0, s2 = 0;
    audioDecBeginPut(&dec, &a1, &s1, &a2, &s2);
    EXPECT_EQ(a1, ring.data() + kRing - 1000);
    EXPECT_EQ(s1, 1000);
    EXPECT_EQ(s2, 0);
    EXPECT_FALSE(Put(Counting(1001)));
    ASSERT_EQ(audioDecSendToIOP(&dec), kIopRing);  // the IOP ring fills: preset
    EXPECT_EQ(audioDecIsPreset(&dec), 1);
    // Sending 8192 bytes freed the start of the ring, so the free space now has two parts: 1000
    // bytes at the end and 8192 at the front.
    audioDecBeginPut(&dec, &a1, &s1, &a2, &s2);
    EXPECT_EQ(s1, 1000);
    EXPECT_EQ(a2, ring.data());
    EXPECT_EQ(s2, kIopRing);
    const Bytes wrapping = Counting(3000, 9);
    ASSERT_TRUE(Put(wrapping));
    EXPECT_EQ(Bytes(ring.end() - 1000, ring.end()), Bytes(wrapping.begin(), wrapping.begin() + 1000));
    EXPECT_EQ(Bytes(ring.begin(), ring.begin() + 2000), Bytes(wrapping.begin() + 1000, wrapping.end()));
    EXPECT_EQ(dec.put, 2000);
}

TEST_F(MovieSound, OnlyWholeUnitsMoveAndTheOldestFirst) {
    EXPECT_EQ(audioDecSendToIOP(&dec), 0);  // still in the header
    ASSERT_TRUE(Put(Counting(40)));
    // 3000 bytes are two units of 1024 and 952 bytes over.
    const Bytes body = Counting(3000, 1);
    ASSERT_TRUE(Put(body));
    EXPECT_EQ(audioDecSendToIOP(&dec), 2048);
    EXPECT_EQ(dec.count, 952);
    EXPECT_EQ(Bytes(iop, iop + 2048), Bytes(body.begin(), body.begin() + 2048));
    EXPECT_EQ(iop[2048], 0x5A);
    EXPECT_EQ(audioDecIsPreset(&dec), 0);
    EXPECT_EQ(audioDecSendToIOP(&dec), 0);  // 952 left: not a unit
    ASSERT_TRUE(Put(Counting(kIopRing, 50)));
    EXPECT_EQ(audioDecSendToIOP(&dec), kIopRing - 2048);  // nothing wraps while presetting
    EXPECT_EQ(audioDecIsPreset(&dec), 1);
    // 3000 bytes still wait in main memory, so it is the full IOP ring that stops the move.
    EXPECT_EQ(audioDecSendToIOP(&dec), 0);
    EXPECT_EQ(Bytes(iop + 2048, iop + 2048 + 952), Bytes(body.begin() + 2048, body.end()));
}

TEST_F(MovieSound, WhileRunningTheWriterStaysAUnitBehindThePlayer) {
    ASSERT_TRUE(Put(Counting(40)));
    // One IOP ring's worth and four units more, so data is still waiting once playback runs.
    ASSERT_TRUE(Put(Counting(kIopRing + 4096, 3)));
    ASSERT_EQ(audioDecSendToIOP(&dec), kIopRing);
    audioDecStart(&dec);
    EXPECT_EQ(dec.state, AUDIO_DEC_RUNNING);
    EXPECT_EQ(PlayOffset(), 0u);
    EXPECT_EQ(audioDecSendToIOP(&dec), 0);  // the player has not moved
    // A stereo frame of 16-bit samples takes 4 bytes, so 256 frames use up one 1024-byte unit.
    TestSound::Render(256 * 3);             // three units played
    EXPECT_EQ(PlayOffset(), 3072u);
    // Room from the writer (0) up to one unit before the player: 2 units.
    EXPECT_EQ(audioDecSendToIOP(&dec), 2048);
    EXPECT_EQ(dec.iop_put, 2048);
    EXPECT_EQ(audioDecSendToIOP(&dec), 0);  // 1 unit ahead of the writer: nothing
    EXPECT_EQ(dec.count, 2048);
}

TEST_F(MovieSound, PauseKeepsThePlayPositionAndResumeStartsThere) {
    ASSERT_TRUE(Put(Counting(40)));
    ASSERT_TRUE(Put(Counting(kIopRing)));
    ASSERT_EQ(audioDecSendToIOP(&dec), kIopRing);
    audioDecStart(&dec);
    EXPECT_EQ(sceSdGetParam(SD_P_BVOLL | kCore), 0x7FFF);
    // 1536 frames of 4 bytes are 6144 bytes, the 0x1800 expected as the pause position.
    TestSound::Render(256 * 6);
    audioDecPause(&dec);
    EXPECT_EQ(dec.state, AUDIO_DEC_PAUSED);
    EXPECT_EQ(dec.iop_pause_pos, 0x1800);
    EXPECT_EQ(sceSdGetParam(SD_P_BVOLL | kCore), 0);
    EXPECT_EQ(sceSdGetParam(SD_P_BVOLR | kCore), 0);
    EXPECT_EQ(*Vantor_SpuRamPointer(0x4000, 1), 0);  // silence in sound memory
    EXPECT_EQ(audioDecSendToIOP(&dec), 0);
    const std::vector<int16_t> paused = TestSound::Render(512);
    EXPECT_EQ(paused, std::vector<int16_t>(1024, 0));

    audioDecResume(&dec);
    EXPECT_EQ(dec.state, AUDIO_DEC_RUNNING);
    EXPECT_EQ(PlayOffset(), 0x1800u);
    audioDecReset(&dec);
    EXPECT_EQ(dec.state, AUDIO_DEC_HEADER);
    EXPECT_EQ(dec.iop_pause_pos, 0);
    EXPECT_EQ(dec.total_sent, 0);
    EXPECT_EQ(dec.count, 0);
}

TEST_F(MovieSound, TheVolumeIsAPercentageOfFullScale) {
    // Creates the decoder again over the one from SetUp, now at 50 percent: 0x7FFF * 50 / 100 is
    // 16383 after truncation.
    audioDecCreate(&dec, ring.data(), kRing, IopAddress(iop), kIopRing, zero.data(), IopAddress(iop), 0, 50, kCore);
    ASSERT_TRUE(Put(Counting(40)));
    ASSERT_TRUE(Put(Counting(kIopRing)));
    audioDecSendToIOP(&dec);
    audioDecStart(&dec);
    EXPECT_EQ(sceSdGetParam(SD_P_BVOLL | kCore), 16383);
    EXPECT_EQ(sceSdGetParam(SD_P_BVOLR | kCore), 16383);
}

// What the movie's track holds is what the mixer plays.
TEST_F(MovieSound, TheMixerPlaysTheTrackAsItStands) {
    std::vector<int16_t> left(4096), right(4096);
    for (size_t i = 0; i < left.size(); ++i) {
        // The channels differ in amplitude, frequency and sign, so swapped or misaligned samples
        // would not match.
        left[i] = int16_t(8000 * std::sin(0.01 * double(i)));
        right[i] = int16_t(-5000 * std::sin(0.02 * double(i)));
    }
    const Bytes track = TestMovie::SoundTrack(left, right);
    ASSERT_TRUE(Put(track));
    while (audioDecSendToIOP(&dec) > 0) {
    }
    ASSERT_EQ(audioDecIsPreset(&dec), 1);
    audioDecStart(&dec);
    // 2048 frames are 8192 bytes, exactly the preset IOP ring, so no refill is needed while
    // rendering.
    const std::vector<int16_t> out = TestSound::Render(2048);
    for (size_t i = 0; i < 2048; ++i) {
        // Block volume 0x7FFF and the master volume: within a step of the
        // source.
        const int want_l = int((int64_t(left[i]) * 0x7FFF >> 15) * 0x7FFE >> 15);
        // Each shift rounds down, so a left sample of 8000 becomes 7999 and then 7998, while a
        // right sample of -5000 stays at -5000.
        const int want_r = int((int64_t(right[i]) * 0x7FFF >> 15) * 0x7FFE >> 15);
        ASSERT_NEAR(out[2 * i], want_l, 1) << i;
        ASSERT_NEAR(out[2 * i + 1], want_r, 1) << i;
    }
}

}  // namespace
