// The MPEG library: the program-stream demultiplexer with its callbacks and
// its checks of damaged streams, the decoder's priming, pacing and end
// test, and both forms of picture output (the renderer's hand-off and the
// console's macroblocks), over streams encoded here.
#include "ps2/libmpeg.h"

#include "support/movie_fixture.h"
#include "vantor/vantor_video.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

// The file's own names, apart from those of the other tests compiled with it.
namespace LibmpegCases {

namespace {

using TestMovie::Bytes;

// The clock in nanoseconds. It stands still unless a test moves it, which makes the pacing checks
// exact.
uint64_t g_now = 1000000000;
uint64_t FakeClock() { return g_now; }
// Moves the clock on by a number of picture periods, rounded up.
void Advance(double periods) { g_now += uint64_t(std::ceil(periods * VantorMpegTest::Period())); }

// Records what a stream callback was given; refuses while `refuse` is set.
struct Seen {
    int calls = 0;
    bool refuse = false;
    std::vector<Bytes> payloads;
    std::vector<int64_t> pts, dts;
    std::vector<ptrdiff_t> header_offsets;
    // Set to the start of the stream buffer to have header positions recorded as offsets; left
    // null, they are skipped.
    const uint8_t* base = nullptr;
};

// Returns 1 to take a packet and 0 to refuse it. A refused packet is counted but not recorded. The
// user pointer must be a Seen whenever a stream is demultiplexed; tests that register a null one
// never get that far.
int Record(sceMpeg*, sceMpegCbData* data, void* user) {
    auto* seen = static_cast<Seen*>(user);
    seen->calls += 1;
    if (seen->refuse) return 0;
    EXPECT_EQ(data->str.type, sceMpegCbStr);
    seen->payloads.emplace_back(data->str.data, data->str.data + data->str.len);
    seen->pts.push_back(data->str.pts);
    seen->dts.push_back(data->str.dts);
    if (seen->base) seen->header_offsets.push_back(data->str.header - seen->base);
    return 1;
}

Bytes PackHeader(int stuffing) {
    // The low three bits of the fourteenth byte give the number of stuffing bytes that follow, so
    // the argument must stay within 0 to 7.
    Bytes b = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xC3, uint8_t(0xF8 | stuffing)};
    b.insert(b.end(), size_t(stuffing), 0xFF);
    return b;
}

// A PES packet with `header` as its header data (flags byte 7 given).
Bytes Pes(uint8_t stream, uint8_t flags, const Bytes& header, const Bytes& payload) {
    Bytes b = {0, 0, 1, stream};
    // The length field counts what comes after it: two flag bytes, the header-length byte, the
    // header data and the payload. A one-byte payload without header data gives 4, and the whole
    // packet is 10 bytes.
    const size_t length = 3 + header.size() + payload.size();
    b.push_back(uint8_t(length >> 8));
    b.push_back(uint8_t(length));
    b.push_back(0x81);
    b.push_back(flags);
    b.push_back(uint8_t(header.size()));
    b.insert(b.end(), header.begin(), header.end());
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

class Mpeg : public ::testing::Test {
protected:
    // The clock and frame-buffer hooks are set before the library starts, so a hook left by
    // another test cannot influence the new record.
    void SetUp() override {
        VantorMpegTest::SetClock(FakeClock);
        VantorMpegTest::SetFrameBuffer(nullptr);
        sceMpegInit();
        ASSERT_EQ(sceMpegCreate(&mp, nullptr, 0), 0);
    }
    void TearDown() override {
        sceMpegDelete(&mp);
        VantorMpegTest::SetClock(nullptr);
        VantorMpegTest::SetFrameBuffer(nullptr);
    }
    // Returns how many bytes were consumed, which tells a caller where to resume.
    int Demux(Bytes& bytes) { return sceMpegDemuxPss(&mp, bytes.data(), int(bytes.size())); }
    sceMpeg mp{};
};

TEST_F(Mpeg, PackHeadersAreFourteenBytesPlusTheirStuffing) {
    Seen video;
    ASSERT_EQ(sceMpegAddStrCallback(&mp, sceMpegStrM2V, 0, Record, &video), 0);
    const Bytes payload = {1, 2, 3};
    for (int stuffing : {0, 3, 7}) {
        Bytes stream = Cat({PackHeader(stuffing), Pes(0xE0, 0, {}, payload)});
        EXPECT_EQ(Demux(stream), int(stream.size())) << stuffing;
    }
    ASSERT_EQ(video.payloads.size(), 3u);
    for (const Bytes& p : video.payloads) EXPECT_EQ(p, payload);
    // Three payloads of three bytes each: what the callback accepts is also queued for the
    // decoder.
    EXPECT_EQ(VantorMpegVideoPending(), 9);
}

TEST_F(Mpeg, StreamsGoToTheFirstCallbackOfTheirTypeWithTimeStamps) {
    Seen video, sound, other;
    video.base = sound.base = nullptr;
    ASSERT_EQ(sceMpegAddStrCallback(&mp, sceMpegStrPCM, 7, Record, &sound), 0);
    ASSERT_EQ(sceMpegAddStrCallback(&mp, sceMpegStrM2V, 3, Record, &video), 0);
    ASSERT_EQ(sceMpegAddStrCallback(&mp, sceMpegStrM2V, 0, Record, &other), 0);
    // The value has bit 32 set, so a time stamp cut down to 32 bits would be noticed. The second
    // argument is the prefix nibble: 2 for a presentation stamp alone, 3 for one followed by a
    // decoding stamp, which itself carries 1.
    const Bytes pts = TestMovie::TimeStampBytes(0x123456789, 2);
    const Bytes pts_dts = Cat({TestMovie::TimeStampBytes(0x123456789, 3), TestMovie::TimeStampBytes(0x011112222, 1)});
    // Two video packets surround a private-stream packet for the sound callback, an audio packet
    // that no callback here receives, and a padding packet. The last two must be skipped by their
    // lengths to reach the final video packet.
    Bytes stream = Cat({PackHeader(0), Pes(0xE0, 0x80, pts, {9}), Pes(0xBD, 0xC0, pts_dts, {8, 8}),
                        Pes(0xC0, 0, {}, {7, 7, 7}), Pes(0xBE, 0, {}, {0xFF}), Pes(0xE0, 0, {0xFF, 0xFF}, {6})});
    // Taken only once the stream is built, because the recorded offsets are measured from this
    // buffer.
    video.base = sound.base = stream.data();
    EXPECT_EQ(Demux(stream), int(stream.size()));
    // Registration order decides, not the third argument: this callback was added with 0, but the
    // one added before it with 3 gets the video packets.
    EXPECT_EQ(other.calls, 0);
    ASSERT_EQ(video.payloads.size(), 2u);
    EXPECT_EQ(video.payloads[0], Bytes{9});
    EXPECT_EQ(video.pts[0], 0x123456789);
    EXPECT_EQ(video.dts[0], 0);
    EXPECT_EQ(video.payloads[1], Bytes{6});  // header stuffing skipped
    // A packet without time stamps reports 0, not the previous packet's value.
    EXPECT_EQ(video.pts[1], 0);
    EXPECT_EQ(video.header_offsets[0], 14);
    ASSERT_EQ(sound.payloads.size(), 1u);
    EXPECT_EQ(sound.payloads[0], (Bytes{8, 8}));
    EXPECT_EQ(sound.pts[0], 0x123456789);
    EXPECT_EQ(sound.dts[0], 0x011112222);
    EXPECT_EQ(VantorMpegVideoPending(), 2);  // only the video payloads are fed
}

TEST_F(Mpeg, TheProgramEndCodeStopsDemultiplexingAfterItsFourBytes) {
    Seen video;
    ASSERT_EQ(sceMpegAddStrCallback(&mp, sceMpegStrM2V, 0, Record, &video), 0);
    Bytes stream = Cat({PackHeader(0), Pes(0xE0, 0, {}, {1}), {0, 0, 1, 0xB9}, PackHeader(0), Pes(0xE0, 0, {}, {2})});
    EXPECT_EQ(Vantor_MpegEndCodeSeen(), 0);
    // The pack header takes 14 bytes, the one-byte packet 10 and the end code 4. The units after
    // it are neither consumed nor offered.
    EXPECT_EQ(Demux(stream), 14 + 10 + 4);
    EXPECT_EQ(video.payloads.size(), 1u);
    EXPECT_EQ(Vantor_MpegEndCodeSeen(), 1);
}

TEST_F(Mpeg, ARefusedPacketIsOfferedAgainAndNotFedMeanwhile) {
    Seen video;
    ASSERT_EQ(sceMpegAddStrCallback(&mp, sceMpegStrM2V, 0, Record, &video), 0);
    Bytes stream = Cat({PackHeader(0), Pes(0xE0, 0, {}, {1, 2}), PackHeader(0), Pes(0xE0, 0, {}, {3, 4, 5})});
    video.refuse = true;
    // The count stops in front of the refused packet, so a caller that resumes from there offers
    // the same packet again.
    EXPECT_EQ(Demux(stream), 14);
    EXPECT_EQ(VantorMpegVideoPending(), 0);
    video.refuse = false;
    Bytes rest(stream.begin() + 14, stream.end());
    EXPECT_EQ(Demux(rest), int(rest.size()));
    EXPECT_EQ(video.payloads, (std::vector<Bytes>{{1, 2}, {3, 4, 5}}));
    EXPECT_EQ(VantorMpegVideoPending(), 5);
}

TEST_F(Mpeg, ASequenceHeaderSetsTheSizeAndTheRateOnce) {
    Seen video;
    ASSERT_EQ(sceMpegAddStrCallback(&mp, sceMpegStrM2V, 0, Record, &video), 0);
    // The header starts after a stray byte, so its start code has to be searched for. 0x28 0x01
    // 0xC0 holds two 12-bit numbers, 0x280 = 640 and 0x1C0 = 448. The low nibble of 0x13 is rate
    // code 3, 25 pictures a second or 40,000,000 ns each.
    Bytes stream = Cat({PackHeader(0), Pes(0xE0, 0, {}, {0xAA, 0, 0, 1, 0xB3, 0x28, 0x01, 0xC0, 0x13, 0, 0, 0, 0})});
    EXPECT_EQ(Demux(stream), int(stream.size()));
    EXPECT_EQ(mp.width, 640);
    EXPECT_EQ(mp.height, 448);
    EXPECT_DOUBLE_EQ(VantorMpegTest::Period(), 40000000.0);
    // A later header changes neither.
    Bytes other = Cat({PackHeader(0), Pes(0xE0, 0, {}, {0, 0, 1, 0xB3, 0x14, 0x00, 0xF0, 0x14, 0, 0, 0, 0})});
    // This header asks for 320 x 240 at rate code 4, and both requests are ignored.
    EXPECT_EQ(Demux(other), int(other.size()));
    EXPECT_EQ(mp.width, 640);
    EXPECT_DOUBLE_EQ(VantorMpegTest::Period(), 40000000.0);
}

TEST_F(Mpeg, FrameRateCodesGiveTheirPeriods) {
    // Each pair is a rate code and its period in nanoseconds. The codes 0 and 15 fall back to the
    // period of code 4.
    const double periods[10][2] = {{1, 41708333.33}, {2, 41666666.67}, {3, 40000000.0},  {4, 33366666.67},
                                   {5, 33333333.33}, {6, 20000000.0},  {7, 16683333.33}, {8, 16666666.67},
                                   {0, 33366666.67}, {15, 33366666.67}};
    for (const auto& p : periods) {
        // The rate is taken once per movie, so each code starts from a reset decoder.
        VantorMpegVideoReset();
        VantorMpegVideoSetRate(int(p[0]));
        EXPECT_DOUBLE_EQ(VantorMpegTest::Period(), p[1]) << p[0];
    }
}

// Damaged streams: whatever their lengths say, nothing outside a unit is
// read, and a stream that stops making sense ends like a finished one.
TEST_F(Mpeg, DamagedStreamsAreReadOnlyInsideTheirUnitsAndEndTheMovie) {
    struct Case {
        const char* name;
        Bytes bytes;
        // The count the demultiplexer should return, followed by whether the video callback runs
        // and whether the stream then counts as ended.
        int consumed;
        bool dispatched;
        bool ends;
    };
    const Bytes whole = Cat({PackHeader(0), Pes(0xE0, 0, {}, {1, 2, 3})});
    const Bytes pack = PackHeader(0);
    Bytes long_header = Pes(0xE0, 0x80, {0x21, 0, 1, 0, 1}, {1});
    // Byte 8 is the header-data length. The packet's length of 9 leaves 6 bytes after the three
    // fixed ones, so a claim of 9 reaches past the packet.
    long_header[8] = 9;  // header data longer than the packet
    // A packet length of 2 cannot hold the three fixed bytes.
    Bytes short_pes = {0, 0, 1, 0xE0, 0, 2, 0x81, 0};
    Bytes pts_no_room = Pes(0xE0, 0x80, {}, {});  // a PTS flag but no bytes for it
    // Two kinds of damage are told apart. A unit cut off by the end of the data is swallowed
    // without ending the movie, since the stream may merely have stopped there. A unit that
    // contradicts itself, or bytes that start no unit, end it.
    const Case cases[] = {
        {"pack header cut before its stuffing byte", Bytes(pack.begin(), pack.begin() + 10), 10,
         false, false},
        {"PES length running past the data", Bytes(whole.begin(), whole.end() - 1), int(whole.size()) - 1, false,
         false},
        {"unit cut inside its length field", {0, 0, 1, 0xE0, 0}, 5, false, false},
        {"three bytes of a unit left over", Cat({whole, {0, 0, 1}}), int(whole.size()) + 3, true, false},
        {"header data longer than the packet", long_header, int(long_header.size()), false, true},
        {"packet too short for its flags", short_pes, int(short_pes.size()), false, true},
        {"bytes that begin no unit", Cat({whole, {0, 0, 0, 0, 0, 0}}), int(whole.size()), true, true},
        {"PTS flag without its bytes", pts_no_room, int(pts_no_room.size()), true, false},
    };
    for (const Case& c : cases) {
        // Creating the record again drops the previous case's callback. That one would otherwise
        // still be first for its type and would point at a Seen that no longer exists.
        sceMpegCreate(&mp, nullptr, 0);
        Seen video;
        ASSERT_EQ(sceMpegAddStrCallback(&mp, sceMpegStrM2V, 0, Record, &video), 0);
        // An exact-size copy: a read past its end is caught by the sanitizer.
        std::vector<uint8_t> copy(c.bytes);
        EXPECT_EQ(sceMpegDemuxPss(&mp, copy.data(), int(copy.size())), c.consumed) << c.name;
        EXPECT_EQ(video.calls > 0, c.dispatched) << c.name;
        EXPECT_EQ(Vantor_MpegEndCodeSeen(), c.ends ? 1 : 0) << c.name;
        if (c.dispatched && !video.pts.empty()) {
            EXPECT_EQ(video.pts[0], 0) << c.name;
        }
    }
    EXPECT_EQ(sceMpegDemuxPss(&mp, nullptr, 100), 0);
    Bytes three = {0, 0, 1};
    // Three bytes alone cannot hold a start code and consume nothing, whereas the same three after
    // a whole unit were counted as consumed above.
    EXPECT_EQ(sceMpegDemuxPss(&mp, three.data(), 3), 0);
    EXPECT_EQ(sceMpegDemuxPss(nullptr, three.data(), 3), 0);
}

TEST_F(Mpeg, CallbacksAreLimitedToEightAndNeedACreatedRecord) {
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(sceMpegAddCallback(&mp, sceMpegCbBackground, Record, nullptr), 0);
        // Adding to both kinds in turn shows that each has its own limit: sixteen registrations
        // succeed, and then the ninth of either kind fails.
        EXPECT_EQ(sceMpegAddStrCallback(&mp, sceMpegStrPCM, i, Record, nullptr), 0);
    }
    EXPECT_EQ(sceMpegAddCallback(&mp, sceMpegCbBackground, Record, nullptr), -1);
    EXPECT_EQ(sceMpegAddStrCallback(&mp, sceMpegStrPCM, 8, Record, nullptr), -1);
    sceMpeg loose{};
    EXPECT_EQ(sceMpegAddCallback(&loose, sceMpegCbNodata, Record, nullptr), -1);
    EXPECT_EQ(sceMpegAddCallback(nullptr, sceMpegCbNodata, Record, nullptr), -1);
    EXPECT_EQ(sceMpegCreate(nullptr, nullptr, 0), -1);
}

// A movie's stream demultiplexed whole, pictures then asked for one period
// apart.
class MpegDecode : public Mpeg {
protected:
    void Load(const std::vector<TestMovie::Picture>& pictures, const TestMovie::VideoOptions& options = {}) {
        const Bytes stream = TestMovie::PackProgramStream(TestMovie::EncodeVideo(pictures, options));
        // Makes sure the movie spans more than two 2048-byte sectors, so that several packs are
        // demultiplexed.
        ASSERT_GT(stream.size(), 4096u);
        Bytes copy = stream;
        // Demultiplexing stops right after the four-byte end code, which leaves the other 2044
        // bytes of the last 2048-byte sector unconsumed.
        ASSERT_EQ(sceMpegDemuxPss(&mp, copy.data(), int(copy.size())), int(stream.size()) - 2044);
    }
    // Asks for a picture; the next call comes `periods` later.
    int Step(sceIpuRGB32* blocks, int count, double periods = 1.0) {
        // The request comes before the clock moves, so a test's first Step happens at the current
        // time, and the clock advances even when no picture came out.
        const int got = VantorMpegVideoGetPicture(&mp, blocks, count);
        Advance(periods);
        return got;
    }
    // Room for 640 x 448 pixels: 40 columns of 28 macroblocks.
    std::vector<sceIpuRGB32> blocks = std::vector<sceIpuRGB32>(1120);
};

TEST_F(MpegDecode, EveryPictureComesOutOncePerPeriodInOrder) {
    const auto pictures = TestMovie::MakePictures(320, 240, 10);
    Load(pictures);
    EXPECT_EQ(mp.width, 320);
    EXPECT_EQ(mp.height, 240);
    const int32_t generation = Vantor_VideoGeneration();

    EXPECT_EQ(VantorMpegVideoGetPicture(&mp, blocks.data(), 1120), 0);  // primes only
    std::vector<uint8_t> frame;
    int32_t w = 0, h = 0;
    EXPECT_FALSE(Vantor::Video::AcquireFrame(frame, &w, &h));
    // Picture i is due at start plus i periods. Working from this fixed point keeps rounding
    // errors from adding up over the ten pictures.
    const uint64_t start = g_now;
    for (int i = 0; i < 10; ++i) {
        // Not before the picture's time.
        g_now = start + uint64_t(std::ceil(i * VantorMpegTest::Period())) - 1;
        // One nanosecond early the request must yield nothing. Picture 0 is left out, since it is
        // due at the start itself.
        if (i > 0) {
            EXPECT_EQ(VantorMpegVideoGetPicture(&mp, blocks.data(), 1120), 0) << i;
        }
        g_now += 1;
        ASSERT_EQ(VantorMpegVideoGetPicture(&mp, blocks.data(), 1120), 1) << i;
        ASSERT_TRUE(Vantor::Video::AcquireFrame(frame, &w, &h));
        ASSERT_EQ(w, 320);
        ASSERT_EQ(h, 240);
        double difference = 0;
        EXPECT_EQ(TestMovie::ClosestPicture(pictures, frame.data(), &difference), i);
        // The coding loses detail, so pictures are matched by closeness, not by equal bytes.
        EXPECT_LT(difference, 4.0) << i;
        EXPECT_EQ(mp.frameCount, i + 1);
    }
    Advance(1);
    // Running out is noticed by a request, not by the passing of time: the flag is still 0 here
    // and turns 1 only after the call below.
    EXPECT_EQ(VantorMpegVideoStarved(), 0);
    EXPECT_EQ(VantorMpegVideoGetPicture(&mp, blocks.data(), 1120), 0);
    EXPECT_EQ(VantorMpegVideoStarved(), 1);
    EXPECT_EQ(Vantor_VideoGeneration(), generation);  // the hand-off's address is the player's business
}

TEST_F(MpegDecode, LatePicturesAreDroppedFourAtATime) {
    const auto pictures = TestMovie::MakePictures(320, 240, 12);
    Load(pictures);
    Step(blocks.data(), 1120, 0);
    // Picture 0 is shown at time 0 and the clock moves to 7.5. Pictures 1 to 4 are more than a
    // period late and dropped, which reaches the limit of four, so picture 5 appears although it
    // is late too.
    ASSERT_EQ(Step(blocks.data(), 1120, 7.5), 1);  // picture 0, then 7.5 periods late
    std::vector<uint8_t> frame;
    ASSERT_TRUE(Vantor::Video::AcquireFrame(frame, nullptr, nullptr));
    ASSERT_EQ(Step(blocks.data(), 1120, 0), 1);  // 4 dropped: picture 5
    ASSERT_TRUE(Vantor::Video::AcquireFrame(frame, nullptr, nullptr));
    EXPECT_EQ(TestMovie::ClosestPicture(pictures, frame.data()), 5);
    // Only pictures given out are counted, here 0 and 5, not the four dropped between them.
    EXPECT_EQ(mp.frameCount, 2);
    ASSERT_EQ(Step(blocks.data(), 1120, 0), 1);  // 1.5 periods behind: one dropped, picture 7
    ASSERT_TRUE(Vantor::Video::AcquireFrame(frame, nullptr, nullptr));
    EXPECT_EQ(TestMovie::ClosestPicture(pictures, frame.data()), 7);
}

TEST_F(MpegDecode, WithoutTheHandOffPicturesBecomeMacroblocksColumnByColumn) {
    // A null frame buffer refuses the hand-off, which makes the decoder write macroblocks into the
    // caller's array instead.
    VantorMpegTest::SetFrameBuffer([](int32_t, int32_t) -> uint8_t* { return nullptr; });
    const auto pictures = TestMovie::MakePictures(320, 240, 2);
    Load(pictures, {.b_frames = 0});
    // A pattern that is neither cleared memory nor a finished pixel, so untouched macroblocks can
    // be told from written ones.
    std::memset(blocks.data(), 0xEE, blocks.size() * sizeof(sceIpuRGB32));
    // 320 x 240 is 20 columns of 15 macroblocks, 300 in all; number 300 lies just past the count
    // and must keep its pattern.
    sceMpegGetPicture(&mp, blocks.data(), 300);  // clears 300 macroblocks, then primes
    EXPECT_EQ(blocks[0].c[0][0], 0u);
    EXPECT_EQ(blocks[299].c[15][15], 0u);
    EXPECT_EQ(blocks[300].c[0][0], 0xEEEEEEEEu);

    // The call still returns 1 and uses up picture 0, which is why the pixels below are compared
    // with picture 1.
    EXPECT_EQ(VantorMpegVideoGetPicture(&mp, blocks.data(), 299), 1);  // too few: nothing written
    EXPECT_EQ(blocks[0].c[0][0], 0u);
    Advance(1);
    ASSERT_EQ(VantorMpegVideoGetPicture(&mp, blocks.data(), 300), 1);
    EXPECT_EQ(blocks[300].c[0][0], 0xEEEEEEEEu);
    // Macroblock k is column k / 15, row k % 15; each pixel R | G << 8 |
    // B << 16 | 0x80 << 24, close to the source picture.
    const TestMovie::Picture& source = pictures[1];
    double total = 0;
    for (int k = 0; k < 300; ++k) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const uint32_t word = blocks[size_t(k)].c[y][x];
                ASSERT_EQ(word >> 24, 0x80u);
                // Macroblock 16, for example, is column 1 and row 1, so its first pixel is at (16,
                // 16).
                const int px = (k / 15) * 16 + x, py = (k % 15) * 16 + y;
                const uint8_t* want = &source.rgba[(size_t(py) * 320 + size_t(px)) * 4];
                for (int c = 0; c < 3; ++c) total += std::abs(int(word >> (8 * c) & 0xFF) - int(want[c]));
            }
        }
    }
    EXPECT_LT(total / (320.0 * 240 * 3), 4.0);
}

