/*
 * Sends images into the emulated GS memory through sceGs transfer records, then checks the bytes
 * read back, the byte ranges left pending, the upload counters and what the observer saw. Upload
 * and Store build the records from plain integers, and Consume drains the pending list into a
 * vector that can be compared. Memory, pending list, observer, suppression flag and counters are
 * shared by the whole process, so the fixture resets them before each test. The last two tests
 * cover the worker thread setting and a record with its fields at their widest.
 */
#include "vantor/renderer/gs_upload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "ps2/libgraph.h"
#include "vantor/renderer/gs_memory.h"

namespace {

using namespace Vantor::GS;
using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// The lambda captures nothing, so it converts to a plain function pointer and the vector travels
// through the user pointer. Reading empties the list: a second call with no upload in between
// returns an empty vector.
Ranges Consume() {
    Ranges out;
    Vantor_GsConsumePendingUploads(
        [](int32_t offset, int32_t size, void* user) { static_cast<Ranges*>(user)->push_back({offset, size}); },
        &out);
    return out;
}

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    // The fixed seed gives the same bytes on every run, so a failing format and rectangle can be
    // replayed.
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

void Upload(int psm, int bp, int bw, int x, int y, int w, int h, const void* src) {
    sceGsLoadImage li;
    sceGsSetDefLoadImage(&li, static_cast<short>(bp), static_cast<short>(bw), static_cast<short>(psm),
                         static_cast<short>(x), static_cast<short>(y), static_cast<short>(w), static_cast<short>(h));
    Vantor_GsUpload(&li, src);
}

void Store(int psm, int bp, int bw, int x, int y, int w, int h, void* dst) {
    sceGsStoreImage si;
    sceGsSetDefStoreImage(&si, static_cast<short>(bp), static_cast<short>(bw), static_cast<short>(psm),
                          static_cast<short>(x), static_cast<short>(y), static_cast<short>(w), static_cast<short>(h));
    Vantor_GsStore(&si, dst);
}

class GsUpload : public ::testing::Test {
protected:
    void SetUp() override {
        Vantor_GsSetUploadSuppressed(0);
        Vantor_GsSetUploadObserver(nullptr, nullptr);
        Vantor_GsClear();
        // Vantor_GsClear marks the whole memory as pending, so this drain has to follow it. In the
        // other order a test would start with the range {0, 4194304}, which swallows the ranges it
        // wants to see.
        Vantor_GsConsumePendingUploads(nullptr, nullptr);
        Vantor_GsResetFrameMetrics();
    }
};

TEST_F(GsUpload, EveryFormatRoundTrips) {
    const int formats[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8,  PSMT4,  PSMT8H,
                           PSMT4HL, PSMT4HH, PSMZ32,  PSMZ24,   PSMZ16, PSMZ16S};
    struct Rect {
        int bp, bw, x, y, w, h;
    };
    // The second rectangle has odd offsets and 201 x 97 = 19497 texels, an odd count, so 4-bit
    // formats end in half a byte. The third starts at block 15000, byte 3840000, near the end of
    // the 4194304 bytes.
    const Rect rects[] = {{0, 4, 0, 0, 256, 128}, {1000, 6, 13, 7, 201, 97}, {15000, 10, 40, 3, 64, 64}};
    uint32_t seed = 1;
    for (int psm : formats) {
        for (const Rect& r : rects) {
            const int64_t bytes = TextureByteSize(psm, r.w, r.h);
            // A new seed for each upload keeps bytes left by an earlier one from passing as this
            // one's.
            auto image = RandomBytes(static_cast<size_t>(bytes), seed++);
            Upload(psm, r.bp, r.bw, r.x, r.y, r.w, r.h, image.data());
            // The extra byte at the end is a guard: it stays 0xEE unless the store writes past the
            // size TextureByteSize gives. It is dropped before the images are compared.
            std::vector<uint8_t> back(static_cast<size_t>(bytes) + 1, 0xEE);
            Store(psm, r.bp, r.bw, r.x, r.y, r.w, r.h, back.data());
            EXPECT_EQ(back[static_cast<size_t>(bytes)], 0xEE) << "overran, psm " << psm;
            back.pop_back();
            if ((psm == PSMT4 || psm == PSMT4HL || psm == PSMT4HH) && (int64_t{r.w} * r.h) % 2)
                image.back() &= 0x0F;  // the unused last nibble reads back as 0
            EXPECT_EQ(back, image) << "psm " << psm << " bp " << r.bp;
        }
    }
}

TEST_F(GsUpload, PendingRangesMergeAndClip) {
    std::vector<uint8_t> src(64 * 64 * 4, 1);
    // Block numbers count 256 bytes, so block 32 starts at 8192. This range is sent before the one
    // that ends where it begins, which shows that merging does not depend on the order of uploads.
    Upload(PSMCT32, 32, 1, 0, 0, 32, 32, src.data());   // {8192, 4096}
    Upload(PSMCT32, 0, 1, 0, 0, 64, 32, src.data());    // {0, 8192}
    Upload(PSMCT32, 100, 1, 0, 0, 8, 8, src.data());    // {25600, 256}
    Upload(PSMCT32, 101, 1, 0, 0, 8, 8, src.data());    // touches it
    Upload(PSMCT32, 200, 1, 0, 0, 8, 8, src.data());    // {51200, 256}
    Upload(PSMCT32, 200, 1, 0, 0, 4, 4, src.data());    // inside it
    // Block 16383 starts at byte 4194048; 32 x 16 texels of one byte need 512 more, ending at
    // 4194560, past 4194304.
    Upload(PSMT8, 16383, 2, 0, 0, 32, 16, src.data());  // would run past the end: not recorded
    Upload(3, 0, 1, 0, 0, 8, 8, src.data());            // unsupported: nothing
    EXPECT_EQ(Vantor_GsHasPendingUploads(), 1);
    // Ranges come out sorted by offset. Blocks 100 and 101 join into 25600 + 512, and the 4 x 4
    // upload adds nothing to the 256 bytes around it.
    EXPECT_EQ(Consume(), (Ranges{{0, 12288}, {25600, 512}, {51200, 256}}));
    EXPECT_EQ(Vantor_GsHasPendingUploads(), 0);
    EXPECT_TRUE(Consume().empty());

    Upload(PSMCT32, 0, 1, 0, 0, 8, 8, src.data());
    // Clearing changes every byte, so the upload's own 256 bytes disappear into one range over the
    // whole memory.
    Vantor_GsClear();
    EXPECT_EQ(Consume(), (Ranges{{0, 4194304}}));
}

// Frames that send the same images again and again while nothing looks up a
// texture (the in-game fonts, every frame of a room without a HUD): the list
// keeps the ranges merged instead of one more each time, and still names
// exactly the bytes written.
TEST_F(GsUpload, PendingRangesStayBoundedWithoutALook) {
    std::vector<uint8_t> src(64 * 64 * 4, 1);
    for (int frame = 0; frame < 20000; ++frame) {
        Upload(PSMCT32, 0, 1, 0, 0, 64, 32, src.data());    // {0, 8192}
        Upload(PSMCT32, 200, 1, 0, 0, 8, 8, src.data());    // {51200, 256}
        // The count is of stored entries before the final merge, so it may exceed the two distinct
        // ranges but must stay within 256. An assert stops at the first bad frame instead of
        // reporting thousands.
        ASSERT_LE(VantorGsUploadTest::PendingCount(), 256u) << "frame " << frame;
    }
    Upload(PSMCT32, 32, 1, 0, 0, 32, 32, src.data());  // {8192, 4096}: touches the first
    Upload(PSMCT32, 100, 1, 0, 0, 8, 8, src.data());   // {25600, 256}
    EXPECT_EQ(Consume(), (Ranges{{0, 12288}, {25600, 256}, {51200, 256}}));
    EXPECT_EQ(VantorGsUploadTest::PendingCount(), 0u);
}

TEST_F(GsUpload, SuppressionObserverAndMetrics) {
    std::vector<uint8_t> src(32 * 32 * 4, 0x5A);
    struct Seen {
        int calls = 0;
        const sceGsLoadImage* image = nullptr;
        // Starts at 0xFF so that the 0 expected later can only have been stored by the callback.
        uint8_t first_byte_before = 0xFF;
    } seen;
    Vantor_GsSetUploadObserver(
        [](const sceGsLoadImage* image, void* user) {
            auto* s = static_cast<Seen*>(user);
            ++s->calls;
            s->image = image;
            s->first_byte_before = gsHelper.Data()[0];
        },
        &seen);

    // A suppressed upload leaves no trace: it is not counted, observed, recorded as pending or
    // written to memory.
    Vantor_GsSetUploadSuppressed(1);
    const uint64_t count_before = Vantor_GsGetUploadCountLive();
    Upload(PSMCT32, 0, 1, 0, 0, 32, 32, src.data());
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), count_before);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(Vantor_GsHasPendingUploads(), 0);
    EXPECT_EQ(gsHelper.Data()[0], 0);
    Vantor_GsSetUploadSuppressed(0);

    // The record is built here rather than in Upload so that its address is known and can be
    // compared with the pointer the observer received.
    sceGsLoadImage li;
    sceGsSetDefLoadImage(&li, 0, 1, PSMCT32, 0, 0, 32, 32);
    Vantor_GsUpload(&li, src.data());
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.image, &li);
    EXPECT_EQ(seen.first_byte_before, 0);  // called before any byte was written
    EXPECT_EQ(gsHelper.Data()[0], 0x5A);

    Upload(3, 0, 1, 0, 0, 32, 32, src.data());  // counts, with 0 bytes
    // 3 x 3 texels of 4 bits make 9 nibbles, rounded up to 5 bytes.
    Upload(PSMT4, 0, 2, 0, 0, 3, 3, src.data());
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), count_before + 3);
    EXPECT_EQ(Vantor_GsGetUploadBytesLive(), 4096u + 5u);
    // The reset moves the live totals into the finished frame's values, here 3 uploads and 4096 +
    // 5 = 4101 bytes, and starts the live ones at 0 again.
    Vantor_GsResetFrameMetrics();
    EXPECT_EQ(Vantor_GsGetUploadCount(), 3u);
    EXPECT_EQ(Vantor_GsGetUploadBytes(), 4101u);
    EXPECT_GE(Vantor_GsGetUploadMs(), 0.0f);
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), 0u);

    Vantor_GsSetUploadObserver(nullptr, nullptr);
    Upload(PSMCT32, 0, 1, 0, 0, 8, 8, src.data());
    EXPECT_EQ(seen.calls, 3);  // the unsupported upload was observed too; none since removal
}

