#include "vantor/vantor_memory_card_format.h"

#include <algorithm>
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
    // a byte's place in its word and bits 3 to 6 the word's number.
    uint64_t all = 0;
    uint64_t by_word[4] = {};
    for (unsigned w = 0; w < 16; ++w) {
        uint64_t word;
        std::memcpy(&word, data + 8 * w, 8);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        all ^= word;
        for (unsigned k = 0; k < 4; ++k)
            if (w >> k & 1) by_word[k] ^= word;
    }
    auto parity = [](uint64_t v) { return static_cast<unsigned>(std::popcount(v) & 1); };
    constexpr uint64_t kPlaceMasks[3] = {0xFF00FF00FF00FF00, 0xFFFF0000FFFF0000, 0xFFFFFFFF00000000};
    unsigned lines = 0;
    for (unsigned k = 0; k < 3; ++k) lines |= parity(all & kPlaceMasks[k]) << k;
    for (unsigned k = 0; k < 4; ++k) lines |= parity(by_word[k]) << (k + 3);
    uint64_t folded = all ^ (all >> 32);
    folded ^= folded >> 16;
    folded ^= folded >> 8;
    const uint8_t second = static_cast<uint8_t>(0x7F ^ lines);
    const uint8_t first = static_cast<uint8_t>(parity(all) ? second ^ 0x7F : second);
    return {static_cast<uint8_t>(0x77 ^ columns[folded & 0xFF]), first, second};
}

void SealPage(uint8_t* page) {
    for (size_t q = 0; q < 4; ++q) {
        const EccCode code = Ecc(page + 128 * q);
        std::copy(code.begin(), code.end(), page + kCardPageData + 3 * q);
    }
}

}  // namespace VantorSave