// The converter writes whole groups of pixels; a picture whose width is no
// multiple of 16 must still fill exactly its own buffer, row for row.
TEST_F(MpegDecode, NarrowPicturesFillExactlyTheirBuffer) {
    constexpr size_t kGuard = 256;
    // Static, so that the lambda can reach them without a capture and still convert to a plain
    // function pointer.
    static std::vector<uint8_t> buffer;
    static size_t picture = 0;
    VantorMpegTest::SetFrameBuffer([](int32_t w, int32_t h) -> uint8_t* {
        picture = size_t(w) * size_t(h) * 4;
        // The guard bytes after the picture keep 0xA5 unless a row is written past the end of the
        // buffer.
        buffer.assign(picture + kGuard, 0xA5);
        return buffer.data();
    });
    for (const int width : {2, 20, 36, 104}) {
        SCOPED_TRACE(width);
        // The size is set once per movie, so the decoder is reset before a stream of another
        // width.
        sceMpegReset(&mp);
        const auto pictures = TestMovie::MakePictures(width, 18, 3);
        Bytes stream = TestMovie::PackProgramStream(TestMovie::EncodeVideo(pictures, {.b_frames = 0}));
        ASSERT_GT(sceMpegDemuxPss(&mp, stream.data(), int(stream.size())), 0);
        Step(blocks.data(), 1120);  // primes
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(Step(blocks.data(), 1120), 1) << i;
            // The buffer must be asked for at the picture's own size, not one rounded up to
            // macroblocks: width 20 gives 20 * 18 * 4 = 1440 bytes.
            ASSERT_EQ(picture, size_t(width) * 18 * 4);
            for (size_t k = picture; k < buffer.size(); ++k) ASSERT_EQ(buffer[k], 0xA5) << "byte " << k - picture;
            double difference = 0;
            EXPECT_EQ(TestMovie::ClosestPicture(pictures, buffer.data(), &difference), i);
            // Two pixels wide, a picture loses much of its colour to the coding.
            if (width >= 16) {
                // An average far above this bound would point to rows written at the wrong
                // distance from each other.
                EXPECT_LT(difference, 8.0) << i;
            }
        }
    }
}

