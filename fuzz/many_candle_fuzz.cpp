// Feeds arbitrary bytes, sized exactly, to the reader of the many-candle
// file (file 29) as one file of that size. Every group it hands out must
// lie inside the file with its candles, and hold at most 120 of them.
#include "game/effect/effect_many_candle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    std::vector<uint8_t> file(data, data + size);  // exactly the file's bytes
    const uint8_t* begin = file.data();
    const uint8_t* end = begin + file.size();
    MANY_CANDLE_GROUP groups[MANY_CANDLE_GROUPS];
    std::memset(groups, 0, sizeof groups);
    const int count = ManyCandleFileGroups(begin, static_cast<uint32_t>(size), groups, MANY_CANDLE_GROUPS);
    if (count < 0) std::abort();
    for (int i = 0; i < count && i < MANY_CANDLE_GROUPS; ++i) {
        const MANY_CANDLE_GROUP& g = groups[i];
        if (g.list == nullptr) continue;
        if (g.count < 0 || g.count > MANY_CANDLE_MAX) std::abort();
        const auto* first = reinterpret_cast<const uint8_t*>(g.list);
        if (first < begin || first > end || size_t(g.count) * 16 > size_t(end - first)) std::abort();
        float sum = 0.0f;
        for (int c = 0; c < g.count; ++c) sum += g.list[c][0] + g.list[c][3];
        if (sum == 12345.678f) std::abort();  // keeps the reads
    }
    return 0;
}
