// TRI2 files: uploads into GS memory, the size record and page rebuilds.
#include "game/graph3d/gra3dTRI2.h"

#include <gtest/gtest.h>

#include <cstring>

#include "port/port_graph3d.h"
#include "support/sgd_writer.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/vantor_memory.h"

namespace {

using TestData::Bytes;
using TestData::Tri2File;
using TestData::Tri2Image;

// Builds small TRI2 files in emulated main memory, sends them to GS memory and reads the pixels
// back to see what arrived. Uploads are checked against the logged host calls, the size record
// against hand-worked block numbers, and rebuilt page files by loading them again. The last test
// damages one valid file at a time and expects the run check to refuse it. The tests place their
// input at this one address, so a new file overwrites the previous one.
constexpr uint32_t kAt = 0x1100000;

// 32-bit pixels of a w x h rectangle at block `base`, buffer width 1.
std::vector<uint32_t> ReadGs(int base, int w, int h) {
    // Buffer width counts units of 64 pixels, so width 1 limits w to 64.
    alignas(16) sceGsStoreImage store;
    sceGsSetDefStoreImage(&store, static_cast<short>(base), 1, 0, 0, 0, static_cast<short>(w), static_cast<short>(h));
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    Vantor_GsStore(&store, out.data());
    return out;
}

SGDTRI2FILEHEADER* Place(const Bytes& b) { return static_cast<SGDTRI2FILEHEADER*>(TestData::PlaceBytes(kAt, b)); }

Bytes Concat(std::initializer_list<Bytes> files) {
    Bytes out;
    for (const Bytes& f : files) out.insert(out.end(), f.begin(), f.end());
    return out;
}

TEST(Tri2, UploadsUnlessTheHostHoldsTheSet) {
    VantorGraph3dTest::Calls().clear();
    Tri2Image a{0x200, 1, 0, 8, 2, {}};
    Tri2Image b{0x240, 1, 0, 8, 2, {}};
    const Bytes run = Concat({Tri2File({a, b}), Tri2File({a})});
    SGDTRI2FILEHEADER* first = Place(run);
    ASSERT_EQ(gra3dCheckTRI2Run(first, run.size(), 2), 1);
    // Clears both 8 x 2 targets first, so pixels left by an earlier upload cannot satisfy the
    // checks below.
    std::vector<uint32_t> zero(16, 0);
    for (int base : {0x200, 0x240}) {
        alignas(16) sceGsLoadImage load;
        sceGsSetDefLoadImage(&load, static_cast<short>(base), 1, 0, 0, 0, 8, 2);
        sceGsExecLoadImage(&load, zero.data());
    }

    VantorGraph3dTest::SetTextureUploadBound(1);
    gra3dLoadTRI2FileToVRAM(2, first, 1);
    EXPECT_EQ(ReadGs(0x200, 8, 2)[0], 0u);
    ASSERT_EQ(VantorGraph3dTest::Calls().size(), 1u);  // asked, nothing noted

    VantorGraph3dTest::SetTextureUploadBound(0);
    gra3dLoadTRI2FileToVRAM(2, first, 1);
    EXPECT_EQ(ReadGs(0x200, 8, 2)[3], 0x11223344u + 3);
    EXPECT_EQ(ReadGs(0x240, 8, 2)[15], 0x11223344u + 15);
    // One call from the skipped upload plus two from this one: the question, then the note at
    // index 2.
    ASSERT_EQ(VantorGraph3dTest::Calls().size(), 3u);
    EXPECT_EQ(VantorGraph3dTest::Calls()[2].name, "NoteTextureUpload");

    gra3dLoadTRI2FileToVRAM(0, first, 1);  // nothing sent, still noted
    EXPECT_EQ(VantorGraph3dTest::Calls().back().name, "NoteTextureUpload");

    int visits = 0;
    gra3dHostForEachTRI2Image(2, first, [](sceGsLoadImage*, void* n) { ++*static_cast<int*>(n); }, &visits);
    // Two images in the first file and one in the second.
    EXPECT_EQ(visits, 3);
    VantorGraph3dTest::SetTextureUploadBound(0);
}

TEST(Tri2, SizeRecordMeasuresTheTopImage) {
    struct Case {
        const char* what;
        std::vector<Tri2Image> images;
        int extra;
        TRI2SIZEDATA want;
    };
    Tri2Image small{0x300, 1, 0, 4, 1, {}};  // 1 qword: N = 7, nothing measured
    Tri2Image low{0x100, 1, 0, 8, 2, {}};    // 4 qwords
    // 16 x 8 bytes are 8 qwords, doubled to 16. That is 256 bytes or one block, hence the end at
    // 0x400 + 1.
    Tri2Image high{0x400, 3, 0x13, 16, 8, Bytes(128)};  // 8-bit, odd width: 8 qwords doubled
    Tri2Image zero{0, 1, 0, 8, 2, {}};
    const Case cases[] = {
        {"N below 10", {small}, 1, {0, 0xFFFFFFFF, 0, 0, 0}},
        {"two images", {low, high, low}, 0, {0x400 + 1, 0x100, 16, 0x400, 0}},
        {"base 0", {zero}, 0, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SGDTRI2FILEHEADER* f = Place(Tri2File(c.images, c.extra));
        // lowBase starts at the maximum so that the first measured base replaces it, even base 0.
        TRI2SIZEDATA s = {0, 0xFFFFFFFF, 0, 0, 0};
        gra3dGetTRI2SizeData(&s, &s, f);
        EXPECT_EQ(s.endBlock, c.want.endBlock);
        EXPECT_EQ(s.lowBase, c.want.lowBase);
        EXPECT_EQ(s.topSize, c.want.topSize);
        EXPECT_EQ(s.topBase, c.want.topBase);
    }
    // Blocks round up to pages of 32: 64 fill 2 pages, 65 need a third.
    EXPECT_EQ(gra3dCalcVRAMPageSize(64), 2);
    EXPECT_EQ(gra3dCalcVRAMPageSize(65), 3);
}

TEST(Tri2, RebuildsWholePagesAndLoadsThemBack) {
    TRI2SIZEDATA size = {0, 0x1000, 0, 0, 64};
    auto* out = static_cast<SGDTRI2FILEHEADER*>(static_cast<void*>(Vantor_GetHostPointer(0x2000000)));
    EXPECT_EQ(gra3dGenerateTRI2FileFromVRAM(out, &size), 2);
    // A page is 512 qwords and a file takes at most 63, so 64 pages split into 63 + 1. The 6 are
    // header qwords.
    EXPECT_EQ(out->qwords, 63 * 512 + 6);
    EXPECT_EQ(out->tag, 0x5000);
    // 112 bytes are the 16 before the counted qwords plus those 6 x 16.
    auto* second = reinterpret_cast<SGDTRI2FILEHEADER*>(reinterpret_cast<uint8_t*>(out) + 112 + 63 * 8192);
    EXPECT_EQ(second->qwords, 512 + 6);
    EXPECT_EQ(gra3dCheckTRI2Run(out, 112 * 2 + 64 * 8192, 2), 1);
    size.pageCount = 0;
    EXPECT_EQ(gra3dGenerateTRI2FileFromVRAM(out, &size), 0);

    // One page round trip: pixels survive a rebuild, a clear and a reload.
    Tri2Image pattern{0x800, 1, 0, 64, 32, {}};
    SGDTRI2FILEHEADER* f = Place(Tri2File({pattern}));
    gra3dHostLoadTRI2(1, f);
    TRI2SIZEDATA one = {0, 0x800, 0, 0, 1};
    EXPECT_EQ(gra3dGenerateTRI2FileFromVRAM(out, &one), 1);
    // Wiping the page means the final match can only come from the rebuilt file.
    std::vector<uint32_t> zero(64 * 32, 0);
    alignas(16) sceGsLoadImage load;
    sceGsSetDefLoadImage(&load, 0x800, 1, 0, 0, 0, 64, 32);
    sceGsExecLoadImage(&load, zero.data());
    gra3dHostLoadTRI2(1, out);
    EXPECT_EQ(ReadGs(0x800, 64, 32)[100], 0x11223344u + 100);
}

TEST(Tri2, RunCheckRefusesWhatReadsOutside) {
    Tri2Image a{0x200, 1, 0, 8, 2, {}};
    const Bytes good = Tri2File({a});
    EXPECT_EQ(gra3dCheckTRI2Run(good.data(), good.size(), 1), 1);
    EXPECT_EQ(gra3dCheckTRI2Run(good.data(), good.size() - 16, 1), 0);
    EXPECT_EQ(gra3dCheckTRI2Run(good.data(), good.size(), 2), 0);
    Bytes big = good;
    // Now 512 bytes, or 32 qwords, are claimed.
    big[16 + 48] = 64;  // 64 x 2 pixels from 4 qwords of data
    EXPECT_EQ(gra3dCheckTRI2Run(big.data(), big.size(), 1), 0);
    Bytes tag = good;
    tag[16 + 80] = 0x40;  // image data beyond the file
    EXPECT_EQ(gra3dCheckTRI2Run(tag.data(), tag.size(), 1), 0);
}

}  // namespace
