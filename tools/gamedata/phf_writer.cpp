/*
 * Assembles asset files directly as byte vectors: a package with a table of fixed-size entries
 * ahead of its data, and single-picture textures with a hand-packed TEX0 value. Header fields are
 * copied in the host's byte order, so the result is little-endian on a little-endian host.
 * RampTexture feeds Tim2 with a computed picture, while SlidingSpriteLayout chains calls on the
 * layout writer and takes the finished bytes at the end.
 */
#include "tools/gamedata/phf_writer.h"

#include "tools/gamedata/b2d_writer.h"

#include <algorithm>
#include <cstring>

namespace TestPhf {

// Overwrites four bytes in place and never grows b, so at + 4 must not exceed its size.
void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

Bytes Package(const std::vector<Member>& members) {
    // A 16-byte head plus 32 bytes per member: two members put the data at 80.
    const uint32_t base = 16 + 32 * static_cast<uint32_t>(members.size());
    Bytes b(base, 0);
    std::memcpy(b.data(), "phf", 4);
    Put32(b, 8, static_cast<uint32_t>(members.size()));
    Put32(b, 12, base);
    // Counted from the data base, not the file start, and without alignment: members of 5 and 7
    // bytes get offsets 0 and 5.
    uint32_t offset = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        const size_t e = 16 + 32 * i;
        std::memcpy(&b[e], members[i].name.data(), std::min<size_t>(members[i].name.size(), 24));
        Put32(b, e + 24, offset);
        Put32(b, e + 28, static_cast<uint32_t>(members[i].bytes.size()));
        b.insert(b.end(), members[i].bytes.begin(), members[i].bytes.end());
        offset += static_cast<uint32_t>(members[i].bytes.size());
    }
    return b;
}

Bytes Tim2(int psm, int width, int height, int tw, int th, const Bytes& pixels, const std::vector<uint32_t>& clut) {
    Bytes b(16 + 48, 0);
    std::memcpy(b.data(), "TIM2", 4);
    b[4] = 4;
    b[6] = 1;
    // Points into b, so every header field must be written before the inserts below, which may
    // move the buffer.
    uint8_t* p = &b[16];
    const uint32_t clut_size = static_cast<uint32_t>(clut.size() * 4);
    const uint32_t image = static_cast<uint32_t>(pixels.size());
    // Leaves out the 16-byte file head: 64 pixel bytes and 256 colours give 48 + 64 + 1024 = 1136.
    const uint32_t total = 48 + image + clut_size;
    std::memcpy(p, &total, 4);
    std::memcpy(p + 4, &clut_size, 4);
    std::memcpy(p + 8, &image, 4);
    const uint16_t header = 48, colours = static_cast<uint16_t>(clut.size());
    std::memcpy(p + 12, &header, 2);
    std::memcpy(p + 14, &colours, 2);
    const uint16_t w = static_cast<uint16_t>(width), h = static_cast<uint16_t>(height);
    std::memcpy(p + 20, &w, 2);
    std::memcpy(p + 22, &h, 2);
    // The height exponent starts at bit 30 and crosses into the upper word, hence the 64-bit
    // casts. Format 0x13 with exponents 3 and 3 gives 0xCD300000.
    const uint64_t tex0 = uint64_t(psm & 0x3F) << 20 | uint64_t(tw & 0xF) << 26 | uint64_t(th & 0xF) << 30;
    std::memcpy(p + 24, &tex0, 8);
    b.insert(b.end(), pixels.begin(), pixels.end());
    for (uint32_t c : clut) {
        const size_t at = b.size();
        b.resize(at + 4);
        std::memcpy(&b[at], &c, 4);
    }
    return b;
}

Bytes SlidingSpriteLayout(const char* texture) {
    return TestB2d::Writer()
        .Label("_RegistSprite_")
        .TexLoad(texture, 0)
        .TexLoad("missing", 1)
        .End()
        .Label("show")
        .Sprite(1, 0, 0, 0, 8, 8, 0, "spr")
        .Select(1)
        .Repeat(1, 1)
        .KeyXform(100, 50, 1024, 1024, 128, 0)
        .KeyRgb(0x80808080u, 0)
        .KeyPos(110, 50, 3)
        .End()
        .Bytes();
}

Bytes RampTexture() {
    Bytes pixels(64);
    for (int i = 0; i < 64; ++i) pixels[size_t(i)] = uint8_t(i % 8);
    std::vector<uint32_t> clut(256);
    // The texels use only indices 0 to 7, so the reds that show run from 0 to 112.
    for (size_t i = 0; i < clut.size(); ++i) clut[i] = 0x80000000u | uint32_t(i * 16);
    return Tim2(0x13, 8, 8, 3, 3, pixels, clut);
}

}  // namespace TestPhf
