// TIM2 pictures and packs into GS memory: every pixel format read back byte
// for byte, colour tables and their placement, and files that are refused.
#include "game/2d/tim2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/2d/font.h"
#include "game/file/pack.h"
#include "ps2/libgraph.h"
#include "tools/gamedata/tim2_writer.h"
#include "vantor/renderer/gs_memory.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/vantor_memory.h"

namespace {

using namespace TestTim2;

// The file and pack fixtures lie 0x100000 bytes apart, so a single test can hold both at once.
constexpr uint32_t kFileAt = 0x2000000;  // console address of the fixtures
constexpr uint32_t kPackAt = 0x2100000;

// Copies a file into console memory, since the loaders refuse data outside it. A later call with
// the same address overwrites the earlier file, so the pointer returned before then shows the new
// contents. The caller has to choose an address with room for the whole file.
void* Place(const std::vector<uint8_t>& file, uint32_t address = kFileAt) {
    void* p = Vantor_GetHostPointer(address);
    std::memcpy(p, file.data(), file.size());
    return p;
}

std::vector<uint8_t> GsRead(int block, int bw, int psm, int w, int h) {
    // Filled with 0xEE so that bytes the transfer leaves out do not pass for zero pixels. The 16
    // extra bytes give the transfer room beyond the picture and are cut off before the comparison.
    std::vector<uint8_t> out(static_cast<size_t>(Vantor::GS::TextureByteSize(psm, w, h)) + 16, 0xEE);
    sceGsStoreImage image;
    // The rectangle starts at 0, 0 of the given block. The block counts units of 256 bytes and the
    // buffer width units of 64 pixels, as in the GS registers.
    sceGsSetDefStoreImage(&image, static_cast<short>(block), static_cast<short>(bw), static_cast<short>(psm), 0, 0,
                          static_cast<short>(w), static_cast<short>(h));
    sceGsExecStoreImage(&image, out.data());
    out.resize(out.size() - 16);
    return out;
}

class Tim2 : public ::testing::Test {
protected:
    // GS memory outlives a test, so without clearing, pixels from an earlier upload could satisfy
    // a comparison.
    void SetUp() override { Vantor_GsClear(); }
};

TEST_F(Tim2, EveryPixelFormatUploadsAndReadsBackByteForByte) {
    struct Case {
        int psm, width, height, tbw;
    };
    for (const Case c : {Case{SCE_GS_PSMCT32, 64, 8, 1}, Case{SCE_GS_PSMCT24, 64, 8, 1}, Case{SCE_GS_PSMCT16, 64, 16, 1},
                         Case{SCE_GS_PSMT8, 128, 16, 2}, Case{SCE_GS_PSMT4, 128, 32, 2}}) {
        Tim2Spec s;
        s.psm = c.psm, s.width = c.width, s.height = c.height, s.tbw = c.tbw, s.seed = static_cast<uint8_t>(c.psm);
        std::vector<uint8_t> pixels;
        const void* file = Place(MakeTim2(s, &pixels));
        MakeTim2Direct(file, 0x40, -1);  // at base + TBP0
        // The header places the picture at 0x100 and the base adds 0x40, giving 0x140. In the
        // second call 0x800 replaces the whole sum: the base is not added to an override.
        EXPECT_EQ(GsRead(0x140, c.tbw, c.psm, c.width, c.height), pixels) << c.psm;
        MakeTim2Direct(file, 0x40, 0x800);  // at the override
        EXPECT_EQ(GsRead(0x800, c.tbw, c.psm, c.width, c.height), pixels) << c.psm;
    }
}

TEST_F(Tim2, ColourTablesAndTheirPlacement) {
    // 4-bit with 16 colours: an 8 x 2 table of 32-bit colours at base + CBP.
    Tim2Spec s;
    s.psm = SCE_GS_PSMT4, s.width = 128, s.height = 32, s.tbw = 2, s.colours = 16, s.cbp = 0x3000;
    std::vector<uint8_t> pixels, clut;
    const void* file = Place(MakeTim2(s, &pixels, &clut));
    MakeClutDirect(file, 0x10, -1);
    // The table's place is worked out like that of the pixels: CBP 0x3000 + base 0x10 = 0x3010.
    EXPECT_EQ(GsRead(0x3010, 1, SCE_GS_PSMCT32, 8, 2), clut);
    EXPECT_NE(GsRead(0x150, 2, SCE_GS_PSMT4, 128, 32), pixels);  // the table alone
    // Block 0x3FFE is the last but one of the 0x4000 blocks in GS memory. The 8 x 2 table fits
    // into a single 8 x 8 block there.
    MakeClutDirect(file, 0x10, 0x3FFE);
    EXPECT_EQ(GsRead(0x3FFE, 1, SCE_GS_PSMCT32, 8, 2), clut);

    // 256 colours: 16 x 16; both halves in one call.
    s.psm = SCE_GS_PSMT8, s.height = 16, s.colours = 256;
    file = Place(MakeTim2(s, &pixels, &clut));
    // Each -1 leaves one half at the place its header names, so with base 0 the pixels go to 0x100
    // and the table to 0x3000.
    MakeTim2SendPacket_3Dpkt(file, 0, -1, -1);
    EXPECT_EQ(GsRead(0x100, 2, SCE_GS_PSMT8, 128, 16), pixels);
    EXPECT_EQ(GsRead(0x3000, 1, SCE_GS_PSMCT32, 16, 16), clut);

    // Width 0: no pixels, the table still goes.
    Vantor_GsClear();
    std::vector<uint8_t> b = MakeTim2(s, &pixels, &clut);
    // The picture header follows the 16-byte file header and has its 2-byte width at offset 20.
    Put(b, 16 + 20, 0, 2);
    file = Place(b);
    // The upload count is a running total, so it is always compared with a value taken just before
    // the call. One more upload here means the table went alone.
    const uint64_t uploads = Vantor_GsGetUploadCountLive();
    MakeTim2SendPacket_3Dpkt(file, 0, -1, -1);
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), uploads + 1);
    EXPECT_EQ(GsRead(0x3000, 1, SCE_GS_PSMCT32, 16, 16), clut);

    // Below 16 colours: no table upload.
    s.colours = 8;
    file = Place(MakeTim2(s));
    const uint64_t before = Vantor_GsGetUploadCountLive();
    // With 8 colours the call returns without uploading, so the count stays as it was.
    MakeClutDirect(file, 0, -1);
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), before);
}

