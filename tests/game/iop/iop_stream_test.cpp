// Disc streams: a synthetic stereo ADPCM stream read from the data image,
// played through the sound driver and rendered by the detached mixer.
#include "game/iop/iop.h"
#include "game/sound/ee_iop.h"
#include "ps2/iop_host.h"
#include "ps2/iop_voice.h"
#include "ps2/libsd.h"
#include "tools/gamedata/psx_adpcm.h"
#include "support/sound_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// The file's own names, apart from those of the other tests compiled with it.
namespace IopStreamCases {

namespace {

using TestSound::Bytes;

constexpr uint32_t kPacket = 0x800;
constexpr int kSlots = 9;
constexpr int kBlocksPerPacket = kPacket / 16;
constexpr int kSamplesPerPacket = kBlocksPerPacket * 28;
constexpr uint32_t kBufA[2] = {0x40000, 0x42000};
constexpr uint32_t kStreamFile = 10;

struct StreamData {
    Bytes body;
    std::vector<int16_t> channel[2];
};

// Two channels of sines, encoded, interleaved a packet per channel.
StreamData MakeStream(int slots) {
    StreamData s;
    TestAdpcm::Encoded e[2];
    for (int c = 0; c < 2; ++c) {
        std::vector<int16_t> pcm(size_t(slots) * kSamplesPerPacket);
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = int16_t((c == 0 ? 8000 : 6000) * std::sin(double(i) * (c == 0 ? 0.065 : 0.103) + c));
        e[c] = TestAdpcm::Encode(pcm);
        s.channel[c] = e[c].reconstructed;
    }
    for (int slot = 0; slot < slots; ++slot)
        for (int c = 0; c < 2; ++c)
            s.body.insert(s.body.end(), e[c].bytes.begin() + slot * kPacket, e[c].bytes.begin() + (slot + 1) * kPacket);
    return s;
}

const StreamData& Source() {
    static const StreamData stream = MakeStream(kSlots);
    return stream;
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System stream_files([](TestSound::DataSet& set) { set.Add(kStreamFile, Source().body); });

TestSound::System& S() {
    static const bool created = [] {
        iopCommandRegister(IC_STREAM_CREATE, nullptr, 0);
        TestSound::Frame();
        return true;
    }();
    (void)created;
    return stream_files;
}

class Stream : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(S().Start()); }
};

IOP_STREAM_START Start(int stream, uint32_t file) {
    IOP_STREAM_START p{};
    p.sector = S().set.File(file).sector;
    p.size = uint32_t(S().set.File(file).bytes.size());
    for (int c = 0; c < 2; ++c) {
        p.buf[c][0] = kBufA[c] + 0x8000 * uint32_t(stream);
        p.buf[c][1] = p.buf[c][0] + kPacket;
    }
    p.channels = 2;
    p.stream = uint8_t(stream);
    p.packet = kPacket;
    return p;
}

// Channel 0 to the left on voice 8, channel 1 to the right on voice 9.
IOP_STREAM_PLAY Play(int stream) {
    IOP_STREAM_PLAY p{};
    p.vol[0] = 0x00003FFF;
    p.vol[1] = 0x3FFF0000;
    for (int c = 0; c < 2; ++c) {
        p.adsr1[c] = 0x00FF;
        p.adsr2[c] = 0x1FC0;
        p.voice[c] = uint8_t(8 + c + 2 * stream);
    }
    p.pitch = 0x1000;
    p.irq_core = 0;
    p.stream = int16_t(stream);
    return p;
}

uint32_t State(int stream) { return GetStreamWrkRet(stream)[0]; }

uint8_t Flag(uint32_t address) { return Vantor_SpuRamPointer(address, 16)[1]; }

int32_t VolumeValue(uint16_t v) { return (v & 0x8000) ? 0 : int16_t(uint16_t(v << 1)); }

// A dry voice at full envelope heard through the master volume.
int16_t Heard(int32_t x) {
    const int64_t gain = (int64_t(VolumeValue(0x3FFF)) * 0x7FFF) >> 15;
    const int64_t part = (x * gain) >> 15;
    return int16_t(std::clamp<int64_t>((part * VolumeValue(0x3FFF)) >> 15, -32768, 32767));
}

TEST_F(Stream, PlaysTheSourceWaveformThroughTheMixerAndEndsInTheStopBlock) {
    const IOP_STREAM_START start = Start(0, kStreamFile);
    ASSERT_EQ(iopCommandRegister(IC_STREAM_START, &start, sizeof start), 1);
    TestSound::Frame();
    ASSERT_TRUE(TestSound::FramesUntil([] { return State(0) == 3; }));

    // Halves A and B hold the first two slots: even slots start each packet
    // with loop start + repeat, odd slots end it with loop end + repeat.
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(Flag(kBufA[c]), 6);
        EXPECT_EQ(Flag(kBufA[c] + kPacket + kPacket - 16), 3);
        EXPECT_EQ(Flag(kBufA[c] + kPacket), 0);
    }

