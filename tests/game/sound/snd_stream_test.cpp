// Disc streams and the automatic stream player over synthetic streams,
// played through the sound side and the detached mixer.
#include "game/sound/snd_stream.h"

#include "game/sound/sdmem.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/stream_auto.h"
#include "tools/gamedata/sound_data.h"
#include "support/sound_system.h"

#include <gtest/gtest.h>

#include <vector>

// The file's own names, apart from those of the other tests compiled with it.
namespace SndStreamCases {

namespace {

constexpr uint32_t kPacket = 0x800;
constexpr int kSlotSamples = kPacket / 16 * 28;
// Mono streams a few slots long; the long one plays for more than a second.
constexpr int kA = 300, kB = 302, kC = 304, kD = 306, kLong = 308;
constexpr int kBig = 310;          // 100 sectors of silence
constexpr int kThreeChannels = 312;  // a header that describes no playable stream
constexpr int kHugeHeader = 314;     // a header file larger than a header can be
constexpr int kJustLoop = 316;       // loop points on packet boundaries
constexpr int kFractionalLoop = 318;  // loop points inside packets

// Tone periods (samples) of a looping stream's parts: before the loop, the
// loop's first and second half, and after the loop's end.
constexpr double kBefore = 20, kLoopFirst = 36, kLoopSecond = 60, kAfter = 100;
constexpr double kTones[] = {kBefore, kLoopFirst, kLoopSecond, kAfter};

// A mono stream of 9 packets whose blocks [0, start), [start, middle),
// [middle, last] and (last, 1152) carry the four tones, looping from block
// `start` after block `last`. Its header's loop end is `end`: the block
// after the loop on a packet boundary, the loop's last block inside one.
void AddLoopingStream(TestSound::DataSet& set, int body, int start, int middle, int last, int end) {
    TestSound::Pcm pcm;
    const int bounds[5] = {0, start, middle, last + 1, 9 * int(kPacket / 16)};
    for (int part = 0; part < 4; ++part) {
        const TestSound::Pcm tone = TestSound::Sine(size_t(bounds[part + 1] - bounds[part]) * 28, kTones[part], 6000);
        pcm.insert(pcm.end(), tone.begin(), tone.end());
    }
    set.Add(uint32_t(body), TestSound::StreamBody({pcm}, kPacket));
    set.Add(uint32_t(body + 1), TestSound::HxdHeader({TestSound::Record(0, 0x20, start, end)}, kPacket));
}

void AddStream(TestSound::DataSet& set, int body, int slots, double period) {
    set.Add(uint32_t(body), TestSound::StreamBody({TestSound::Sine(size_t(slots) * kSlotSamples, period, 6000)},
                                                  kPacket));
    set.Add(uint32_t(body + 1), TestSound::HxdHeader({TestSound::Record(0, 0, 0, 0)}, kPacket));
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System stream_bank_files([](TestSound::DataSet& set) {
    AddStream(set, kA, 3, 64);
    AddStream(set, kB, 3, 80);
    AddStream(set, kC, 3, 96);
    AddStream(set, kD, 3, 112);
    AddStream(set, kLong, 24, 128);
    set.Add(kBig, TestSound::Bytes(100 * 2048, 0));
    set.Add(kBig + 1, TestSound::HxdHeader({TestSound::Record(0, 0, 0, 0)}, kPacket));
    set.Add(kThreeChannels, TestSound::Bytes(8 * 2048, 0));
    set.Add(kThreeChannels + 1, TestSound::HxdHeader({TestSound::Record(0, 0, 0, 0), TestSound::Record(0, 0, 0, 0),
                                                      TestSound::Record(0, 0, 0, 0)},
                                                     kPacket));
    set.Add(kHugeHeader, TestSound::Bytes(8 * 2048, 0));
    set.Add(kHugeHeader + 1, TestSound::Bytes(4096, 0));
    AddLoopingStream(set, kJustLoop, 256, 512, 767, 768);
    AddLoopingStream(set, kFractionalLoop, 320, 576, 800, 800);
});

TestSound::System& S() {
    return stream_bank_files;
}

class Streams : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(S().Start());
        SndSystemInit();
    }
    void TearDown() override {
        StreamAutoAllStop();
        SndStreamAllStop();
        EXPECT_TRUE(TestSound::PlayUntil([] { return StreamAutoIsAllStop() == 1 && GetFreeVoiceNum() == 48; }));
    }
};

uint32_t State(int stream) { return snd_stream_wrk[stream].state; }

const STREAM_AUTO_REQ& Channel(int ch) { return stream_play_queue[ch]; }

bool Playing(int ch) {
    return (Channel(ch).flags_a & (STREAM_AUTO_ACTIVE | STREAM_AUTO_PLAYING)) ==
               (STREAM_AUTO_ACTIVE | STREAM_AUTO_PLAYING) &&
           State(ch) == SND_STREAM_PLAYING;
}

std::vector<int> WaitingIds() {
    std::vector<int> ids;
    for (int i = 0; i < VantorStreamAutoTest::WaitCount(); ++i) ids.push_back(VantorStreamAutoTest::Waiting(i)->id);
    return ids;
}

TEST_F(Streams, AStartOffsetIsKeptOnlyInsideABigEnoughBody) {
    struct Case {
        int body, offset, kept;
    } const cases[] = {
        {kA, 2, 0},     // a body under 128 KiB starts at its beginning
        {kBig, 10, 10},
        {kBig, 36, 0},  // within the last 64 of its 100 sectors
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SndStreamStart(0, c.body, c.body + 1, c.offset, 0), 0);
        EXPECT_EQ(SndStreamStart(0, c.body, c.body + 1, c.offset, 0), 4);  // not idle
        ASSERT_TRUE(TestSound::FramesUntil([] { return SndStreamIsHeaderReady(0) == 1; })) << c.body;
        EXPECT_EQ(snd_stream_wrk[0].start.start_offset, uint32_t(c.kept)) << c.body << " " << c.offset;
        int channels = 0, packet = 0;
        EXPECT_EQ(SndStreamGetInfo(0, &channels, &packet, nullptr), 0);
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(packet, int(kPacket));
        SndStreamStop(0);
        ASSERT_TRUE(TestSound::PlayUntil([] { return SndStreamIsUse(0) == 0; }));
    }
}

