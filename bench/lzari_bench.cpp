// Speed of the LZARI coder of Action Replay MAX save archives on synthetic
// game-like data (text, record tables, image rows), in input bytes per
// second for encoding and output bytes per second for decoding.
#include <benchmark/benchmark.h>

#include "bench/bench_data.h"
#include "vantor/vantor_save_lzari.h"

namespace {

using VantorSave::Lzari;

void BM_lzari_Encode(benchmark::State& state) {
    const BenchData::Bytes& data = BenchData::GameData();
    size_t stream_size = 0;
    for (auto _ : state) {
        const BenchData::Bytes stream = Lzari::Encode(data);
        stream_size = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
    state.counters["ratio"] = static_cast<double>(stream_size) / static_cast<double>(data.size());
}
BENCHMARK(BM_lzari_Encode)->Unit(benchmark::kMillisecond);

void BM_lzari_Decode(benchmark::State& state) {
    const BenchData::Bytes& data = BenchData::GameData();
    const BenchData::Bytes stream = Lzari::Encode(data);
    BenchData::Bytes out;
    for (auto _ : state) {
        out = Lzari::Decode(stream.data(), stream.size(), data.size());
        benchmark::ClobberMemory();
    }
    if (out != data) state.SkipWithError("LZARI output differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_lzari_Decode)->Unit(benchmark::kMillisecond);

}  // namespace
