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

#include "bench/bench_data.h"
#include "game/file/cmp.h"
#include "tools/gamedata/cmp_container.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Times CMP_Decode and zlib's uncompress over the same BenchData::GameData() bytes, so the two
// results can be read side by side. Each benchmark compresses the data once before its loop, then
// decodes it into one reused buffer, so only decoding is timed. The decoded bytes are compared
// with the original after the loop, which keeps the check out of the measurement.
constexpr int32_t kBlockSize = 32768;

void BM_lzss_CMP_Decode(benchmark::State& state) {
    const Bytes& file = BenchData::GameData();
    Bytes container = TestCmp::Containerise(file, kBlockSize);
    Bytes out(file.size());
    for (auto _ : state) {
        const int n = CMP_Decode(container.data(), static_cast<uint32_t>(container.size()), out.data(),
                                 static_cast<uint32_t>(out.size()));
        // The result and the contents of out are unused inside the loop, so this and the clobber
        // below keep the compiler from dropping the decode or its writes.
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    if (out != file) state.SkipWithError("LZSS output differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
    // Compressed size over original size, so lower is tighter: 0.4 means the container takes 40%
    // of the data.
    state.counters["ratio"] = static_cast<double>(container.size()) / static_cast<double>(file.size());
}
BENCHMARK(BM_lzss_CMP_Decode)->Unit(benchmark::kMillisecond);

void BM_zlib_uncompress(benchmark::State& state) {
    const Bytes& file = BenchData::GameData();
    // Starts as the worst-case size that packed must hold; compress2 then overwrites it with the
    // real length. The vector keeps its larger size, so the code below uses packed_size and not
    // packed.size().
    uLongf packed_size = compressBound(static_cast<uLong>(file.size()));
    Bytes packed(packed_size);
    if (compress2(packed.data(), &packed_size, file.data(), static_cast<uLong>(file.size()), Z_DEFAULT_COMPRESSION) !=
        Z_OK) {
        state.SkipWithError("compress2 failed");
        return;
    }
    Bytes out(file.size());
    for (auto _ : state) {
        // Reset on every pass because uncompress reads n as the room in out and writes back the
        // decoded length.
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
