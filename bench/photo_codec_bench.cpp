// The photo codec's speed in photos per second: packing a noisy 384 x 128
// picture at the four qualities the capture may try, and unpacking a slot
// in its 24 steps, whole or cut short (a damaged slot whose streams run into
// zeros, as an imported one may be). The capture frame may run four encodes
// in one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "game/photo/compress.h"

namespace {

constexpr int kPackSize = 196640;

std::vector<uint32_t> NoisyPicture() {
    std::mt19937 rng(7);
    std::vector<uint32_t> pic(PHOTO_PIC_W * PHOTO_PIC_H);
    for (int y = 0; y < PHOTO_PIC_H; ++y)
        for (int x = 0; x < PHOTO_PIC_W; ++x) {
            // A gradient with noise on top, like a dim room photographed.
            const uint32_t n = rng() & 0x1F1F1F;
            const uint32_t base = uint32_t(x / 3) << 16 | uint32_t(y) << 8 | uint32_t((x + y) / 4);
            pic[size_t(y * PHOTO_PIC_W + x)] = 0xFF000000u | (base + n);
        }
    return pic;
}

void BM_photo_codec_encode(benchmark::State& state) {
    const std::vector<uint32_t> pic = NoisyPicture();
    std::vector<uint8_t> slot(kPackSize);
    int q = 1;
    for (auto _ : state) {
        std::fill(slot.begin(), slot.end(), 0xFF);
        benchmark::DoNotOptimize(CompressFile(pic.data(), slot.data(), kPackSize, q));
        q = q % 4 + 1;
    }
    state.counters["photos/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_photo_codec_encode)->Unit(benchmark::kMillisecond);

// The noisy picture packed at the first quality that fits a slot, as the
// capture does; empty when none fits.
std::vector<uint8_t> PackedSlot() {
    const std::vector<uint32_t> pic = NoisyPicture();
    std::vector<uint8_t> slot(kPackSize);
    for (int q = 1; q <= 4; ++q) {
        std::fill(slot.begin(), slot.end(), 0xFF);
        if (CompressFile(pic.data(), slot.data(), kPackSize, q) * float(kPackSize) <= float(PHOTO_SLOT_SIZE)) {
            slot.resize(PHOTO_SLOT_SIZE);
            return slot;
        }
    }
    return {};
}

// Unpacks `slot` in its 24 steps, again and again.
void Decode(benchmark::State& state, const std::vector<uint8_t>& slot) {
    if (slot.empty()) {
        state.SkipWithError("the picture does not fit a slot");
        return;
    }
    std::vector<uint32_t> out(size_t(PHOTO_PIC_W * PHOTO_PIC_H));
    for (auto _ : state) {
        ReqPhotoExpand(0);
        GetPhotoExpand();
        for (int i = 0; i < PHOTO_EXPAND_STEPS; ++i) ExpandFile(slot.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    if (!CheckPhotoExpandEnd()) state.SkipWithError("the decode did not finish");
    state.counters["photos/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_photo_codec_decode(benchmark::State& state) { Decode(state, PackedSlot()); }
BENCHMARK(BM_photo_codec_decode)->Unit(benchmark::kMillisecond);

// Each stream keeps its first 2,000 bytes; the rest of the slot is zeros.
void BM_photo_codec_decode_cut_short(benchmark::State& state) {
    std::vector<uint8_t> slot = PackedSlot();
    if (!slot.empty()) {
        PHOTO_CODEC_HEADER h;
        std::memcpy(&h, slot.data(), sizeof h);
        for (int c = 0; c < 3; ++c) {
            const int end = c < 2 ? h.stream[c + 1] : PHOTO_SLOT_SIZE;
            std::fill(slot.begin() + std::min(h.stream[c] + 2000, end), slot.begin() + end, uint8_t{0});
        }
    }
    Decode(state, slot);
}
BENCHMARK(BM_photo_codec_decode_cut_short)->Unit(benchmark::kMillisecond);

}  // namespace
