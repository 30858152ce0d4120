// Photo slots: the packing method a picture gets, where slot n lies and
// what it receives, and unpacking each method, a damaged size included.
#include "game/photo/photo_make.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "game/2d/g2d_draw.h"
#include "game/photo/compress.h"
#include "support/system_heap.h"
#include "vantor/vantor_memory.h"

namespace PhotoMakeCases {

// Runs photo slots through packing and unpacking in emulated memory, reached through host
// pointers. A test writes a picture to the capture area, packs it into a numbered slot, then
// unpacks it to the expand area and compares pixels or header words. Slots and the expand area are
// filled with known patterns first, so memory that was not written can be recognised.
uint8_t* At(uint32_t a) { return reinterpret_cast<uint8_t*>(Vantor_GetHostPointer(a)); }
uint32_t* Pic(uint32_t a) { return reinterpret_cast<uint32_t*>(Vantor_GetHostPointer(a)); }
// Takes the slot's address, not its number, and copies the word out so the read needs no
// alignment. Word 0 holds the packed size and word 1 the method.
int32_t Word(uint32_t slot, int w) {
    int32_t v;
    std::memcpy(&v, At(slot + 4 * w), 4);
    return v;
}
uint32_t Slot(int n) { return PHOTO_SLOT_ADDR + uint32_t(n) * PHOTO_SLOT_SIZE; }

class Slots : public testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        // The pattern covers the sixteen slots, which lets a test detect a write that spills into
        // a neighbour.
        std::memset(At(PHOTO_SLOT_ADDR), 0xA5, 16 * PHOTO_SLOT_SIZE);
    }
    // A gradient with noise of the given amplitude mask on every channel.
    static void Capture(uint32_t noise) {
        // The fixed seed makes the noise identical on each run, so the quality a picture needs
        // does not vary.
        std::mt19937 rng(11);
        uint32_t* p = Pic(PHOTO_CAPTURE_ADDR);
        for (int y = 0; y < PHOTO_PIC_H; ++y)
            for (int x = 0; x < PHOTO_PIC_W; ++x)
                p[y * PHOTO_PIC_W + x] =
                    0xFF000000u | ((uint32_t(x / 3) << 16 | uint32_t(y) << 8 | uint32_t((x + y) / 4)) + (rng() & noise));
    }
    // UncompressPhoto is the only call given the slot number, so it and GetPhotoExpand must come
    // before the decode. The 0x77 fill shows afterwards whether anything was written.
    static void Unpack(int n) {
        std::memset(At(PHOTO_EXPAND_ADDR), 0x77, PHOTO_PIC_BYTES);
        UncompressPhoto(n);
        GetPhotoExpand();
        UncompressData(PHOTO_SLOT_ADDR, 255, PHOTO_EXPAND_ADDR);
    }
};

TEST_F(Slots, AFlatPicturePacksLosslesslyIntoExactlyItsSlot) {
    uint32_t* p = Pic(PHOTO_CAPTURE_ADDR);
    for (int i = 0; i < PHOTO_PIC_W * PHOTO_PIC_H; ++i) p[i] = 0x80406080u;
    CompPhotoFromWorkArea(3);
    EXPECT_EQ(Word(Slot(3), 1), PHOTO_SLIDE);
    EXPECT_GT(Word(Slot(3), 0), 0);
    EXPECT_EQ(At(Slot(3) - 1)[0], 0xA5) << "slot 2 untouched";
    EXPECT_EQ(At(Slot(4))[0], 0xA5) << "slot 4 untouched";
    // The slot receives a full slot's worth of the work area, beyond the packed bytes themselves.
    EXPECT_EQ(std::memcmp(At(Slot(3)), At(PHOTO_CAPTURE_ADDR + PHOTO_WORK_OFFSET), PHOTO_SLOT_SIZE), 0);
    Unpack(3);
    EXPECT_EQ(CheckPhotoExpandEnd(), 1);
    EXPECT_EQ(std::memcmp(At(PHOTO_EXPAND_ADDR), At(PHOTO_CAPTURE_ADDR), PHOTO_PIC_BYTES), 0);

    // Numbers outside 0..15 pack nothing.
    CompPhotoFromWorkArea(16);
    CompPhotoFromWorkArea(-1);
    EXPECT_EQ(At(Slot(0))[0], 0xA5);
}

TEST_F(Slots, NoiseTakesTheCodecAtTheFirstQualityThatFits) {
    Capture(0x1F1F1F);
    // The qualities as the packing tries them.
    std::vector<uint8_t> work(PHOTO_WORK_SIZE);
    int want = 0;
    // Repeats the search independently: qualities 1 to 4 are tried in order and the first whose
    // ratio is under the limit is kept. If none fits, want stays 0 and the assertion below stops
    // the test.
    for (int q = 1; q <= 4 && want == 0; ++q) {
        std::fill(work.begin(), work.end(), 0xFF);
        if (CompressFile(Pic(PHOTO_CAPTURE_ADDR), work.data(), PHOTO_WORK_SIZE, q) < PHOTO_PACK_RATIO) want = q;
    }
    ASSERT_GT(want, 1) << "the picture is meant to need more than quality 1";
    CompPhotoFromWorkArea(5);
    EXPECT_EQ(Word(Slot(5), 1), PHOTO_CODEC);
    // Byte 28 of a codec slot records the quality used, which ties the stored picture to the
    // search above.
    EXPECT_EQ(int(At(Slot(5))[28]), want);
    EXPECT_LE(Word(Slot(5), 0), PHOTO_SLOT_SIZE);
    Unpack(5);
    EXPECT_EQ(CheckPhotoExpandEnd(), 1);
    // The captured pixels had alpha 0xFF, but a picture from the codec comes back with alpha 1,
    // unlike the lossless method, which returns the original alpha.
    EXPECT_EQ(Pic(PHOTO_EXPAND_ADDR)[100] >> 24, 1u);
}

