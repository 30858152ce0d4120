// Movie decoding: a 640 x 448 MPEG-2 stream at 29.97 pictures a second and
// about 6 Mbit/s, fed whole, then decoded picture by picture and converted to
// RGBA into the renderer's movie buffer, as the player does each frame.
// x_realtime is seconds of movie decoded per second.
#include <benchmark/benchmark.h>

#include "ps2/libmpeg.h"
#include "support/movie_fixture.h"
#include "vantor/vantor_video.h"

namespace {

uint64_t g_now = 0;
uint64_t BenchClock() { return g_now; }

void mpeg_decode(benchmark::State& state) {
    constexpr int kPictures = 90;
    static const TestMovie::Bytes stream = [] {
        TestMovie::VideoOptions options;
        options.bit_rate = 6000000;
        return TestMovie::EncodeVideo(TestMovie::MakePictures(640, 448, kPictures, 24), options);
    }();
    if (stream.empty()) {
        state.SkipWithError("the stream could not be encoded");
        return;
    }
    VantorMpegTest::SetClock(BenchClock);
    sceMpeg mp{};
    std::vector<sceIpuRGB32> blocks(1120);
    int64_t pictures = 0;
    double movie_seconds = 0;
    for (auto _ : state) {
        VantorMpegVideoReset();
        VantorMpegVideoSetRate(4);
        VantorMpegVideoFeed(stream.data(), int(stream.size()));
        VantorMpegVideoGetPicture(&mp, blocks.data(), 1120);  // primes
        const double period = VantorMpegTest::Period();
        int decoded = 0;
        for (;;) {
            g_now += uint64_t(period) + 1;
            if (!VantorMpegVideoGetPicture(&mp, blocks.data(), 1120)) break;
            decoded += 1;
        }
        pictures += decoded;
        movie_seconds += decoded * period / 1e9;
    }
    VantorMpegTest::SetClock(nullptr);
    if (pictures < int64_t(state.iterations()) * (kPictures - 1)) state.SkipWithError("pictures went missing");
    state.SetItemsProcessed(pictures);
    state.counters["x_realtime"] = benchmark::Counter(movie_seconds, benchmark::Counter::kIsRate);
    state.counters["kbit_per_s"] = double(stream.size()) * 8 / (kPictures * 1001.0 / 30000.0) / 1000.0;
}
BENCHMARK(mpeg_decode)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