TEST_F(MpegDecode, TheEndTestFiresOnTheEighthStarvedCheckAfterTheEndCode) {
    const auto pictures = TestMovie::MakePictures(320, 240, 3);
    Load(pictures);
    EXPECT_EQ(Vantor_MpegEndCodeSeen(), 1);
    Step(blocks.data(), 1120);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Step(blocks.data(), 1120), 1);
        EXPECT_EQ(sceMpegIsEnd(&mp), 0);
    }
    // Seven checks without a picture still say no. The eighth, made below without another request,
    // says yes, so it is the checks that are counted.
    for (int check = 1; check <= 7; ++check) {
        ASSERT_EQ(Step(blocks.data(), 1120), 0);
        EXPECT_EQ(sceMpegIsEnd(&mp), 0) << check;
    }
    EXPECT_EQ(sceMpegIsEnd(&mp), 1);
    // Once reached, the end is reported until a reset clears it.
    EXPECT_EQ(sceMpegIsEnd(&mp), 1);
    sceMpegReset(&mp);
    EXPECT_EQ(sceMpegIsEnd(&mp), 0);
    EXPECT_EQ(mp.frameCount, 0);
}

TEST_F(MpegDecode, TheNoDataCallbackIsAskedEightTimesPerPictureRequest) {
    static int nodata = 0, other = 0;
    // Statics keep their values when the test is repeated in one process, so they are cleared by
    // hand.
    nodata = other = 0;
    ASSERT_EQ(sceMpegAddCallback(&mp, sceMpegCbError, [](sceMpeg*, sceMpegCbData*, void*) { return ++other; },
                                 nullptr),
              0);
    // A registration without a function is accepted but must not use up the request; the second
    // callback of this type is still asked.
    ASSERT_EQ(sceMpegAddCallback(&mp, sceMpegCbNodata, nullptr, nullptr), 0);
    ASSERT_EQ(sceMpegAddCallback(&mp, sceMpegCbNodata,
                                 [](sceMpeg*, sceMpegCbData* data, void* user) {
                                     EXPECT_EQ(data->type, sceMpegCbNodata);
                                     EXPECT_EQ(data->str.data, nullptr);
                                     EXPECT_EQ(user, &nodata);
                                     return ++nodata;
                                 },
                                 &nodata),
              0);
    EXPECT_EQ(sceMpegGetPicture(&mp, blocks.data(), 1120), 0);
    // The callback returns a nonzero value each time but supplies no data, so the request gives up
    // after eight tries instead of asking forever.
    EXPECT_EQ(nodata, 8);
    EXPECT_EQ(other, 0);
}

}  // namespace

}  // namespace LibmpegCases
