// The worker pool in a process of its own: the workers start with the first
// upload and read VANTOR_GS_UPLOAD_THREADS then, so the case runs in a child
// started for it while its neighbours upload without workers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "ps2/libgraph.h"
#include "support/child.h"
#include "vantor/renderer/gs_memory.h"
#include "vantor/renderer/gs_upload.h"

namespace {

using namespace Vantor::GS;

struct Result {
    uint64_t split, inline_count;
    int bands;
};

// Uploads through the engine and checks the memory against a single-threaded
// write of the same job into a separate buffer.
Result UploadAndCompare(int psm, int bp, int bw, int x, int y, int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> src(static_cast<size_t>(TextureByteSize(psm, w, h)));
    for (auto& b : src) b = static_cast<uint8_t>(rng());
    std::vector<uint8_t> expected(gsHelper.Data(), gsHelper.Data() + kGsMemorySize);
    GsUploadJob job{UploadKindForPsm(psm), bp, bw, x, y, w, h, src.data(), expected.data(), kGsMemorySize};
    WriteUploadRows(job, y, int64_t{y} + h);

    Vantor_GsUploadSplitStats(nullptr, nullptr);
    sceGsLoadImage li;
    sceGsSetDefLoadImage(&li, static_cast<short>(bp), static_cast<short>(bw), static_cast<short>(psm),
                         static_cast<short>(x), static_cast<short>(y), static_cast<short>(w), static_cast<short>(h));
    Vantor_GsUpload(&li, src.data());
    Result r{};
    Vantor_GsUploadSplitStats(&r.split, &r.inline_count);
    r.bands = VantorGsUploadTest::LastBandCount();
    EXPECT_EQ(0, std::memcmp(gsHelper.Data(), expected.data(), kGsMemorySize)) << "psm " << psm << " bp " << bp;
    return r;
}

// The checks report their failures in the child, which exits 1 after any.
TEST_CHILD_ACTION("gs-upload-pool", SharedInBands) {
    setenv("VANTOR_GS_UPLOAD_THREADS", "4", 1);
    EXPECT_EQ(VantorGsUploadTest::WorkerCount(), -1);

    Result r = UploadAndCompare(PSMCT32, 0, 10, 0, 0, 640, 448, 1);
    EXPECT_EQ(VantorGsUploadTest::WorkerCount(), 4);
    EXPECT_EQ(r.split, 1u);
    EXPECT_EQ(r.bands, 28);

    r = UploadAndCompare(PSMCT32, 1, 10, 0, 0, 640, 448, 2);  // not page-aligned
    EXPECT_EQ(r.inline_count, 1u);
    r = UploadAndCompare(PSMCT32, 0, 63, 0, 0, 4000, 16, 3);  // one band however wide
    EXPECT_EQ(r.inline_count, 1u);
    r = UploadAndCompare(PSMCT32, 0, 10, 600, 0, 64, 200, 4);  // last column outside the buffer width
    EXPECT_EQ(r.inline_count, 1u);
    r = UploadAndCompare(PSMCT32, 32 * 500, 4, 0, 0, 256, 128, 5);  // runs past page 511
    EXPECT_EQ(r.inline_count, 1u);

    // An unaligned start row: bands from row 0, the first one cut.
    r = UploadAndCompare(PSMCT32, 0, 4, 0, 5, 256, 100, 6);
    EXPECT_EQ(r.split, 1u);
    EXPECT_EQ(r.bands, 7);

    // Back-to-back jobs of every arrangement reuse the pool.
    uint32_t seed = 10;
    for (int round = 0; round < 20; ++round) {
        for (int psm : {PSMCT32, PSMCT24, PSMCT16, PSMT8, PSMT8H, PSMT4, PSMT4HL}) {
            r = UploadAndCompare(psm, 32 * (round % 4), 8, 0, round, 512, 96, seed++);
            EXPECT_EQ(r.split, 1u) << psm;
        }
    }
    return TestChild::ChecksStatus();
}

TEST(GsUploadPool, LargePageAlignedImagesAreSharedInBands) { EXPECT_TRUE(TestChild::Passed("gs-upload-pool")); }

}  // namespace