TEST_F(Tim2, APictureWithTheColourTableOfAnother) {
    Tim2Spec s;
    s.psm = SCE_GS_PSMT8, s.width = 128, s.height = 16, s.tbw = 2, s.colours = 256, s.seed = 3;
    std::vector<uint8_t> pixels, own, other;
    const void* picture = Place(MakeTim2(s, &pixels, &own));
    s.seed = 90, s.cbp = 0x3800, s.tbp = 0x900;
    // Placed 0x10000 further on, because both files must be in memory when the call reads them.
    const void* table = Place(MakeTim2(s, nullptr, &other), kFileAt + 0x10000);
    // If the two tables were equal, the checks below could not tell which one was sent.
    ASSERT_NE(own, other);
    MakeTim2SendPacket_Mono(picture, table, 0, -1, -1);
    EXPECT_EQ(GsRead(0x100, 2, SCE_GS_PSMT8, 128, 16), pixels);
    // The colours come from the second file but go where the picture's own header says, to 0x3000.
    // The 0x3800 in the table's file is ignored.
    EXPECT_EQ(GsRead(0x3000, 1, SCE_GS_PSMCT32, 16, 16), other);
    MakeClutDirect_ChrMono(picture, table, 0, 0x2000);
    EXPECT_EQ(GsRead(0x2000, 1, SCE_GS_PSMCT32, 16, 16), other);
}

