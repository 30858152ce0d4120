// The photo codec: the value and run codes, the header, the quality read
// back, the decoded alpha and a round trip per quality; and slots the
// decoder must not read past.
#include "game/photo/compress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace PhotoCodecCases {

using Picture = std::vector<uint32_t>;
using Slot = std::vector<uint8_t>;

constexpr int kPack = 196640;

Picture Smooth() {
    Picture p(PHOTO_PIC_W * PHOTO_PIC_H);
    for (int y = 0; y < PHOTO_PIC_H; ++y)
        for (int x = 0; x < PHOTO_PIC_W; ++x)
            p[size_t(y * PHOTO_PIC_W + x)] = 0xFF000000u | uint32_t((x + y) * 3 & 0xFF) << 16 |
                                             uint32_t(y * 2 & 0xFF) << 8 | uint32_t(x * 255 / 383);
    return p;
}

Picture Flat(uint32_t colour) { return Picture(PHOTO_PIC_W * PHOTO_PIC_H, colour); }

Slot Pack(const Picture& p, int q, float* ratio = nullptr) {
    Slot s(kPack, 0xFF);
    const float r = CompressFile(p.data(), s.data(), kPack, q);
    if (ratio) *ratio = r;
    s.resize(PHOTO_SLOT_SIZE);
    return s;
}

Picture Unpack(const Slot& s) {
    Picture out(PHOTO_PIC_W * PHOTO_PIC_H, 0xDEADBEEF);
    ReqPhotoExpand(4);
    EXPECT_EQ(GetPhotoExpand(), 0);
    EXPECT_EQ(GetPhotoExpand(), 1);
    for (int i = 0; i < PHOTO_EXPAND_STEPS; ++i) {
        EXPECT_EQ(CheckPhotoExpandEnd(), 0) << i;
        ExpandFile(s.data(), out.data());
    }
    EXPECT_EQ(CheckPhotoExpandEnd(), 1);
    return out;
}

int32_t Word(const Slot& s, int w) {
    int32_t v;
    std::memcpy(&v, s.data() + 4 * w, 4);
    return v;
}

// The bits of a stream from byte `at`, as a string of 0 and 1.
std::string BitsAt(const Slot& s, int at, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (s[size_t(at + i / 8)] >> (7 - i % 8)) & 1 ? '1' : '0';
    return out;
}

TEST(PhotoCodec, TheHeaderAndTheValueAndRunCodes) {
    // A flat mid-grey picture transforms to zeros only: each stream is one
    // long run.
    const Slot s = Pack(Flat(0xFF808080u), 2);
    EXPECT_EQ(Word(s, 1), 1);
    EXPECT_EQ(Word(s, 2), -1);
    EXPECT_EQ(Word(s, 4), 32);
    EXPECT_EQ(Word(s, 7), 2);
    EXPECT_EQ(Word(s, 0) % 16, 0);
    EXPECT_LT(Word(s, 4), Word(s, 5));
    EXPECT_LT(Word(s, 5), Word(s, 6));
    EXPECT_LT(Word(s, 6), Word(s, 0));
    // 48 x 16 blocks x 64 zeros = 49,152 zeros: 3,072 codes 00 1111, then
    // the end mark 1 as 010 1.
    const std::string head = BitsAt(s, 32, 12);
    EXPECT_EQ(head, "001111001111");
    const int end_bit = 3072 * 6;
    EXPECT_EQ(BitsAt(s, 32 + end_bit / 8, 4), "0101");
    EXPECT_EQ(Word(s, 5), (32 + (end_bit + 4) / 8 + 1 + 15) / 16 * 16);
}

// A slot whose blue stream holds `bits` and then zeros; green and red read
// zeros from further on; quality q.
Slot Stream(const std::string& bits, int q) {
    Slot s(PHOTO_SLOT_SIZE, 0);
    const int32_t header[8] = {64, 1, -1, -1, 32, 4096, 4096, q};
    std::memcpy(s.data(), header, sizeof header);
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1') s[32 + i / 8] |= uint8_t(0x80 >> (i % 8));
    return s;
}