TEST_F(GsUpload, WorkerCountFromEnvironment) {
    struct Case {
        const char* text;
        int count;
    };
    // Counts above 8 are cut to 8, but a number too large for 64 bits gives 0, like text that is
    // no number.
    const Case cases[] = {{nullptr, 0}, {"", 0}, {"0", 0}, {"-3", 0}, {"abc", 0},
                          {"1", 1},     {"4", 4}, {"8", 8}, {"12", 8}, {"99999999999999999999", 0}};
    for (const Case& c : cases) EXPECT_EQ(ParseUploadThreadCount(c.text), c.count) << (c.text ? c.text : "unset");

    // This process has no VANTOR_GS_UPLOAD_THREADS: no workers, every upload
    // runs on the caller's thread.
    std::vector<uint8_t> src(640 * 448 * 4, 3);
    Vantor_GsUploadSplitStats(nullptr, nullptr);
    Upload(PSMCT32, 0, 10, 0, 0, 640, 448, src.data());
    // Both start at 9, a value neither check accepts, so a call that wrote nothing would fail.
    uint64_t split = 9, inline_count = 9;
    Vantor_GsUploadSplitStats(&split, &inline_count);
    EXPECT_EQ(VantorGsUploadTest::WorkerCount(), 0);
    EXPECT_EQ(split, 0u);
    EXPECT_EQ(inline_count, 1u);
}