TEST_F(Tim2, FormatIdPlacesThePictureHeader) {
    Tim2Spec s;
    s.format_id = 1;
    std::vector<uint8_t> pixels;
    void* file = Place(MakeTim2(s, &pixels));
    // Format id 1 puts the picture header at byte 128; with the id 0 it follows the file header at
    // byte 16.
    EXPECT_EQ(Tim2GetFirstPicture(file), static_cast<uint8_t*>(file) + 128);
    MakeTim2Direct(file, 0, -1);
    EXPECT_EQ(GsRead(0x100, 1, SCE_GS_PSMCT32, 64, 8), pixels);
    // The base goes into both addresses of the register: TBP0 begins at bit 0 and CBP at bit 37,
    // so 0x20 is added once at each place.
    EXPECT_EQ(GetTex0RegTM(file, 0x20), Tex0Of(s) + 0x20 + (uint64_t{0x20} << 37));

    static_cast<uint8_t*>(file)[5] = 2;  // unknown: not used
    EXPECT_EQ(Tim2GetFirstPicture(file), nullptr);
}

TEST_F(Tim2, CorruptFilesAreRefused) {
    Tim2Spec s;
    s.colours = 16;
    const std::vector<uint8_t> good = MakeTim2(s);
    struct Damage {
        const char* what;
        size_t at;
        uint64_t value;
        int bytes;
    };
    // Each case changes one field of a good file. The picture is 64 x 8 at 4 bytes, 2048 in all,
    // so an image size of 2047 is one byte short, and 9 rows would need 2304. Sixteen colours of 4
    // bytes need 64, so a table of 32 is too small. The huge sizes also catch a check that adds in
    // 32 bits: adding 0xFFFFFFF0 there wraps to 16 less and would look in range.
    const Damage cases[] = {
        {"image size beyond the end of memory", 16 + 8, 0xFFFFFFF0, 4},
        {"colour table beyond the end of memory", 16 + 4, 0xFFFFFF00, 4},
        {"header size beyond the end of memory", 16 + 12, 0xFFFF, 2},
        {"image size short of the picture", 16 + 8, 64 * 8 * 4 - 1, 4},
        {"colour table short of 16 colours", 16 + 4, 32, 4},
        {"more rows than the image holds", 16 + 22, 9, 2},
    };
    for (const Damage& d : cases) {
        std::vector<uint8_t> bad = good;
        Put(bad, d.at, d.value, d.bytes);
        // At the very end of console memory, so that nothing after the file
        // can make up for what it lacks.
        const uint32_t at = static_cast<uint32_t>(VantorMemory::kMainEnd - bad.size());
        const void* file = Place(bad, at);
        const uint64_t uploads = Vantor_GsGetUploadCountLive();
        MakeTim2SendPacket_3Dpkt(file, 0, -1, -1);
        EXPECT_EQ(Vantor_GsGetUploadCountLive(), uploads) << d.what;
        // The register value is refused along with the upload, as 0, so a caller cannot draw with
        // a texture that was never sent.
        EXPECT_EQ(GetTex0RegTM(file, 0), 0u) << d.what;
    }

    // A header cut short by the end of memory, and a file outside console
    // memory, are not read at all.
    const void* cut = Place(std::vector<uint8_t>(good.begin(), good.begin() + 40),
                            static_cast<uint32_t>(VantorMemory::kMainEnd - 40));
    // The 40 bytes hold the file header and only 24 bytes of the picture header.
    EXPECT_EQ(Tim2GetFirstPicture(cut), nullptr);
    const uint64_t uploads = Vantor_GsGetUploadCountLive();
    // The vector's data is complete and valid; it is refused only because its address is not in
    // console memory.
    MakeTim2SendPacket_3Dpkt(good.data(), 0, -1, -1);
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), uploads);
}

