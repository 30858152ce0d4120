// Builds the game's compression container: a file cut into blocks, each
// packed with the game's LZSS coder. Header-only, so that the benchmarks can
// use it as well.
#pragma once

#include "game/file/cmp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace TestCmp {

inline std::vector<uint8_t> Containerise(const std::vector<uint8_t>& file, int32_t block_size) {
    const int32_t count = std::max<int32_t>(1, int32_t((file.size() + size_t(block_size) - 1) / size_t(block_size)));
    const int32_t table = 32;
    const int32_t first = (table + 4 * count + 15) & ~15;
    std::vector<uint8_t> out(size_t(first), 0);
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(&out[at], &v, 4); };
    put32(0, int32_t(file.size()));
    put32(8, block_size);
    put32(12, count);
    put32(16, first);
    put32(20, table);
    std::vector<uint8_t> packed(size_t(block_size) + size_t(block_size) / 8 + 1);
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = std::min(size_t(i) * size_t(block_size), file.size());
        const int len = int(std::min(size_t(block_size), file.size() - at));
        const int n = SlideEncode(file.data() + at, packed.data(), len);
        const uint16_t entry[2] = {CMP_METHOD_LZSS, uint16_t(n)};
        std::memcpy(&out[size_t(table) + 4 * size_t(i)], entry, 4);
        out.resize((out.size() + 15) & ~size_t(15));
        out.insert(out.end(), packed.begin(), packed.begin() + n);
    }
    return out;
}

}  // namespace TestCmp
