// Synthetic data shaped like the game's files (text, record tables, image
// rows), shared by the benchmarks that decode or load it.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace BenchData {

using Bytes = std::vector<uint8_t>;

// Six MiB, the exact length of the buffer GameData returns once the surplus is cut off.
constexpr size_t kDataSize = 6u << 20;

// Appends at least n bytes: the length is checked only between words, so the last one can run up
// to 11 bytes past the end.
inline void AppendText(Bytes& out, std::mt19937& rng, size_t n) {
    static const char* const words[] = {"the", "ghost", "camera", "room", "door", "manor", "Ysa", "shadow", "film",
                                        "lantern", "whisper", "hall", "stair", "mirror", "candle", "you", "a", "of",
                                        "is", "to", "and", "in", "cold", "dark", "old", "photograph"};
    const size_t end = out.size() + n;
    while (out.size() < end) {
        const char* w = words[rng() % (sizeof(words) / sizeof(words[0]))];
        out.insert(out.end(), w, w + std::strlen(w));
        out.push_back(rng() % 9 == 0 ? '.' : ' ');
        if (rng() % 40 == 0) out.push_back('\n');
    }
}

// Ids restart at 0 on each call. A length that is no multiple of 32 is rounded up to a whole
// record.
inline void AppendTable(Bytes& out, std::mt19937& rng, size_t n) {
    // Records of 32 bytes: ids counting up, small flags, floats on a grid.
    const size_t end = out.size() + n;
    for (uint32_t id = 0; out.size() < end; ++id) {
        uint8_t rec[32] = {};
        std::memcpy(rec, &id, 4);
        rec[4] = static_cast<uint8_t>(rng() % 4);
        rec[6] = static_cast<uint8_t>(id % 7);
        const float f[4] = {static_cast<float>(rng() % 64) * 25.0f, 0.0f, static_cast<float>(rng() % 64) * 25.0f,
                            1.0f};
        std::memcpy(rec + 8, f, sizeof(f));
        // The subtraction is unsigned, so a remainder of 0 wraps round and the cast to 16 bits
        // brings it back to -1; the values are -1, 0 and 1.
        const int16_t s = static_cast<int16_t>(rng() % 3 - 1);
        std::memcpy(rec + 24, &s, 2);
        out.insert(out.end(), rec, rec + sizeof(rec));
    }
}

inline void AppendImage(Bytes& out, std::mt19937& rng, size_t n) {
    // 16-bit pixels: smooth gradients with a little noise and flat runs.
    const size_t end = out.size() + n;
    // The size is checked once a row, so only whole rows of 512 bytes are written: 96 KiB gives
    // 192 rows.
    for (int y = 0; out.size() < end; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Tiles of 32 x 16 pixels, flat on every third diagonal: x = 40, y = 32 gives 1 + 2 =
            // 3, so flat. Flat pixels draw nothing from rng.
            const bool flat = (x / 32 + y / 16) % 3 == 0;
            const int noise = flat ? 0 : static_cast<int>(rng() % 2);
            // At x = 248 and beyond, noise makes 31 + 1 = 32, which the mask wraps to 0.
            const uint16_t r = static_cast<uint16_t>(((x / 8) + noise) & 31);
            const uint16_t g = static_cast<uint16_t>(((y / 4) & 31));
            const uint16_t b = static_cast<uint16_t>(flat ? 4 : ((x + y) / 16) & 31);
            const uint16_t px = static_cast<uint16_t>(r | (g << 5) | (b << 10) | 0x8000);
            // Low byte first, whatever the host's byte order.
            out.push_back(static_cast<uint8_t>(px));
            out.push_back(static_cast<uint8_t>(px >> 8));
        }
    }
}

inline const Bytes& GameData() {
    static const Bytes data = [] {
        // The fixed seed and plain remainders, rather than library distributions, repeat the same
        // draws on every run.
        std::mt19937 rng(2024);
        Bytes out;
        while (out.size() < kDataSize) {
            AppendText(out, rng, 48 << 10);
            AppendTable(out, rng, 64 << 10);
            AppendImage(out, rng, 96 << 10);
        }
        // A round adds 208 KiB and a little text overrun, so the 30th passes 6 MiB and its image
        // is cut away.
        out.resize(kDataSize);
        return out;
    }();
    return data;
}

}  // namespace BenchData