// A PK4 pack of TIM2 entries, with or without entry headers.
void* MakePack(const std::vector<std::vector<uint8_t>>& entries, bool headers) {
    // The namespace has to be named here: plain MakePack would find this function first and call
    // itself. Each call overwrites the pack placed before.
    return Place(TestTim2::MakePack(entries, headers), kPackAt);
}

TEST_F(Tim2, PacksSendTheirEntries) {
    for (bool headers : {false, true}) {
        Vantor_GsClear();
        std::vector<std::vector<uint8_t>> entries;
        std::vector<std::vector<uint8_t>> pixels(2);
        for (int i = 0; i < 2; ++i) {
            Tim2Spec s;
            // The entries go to 0x100 and 0x140 with different seeds, so that each can be
            // recognised by its place and its pixels.
            s.tbp = 0x100 + 0x40 * i, s.seed = static_cast<uint8_t>(10 + i);
            entries.push_back(MakeTim2(s, &pixels[i]));
        }
        const void* pack = MakePack(entries, headers);
        // The result is the number of entries in the pack, not the number sent: one entry goes up
        // and 2 comes back. Index 2 below is out of range and also returns 2, but uploads nothing.
        EXPECT_EQ(Tim2PackSend(pack, 1, 0, -1, -1), 2) << headers;
        EXPECT_EQ(GsRead(0x140, 1, SCE_GS_PSMCT32, 64, 8), pixels[1]) << headers;
        EXPECT_NE(GsRead(0x100, 1, SCE_GS_PSMCT32, 64, 8), pixels[0]) << headers;
        const uint64_t uploads = Vantor_GsGetUploadCountLive();
        EXPECT_EQ(Tim2PackSend(pack, 2, 0, -1, -1), 2);  // outside the count
        EXPECT_EQ(Vantor_GsGetUploadCountLive(), uploads);
        PK4SendVram(pack, 0, -1, -1);
        EXPECT_EQ(GsRead(0x100, 1, SCE_GS_PSMCT32, 64, 8), pixels[0]) << headers;
        // The mask keeps the low 14 bits, which are TBP0: 0x100 + 0x40 for the second entry.
        EXPECT_EQ(GetTex0RegPK(pack, 1, 0) & 0x3FFF, 0x140u);
    }
    EXPECT_EQ(Tim2PackSend(nullptr, 0, 0, -1, -1), 0);
    PK4SendVram(nullptr, 0, -1, -1);

    // An entry whose header claims less than its picture needs is refused.
    Tim2Spec s;
    std::vector<uint8_t> entry = MakeTim2(s);
    void* pack = MakePack({entry}, true);
    // The offset table starts at byte 16 of the pack, so its first word leads to the entry's
    // header. The size is the 4 bytes at offset 4 of that header.
    const size_t head = Get4Byte(static_cast<uint8_t*>(pack) + 16);
    uint8_t* size_field = static_cast<uint8_t*>(pack) + head + 4;
    // One byte less than the entry needs is enough to have it refused.
    const uint32_t short_size = static_cast<uint32_t>(entry.size() - 1);
    std::memcpy(size_field, &short_size, 4);
    const uint64_t uploads = Vantor_GsGetUploadCountLive();
    Tim2PackSend(pack, 0, 0, -1, -1);
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), uploads);
}

