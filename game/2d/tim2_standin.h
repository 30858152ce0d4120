// TIM2 pictures: the least the layout textures need of them until the 2D
// drawing unit brings the real uploads (same names and signatures).
#pragma once

#include <cstdint>

// The first picture header (format id 0: at 16, 1: at 128), or none.
void* Tim2GetFirstPicture(void* tim2);
// Uploads the first picture's pixels and colour table to GS memory: pixels
// to `pixel_block` (base + TBP0 when negative), the table to `clut_block`
// (base + CBP when negative).
void MakeTim2SendPacket_3Dpkt(void* tim2, int base, int pixel_block, int clut_block);
// The colour-table half alone.
void MakeClutDirect(void* tim2, int base, int clut_block);
