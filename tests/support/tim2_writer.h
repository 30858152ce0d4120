// TIM2 pictures for the slot preview's decoder: one picture of any image
// type and colour table type, with the header fields a case wants to break.
#pragma once

#include <cstdint>
#include <vector>

namespace TestTim2Picture {

struct Picture {
    int image_type = 3;  // 1 16-bit, 2 24-bit, 3 32-bit, 4 4-bit, 5 8-bit
    int clut_type = 0x03;
    int colours = 0;
    int width = 2, height = 1;
    int alignment = 0;  // 0: picture header at 16, 1: at 128
    int header_size = 48;
    std::vector<uint8_t> image;  // the image data, as stored
    std::vector<uint8_t> clut;   // the colour table, as stored
};

std::vector<uint8_t> Make(const Picture& picture);

}  // namespace TestTim2Picture
