#include "vantor/vantor_memory_card_format.h"

#include <bit>
#include <cstring>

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
    // Both parts of the code are linear over the bytes. The column parity
    // of the bytes is the column parity of their XOR. Bit k of the XOR of
    // the indexes of the odd bytes is the parity of all bytes whose index
    // has bit k set; each odd byte also XORs 0x7F into the first line
    // parity. Read as little-endian words of 8 bytes, index bits 0 to 2 are
    // a byte's place in its word and bits 3 to 6 the word's number. The
    // words are taken in pairs: the second word of each pair goes to the
    // sum for bit 3, the pair's sum to those of the pair number's bits.
    uint64_t all = 0, bit0 = 0, bit1 = 0, bit2 = 0, bit3 = 0;
#pragma GCC unroll 8
    for (unsigned pair = 0; pair < 8; ++pair) {
        uint64_t even, odd;
        std::memcpy(&even, data + 16 * pair, 8);
        std::memcpy(&odd, data + 16 * pair + 8, 8);
        if constexpr (std::endian::native == std::endian::big) {
            even = __builtin_bswap64(even);
            odd = __builtin_bswap64(odd);
        }
        const uint64_t sum = even ^ odd;
        all ^= sum;
        bit0 ^= odd;
        if (pair & 1) bit1 ^= sum;
        if (pair & 2) bit2 ^= sum;
        if (pair & 4) bit3 ^= sum;
    }

    // The XOR of the bytes in the places of bit 2, then of bits 1 and 0 of
    // a byte's place, folded down to one byte.
    auto parity = [](uint64_t v) { return static_cast<unsigned>(__builtin_parityll(v)); };
    const uint64_t halves = all ^ (all >> 32);
    const uint64_t quarters = halves ^ (halves >> 16);
    const uint64_t folded = (quarters ^ (quarters >> 8)) & 0xFF;
    const unsigned lines = parity(quarters >> 8 & 0xFF) | parity(halves >> 16 & 0xFFFF) << 1 | parity(all >> 32) << 2 |
                           parity(bit0) << 3 | parity(bit1) << 4 | parity(bit2) << 5 | parity(bit3) << 6;
    const uint8_t second = static_cast<uint8_t>(0x7F ^ lines);
    const uint8_t first = static_cast<uint8_t>(parity(folded) ? second ^ 0x7F : second);
    return {static_cast<uint8_t>(0x77 ^ columns[folded]), first, second};
}

void SealPage(uint8_t* page) {
    for (size_t q = 0; q < 4; ++q) {
        const EccCode code = Ecc(page + 128 * q);
        std::memcpy(page + kCardPageData + 3 * q, code.data(), code.size());
    }
}

bool PageCodesMatch(const uint8_t* data, const uint8_t* spare) {
    unsigned differ = 0;
    for (size_t q = 0; q < 4; ++q) {
        const EccCode code = Ecc(data + 128 * q);
        for (size_t b = 0; b < 3; ++b) differ |= code[b] ^ spare[3 * q + b];
    }
    return differ == 0;
}

bool Erased(const uint8_t* bytes, size_t n) {
    size_t at = 0;
    for (; at + 8 <= n; at += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        if (word != ~uint64_t{0}) return false;
    }
    for (; at < n; ++at)
        if (bytes[at] != 0xFF) return false;
    return true;
}

}  // namespace VantorSave
