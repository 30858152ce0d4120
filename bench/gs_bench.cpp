// GS image transfers as the game and the renderer use them every frame: a
// 640x448 PSMCT32 frame and a 1024x1024 PSMT8 and PSMT4 texture set uploaded
// into GS memory and read back as RGBA, against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "ps2/libgraph.h"
#include "vantor/renderer/gs_memory.h"
#include "vantor/renderer/gs_texture.h"
#include "vantor/renderer/gs_upload.h"

namespace {

using namespace Vantor::GS;

constexpr int kFrameW = 640, kFrameH = 448, kTexSide = 1024;
// GS placement: the frame at block 0, the 8-bit texture after it, the 4-bit
// one after that, their colour tables at the end.
constexpr int kFrameBp = 0;
constexpr int kT8Bp = 4480;
constexpr int kT4Bp = kT8Bp + kTexSide * kTexSide / 256;
constexpr int kClut8Bp = 16000, kClut4Bp = 16004;

struct Set {
    std::vector<uint8_t> frame = Bytes(size_t{kFrameW} * kFrameH * 4, 1);
    std::vector<uint8_t> t8 = Bytes(size_t{kTexSide} * kTexSide, 2);
    std::vector<uint8_t> t4 = Bytes(size_t{kTexSide} * kTexSide / 2, 3);
    std::vector<uint8_t> clut = Bytes(16 * 16 * 4, 4);
    sceGsLoadImage frame_li{}, t8_li{}, t4_li{};

    Set() {
        sceGsSetDefLoadImage(&frame_li, kFrameBp, kFrameW / 64, SCE_GS_PSMCT32, 0, 0, kFrameW, kFrameH);
        sceGsSetDefLoadImage(&t8_li, kT8Bp, kTexSide / 64, SCE_GS_PSMT8, 0, 0, kTexSide, kTexSide);
        sceGsSetDefLoadImage(&t4_li, kT4Bp, kTexSide / 64, SCE_GS_PSMT4, 0, 0, kTexSide, kTexSide);
        gsHelper.UploadPSMCT32(kClut8Bp, 1, 0, 0, 16, 16, clut.data());
        gsHelper.UploadPSMCT32(kClut4Bp, 1, 0, 0, 8, 2, clut.data());
        Upload();
    }
    void Upload() {
        Vantor_GsUpload(&frame_li, frame.data());
        Vantor_GsUpload(&t8_li, t8.data());
        Vantor_GsUpload(&t4_li, t4.data());
        Vantor_GsConsumePendingUploads(nullptr, nullptr);
    }
    size_t GsBytes() const { return frame.size() + t8.size() + t4.size(); }
    size_t RgbaBytes() const { return (size_t{kFrameW} * kFrameH + 2 * size_t{kTexSide} * kTexSide) * 4; }

    static std::vector<uint8_t> Bytes(size_t n, uint32_t seed) {
        std::mt19937 rng(seed);
        std::vector<uint8_t> v(n);
        for (auto& b : v) b = static_cast<uint8_t>(rng());
        return v;
    }
};

Set& TheSet() {
    static Set set;
    return set;
}

void BM_GsUpload(benchmark::State& state) {
    Set& set = TheSet();
    for (auto _ : state) {
        set.Upload();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.GsBytes()));
}
BENCHMARK(BM_GsUpload);

// Readback to RGBA through the indexed readers.
void BM_GsReadbackRgba(benchmark::State& state) {
    Set& set = TheSet();
    std::vector<uint8_t> rgba(set.RgbaBytes());
    uint8_t* frame = rgba.data();
    uint8_t* t8 = frame + size_t{kFrameW} * kFrameH * 4;
    uint8_t* t4 = t8 + size_t{kTexSide} * kTexSide * 4;
    for (auto _ : state) {
        gsHelper.DownloadPSMCT32(frame, kFrameBp, kFrameW / 64, 0, 0, kFrameW, kFrameH);
        gsHelper.DownloadImagePSMT8(t8, kT8Bp, kTexSide / 64, 0, 0, kTexSide, kTexSide, kClut8Bp, 1, PSMT8);
        gsHelper.DownloadImagePSMT4(t4, kT4Bp, kTexSide / 64, 0, 0, kTexSide, kTexSide, kClut4Bp, 1, 0, PSMT4);
        benchmark::DoNotOptimize(rgba.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.RgbaBytes()));
    state.counters["gs_bytes_per_second"] = benchmark::Counter(
        static_cast<double>(set.GsBytes()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GsReadbackRgba);

// The renderer's path: the two textures by TEX0, with hashing, alpha and
// bleed (the random tables leave some texels transparent).
void BM_GsTextureReadback(benchmark::State& state) {
    TheSet();
    sceGsTex0 t8{}, t4{};
    t8.TBP0 = kT8Bp, t8.TBW = kTexSide / 64, t8.PSM = PSMT8, t8.TW = 10, t8.TH = 10, t8.TCC = 1, t8.CBP = kClut8Bp;
    t4 = t8;
    t4.TBP0 = kT4Bp, t4.PSM = PSMT4, t4.CBP = kClut4Bp;
    for (auto _ : state) {
        uint64_t hash;
        benchmark::DoNotOptimize(Vantor_GsDownloadTexture(&t8, &hash));
        benchmark::DoNotOptimize(Vantor_GsDownloadTexture(&t4, &hash));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * kTexSide * kTexSide * 4));
}
BENCHMARK(BM_GsTextureReadback);

void Memcpy(benchmark::State& state, size_t bytes) {
    std::vector<uint8_t> src(bytes, 1), dst(bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The same bytes as the upload (GS bytes) and as the readback (RGBA bytes).
void BM_MemcpyUploadBytes(benchmark::State& state) { Memcpy(state, TheSet().GsBytes()); }
BENCHMARK(BM_MemcpyUploadBytes);
void BM_MemcpyReadbackBytes(benchmark::State& state) { Memcpy(state, TheSet().RgbaBytes()); }
BENCHMARK(BM_MemcpyReadbackBytes);

}  // namespace
