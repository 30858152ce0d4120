// Effect drawing helpers: so far the image utility of the screen capture.
#pragma once

#include <cstdint>

// Halves the width of `rows` rows of `width` (even) 32-bit pixels in place,
// packing the output rows at half the stride: pixel i becomes pixel 2i + 1,
// or with `average` the per-byte mean (rounded down) of pixels 2i and 2i + 1.
void EffImageHalf32(uint32_t* pixels, int width, int rows, int average);