TEST_F(Slots, AnUnpackablePictureIsBlankAndDamagedSlotsShowBlankOrNothing) {
    std::mt19937 rng(3);
    uint32_t* p = Pic(PHOTO_CAPTURE_ADDR);
    // Random bits in all four channels leave nothing to compress, so neither packing method fits
    // and the slot is marked blank.
    for (int i = 0; i < PHOTO_PIC_W * PHOTO_PIC_H; ++i) p[i] = rng();
    CompPhotoFromWorkArea(0);
    EXPECT_EQ(Word(Slot(0), 1), PHOTO_BLANK);
    Unpack(0);
    EXPECT_EQ(CheckPhotoExpandEnd(), 1);
    EXPECT_EQ(Pic(PHOTO_EXPAND_ADDR)[0], 0u);
    EXPECT_EQ(Pic(PHOTO_EXPAND_ADDR)[PHOTO_PIC_W * PHOTO_PIC_H - 1], 0u);

    // A lossless slot claiming more than the slot holds shows blank.
    int32_t header[2] = {PHOTO_SLOT_SIZE, PHOTO_SLIDE};
    // Only the two header words are replaced. A size equal to the whole slot is already too large,
    // since the header takes part of that space.
    std::memcpy(At(Slot(1)), header, sizeof header);
    Unpack(1);
    EXPECT_EQ(CheckPhotoExpandEnd(), 1);
    EXPECT_EQ(Pic(PHOTO_EXPAND_ADDR)[7], 0u);

    // An unknown method unpacks nothing and leaves the decode running.
    header[1] = 9;
    std::memcpy(At(Slot(1)), header, sizeof header);
    Unpack(1);
    EXPECT_EQ(CheckPhotoExpandEnd(), 0);
    // This is still the fill from Unpack, which proves no blank picture was written either.
    EXPECT_EQ(Pic(PHOTO_EXPAND_ADDR)[7], 0x77777777u);
}

TEST_F(Slots, ARequestedPhotoUnpacksOnTheSecondDrawAndShowsOnTheThird) {
    uint32_t* p = Pic(PHOTO_CAPTURE_ADDR);
    for (int i = 0; i < PHOTO_PIC_W * PHOTO_PIC_H; ++i) p[i] = 0x80102030u;
    CompPhotoFromWorkArea(6);
    // Zeroing the expand area lets the check after the first draw show that no pixel has been
    // unpacked yet.
    std::memset(At(PHOTO_EXPAND_ADDR), 0, PHOTO_PIC_BYTES);
    UncompressPhoto(6);
    DrawPhotoFromWorkArea(0, 0, 128, 96, 384, 256, 128);
    EXPECT_EQ(CheckPhotoExpandEnd(), 0) << "the first frame only takes the request";
    EXPECT_EQ(Pic(PHOTO_EXPAND_ADDR)[0], 0u);
    DrawPhotoFromWorkArea(0, 0, 128, 96, 384, 256, 128);
    EXPECT_EQ(CheckPhotoExpandEnd(), 1) << "the second unpacks";
    EXPECT_EQ(Pic(PHOTO_EXPAND_ADDR)[0], 0x80102030u);
    DrawPhotoFromWorkArea(0, 0, 128, 96, 384, 256, 128);  // the third draws it
    EXPECT_EQ(CheckPhotoExpandEnd(), 1);
}

TEST_F(Slots, AScreenBlockIsReadFromHalfTheScreenRowIntoRowsOfWholeSixtyFours) {
    // The page as read back: each pixel holds its row and column.
    constexpr int kPageW = 640, kPageH = 224;
    std::vector<uint32_t> page(kPageW * kPageH);
    for (int r = 0; r < kPageH; ++r)
        for (int c = 0; c < kPageW; ++c) page[size_t(r * kPageW + c)] = uint32_t(r) << 16 | uint32_t(c);
    // The buffer width is given in units of 64 pixels, so a 640-pixel page is 10 wide.
    G2dHostUpload(9000, kPageW / 64, 0, 0, 0, kPageW, kPageH, page.data());
    const uint32_t target = PHOTO_THUMB_ADDR + 2 * PHOTO_THUMB_SIZE;
    std::memset(At(target), 0xEE, PHOTO_THUMB_SIZE);
    // The block holds no registered screen page: the picture is what the
    // graphics memory holds there.
    CopyScreenToBuffer2(9000, target, 0, 128, 97, PHOTO_THUMB_W, 2);
    // Rows are halved but columns are not: screen position (128, 97) reads page column 128 and row
    // 97 / 2 = 48. Output rows then follow consecutive page rows, so index 64 holds row 49.
    const uint32_t* t = Pic(target);
    EXPECT_EQ(t[0], (48u << 16) | 128u) << "screen row 97 is page row 48";
    EXPECT_EQ(t[PHOTO_THUMB_W - 1], (48u << 16) | (128u + PHOTO_THUMB_W - 1));
    EXPECT_EQ(t[PHOTO_THUMB_W], 0xEEEEEEEEu) << "the padding of the row is left alone";
    EXPECT_EQ(t[64], (49u << 16) | 128u) << "the next row 64 pixels on";
}

}  // namespace PhotoMakeCases
