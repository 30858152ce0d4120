#include "vantor/vantor_memory_card_format.h"

#include <bit>

namespace VantorSave {

namespace {

constexpr std::array<uint8_t, 256> MakeColumns() {
    constexpr uint8_t masks[7] = {0x55, 0x33, 0x0F, 0x00, 0xAA, 0xCC, 0xF0};
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 7; ++k)
            if (std::popcount(static_cast<unsigned>(b & masks[k])) & 1) table[b] |= static_cast<uint8_t>(1 << k);
    return table;
}

}  // namespace

const std::array<uint8_t, 256> columns = MakeColumns();

EccCode Ecc(const uint8_t* data) {
    // A byte's own parity is that of its even bits (column bit 0) and its
    // odd bits (column bit 4) together. Each odd byte XORs i into the second
    // line parity and i XOR 0x7F into the first, so the first is the second
    // XORed with 0x7F once per odd byte.
    uint8_t column = 0;
    uint8_t lines = 0;
    uint8_t odd = 0;
    for (uint8_t i = 0; i < 128; ++i) {
        const uint8_t c = columns[data[i]];
        column ^= c;
        const uint8_t mask = static_cast<uint8_t>(-((c ^ (c >> 4)) & 1));
        lines ^= i & mask;
        odd ^= mask;
    }
    const uint8_t second = static_cast<uint8_t>(0x7F ^ lines);
    return {static_cast<uint8_t>(0x77 ^ column), static_cast<uint8_t>(second ^ (odd & 0x7F)), second};
}

}  // namespace VantorSave