TEST(PhotoCodec, ValueCodesOfTheFirstCoefficient) {
    // At quality 8 quantum[0][0] is 9; the first block's level is
    // 128 + 9 v / 8 everywhere.
    const struct {
        const char* bits;
        int v;
    } cases[] = {{"0100", -1}, {"0101", 1}, {"01110", 2}, {"01101", -2}, {"1000101", 5}, {"1000010", -5}};
    for (const auto& c : cases) {
        const Picture out = Unpack(Stream(c.bits, 8));
        const int want = int(128.0f + float(c.v * 9) / 8.0f + 0.5f);
        EXPECT_EQ(int(out[0] >> 16 & 0xFF), want) << c.bits;
        EXPECT_EQ(int(out[9] >> 16 & 0xFF), 128) << "the next block is flat";
    }
}

TEST(PhotoCodec, FortyZerosThenFiveCodeAsThreeRunsAndAClass) {
    // Decoded and packed again, the block keeps its code.
    const std::string code = "001111" "001111" "000111" "1000" "101";
    const Slot s = Pack(Unpack(Stream(code, 1)), 1);
    EXPECT_EQ(BitsAt(s, 32, int(code.size())), code);
    EXPECT_EQ(BitsAt(s, 32, int(code.size()) + 6).substr(code.size()), "001111") << "then zeros";
}

TEST(PhotoCodec, AChannelValueZeroIsCodedAsOneAndAlphaIsOne) {
    const Picture out = Unpack(Pack(Flat(0xFF000000u), 1));
    for (uint32_t px : {out[0], out[5000], out.back()}) {
        EXPECT_EQ(px >> 24, 1u);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(int(px >> (8 * c) & 0xFF), 1) << c;
    }
}

TEST(PhotoCodec, TheQualityComesFromTheHeaderAndRoundTripsStayClose) {
    const Picture p = Smooth();
    const int bound[5] = {0, 6, 11, 16, 21};
    float last = 2.0f;
    for (int q = 1; q <= 4; ++q) {
        float ratio = 0.0f;
        const Slot s = Pack(p, q, &ratio);
        EXPECT_LT(ratio, last) << "higher q packs smaller";
        last = ratio;
        EXPECT_EQ(s[28], q);
        const Picture out = Unpack(s);
        EXPECT_EQ(quantum[7][7], 1 + q * 9);
        int worst = 0;
        for (size_t i = 0; i < p.size(); ++i)
            for (int c = 0; c < 3; ++c) {
                int a = int(p[i] >> (8 * c) & 0xFF);
                if (a == 0) a = 1;
                const int d = std::abs(a - int(out[i] >> (8 * c) & 0xFF));
                worst = std::max(worst, d);
            }
        EXPECT_LE(worst, bound[q]) << q;
    }
}

TEST(PhotoCodec, DamagedSlotsAreReadOnlyInsideTheSlot) {
    // Stream offsets outside the slot and a stream that runs to its end: the
    // vector is exactly the slot, so a read past it is caught by the
    // sanitizers.
    Slot s(PHOTO_SLOT_SIZE, 0x5A);
    const int32_t header[8] = {0, 1, -1, -1, -5, PHOTO_SLOT_SIZE + 100, PHOTO_SLOT_SIZE - 2, 127};
    std::memcpy(s.data(), header, sizeof header);
    const Picture out = Unpack(s);
    EXPECT_EQ(out[0] >> 24, 1u);
    // A finished decode does nothing more until the next request.
    Picture again = out;
    ExpandFile(s.data(), again.data());
    EXPECT_EQ(again, out);
    EXPECT_EQ(GetPhotoExpandNo(), 4);
}

}  // namespace PhotoCodecCases
