// A PCM stream read from the data image into a core's block-transfer input,
// driven by the game side's PCM front end and rendered by the detached mixer.
#include "game/iop/iop.h"
#include "game/sound/ee_iop.h"
#include "game/sound/snd_pcm.h"
#include "ps2/libsd.h"
#include "support/sound_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using TestSound::Bytes;

constexpr uint32_t kPcmFile = 30;
constexpr uint32_t kPcmBytes = 300000;  // not a multiple of 1024
constexpr int kHalfFrames = 64 * 256;

int16_t Sample(int channel, int frame) { return int16_t(9000 * std::sin(frame * (channel ? 0.021 : 0.013))); }

// Blocks of 1024 bytes: 256 left samples, then 256 right samples.
Bytes MakePcm() {
    Bytes b(kPcmBytes);
    for (uint32_t at = 0; at + 1 < kPcmBytes; at += 2) {
        const uint32_t block = at / 1024, in = at % 1024;
        const int16_t s = Sample(in >= 512, int(block * 256 + (in % 512) / 2));
        std::memcpy(&b[at], &s, 2);
    }
    return b;
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System pcm_files([](TestSound::DataSet& set) { set.Add(kPcmFile, MakePcm()); });

bool Started() { return pcm_files.Start(); }

int16_t Heard(int16_t x) {
    const int64_t in = (int64_t(x) * 0x3FFF) >> 15;
    return int16_t((in * 0x7FFE) >> 15);
}

TEST(PcmStream, PlaysTheWholeFileWithItsOddSizeAndEnds) {
    ASSERT_TRUE(Started());
    // Start and play in one frame: the play arrives before the reader is ready.
    ASSERT_EQ(SndPCMStreamStart(0, int(kPcmFile), 0), 0);
    ASSERT_EQ(SndPCMStreamPlay(0, 0, 0x3FFF, 0), 0);
    TestSound::Frame();
    ASSERT_TRUE(TestSound::FramesUntil([] { return SndPCMStreamIsPreload(0) == 1; }));
    ASSERT_TRUE(TestSound::WaitUntil([] { return VantorIopPcmTest::HalfWaits(0) >= 1; }));
    EXPECT_NE(TestSound::LogText().find("File[] Size Is Illegal"), std::string::npos);

    const int data_frames = int(kPcmBytes / 1024) * 256 + int(kPcmBytes % 1024) / 4;
    std::vector<int16_t> out;
    int half = 0;
    while (int(out.size()) < 2 * (data_frames + kHalfFrames)) {
        const int waits = VantorIopPcmTest::HalfWaits(0);
        const std::vector<int16_t> block = TestSound::Render(256);
        out.insert(out.end(), block.begin(), block.end());
        const int now = int(out.size() / 2 / kHalfFrames) & 1;
        if (now == half) continue;
        half = now;
        // The reader refills the half just played before the next one is due.
        ASSERT_TRUE(TestSound::WaitUntil(
            [&] { return VantorIopPcmTest::HalfWaits(0) > waits || TestSound::PcmState(0) == 5; }));
    }
    for (int f = 0; f < int(kPcmBytes / 1024) * 256; ++f) {
        ASSERT_EQ(out[2 * f], Heard(Sample(0, f))) << f;
        ASSERT_EQ(out[2 * f + 1], Heard(Sample(1, f))) << f;
    }
    // Past the file's end the ring plays silence.
    for (int f = int(kPcmBytes / 1024 + 1) * 256; f < data_frames + kHalfFrames; ++f) ASSERT_EQ(out[2 * f], 0) << f;

    ASSERT_TRUE(TestSound::FramesUntil([] { return SndPCMStreamIsUse(0) == 0; }));
    EXPECT_EQ(TestSound::PcmState(0), 0u);
    // The transfer channel came back.
    int channel = -1;
    ReqQuerySPUTransCoreGet(&channel);
    EXPECT_EQ(channel, 0);
    ReqQuerySPUTransCoreRelease(channel);
}

TEST(PcmStream, AStartOfAStreamInUseIsRefusedAndAStopBeforePlayEndsIt) {
    ASSERT_TRUE(Started());
    ASSERT_EQ(SndPCMStreamStart(1, int(kPcmFile), 0), 0);
    TestSound::Frame();
    ASSERT_TRUE(TestSound::FramesUntil([] { return SndPCMStreamIsPreload(1) == 1; }));
    ASSERT_EQ(SndPCMStreamStart(1, int(kPcmFile), 0), 0);
    TestSound::Frame();
    EXPECT_NE(TestSound::LogText().find("Illegal!! PCMStreamWrk Is Used"), std::string::npos);
    SndPCMStreamStop(1);
    ASSERT_TRUE(TestSound::FramesUntil([] { return SndPCMStreamIsUse(1) == 0; }));
}

}  // namespace
