// Builds "phf" packages and single-picture TIM2 images.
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

// A layout whose "_RegistSprite_" loads `texture` as id 0 (and the missing
// "missing" as id 1) and whose label "show" makes an 8x8 sprite of texture 0
// slide from (100, 50) to (110, 50) over 3 frames.
Bytes SlidingSpriteLayout(const char* texture = "tex");
// An 8x8 T8 picture whose texel x has colour index x, with a 256-colour
// table of opaque reds (index i: red 16 i).
Bytes RampTexture();

}  // namespace TestPhf