    // A second start of the stream in use is refused and the list goes on.
    ASSERT_EQ(iopCommandRegister(IC_STREAM_START, &start, sizeof start), 1);
    TestSound::Frame();
    EXPECT_NE(TestSound::LogText().find("Illegal!! StreamWrk 0 Is Used"), std::string::npos);

    const int waits = VantorIopStreamTest::IrqWaits(0);
    const IOP_STREAM_PLAY play = Play(0);
    ASSERT_EQ(iopCommandRegister(IC_STREAM_PLAY, &play, sizeof play), 1);
    TestSound::Frame();
    ASSERT_TRUE(TestSound::WaitUntil([&] { return VantorIopStreamTest::IrqWaits(0) > waits; }));
    TestSound::Frame();  // the key-on goes out
    VantorIopSndTest::Tick();
    ASSERT_EQ(Vantor_VoiceIsPlaying(0, 8), 1);

    const int total = kSlots * kSamplesPerPacket;
    const std::vector<int16_t> out = TestSound::RenderStreams(total + 2 * kSamplesPerPacket);
    const StreamData& src = Source();
    int compared = 0;
    for (int f = 8; f < total - 4; ++f) {
        ASSERT_NEAR(out[2 * f], Heard(src.channel[0][f + 1]), 1) << f;
        // The mixer ends a stereo partner together with the voice that
        // reached the end, so the right channel may lose its last mixing block.
        if (f < total - 256) {
            ASSERT_NEAR(out[2 * f + 1], Heard(src.channel[1][f + 1]), 1) << f;
        }
        ++compared;
    }
    EXPECT_EQ(compared, total - 12);
    // After its last block the stream is silent.
    for (int f = total + 8; f < total + kSamplesPerPacket; ++f) ASSERT_EQ(out[2 * f], 0) << f;

    // The last slot (even, in half A) ends each packet with loop end alone.
    for (int c = 0; c < 2; ++c) EXPECT_EQ(Flag(kBufA[c] + kPacket - 16), 1);
    ASSERT_TRUE(TestSound::FramesUntil([] { return State(0) == 0; }));
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 8), 0);
    EXPECT_TRUE(IsInStopBlock(0, 8));
    EXPECT_NE(TestSound::LogText().find("File End rb_read"), std::string::npos);
}

TEST_F(Stream, AnAbortBeforePlayReleasesTheStreamAtOnce) {
    const IOP_STREAM_START start = Start(1, kStreamFile);
    ASSERT_EQ(iopCommandRegister(IC_STREAM_START, &start, sizeof start), 1);
    TestSound::Frame();
    EXPECT_TRUE(TestSound::FramesUntil([] { return State(1) == 3; }));
    const int32_t stream = 1;
    ASSERT_EQ(iopCommandRegister(IC_STREAM_ABORT, &stream, 4), 1);
    TestSound::Frame();
    EXPECT_TRUE(TestSound::FramesUntil([] { return State(1) == 0; }));
    const std::string log = TestSound::LogText();
    EXPECT_NE(log.find("ABORT STREAM 1 released cleanly after"), std::string::npos);
    EXPECT_EQ(log.find("abandoning"), std::string::npos);

    // The record can start again.
    ASSERT_EQ(iopCommandRegister(IC_STREAM_START, &start, sizeof start), 1);
    TestSound::Frame();
    EXPECT_TRUE(TestSound::FramesUntil([] { return State(1) == 3; }));
    ASSERT_EQ(iopCommandRegister(IC_STREAM_STOP, &stream, 4), 1);
    TestSound::Frame();
    EXPECT_TRUE(TestSound::FramesUntil([] { return State(1) == 0; }));
}

