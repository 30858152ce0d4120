// Slot pictures without the GPU: the TIM2 decoder and the room table walk.
#include "vantor/vantor_ui_save_picture.h"

#include <cstring>

namespace VantorUiSavePreview {

namespace {

// Bounds the decoded output to 1024 * 1024 * 4 bytes, or 4 MiB, whatever the header claims.
constexpr int kMaxSide = 1024;

// Little-endian and without a bounds check: the caller must have proved that at + 3 lies inside
// the vector.
uint32_t ReadU32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t ReadU16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// Higher bits are masked off, then 0..31 is stretched to 0..255: 16 gives 131 and 31 gives 255.
uint8_t Scale5(uint32_t v) { return static_cast<uint8_t>((v & 31u) * 255u / 31u); }

// One colour (a pixel or a colour table entry) of `bytes` bytes into out.
void Colour(const uint8_t* p, int bytes, uint8_t* out) {
    if (bytes == 2) {
        const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
        out[0] = Scale5(v);
        out[1] = Scale5(v >> 5);
        out[2] = Scale5(v >> 10);
    } else {
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
    }
    out[3] = 255;
}

// The room table is used only when its header and records fit.
bool RoomTableValid(const std::vector<uint8_t>& t) {
    if (t.size() < 32 || std::memcmp(t.data(), "ecb", 3) != 0) return false;
    const uint32_t count = ReadU32(t, 8);
    const uint32_t size = ReadU32(t, 12);
    // A record must reach at least byte 9, the last one RoomPicture reads; the test also keeps a
    // zero size out of the division below.
    if (size < 12 || count < 1) return false;
    // Dividing avoids the wrap that count * size could have in 32 bits. A table of 92 bytes with
    // 12-byte records holds (92 - 32) / 12 = 5 of them.
    return (t.size() - 32) / size >= count;
}

}  // namespace

int RoomPicture(const std::vector<uint8_t>& table, int32_t room, uint32_t chapter) {
    if (!RoomTableValid(table)) return -1;
    const uint32_t count = ReadU32(table, 8);
    const size_t size = ReadU32(table, 12);
    for (uint32_t r = 0; r < count; ++r) {
        const size_t at = 32 + r * size;
        // The chapter word, sign-extended, against the saved chapter.
        const uint32_t word = static_cast<uint32_t>(int32_t(static_cast<int16_t>(ReadU16(table, at + 6))));
        // The room is a single byte here, so a `room` outside 0..255 matches no record.
        if (table[at + 4] != room || word != chapter) continue;
        const int index = static_cast<int16_t>(ReadU16(table, at + 8));
        return index < 0 ? -1 : index;
    }
    return -1;
}

// Works in two stages: the header fields are checked against the file size first, and only then
// are pixels converted, so the loop can index without further tests.
bool Decode(const std::vector<uint8_t>& b, int& width, int& height, std::vector<uint8_t>& pixels) {
    if (b.size() < 64 || std::memcmp(b.data(), "TIM2", 4) != 0) return false;
    if (b[5] > 1) return false;
    // The picture header starts at 128 in this variant and takes 48 bytes, hence 176; the other
    // variant needs 16 + 48 = 64.
    if (b[5] == 1 && b.size() < 176) return false;
    const size_t p = b[5] == 1 ? 128 : 16;
    const uint64_t clut_size = ReadU32(b, p + 4);
    const uint64_t image_size = ReadU32(b, p + 8);
    const uint64_t header_size = ReadU16(b, p + 12);
    const int colours = ReadU16(b, p + 14);
    const int clut_type = b[p + 18];
    const int image_type = b[p + 19];
    const int w = ReadU16(b, p + 20);
    const int h = ReadU16(b, p + 22);
    if (header_size < 48 || w < 1 || w > kMaxSide || h < 1 || h > kMaxSide) return false;
    // The sum is made in 64 bits, so large 32-bit sizes cannot wrap around and pass.
    if (p + header_size + image_size + clut_size > b.size()) return false;
    if (image_type < 1 || image_type > 5) return false;
    static const int kBits[] = {0, 16, 24, 32, 4, 8};
    const int bits = kBits[image_type];
    const uint64_t count = uint64_t(w) * uint64_t(h);
    // Rounds up to whole bytes: three pixels of 4 bits are 12 bits and need 2 bytes.
    if (image_size < (count * uint64_t(bits) + 7) / 8) return false;
    const uint8_t* image = b.data() + p + header_size;
    const uint8_t* clut = image + image_size;
    int entry = 0;
    if (image_type >= 4) {
        const int format = clut_type & 0x3F;
        if (format < 1 || format > 3) return false;
        if (colours != (image_type == 4 ? 16 : 256)) return false;
        // Formats 1, 2 and 3 have entries of 2, 3 and 4 bytes.
        entry = format + 1;
        if (clut_size < uint64_t(colours) * uint64_t(entry)) return false;
    }
    std::vector<uint8_t> out(static_cast<size_t>(count) * 4);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* px = out.data() + i * 4;
        if (image_type <= 3) {
            const int bytes = bits / 8;
            Colour(image + i * static_cast<size_t>(bytes), bytes, px);
            continue;
        }
        uint32_t index;
        if (image_type == 4) {
            const uint8_t byte = image[i / 2];
            // The even pixel sits in the low half of the byte: 0x52 holds index 2, then index 5.
            index = (i & 1) ? byte >> 4 : byte & 15u;
        } else {
            index = image[i];
            // The console stores 8-bit colour tables in blocks with bits 3
            // and 4 of the index swapped.
            if (!(clut_type & 0x80)) index = (index & ~0x18u) | (index & 0x08u) << 1 | (index & 0x10u) >> 1;
        }
        Colour(clut + index * static_cast<size_t>(entry), entry, px);
    }
    width = w;
    height = h;
    pixels = std::move(out);
    return true;
}

}  // namespace VantorUiSavePreview
