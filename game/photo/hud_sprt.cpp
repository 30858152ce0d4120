#include "game/photo/hud_sprt.h"

#include <array>

namespace {

// The HUD texture page and its pixel format: the records name a 512-wide
// 32-bit page whose pictures sit in a grid of 32-pixel cells.
constexpr uint64_t kHudTex0 = 0x2000000000000000ull | (8ull << 14) | (9ull << 26) | (9ull << 30);

constexpr SPRT_DAT Rec(int n, int w, int h, int x, int y) {
    SPRT_DAT d{};
    d.tex0 = kHudTex0;
    d.u = static_cast<uint16_t>((n % 16) * 32);
    d.v = static_cast<uint16_t>((n / 16) * 32);
    d.w = static_cast<uint16_t>(w);
    d.h = static_cast<uint16_t>(h);
    d.x = x;
    d.y = y;
    d.pri = 0x100;
    d.alpha = 128;
    return d;
}

constexpr std::array<SPRT_DAT, HUD_SPRT_NUM> Build() {
    std::array<SPRT_DAT, HUD_SPRT_NUM> t{};
    // Flash panel outside the finder, bottom right.
    for (int i = 0; i < 6; ++i) t[12 + i] = Rec(12 + i, 24, 32, 496 + (i % 3) * 24, 392 + (i / 3) * 16);
    t[18] = Rec(18, 16, 16, 0, 0);
    t[19] = Rec(19, 8, 8, 0, 0);
    for (int d = 0; d < 10; ++d) t[20 + d] = Rec(20 + d, 10, 14, 0, 0);
    // Finder frame: corners and edges around the finder circle.
    const int frame[] = {39, 40, 41, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 60};
    for (int i = 0; i < 15; ++i) {
        const int n = frame[i];
        t[n] = Rec(n, 32, 32, 160 + (i % 5) * 80, i < 5 ? 64 : (i < 10 ? 208 : 352));
    }
    for (int f = 0; f < 5; ++f) t[62 + f] = Rec(62 + f, 28, 16, 0, 0);
    for (int i = 0; i < 6; ++i) t[67 + i] = Rec(67 + i, 64, 28, 432 + (i % 3) * 64, 392);
    for (int i = 0; i < 3; ++i) t[83 + i] = Rec(83 + i, 32, 32, 304, 208);
    for (int i = 0; i < 20; ++i) t[120 + i] = Rec(120 + i, 32, 32, 64 + (i % 10) * 56, i < 10 ? 32 : 384);
    t[142] = Rec(142, 32, 32, 304, 208);
    for (int i = 0; i < 12; ++i) t[170 + i] = Rec(170 + i, 20, 20, 0, 0);
    t[241] = Rec(241, 30, 12, 0, 0);
    for (int f = 0; f < 5; ++f) t[242 + f] = Rec(242 + f, 16, 12, 0, 0);
    return t;
}

}  // namespace

const std::array<SPRT_DAT, HUD_SPRT_NUM> hud_sprt = Build();