// The interrupt's answer is waited on as the voices play: each interrupt
// reads unanswered only while the voice thread that armed it takes the next
// slot. A stream stopped while its thread waits leaves the address armed, and
// its voices going quiet pass it: nobody listens, so nothing is left to answer.
TEST_F(Stream, AnInterruptIsUnansweredOnlyWhileAVoiceThreadTakesItsSlot) {
    const IOP_STREAM_START start = Start(0, kStreamFile);
    ASSERT_EQ(iopCommandRegister(IC_STREAM_START, &start, sizeof start), 1);
    TestSound::Frame();
    ASSERT_TRUE(TestSound::FramesUntil([] { return State(0) == 3; }));
    const int waits = VantorIopStreamTest::IrqWaits(0);
    const IOP_STREAM_PLAY play = Play(0);
    ASSERT_EQ(iopCommandRegister(IC_STREAM_PLAY, &play, sizeof play), 1);
    TestSound::Frame();
    ASSERT_TRUE(TestSound::WaitUntil([&] { return VantorIopStreamTest::IrqWaits(0) > waits; }));
    TestSound::Frame();
    VantorIopSndTest::Tick();
    EXPECT_FALSE(VantorIopStreamTest::InterruptUnanswered());

    // Half A played: the interrupt comes, and while the voice thread cannot
    // run (the run lock held here) it stays unanswered; once it runs, it is
    // answered by arming the next.
    const int armed = VantorIopStreamTest::IrqWaits(0);
    const uint32_t came = Vantor_SdIrqSerial();
    Vantor_IopBklEnter();
    for (int n = 0; n < 2 * kSamplesPerPacket && Vantor_SdIrqSerial() == came; n += 64) TestSound::Render(64);
    EXPECT_NE(Vantor_SdIrqSerial(), came);
    EXPECT_TRUE(VantorIopStreamTest::InterruptUnanswered());
    Vantor_IopBklLeave();
    EXPECT_TRUE(TestSound::WaitUntil([] { return !VantorIopStreamTest::InterruptUnanswered(); }));
    EXPECT_GT(VantorIopStreamTest::IrqWaits(0), armed);

    const int32_t stream = 0;
    const uint32_t serial = Vantor_SdIrqSerial();
    ASSERT_EQ(iopCommandRegister(IC_STREAM_STOP, &stream, 4), 1);
    ASSERT_TRUE(TestSound::PlayUntil([] { return State(0) == 0; }));
    // Another voice played into the stream's halves passes the address.
    const uint16_t other = SD_CORE_0 | SD_VOICE(20);
    sceSdSetAddr(other | SD_VA_SSA, kBufA[0] - 64);
    sceSdSetParam(other | SD_VP_VOLL, 0x3FFF);
    sceSdSetParam(other | SD_VP_PITCH, 0x1000);
    sceSdSetParam(other | SD_VP_ADSR1, 0x00FF);
    sceSdSetParam(other | SD_VP_ADSR2, 0x1FC0);
    sceSdSetSwitch(SD_CORE_0 | SD_S_KON, 1u << 20);
    for (int n = 0; n < 4 * kSamplesPerPacket && Vantor_SdIrqSerial() == serial; n += 64) {
        VantorIopSndTest::Tick();
        TestSound::Render(64);
    }
    EXPECT_NE(Vantor_SdIrqSerial(), serial) << "no voice passed the address left armed";
    EXPECT_FALSE(VantorIopStreamTest::InterruptUnanswered());
    sceSdSetSwitch(SD_CORE_0 | SD_S_KOFF, 1u << 20);
    for (int n = 0; n < 200 && Vantor_VoiceIsPlaying(0, 20); ++n) {
        VantorIopSndTest::Tick();
        TestSound::Render(64);
    }
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 20), 0);
    TestSound::FinishBlock();
}

TEST_F(Stream, StartsThatDoNotFitAreRefused) {
    IOP_STREAM_START bad = Start(1, kStreamFile);
    bad.packet = 0x7F0;  // slots of no whole sector
    ASSERT_EQ(iopCommandRegister(IC_STREAM_START, &bad, sizeof bad), 1);
    bad = Start(1, kStreamFile);
    bad.buf[1][1] = 0x1FFF00;  // half B past the end of sound memory
    ASSERT_EQ(iopCommandRegister(IC_STREAM_START, &bad, sizeof bad), 1);
    bad = Start(1, kStreamFile);
    bad.start_offset = 100;  // past the body
    ASSERT_EQ(iopCommandRegister(IC_STREAM_START, &bad, sizeof bad), 1);
    bad = Start(7, kStreamFile);  // no such stream
    ASSERT_EQ(iopCommandRegister(IC_STREAM_START, &bad, sizeof bad), 1);
    TestSound::Frame();
    TestSound::Frame();
    EXPECT_EQ(State(1), 0u);
    const std::string log = TestSound::LogText();
    for (const char* why : {"packet size", "buffer address", "start offset"})
        EXPECT_NE(log.find(std::string("StreamStart() wrk 1 refused: ") + why), std::string::npos) << why;
}

}  // namespace

}  // namespace IopStreamCases
