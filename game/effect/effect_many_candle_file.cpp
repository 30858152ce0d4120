// The reader of the many-candle file: a PK2 pack of groups, each a 16-byte
// header (the candle count in its second word) and the candles, four floats
// each. Everything is checked against the file's size.
#include <cstring>

#include "game/effect/effect_many_candle.h"
#include "game/file/pack.h"

namespace {
constexpr uint32_t kCandleHeader = 16;
constexpr uint32_t kCandleRecord = 16;
}  // namespace

int ManyCandleFileGroups(const void* file, uint32_t size, MANY_CANDLE_GROUP* out, int max) {
    if (file == nullptr || size < 4) return 0;
    int32_t count;
    std::memcpy(&count, file, 4);
    if (count < 0) return 0;
    const auto* base = static_cast<const uint8_t*>(file);
    for (int i = 0; i < count && i < max; ++i) {
        out[i] = MANY_CANDLE_GROUP{nullptr, 0};
        const auto* entry = static_cast<const uint8_t*>(Pk2GetData(file, i, size));
        if (entry == nullptr) continue;
        const uint64_t at = static_cast<uint64_t>(entry - base);
        if (at % 4 != 0 || at + kCandleHeader > size) continue;  // candles are aligned floats
        int32_t n;
        std::memcpy(&n, entry + 4, 4);
        if (n < 0 || n > MANY_CANDLE_MAX || at + kCandleHeader + uint64_t(n) * kCandleRecord > size) continue;
        out[i].list = reinterpret_cast<const float(*)[4]>(entry + kCandleHeader);
        out[i].count = n;
    }
    return count;
}
