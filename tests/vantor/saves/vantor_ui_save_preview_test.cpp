// Slot pictures: the TIM2 decoder on synthetic pictures, and the picture a
// slot shows, from a synthetic file table with a room table and pictures.
#include "vantor/vantor_ui_save_preview.h"

#include "game/system/gphase.h"
#include "support/sound_system.h"
#include "support/tim2_writer.h"

#include <gtest/gtest.h>

namespace VantorUiSavePreviewCases {

using TestTim2Picture::Make;
using TestTim2Picture::Picture;
using Bytes = std::vector<uint8_t>;

// The room table of the 2D map: records of 12 bytes (area, chapter, index).
struct Room {
    // Stored as one unsigned byte, so areas above 127 need care when compared with a signed room
    // number.
    uint8_t area;
    // Signed 16 bits in the file; -1 is used below to check the sign extension.
    int16_t chapter;
    // Added to 4927 to give the picture's file number, so index 2 means file 4929; -1 stands for
    // no picture.
    int16_t index;
};
// Builds the table as a 32 byte header followed by the records, with numbers in little-endian
// order. A nonzero count_field is written in place of the true record count.
Bytes RoomTable(const std::vector<Room>& rooms, uint32_t count_field = 0) {
    Bytes b(32 + rooms.size() * 12, 0);
    b[0] = 'e', b[1] = 'c', b[2] = 'b';
    const uint32_t count = count_field ? count_field : static_cast<uint32_t>(rooms.size());
    for (int i = 0; i < 4; ++i) b[8 + i] = static_cast<uint8_t>(count >> (8 * i));
    b[12] = 12;
    for (size_t r = 0; r < rooms.size(); ++r) {
        uint8_t* at = b.data() + 32 + r * 12;
        at[4] = rooms[r].area;
        at[6] = static_cast<uint8_t>(rooms[r].chapter), at[7] = static_cast<uint8_t>(rooms[r].chapter >> 8);
        at[8] = static_cast<uint8_t>(rooms[r].index), at[9] = static_cast<uint8_t>(rooms[r].index >> 8);
    }
    return b;
}

// Two pixels of four bytes each. The fourth byte differs from 255 on purpose, so that the
// decoder's opaque alpha can be seen.
Picture Direct32() {
    Picture p;
    p.image = {1, 2, 3, 4, 5, 6, 7, 8};
    return p;
}

// A picture that the compression container shrinks.
Picture Plain() {
    Picture p;
    p.width = p.height = 32;
    p.image.assign(32 * 32 * 4, 0x40);
    return p;
}

// Each record serves one lookup case: an area above 127, an index of -1, two records for the same
// room and chapter, a chapter of -1, and one that leads to the broken picture.
TestSound::System g_files([](TestSound::DataSet& set) {
    set.Add(3849, RoomTable({{200, 3, 2}, {5, 1, -1}, {7, 2, 0}, {7, 2, 1}, {9, -1, 1}, {11, 0, 5}}));
    set.Add(2072, Make(Direct32()));
    set.Add(4927, Make(Direct32()));
    set.Add(4928, Make(Plain()), true);
    set.Add(4929, Make(Direct32()));
    Picture broken = Direct32();
    broken.header_size = 47;
    set.Add(4932, Make(broken));
});

// The deepest running phase, put back afterwards.
struct Leaf {
    // Lookups depend on the running phase, so a test holds one of these while it asks. The node
    // lives inside this object, so the old pointer must be back before the object goes away.
    explicit Leaf(int16_t phase) : saved(GetGPhaseCtrl()->leaf) {
        node.phase = phase;
        GetGPhaseCtrl()->leaf = &node;
    }
    ~Leaf() { GetGPhaseCtrl()->leaf = saved; }
    GPHASE_NODE node;
    GPHASE_NODE* saved;
};

// A used slot with just the three fields that choose its picture.
VantorSave::SlotInfo Slot(int32_t room, uint32_t chapter, bool extras = false) {
    VantorSave::SlotInfo slot;
    slot.used = true;
    slot.room = room;
    slot.savedChapter = chapter;
    slot.extras = extras;
    return slot;
}

TEST(SavePreviewDecode, IndexedPicturesTakeTheirColourTables) {
    // 4-bit: pixel 0 the low nibble (index 1), pixel 1 the high one (index 2).
    Picture four;
    four.image_type = 4;
    four.colours = 16;
    four.image = {0x21};
    for (int i = 0; i < 16; ++i) four.clut.insert(four.clut.end(), {uint8_t(i * 10), uint8_t(i * 10 + 1), uint8_t(i * 10 + 2), 0x80});
    int w = 0, h = 0;
    Bytes px;
    ASSERT_TRUE(VantorUiSavePreview::Decode(Make(four), w, h, px));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    // Entry 1 starts at 10 and entry 2 at 20. The table's alpha of 0x80 is not passed on; the
    // output is opaque.
    EXPECT_EQ(px, (Bytes{10, 11, 12, 255, 20, 21, 22, 255}));
    four.colours = 256;
    // The table is enlarged to match the claimed 256 colours, so the count itself is the only
    // thing left to refuse.
    four.clut.resize(256 * 4);
    EXPECT_FALSE(VantorUiSavePreview::Decode(Make(four), w, h, px)) << "a 4-bit picture has 16 colours";

    // 8-bit: the console order swaps index bits 3 and 4 unless bit 7 is set.
    Picture eight;
    eight.image_type = 5;
    eight.colours = 256;
    eight.image = {8, 16};
    for (int i = 0; i < 256; ++i) eight.clut.insert(eight.clut.end(), {uint8_t(i), uint8_t(255 - i), 7, 0});
    ASSERT_TRUE(VantorUiSavePreview::Decode(Make(eight), w, h, px));
    // Index 8 has bit 3 set and becomes 16, and 16 becomes 8, so the two pixels take each other's
    // entries. Entry 16 is 16, 255 - 16 = 239, 7.
    EXPECT_EQ(px, (Bytes{16, 239, 7, 255, 8, 247, 7, 255}));
    eight.clut_type = 0x83;
    ASSERT_TRUE(VantorUiSavePreview::Decode(Make(eight), w, h, px));
    EXPECT_EQ(px, (Bytes{8, 247, 7, 255, 16, 239, 7, 255}));

    // 16-bit colour table entries, too short a table, a bad entry format.
    eight.clut_type = 0x81;
    eight.clut.assign(512, 0);
    // With two bytes an entry, index 8 lies at bytes 16 and 17. 0x7FFF is white, and index 16
    // stays at zero, which decodes to opaque black.
    eight.clut[16] = 0xFF, eight.clut[17] = 0x7F;
    ASSERT_TRUE(VantorUiSavePreview::Decode(Make(eight), w, h, px));
    EXPECT_EQ(px, (Bytes{255, 255, 255, 255, 0, 0, 0, 255}));
    // 256 entries of two bytes need 512, so this is one byte short.
    eight.clut.resize(511);
    EXPECT_FALSE(VantorUiSavePreview::Decode(Make(eight), w, h, px));
    eight.clut.assign(512, 0);
    eight.clut_type = 0x84;
    EXPECT_FALSE(VantorUiSavePreview::Decode(Make(eight), w, h, px));
}

TEST(SavePreviewDecode, DirectColoursAndAlignment) {
    Picture sixteen;
    sixteen.image_type = 1;
    sixteen.width = 3;
    sixteen.image = {0xFF, 0x7F, 0x00, 0x80, 0x01, 0x00};
    int w = 0, h = 0;
    Bytes px;
    ASSERT_TRUE(VantorUiSavePreview::Decode(Make(sixteen), w, h, px));
    // Five-bit channels widen to eight with red in the lowest bits: 31 becomes 255 and 1 becomes
    // 8. The second pixel, 0x8000, has only its top bit set, which adds no colour.
    EXPECT_EQ(px, (Bytes{255, 255, 255, 255, 0, 0, 0, 255, 8, 0, 0, 255}));

    Picture rgb;
    rgb.image_type = 2;
    rgb.height = 2;
    rgb.width = 1;
    rgb.alignment = 1;
    rgb.image = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(VantorUiSavePreview::Decode(Make(rgb), w, h, px));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
    // Rows follow each other without padding: the second row starts at byte 3.
    EXPECT_EQ(px, (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));

    ASSERT_TRUE(VantorUiSavePreview::Decode(Make(Direct32()), w, h, px));
    EXPECT_EQ(px, (Bytes{1, 2, 3, 255, 5, 6, 7, 255}));
}

TEST(SavePreviewDecode, RefusesBrokenHeadersAndLeavesTheOutputs) {
    struct Case {
        const char* what;
        // Changes the description before the file is built, while the other hook edits the
        // finished bytes. Null means no change at that stage.
        void (*picture)(Picture&);
        void (*file)(Bytes&);
    };
    // Each case breaks one thing and keeps the rest consistent. The picture of width 1025, for
    // example, also gets enough image data, so that only the width can be the reason for refusal.
    const Case cases[] = {
        {"width 1025", [](Picture& p) { p.width = 1025, p.image.assign(1025 * 4, 0); }, nullptr},
        {"height 0", [](Picture& p) { p.height = 0; }, nullptr},
        {"header size 47", [](Picture& p) { p.header_size = 47; }, nullptr},
        {"image type 6", [](Picture& p) { p.image_type = 6; }, nullptr},
        {"image data short", [](Picture& p) { p.image.resize(7); }, nullptr},
        {"alignment 2", nullptr, [](Bytes& b) { b[5] = 2; }},
        {"magic", nullptr, [](Bytes& b) { b[0] = 'X'; }},
        {"sizes past the end", nullptr, [](Bytes& b) { b[16 + 4] = 0xFF, b[16 + 7] = 0xFF; }},
        {"cut short", nullptr, [](Bytes& b) { b.resize(63); }},
        {"alignment 1 under 176 bytes", nullptr, [](Bytes& b) { b[5] = 1; }},
    };
    for (const Case& c : cases) {
        Picture p = Direct32();
        if (c.picture) c.picture(p);
        Bytes file = Make(p);
        if (c.file) c.file(file);
        // Values that no decoding of this picture would give, so a partial write before the
        // refusal would be noticed.
        int w = 7, h = 9;
        Bytes px{42};
        EXPECT_FALSE(VantorUiSavePreview::Decode(file, w, h, px)) << c.what;
        EXPECT_EQ(w, 7) << c.what;
        EXPECT_EQ(h, 9) << c.what;
        EXPECT_EQ(px, Bytes{42}) << c.what;
    }
}

TEST(SavePreviewFiles, TheRoomTableChoosesTheFirstMatchingPicture) {
    ASSERT_TRUE(g_files.Start());
    Leaf leaf(9);
    // Room 5 in chapter 1 has index -1, so a picture here can only come from the extras flag.
    EXPECT_EQ(VantorUiSavePreview::PictureFile(Slot(5, 1, true)), 2072) << "extras, whatever the room";
    EXPECT_EQ(VantorUiSavePreview::PictureFile(Slot(200, 3)), 4929) << "area byte 200";
    // As a single byte -56 is the same as 200, so comparing only the low byte would wrongly find
    // the record above.
    EXPECT_EQ(VantorUiSavePreview::PictureFile(Slot(-56, 3)), -1) << "never a negative room";
    EXPECT_EQ(VantorUiSavePreview::PictureFile(Slot(7, 2)), 4927) << "the first record wins";
    EXPECT_EQ(VantorUiSavePreview::PictureFile(Slot(5, 1)), -1) << "index -1: no picture";
    EXPECT_EQ(VantorUiSavePreview::PictureFile(Slot(7, 3)), -1) << "no record";
    // The saved chapter is unsigned, and all bits set equals the table's -1 only when that word is
    // extended with its sign. Index 1 then gives 4928.
    EXPECT_EQ(VantorUiSavePreview::PictureFile(Slot(9, 0xFFFFFFFFu)), 4928) << "the chapter word sign-extended";
    VantorSave::SlotInfo unused = Slot(7, 2);
    unused.used = false;
    EXPECT_EQ(VantorUiSavePreview::PictureFile(unused), -1);
}

TEST(SavePreviewFiles, NothingBeforeTheGameLeavesItsFirstBootPhase) {
    ASSERT_TRUE(g_files.Start());
    {
        Leaf leaf(1);
        // Even the extras picture, which needs no room table, is held back in this phase.
        EXPECT_EQ(VantorUiSavePreview::PictureFile(Slot(7, 2, true)), -1);
    }
    // The guard above can only install a node, so the null case is set and put back by hand, after
    // its scope has restored the pointer.
    GPHASE_NODE* saved = GetGPhaseCtrl()->leaf;
    GetGPhaseCtrl()->leaf = nullptr;
    EXPECT_EQ(VantorUiSavePreview::PictureFile(Slot(7, 2)), -1);
    GetGPhaseCtrl()->leaf = saved;
}

TEST(SavePreviewFiles, LoadsFilesWholeDecodedAndRefusesUnknownOnes) {
    ASSERT_TRUE(g_files.Start());
    Bytes whole = Make(Direct32());
    // The picture file is 16 + 48 + 8 = 72 bytes, and the next multiple of 16 is 80; the rest is
    // expected to be zero.
    whole.resize(80, 0);
    EXPECT_EQ(VantorUiSavePreviewTest::LoadAsset(4927), whole) << "the table's size, rounded up to 16 bytes";
    // This file is 64 + 32 x 32 x 4 = 4160 bytes, already a multiple of 16, so it compares without
    // padding.
    EXPECT_EQ(VantorUiSavePreviewTest::LoadAsset(4928), Make(Plain())) << "a compressed file arrives decoded";
    // The data set has no file 4930, and the loader answers with an empty buffer.
    EXPECT_TRUE(VantorUiSavePreviewTest::LoadAsset(4930).empty());
}

}  // namespace VantorUiSavePreviewCases
