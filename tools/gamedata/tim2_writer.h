// TIM2 pictures and PK4 packs of them: one picture per file, of patterned
// or given pixels and colour table, placed by the TEX0 value in its header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ps2/libgraph.h"

namespace TestTim2 {

struct Tim2Spec {
    int psm = SCE_GS_PSMCT32;
    int width = 64, height = 8;
    int tbp = 0x100, tbw = 1, cbp = 0x3000;
    int colours = 0;
    int format_id = 0;
    uint8_t seed = 1;
    // When not empty, the picture's texels and colour table (as many bytes
    // as the size and colour count need) in place of the pattern.
    std::vector<uint8_t> texels, colour_table;
};

// The TEX0 fields the header carries: TBP0, TBW, PSM and CBP.
uint64_t Tex0Of(const Tim2Spec& s);

// Writes the low `bytes` bytes of v at b[at], little-endian.
void Put(std::vector<uint8_t>& b, size_t at, uint64_t v, int bytes);

// A TIM2 file with one picture; its pixels and colour table when asked.
std::vector<uint8_t> MakeTim2(const Tim2Spec& s, std::vector<uint8_t>* pixels = nullptr,
                              std::vector<uint8_t>* clut = nullptr);

// A PK4 pack of entries, with or without entry headers (named "a").
std::vector<uint8_t> MakePack(const std::vector<std::vector<uint8_t>>& entries, bool headers);

}  // namespace TestTim2
