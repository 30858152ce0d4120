// Builds "phf" packages and single-picture TIM2 images for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestPhf {

using Bytes = std::vector<uint8_t>;

struct Member {
    std::string name;  // written as 24 bytes, cut there without a NUL when longer
    Bytes bytes;
};

// Magic, count, data base (right after the table), then the table and the
// members' data in order.
Bytes Package(const std::vector<Member>& members);

// A TIM2 image of one picture (format id 0, 48-byte picture header): pixel
// format `psm` (0 CT32, 0x13 T8, 0x14 T4), a 2^tw x 2^th texture of
// width x height pixels, the given pixel bytes and colour table.
Bytes Tim2(int psm, int width, int height, int tw, int th, const Bytes& pixels,
           const std::vector<uint32_t>& clut = {});

void Put32(Bytes& b, size_t at, uint32_t v);

}  // namespace TestPhf
