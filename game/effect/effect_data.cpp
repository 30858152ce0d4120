/*
 * Expands a compact list of images into the sprite table that effects index. Every image yields
 * two neighbouring entries with the same pixels and size but different palettes, so switching
 * between colour and monochrome is a matter of adding one to an even index. Texture and palette
 * addresses count GS blocks of 256 bytes and must match where the pictures are loaded.
 */
#include "game/effect/effect_data.h"

namespace {

// One image: texture base, buffer width, texture size exponents, sprite size.
struct Image {
    uint16_t tbp, tbw;
    uint8_t tw, th;
    uint16_t w, h;
};

constexpr Image kImages[EFFDAT_NUM / 2] = {
    {15680, 2, 5, 5, 32, 32},   {15682, 2, 5, 5, 32, 32},   {15684, 2, 6, 6, 64, 64},   {15692, 2, 6, 6, 64, 64},
    {15700, 2, 6, 6, 62, 62},   {15708, 2, 5, 5, 32, 32},   {15710, 2, 4, 4, 16, 16},   {15711, 2, 5, 5, 32, 32},
    {15713, 2, 5, 5, 32, 32},   {15715, 2, 6, 6, 64, 64},   {15723, 2, 4, 4, 16, 16},   {15724, 2, 7, 7, 128, 128},
    {15756, 2, 5, 5, 32, 32},   {15758, 2, 5, 5, 32, 32},   {15760, 2, 5, 5, 32, 32},   {15762, 2, 5, 5, 32, 32},
    {15764, 2, 5, 5, 32, 32},   {15766, 2, 5, 5, 32, 32},   {15768, 2, 5, 5, 32, 32},   {15770, 2, 5, 5, 32, 32},
    {15772, 2, 5, 5, 32, 32},   {15774, 2, 5, 5, 32, 32},   {15776, 2, 5, 5, 32, 32},   {15778, 2, 5, 5, 32, 32},
    {15780, 2, 5, 5, 32, 32},   {15782, 2, 5, 5, 32, 32},   {15784, 2, 5, 5, 32, 32},   {15786, 2, 5, 5, 32, 32},
    {15788, 2, 5, 5, 32, 32},   {15790, 2, 4, 4, 16, 16},   {15791, 2, 5, 5, 32, 32},   {15793, 4, 8, 8, 256, 256},
    {15985, 2, 7, 6, 128, 64},  {16017, 2, 4, 6, 16, 48},   {16028, 2, 6, 6, 64, 64},   {16044, 2, 6, 6, 64, 64},
    {16060, 2, 6, 6, 64, 64},   {16076, 2, 6, 6, 64, 64},   {16092, 2, 6, 6, 64, 64},   {16108, 2, 5, 5, 32, 32},
    {16112, 2, 5, 5, 32, 32},   {16116, 2, 7, 7, 128, 128}, {16180, 2, 5, 5, 32, 32},   {16184, 2, 5, 5, 32, 32},
    {16188, 2, 5, 5, 32, 32},   {16192, 2, 5, 5, 32, 32},
};

// TEX0 with RGBA colour, a 32-bit palette loaded with the picture.
constexpr uint64_t Tex0(const Image& m, int index) {
    // The first 32 images use 4-bit pixels and the rest 8-bit, so moving a row across that border
    // changes its format.
    const bool small = index < 64;
    const uint64_t psm = small ? 0x14 : 0x13;
    // A 16-colour palette fills one block and a 256-colour one four: index 5 gives 15926, index 66
    // gives 16204.
    const uint64_t cbp = small ? 15921 + index : 16196 + 4 * (index - 64);
    return uint64_t(m.tbp) | (uint64_t(m.tbw) << 14) | (psm << 20) | (uint64_t(m.tw) << 26) |
           (uint64_t(m.th) << 30) | (uint64_t(1) << 34) | (cbp << 37) | (uint64_t(1) << 61);
}

constexpr std::array<SPRT_DAT, EFFDAT_NUM> Build() {
    std::array<SPRT_DAT, EFFDAT_NUM> out{};
    for (int i = 0; i < EFFDAT_NUM; ++i) {
        // Entries 8 and 9 both take image 4; only the palette address, derived from the full
        // index, differs.
        const Image& m = kImages[i / 2];
        out[i] = SPRT_DAT{Tex0(m, i), 0, 0, m.w, m.h, 0, 0, 0, 128, 0, 0};
    }
    return out;
}

}  // namespace

const std::array<SPRT_DAT, EFFDAT_NUM> effdat = Build();
