// A small encoder for the console's sound ADPCM (16-byte blocks of 28
// samples), so that a known waveform can be put into sound memory.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace TestAdpcm {

constexpr uint8_t kEnd = 0x01;
constexpr uint8_t kRepeat = 0x02;
constexpr uint8_t kLoopStart = 0x04;

using Block = std::array<uint8_t, 16>;

// One block from its parts: filter 0..4, shift 0..15, flag byte, 28 nibbles
// (-8..7), low nibble of each byte first.
Block MakeBlock(int filter, int shift, uint8_t flags, const std::array<int8_t, 28>& nibbles);

// A block whose 28 samples are all `value` when decoded with filter 0 (value
// must be a multiple of 4096 >> shift that a nibble can hold; shift 0 gives
// multiples of 4096 from -32768 to 28672).
Block ConstantBlock(int nibble, int shift, uint8_t flags);

struct Encoded {
    std::vector<uint8_t> bytes;       // whole blocks
    std::vector<int16_t> reconstructed;  // what a decoder following the chip's rules yields
};

// Encodes pcm (padded with zeros to a multiple of 28) choosing the best filter
// and shift per block. Every block gets `flags`; the last block also gets
// `last_flags`.
Encoded Encode(const std::vector<int16_t>& pcm, uint8_t flags = 0, uint8_t last_flags = 0);

}  // namespace TestAdpcm
