#include "game/effect/effect_sub.h"

namespace {

uint32_t Mean(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
        out |= (sum / 2) << shift;
    }
    return out;
}

}  // namespace

void EffImageHalf32(uint32_t* pixels, int width, int rows, int average) {
    const int half = width / 2;
    for (int row = 0; row < rows; ++row) {
        const uint32_t* in = pixels + static_cast<long>(row) * width;
        uint32_t* out = pixels + static_cast<long>(row) * half;
        for (int i = 0; i < half; ++i) out[i] = average ? Mean(in[2 * i], in[2 * i + 1]) : in[2 * i + 1];
    }
}