// A pack of known length (a loaded file): its count is checked against its
// offset table's room, and no entry reaches past its end.
TEST_F(Tim2, APackOfKnownSizeRefusesACountBeyondItsTable) {
    std::vector<uint8_t> pixels;
    Tim2Spec s;
    s.tbp = 0x100, s.seed = 7;
    const std::vector<uint8_t> bytes = TestTim2::MakePack({MakeTim2(s, &pixels)}, false);
    const auto size = static_cast<uint32_t>(bytes.size());
    // Built from the same spec as the bytes above, so their length and pixels hold for the pack in
    // memory too.
    void* pack = MakePack({MakeTim2(s)}, false);
    EXPECT_EQ(PK4SendVramSized(pack, size, 0, -1, -1), 1);
    EXPECT_EQ(GsRead(0x100, 1, SCE_GS_PSMCT32, 64, 8), pixels);

    struct Case {
        const char* what;
        int32_t count;
        uint32_t size;
    };
    for (const Case c : {Case{"a host pointer's low half", 0x7FD73328, size},
                         Case{"one entry past the table's room", int32_t((size - 16) / 4 + 1), size},
                         Case{"the header cut off", 1, 15}}) {
        Vantor_GsClear();
        // Built anew in every round because the count at byte 8 was overwritten in the round
        // before.
        pack = MakePack({MakeTim2(s)}, false);
        std::memcpy(static_cast<uint8_t*>(pack) + 8, &c.count, 4);
        const uint64_t uploads = Vantor_GsGetUploadCountLive();
        // A refused pack returns 0, unlike a pack whose count is good but whose entry is not sent.
        EXPECT_EQ(PK4SendVramSized(pack, c.size, 0, -1, -1), 0) << c.what;
        EXPECT_EQ(Vantor_GsGetUploadCountLive(), uploads) << c.what;
    }
    EXPECT_EQ(PK4SendVramSized(nullptr, size, 0, -1, -1), 0);

    // An entry without a header ends with the pack: one cut short by the
    // size is not sent.
    pack = MakePack({MakeTim2(s)}, false);
    const uint64_t uploads = Vantor_GsGetUploadCountLive();
    // The count passes its check and is returned as 1, although the only entry now reaches one
    // byte past the given size and is skipped. The result alone does not show that anything was
    // uploaded.
    EXPECT_EQ(PK4SendVramSized(pack, size - 1, 0, -1, -1), 1);
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), uploads);
}

// The font pack in memory overwritten with a count of millions: the upload
// checks it against the buffer and sends nothing, at once.
TEST_F(Tim2, ADamagedFontPackSendsNothing) {
    char* font = Vantor_GetHostPointer(FONT_ADDR_MAIN);
    Tim2Spec s;
    const std::vector<uint8_t> good = TestTim2::MakePack({MakeTim2(s)}, false);
    std::memcpy(font, good.data(), good.size());
    const int32_t count = 0x7FD73328;
    // Only the count at byte 8 is changed. At 4 bytes for each offset, the table would need more
    // than 8 GB, far past the buffer.
    std::memcpy(font + 8, &count, 4);
    const uint64_t uploads = Vantor_GsGetUploadCountLive();
    FontTexSendVram();
    FontTexSendVram();
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), uploads);
    // With the good bytes back the same call uploads again, which shows that the damaged count was
    // what held it up.
    std::memcpy(font, good.data(), good.size());
    FontTexSendVram();
    EXPECT_GT(Vantor_GsGetUploadCountLive(), uploads);
    // Console memory is shared by the tests, so the font's place is emptied again afterwards.
    std::memset(font, 0, good.size());
}

TEST_F(Tim2, BufferWidths) {
    // The result counts units of 64 pixels, rounded up: 640 gives 10 and 65 gives 2. The 8-bit and
    // 4-bit formats come out even, so 64 pixels of 8 bits give 2 and 200 pixels of 4 bits give 4.
    // An unknown format gives 0.
    EXPECT_EQ(Tim2CalcBufWidth(SCE_GS_PSMCT32, 640), 10);
    EXPECT_EQ(Tim2CalcBufWidth(SCE_GS_PSMCT16, 65), 2);
    EXPECT_EQ(Tim2CalcBufWidth(SCE_GS_PSMT8, 64), 2);
    EXPECT_EQ(Tim2CalcBufWidth(SCE_GS_PSMT4, 200), 4);
    EXPECT_EQ(Tim2CalcBufWidth(SCE_GS_PSMZ24, 1), 1);
    EXPECT_EQ(Tim2CalcBufWidth(7, 64), 0);
}

}  // namespace
