/*
 * Builds a picture file in memory: file header, picture header, image data, then colour table. The
 * size fields come from the data given, while type, colour count and dimensions are written
 * unchecked, so they may contradict the data.
 */
#include "support/tim2_writer.h"

#include <cstring>

namespace TestTim2Picture {

namespace {

void Put(std::vector<uint8_t>& b, size_t at, uint64_t v, int bytes) {
    // Lowest byte first: 0x1234 in 2 bytes is stored as 34 12.
    for (int i = 0; i < bytes; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<uint8_t> Make(const Picture& p) {
    const size_t at = p.alignment == 1 ? 128 : 16;
    const size_t header = static_cast<size_t>(p.header_size);
    std::vector<uint8_t> b(at + header + p.image.size() + p.clut.size(), 0);
    // With alignment 0, no data and a header_size of 0 only 16 bytes would exist, yet the fields
    // below reach byte 39.
    if (b.size() < 64) b.resize(64, 0);
    std::memcpy(b.data(), "TIM2", 4);
    b[4] = 4;
    b[5] = static_cast<uint8_t>(p.alignment);
    b[6] = 1;
    Put(b, at, header + p.image.size() + p.clut.size(), 4);
    Put(b, at + 4, p.clut.size(), 4);
    Put(b, at + 8, p.image.size(), 4);
    Put(b, at + 12, header, 2);
    Put(b, at + 14, static_cast<uint64_t>(p.colours), 2);
    b[at + 18] = static_cast<uint8_t>(p.clut_type);
    b[at + 19] = static_cast<uint8_t>(p.image_type);
    Put(b, at + 20, static_cast<uint64_t>(p.width), 2);
    Put(b, at + 22, static_cast<uint64_t>(p.height), 2);
    // An empty part has no storage to copy from.
    if (!p.image.empty()) std::memcpy(b.data() + at + header, p.image.data(), p.image.size());
    if (!p.clut.empty()) std::memcpy(b.data() + at + header + p.image.size(), p.clut.data(), p.clut.size());
    return b;
}

}  // namespace TestTim2Picture
