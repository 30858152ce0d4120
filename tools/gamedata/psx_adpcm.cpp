/*
 * Encodes 16-bit samples by exhaustive search. Encode cuts them into groups of 28, has TryBlock
 * play decoder for each of the 65 filter and shift pairs, and packs the pair with the least
 * squared error through MakeBlock. The last two decoded samples pass from one block to the next,
 * so blocks must be encoded in order.
 */
#include "tools/gamedata/psx_adpcm.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TestAdpcm {
namespace {

// Weights, in 64ths, of the previous decoded sample and the one before it.
const int kFilter[5][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};

// What one filter and shift pair yields: the nibbles, the decoded samples, the history to carry on
// and the summed squared error.
struct Trial {
    std::array<int8_t, 28> nibbles;
    std::array<int16_t, 28> out;
    int32_t h1, h2;
    double error;
};

Trial TryBlock(const int16_t* x, int filter, int shift, int32_t h1, int32_t h2) {
    Trial t{};
    const int f0 = kFilter[filter][0], f1 = kFilter[filter][1];
    for (int i = 0; i < 28; ++i) {
        // Predicts from decoded samples, not the source, so the encoder keeps step with a decoder.
        // The 32 rounds: h1 = 1000 with filter 1 gives 60032 >> 6 = 938.
        const int32_t pred = (h1 * f0 + h2 * f1 + 32) >> 6;
        const double step = std::ldexp(1.0, 12 - shift);
        int nib = int(std::lround((x[i] - pred) / step));
        nib = std::clamp(nib, -8, 7);
        // Nibble 3 at shift 4 adds 12288 >> 4 = 768; the sum saturates at the 16-bit limits.
        const int32_t s = std::clamp(pred + ((nib * 4096) >> shift), -32768, 32767);
        t.nibbles[i] = int8_t(nib);
        t.out[i] = int16_t(s);
        t.error += double(s - x[i]) * double(s - x[i]);
        h2 = h1;
        h1 = s;
    }
    t.h1 = h1;
    t.h2 = h2;
    return t;
}

}  // namespace

Block MakeBlock(int filter, int shift, uint8_t flags, const std::array<int8_t, 28>& nibbles) {
    Block b{};
    b[0] = uint8_t((filter << 4) | (shift & 0xF));
    b[1] = flags;
    // The mask keeps a negative nibble's two's complement bits, so -1 is stored as 0xF.
    for (int k = 0; k < 14; ++k)
        b[2 + k] = uint8_t((nibbles[2 * k] & 0xF) | ((nibbles[2 * k + 1] & 0xF) << 4));
    return b;
}

Block ConstantBlock(int nibble, int shift, uint8_t flags) {
    std::array<int8_t, 28> n;
    n.fill(int8_t(nibble));
    return MakeBlock(0, shift, flags, n);
}

Encoded Encode(const std::vector<int16_t>& pcm, uint8_t flags, uint8_t last_flags) {
    std::vector<int16_t> x = pcm;
    // Rounds up to whole blocks: 29 samples become 56, and an empty input stays empty and yields
    // no blocks.
    x.resize((x.size() + 27) / 28 * 28, 0);
    Encoded e;
    int32_t h1 = 0, h2 = 0;
    const size_t blocks = x.size() / 28;
    for (size_t b = 0; b < blocks; ++b) {
        Trial best{};
        best.error = std::numeric_limits<double>::max();
        int best_filter = 0, best_shift = 0;
        for (int filter = 0; filter < 5; ++filter)
            for (int shift = 0; shift <= 12; ++shift) {
                const Trial t = TryBlock(&x[b * 28], filter, shift, h1, h2);
                // Strictly less, so a tie keeps the earlier pair: silence after silence is stored
                // with filter 0 and shift 0.
                if (t.error < best.error) {
                    best = t;
                    best_filter = filter;
                    best_shift = shift;
                }
            }
        const Block blk = MakeBlock(best_filter, best_shift, uint8_t(flags | (b + 1 == blocks ? last_flags : 0)),
                                    best.nibbles);
        e.bytes.insert(e.bytes.end(), blk.begin(), blk.end());
        e.reconstructed.insert(e.reconstructed.end(), best.out.begin(), best.out.end());
        h1 = best.h1;
        h2 = best.h2;
    }
    return e;
}

}  // namespace TestAdpcm