TEST_F(Streams, StreamsThatCannotStartAreRefusedAndLeaveNothingBehind) {
    const uint32_t free_memory = SPUQueryTotalFreeSize();
    EXPECT_EQ(SndStreamStart(0, kHugeHeader, kHugeHeader + 1, 0, 0), 1);
    EXPECT_EQ(SndStreamIsUse(0), 0);
    EXPECT_EQ(SndStreamIsStartFailed(0), 1);

    ASSERT_EQ(SndStreamStart(0, kThreeChannels, kThreeChannels + 1, 0, 0), 0);
    ASSERT_TRUE(TestSound::FramesUntil([] { return SndStreamIsUse(0) == 0; }));
    EXPECT_EQ(SndStreamIsStartFailed(0), 1);

    // Sound memory too short for the buffers: the start fails instead of
    // playing from address 0.
    std::vector<uint32_t> taken;
    for (uint32_t gap; (gap = SPUQueryMaxFreeSize() & ~63u) != 0;) taken.push_back(GetSPUMemory(gap));
    const int id = StreamAutoPlay(kA, kA + 1, 10, 0, 1, 16383, 0, nullptr);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(TestSound::FramesUntil([&] { return StreamAutoIsPlaying(id) == 0; }));
    EXPECT_EQ(SndStreamIsUse(0), 0);
    EXPECT_EQ(SndStreamIsStartFailed(0), 1);
    for (const uint32_t a : taken) ReleaseSPUMemory(a);
    EXPECT_EQ(SPUQueryTotalFreeSize(), free_memory);

    const std::string log = TestSound::LogText();
    for (const char* line : {"stream 0 cannot start body file 314 (header size)",
                             "stream 0 cannot start body file 312 (channel count)",
                             "stream 0 cannot start body file 300 (sound memory)"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

// What a preload answers while it is waited on, frame by frame: coming,
// then ready, or refused when its stream cannot start, whether that is found
// at its start (a header file larger than a header) or only once its header
// has arrived (three channels): never ready on the way. Stopped, or never
// queued, it is refused too.
TEST_F(Streams, APreloadIsComingThenReadyOrRefused) {
    const struct {
        const char* name;
        int body, last;
    } cases[] = {
        {"a playable stream", kA, SND_PRELOADED},
        {"refused once its header arrived", kThreeChannels, SND_PRELOAD_REFUSED},
        {"refused at its start", kHugeHeader, SND_PRELOAD_REFUSED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = StreamAutoPreload(c.body, c.body + 1, 10, 0, 0, 16383, 0, nullptr);
        ASSERT_GT(id, 0);
        std::vector<int> answers;
        ASSERT_TRUE(TestSound::PlayUntil([&] {
            const int state = StreamAutoPreloadState(id);
            if (answers.empty() || answers.back() != state) answers.push_back(state);
            EXPECT_EQ(StreamAutoIsPreload(id), state == SND_PRELOADED ? 1 : 0);
            return state != SND_PRELOADING;
        }));
        EXPECT_EQ(answers, (std::vector<int>{SND_PRELOADING, c.last}));
        StreamAutoFadeOut(id, 0);
        EXPECT_EQ(StreamAutoPreloadState(id), SND_PRELOAD_REFUSED) << "stopped";
        ASSERT_TRUE(TestSound::PlayUntil([] { return StreamAutoIsAllStop() == 1; }));
    }
    EXPECT_EQ(StreamAutoPreloadState(-1), SND_PRELOAD_REFUSED) << "never queued";
}

TEST_F(Streams, AMoreUrgentRequestSendsTheLeastUrgentChannelBackToTheQueue) {
    const int a = StreamAutoPlay(kA, kA + 1, 20, 0, 1, 16383, 0, nullptr);
    const int b = StreamAutoPlay(kB, kB + 1, 30, 0, 1, 16383, 0, nullptr);
    ASSERT_TRUE(TestSound::PlayUntil([] { return Playing(0) && Playing(1); }));
    ASSERT_EQ(Channel(0).id, a);
    ASSERT_EQ(Channel(1).id, b);

    const int c = StreamAutoPlay(kC, kC + 1, 12, 0, 1, 16383, 0, nullptr);
    EXPECT_EQ(Channel(0).flags_a & STREAM_AUTO_ACTIVE, STREAM_AUTO_ACTIVE);
    EXPECT_EQ(Channel(1).flags_a & STREAM_AUTO_ACTIVE, 0);
    EXPECT_EQ(WaitingIds(), (std::vector<int>{c, b}));
    EXPECT_EQ(snd_stream_wrk[1].target_vol, 0);  // channel 1 fades out over 5 frames
    EXPECT_EQ(snd_stream_wrk[1].vol_step, -16383 / 5);

    // Channel 1 no longer has an active request: nothing is pre-empted.
    const int d = StreamAutoPlay(kD, kD + 1, 5, 0, 1, 16383, 0, nullptr);
    EXPECT_EQ(Channel(0).id, a);
    EXPECT_EQ(Channel(0).flags_a & STREAM_AUTO_ACTIVE, STREAM_AUTO_ACTIVE);
    EXPECT_EQ(WaitingIds().size(), 3u);

    // Once channel 1's stream is idle, the most urgent request starts there.
    ASSERT_TRUE(TestSound::PlayUntil([&] { return Channel(1).id == d; }));
    EXPECT_EQ(WaitingIds(), (std::vector<int>{b, c}));  // sorted: larger values first
    EXPECT_EQ(StreamAutoIsPlaying(b), 1);
    EXPECT_TRUE(TestSound::PlayUntil([] { return Playing(1); }));
}

TEST_F(Streams, AFullQueueRefusesAndWaitingRequestsLeaveWithoutTouchingTheStreams) {
    StreamAutoSetPlayNum(0, 0);
    std::vector<int> ids;
    for (int i = 0; i < 10; ++i) {
        ids.push_back(StreamAutoPreload(kA, kA + 1, 10 + i, 0, 0, 16383, 0, nullptr));
        ASSERT_GT(ids.back(), 0);
    }
    EXPECT_EQ(ids.back(), ids.front() + 9);
    EXPECT_EQ(StreamAutoPlay(kB, kB + 1, 1, 0, 0, 16383, 0, nullptr), -1);
    EXPECT_NE(TestSound::LogText().find("wait queue full (10) -- request of body file 302 refused"),
              std::string::npos);
    TestSound::Frame();
    EXPECT_EQ(StreamAutoIsAllStop(), 1);  // no channel plays
    for (const int id : ids) {
        EXPECT_EQ(StreamAutoIsPlaying(id), 1);
        StreamAutoFadeOut(id, 0);
        EXPECT_EQ(StreamAutoIsPlaying(id), 0);
    }
    EXPECT_EQ(VantorStreamAutoTest::WaitCount(), 0);
    EXPECT_EQ(StreamAutoIsAllStop(), 1);
    StreamAutoSetPlayNum(2, 0);
}

TEST_F(Streams, APreloadedRequestPlaysWhenAskedAndALoopingOneStartsAgain) {
    const int id = StreamAutoPreload(kA, kA + 1, 10, 0, 1, 16383, 0, nullptr);
    ASSERT_TRUE(TestSound::PlayUntil([&] { return StreamAutoIsPreload(id) == 1; }));
    for (int i = 0; i < 3; ++i) TestSound::PlayFrame();
    EXPECT_EQ(State(0), SND_STREAM_PRELOADED);  // it waits to be asked
    EXPECT_EQ(StreamAutoPreloadPlay(id), 1);
    ASSERT_TRUE(TestSound::PlayUntil([] { return Playing(0); }));

    // The stream has no loop points: it ends, and the next tick starts it
    // again from its start reusing the header.
    ASSERT_TRUE(TestSound::PlayUntil([] { return State(0) == SND_STREAM_IDLE; }));
    EXPECT_EQ(Channel(0).flags_a & STREAM_AUTO_ACTIVE, STREAM_AUTO_ACTIVE);
    TestSound::PlayFrame();
    EXPECT_NE(State(0), SND_STREAM_IDLE);
    EXPECT_EQ(StreamAutoIsPlaying(id), 1);
    EXPECT_TRUE(TestSound::PlayUntil([] { return Playing(0); }));
    StreamAutoFadeOut(id, 0);
    EXPECT_EQ(StreamAutoIsPlaying(id), 0);
}

TEST_F(Streams, PitchAndVolumeFadesStepEveryFrameAndLandOnTheTarget) {
    const int id = StreamAutoPlay(kLong, kLong + 1, 10, 0, 0, 16383, 10, nullptr);
    ASSERT_TRUE(TestSound::PlayUntil([] { return Playing(0); }));
    const SND_STREAM_WRK& w = snd_stream_wrk[0];
    EXPECT_EQ(w.vol_step, 1638);  // the first fade-in
    ASSERT_TRUE(TestSound::PlayUntil([&] { return w.vol == 16383; }));

    SndStreamFadePitch(0, 2048, 10);
    std::vector<int> pitch;
    for (int i = 0; i < 11; ++i) {
        TestSound::PlayFrame();
        pitch.push_back(w.pitch);
    }
    EXPECT_EQ(pitch[9], 4096 - 10 * 204);
    EXPECT_EQ(pitch[10], 2048);
    EXPECT_EQ(w.play.pitch, 2048);  // sent to the sound side

    StreamAutoFade(id, 8000, 0);
    TestSound::PlayFrame();
    EXPECT_EQ(w.vol, 8000);
    constexpr uint32_t kSide = 3125;  // 8000 at group 0's 200 / 256, half of it a side
    EXPECT_EQ(w.play.vol[0], kSide | kSide << 16);
}

// The tones heard in turn, in windows of 32 blocks of the left channel; a
// tone heard in one window only (across a change) is left out.
std::vector<int> TonesHeard(const std::vector<int16_t>& stereo) {
    constexpr size_t kWindow = 32 * 28;
    std::vector<int> windows;
    for (size_t from = 0; 2 * (from + kWindow) <= stereo.size(); from += kWindow) {
        int best = -1;
        double power = 1e-4;  // below it: silence
        for (int t = 0; t < 4; ++t) {
            const double p = TestSound::TonePower(stereo, 0, kTones[t], from, kWindow);
            if (p > power) power = p, best = t;
        }
        windows.push_back(best);
    }
    std::vector<int> heard;
    for (size_t i = 0; i < windows.size();) {
        size_t run = i;
        while (run < windows.size() && windows[run] == windows[i]) ++run;
        if ((run - i > 1 || run == windows.size()) && (heard.empty() || heard.back() != windows[i]))
            heard.push_back(windows[i]);
        i = run;
    }
    return heard;
}

// A looping stream plays to its loop end and on from its loop start again and
// again: with loop points on packet boundaries the reader reads the loop
// again from the disc; with loop points inside packets the EE side gives
// each channel a loop area of two packets around the loop start, which the
// voice jumps into at the loop end. Stopped, the stream gives every buffer
// back.
TEST_F(Streams, ALoopingStreamPlaysItsLoopAgainAndAgain) {
    struct Case {
        int body;
        bool loop_area;
        std::vector<const char*> lines;
    } const cases[] = {
        {kJustLoop, false, {"stp->just_loop = 1 loop = 1", "just_loop read_sector_num = ", "Just stp->rb_read = 2"}},
        {kFractionalLoop,
         true,
         {"stp->just_loop = 0 loop = 1", "LoopPacketSub() packet_size = 800 file_offset = 2",
          "fract_loop read_sector_num = ", "Fract stp->rb_read = 4", "loop_start_fraction = 40", "Revive Loop Adrs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const uint32_t free_memory = SPUQueryTotalFreeSize();
        const size_t log_from = TestSound::LogText().size();
        const int id = StreamAutoPlay(c.body, c.body + 1, 10, 0, 1, 16383, 0, nullptr);
        ASSERT_GT(id, 0);
        const std::vector<int> expected = {-1, 0, 1, 2, 1, 2, 1, 2};
        std::vector<int16_t> heard;
        bool checked = false;
        // Until the loop has been heard three times (the stream's 9 packets
        // are long over by then), for up to 20 seconds of sound.
        for (int frame = 0; frame < 600; ++frame) {
            if (frame % 10 == 0 && TonesHeard(heard).size() > expected.size()) break;
            const std::vector<int16_t> out = TestSound::PlayFrame();
            heard.insert(heard.end(), out.begin(), out.end());
            if (checked || SndStreamIsHeaderReady(0) != 1) continue;
            checked = true;
            const IOP_STREAM_START& start = snd_stream_wrk[0].start;
            EXPECT_EQ(start.loop_start, c.body == kJustLoop ? 256u : 320u);
            EXPECT_EQ(start.loop_end, c.body == kJustLoop ? 768u : 800u);
            if (c.loop_area) {
                EXPECT_EQ(start.loop_start_fraction, 64u);
                EXPECT_EQ(start.loop_end_fraction, 32u);
                ASSERT_NE(start.loop_area[0], 0u);
                EXPECT_EQ(start.buf[0][0], start.loop_area[0] + 2 * kPacket);
                EXPECT_EQ(start.buf[0][1], start.loop_area[0] + 3 * kPacket);
                EXPECT_EQ(free_memory - SPUQueryTotalFreeSize(), 4 * kPacket);
            } else {
                EXPECT_EQ(start.loop_area[0], 0u);
                EXPECT_EQ(start.buf[0][1], start.buf[0][0] + kPacket);
                EXPECT_EQ(free_memory - SPUQueryTotalFreeSize(), 2 * kPacket);
            }
        }
        EXPECT_TRUE(checked);
        EXPECT_TRUE(Playing(0));
        // Silence before the key-on, the part before the loop, then the loop's
        // two halves in turn without a gap; the part after the loop never.
        const std::vector<int> tones = TonesHeard(heard);
        ASSERT_GT(tones.size(), expected.size());
        EXPECT_EQ(std::vector<int>(tones.begin(), tones.begin() + long(expected.size())), expected);
        for (size_t i = expected.size(); i < tones.size(); ++i) EXPECT_EQ(tones[i], i % 2 ? 2 : 1) << i;

        const std::string log = TestSound::LogText().substr(log_from);
        for (const char* line : c.lines) EXPECT_NE(log.find(line), std::string::npos) << line;
        StreamAutoFadeOut(id, 0);
        ASSERT_TRUE(TestSound::PlayUntil([] { return SndStreamIsUse(0) == 0; }));
        EXPECT_EQ(SPUQueryTotalFreeSize(), free_memory);
    }
}

}  // namespace

}  // namespace SndStreamCases