TEST_F(GsUpload, LargestRecordStaysInsideMemory) {
    // Every field at its widest (the height kept moderate for time).
    const int64_t w = 4095, h = 700;
    // Sized for four bytes a texel, the largest format in the list: 4095 x 700 x 4 = 11466000
    // bytes, more than the whole GS memory. The same buffers then suffice for the smaller formats.
    std::vector<uint8_t> src(static_cast<size_t>(w * h * 4), 0x33);
    std::vector<uint8_t> dst(src.size());
    for (int psm : {PSMCT32, PSMCT24, PSMCT16, PSMT8, PSMT8H, PSMT4, PSMT4HH}) {
        sceGsLoadImage li;
        // As a short, -1 has all bits set, so each bit field keeps its own maximum: 14 bits give
        // 16383 and 12 bits give 4095.
        sceGsSetDefLoadImage(&li, -1, -1, static_cast<short>(psm), -1, -1, -1, static_cast<short>(h));
        EXPECT_EQ(li.bitbltbuf.DBP, 16383u);
        EXPECT_EQ(li.trxreg.RRW, 4095u);
        Vantor_GsUpload(&li, src.data());
        sceGsStoreImage si;
        sceGsSetDefStoreImage(&si, -1, -1, static_cast<short>(psm), -1, -1, -1, static_cast<short>(h));
        Vantor_GsStore(&si, dst.data());
    }
    // No pixels are compared; the test passes by getting through the transfers.
    SUCCEED();
}

}  // namespace
