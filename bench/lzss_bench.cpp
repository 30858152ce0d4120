// Decoding speed of the game's LZSS container against zlib's inflate, on the
// same synthetic game-like data (text, record tables, image rows), measured
// in decoded bytes per second.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/file/cmp.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kDataSize = 6u << 20;
constexpr int32_t kBlockSize = 32768;

void AppendText(Bytes& out, std::mt19937& rng, size_t n) {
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

void AppendTable(Bytes& out, std::mt19937& rng, size_t n) {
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
        const int16_t s = static_cast<int16_t>(rng() % 3 - 1);
        std::memcpy(rec + 24, &s, 2);
        out.insert(out.end(), rec, rec + sizeof(rec));
    }
}

void AppendImage(Bytes& out, std::mt19937& rng, size_t n) {
    // 16-bit pixels: smooth gradients with a little noise and flat runs.
    const size_t end = out.size() + n;
    for (int y = 0; out.size() < end; ++y) {
        for (int x = 0; x < 256; ++x) {
            const bool flat = (x / 32 + y / 16) % 3 == 0;
            const int noise = flat ? 0 : static_cast<int>(rng() % 2);
            const uint16_t r = static_cast<uint16_t>(((x / 8) + noise) & 31);
            const uint16_t g = static_cast<uint16_t>(((y / 4) & 31));
            const uint16_t b = static_cast<uint16_t>(flat ? 4 : ((x + y) / 16) & 31);
            const uint16_t px = static_cast<uint16_t>(r | (g << 5) | (b << 10) | 0x8000);
            out.push_back(static_cast<uint8_t>(px));
            out.push_back(static_cast<uint8_t>(px >> 8));
        }
    }
}

const Bytes& GameData() {
    static const Bytes data = [] {
        std::mt19937 rng(2024);
        Bytes out;
        while (out.size() < kDataSize) {
            AppendText(out, rng, 48 << 10);
            AppendTable(out, rng, 64 << 10);
            AppendImage(out, rng, 96 << 10);
        }
        out.resize(kDataSize);
        return out;
    }();
    return data;
}

Bytes BuildContainer(const Bytes& file) {
    const int32_t count = static_cast<int32_t>((file.size() + kBlockSize - 1) / kBlockSize);
    const int32_t table = 32;
    const int32_t data = (table + 4 * count + 15) & ~15;
    Bytes out(static_cast<size_t>(data));
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(&out[at], &v, 4); };
    put32(0, static_cast<int32_t>(file.size()));
    put32(8, kBlockSize);
    put32(12, count);
    put32(16, data);
    put32(20, table);
    Bytes packed(kBlockSize + kBlockSize / 8 + 1);
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(i) * kBlockSize;
        const int len = static_cast<int>(std::min<size_t>(kBlockSize, file.size() - at));
        const int n = SlideEncode(file.data() + at, packed.data(), len);
        const uint16_t entry[2] = {CMP_METHOD_LZSS, static_cast<uint16_t>(n)};
        std::memcpy(&out[table + 4 * i], entry, 4);
        out.resize((out.size() + 15) & ~size_t(15));
        out.insert(out.end(), packed.begin(), packed.begin() + n);
    }
    return out;
}

void BM_lzss_CMP_Decode(benchmark::State& state) {
    const Bytes& file = GameData();
    Bytes container = BuildContainer(file);
    Bytes out(file.size());
    for (auto _ : state) {
        const int n = CMP_Decode(container.data(), static_cast<uint32_t>(container.size()), out.data(),
                                 static_cast<uint32_t>(out.size()));
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    if (out != file) state.SkipWithError("LZSS output differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
    state.counters["ratio"] = static_cast<double>(container.size()) / static_cast<double>(file.size());
}
BENCHMARK(BM_lzss_CMP_Decode)->Unit(benchmark::kMillisecond);

void BM_zlib_uncompress(benchmark::State& state) {
    const Bytes& file = GameData();
    uLongf packed_size = compressBound(static_cast<uLong>(file.size()));
    Bytes packed(packed_size);
    if (compress2(packed.data(), &packed_size, file.data(), static_cast<uLong>(file.size()), Z_DEFAULT_COMPRESSION) !=
        Z_OK) {
        state.SkipWithError("compress2 failed");
        return;
    }
    Bytes out(file.size());
    for (auto _ : state) {
        uLongf n = static_cast<uLongf>(out.size());
        const int rc = uncompress(out.data(), &n, packed.data(), packed_size);
        benchmark::DoNotOptimize(rc);
        benchmark::ClobberMemory();
    }
    if (out != file) state.SkipWithError("zlib output differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
    state.counters["ratio"] = static_cast<double>(packed_size) / static_cast<double>(file.size());
}
BENCHMARK(BM_zlib_uncompress)->Unit(benchmark::kMillisecond);

}  // namespace
