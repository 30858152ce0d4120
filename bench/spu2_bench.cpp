// The mixer runs all game long on its own thread: one second of 48 kHz stereo
// with every voice keyed on, looping at varied pitches, reverb on both cores.
// x_realtime is seconds of sound rendered per second of time.
#include "ps2/iop_voice.h"
#include "ps2/libsd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Renders one-second chunks through VantorVoice::Render and times them, after building the load
// and proving that it sounds. The first run encodes a sample into sound RAM, points the voices of
// both cores at it and keys them on; a probe render then has to pass before any timing starts.
// Voice state lives behind the sceSd calls and nothing keys the voices again, so each timed second
// carries on from the previous render.
constexpr uint32_t kSampleAddress = 0x10000;
constexpr int kSampleBlocks = 256;

// A looping chord with a little noise, encoded the way sample banks are: per
// block the filter and shift that reproduce it best.
void WriteLoopingSample() {
    static const int kFilter[5][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};
    uint8_t* ram = Vantor_SpuRamPointer(kSampleAddress, kSampleBlocks * 16);
    std::vector<int32_t> pcm(kSampleBlocks * 28);
    // The fixed seed gives the same noise, -400 to 400, on every run. With the three sines the
    // peak stays within 18400, so the source never leaves 16-bit range.
    uint32_t seed = 12345;
    for (size_t i = 0; i < pcm.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        const double t = double(i) / 48000.0;
        pcm[i] = int32_t(9000.0 * std::sin(2 * M_PI * 220.0 * t) + 6000.0 * std::sin(2 * M_PI * 331.0 * t) +
                         3000.0 * std::sin(2 * M_PI * 1250.0 * t) + double(int(seed >> 16) % 801 - 400));
    }
    int32_t h1 = 0, h2 = 0;
    for (int b = 0; b < kSampleBlocks; ++b) {
        double best = 1e300;
        uint8_t best_block[16] = {};
        int32_t best_h1 = 0, best_h2 = 0;
        // Tries all 65 filter and shift pairs and keeps the one with the least squared error. Each
        // trial starts from h1 and h2, the last two decoded samples of the block chosen before,
        // because a decoder predicts from its own output and not from the source.
        for (int filter = 0; filter < 5; ++filter) {
            for (int shift = 0; shift <= 12; ++shift) {
                uint8_t blk[16] = {uint8_t((filter << 4) | shift), 0};
                int32_t a = h1, c = h2;
                double err = 0;
                for (int k = 0; k < 28; ++k) {
                    const int32_t pred = (a * kFilter[filter][0] + c * kFilter[filter][1] + 32) >> 6;
                    // A larger shift means finer steps. At shift 4 a step is 4096 >> 4 = 256, so a
                    // residual of 1000 becomes 3.9, rounds to 4 and decodes as 1024.
                    const int32_t nib = std::clamp(int32_t(std::lround(double(pcm[b * 28 + k] - pred) *
                                                                       std::ldexp(1.0, shift - 12))),
                                                   -8, 7);
                    const int32_t out = std::clamp(pred + ((nib * 4096) >> shift), -32768, 32767);
                    // Two samples share a byte after the two header bytes, the earlier one in the
                    // low nibble.
                    blk[2 + k / 2] |= uint8_t((nib & 0xF) << (4 * (k & 1)));
                    err += double(out - pcm[b * 28 + k]) * double(out - pcm[b * 28 + k]);
                    c = a;
                    a = out;
                }
                if (err < best) {
                    best = err;
                    std::memcpy(best_block, blk, 16);
                    best_h1 = a;
                    best_h2 = c;
                }
            }
        }
        // The flags mark the loop start on the first block and end with repeat on the last.
        best_block[1] = b == 0 ? 0x04 : (b == kSampleBlocks - 1 ? 0x03 : 0x00);
        std::memcpy(ram + b * 16, best_block, 16);
        h1 = best_h1;
        h2 = best_h2;
    }
}

void SetUpVoices() {
    static bool done = false;
    // The benchmark function can be entered several times while the library settles on an
    // iteration count; the voices must be set up only once.
    if (done) return;
    done = true;
    VantorVoice::InitDetached();
    sceSdInit(0);
    WriteLoopingSample();
    for (int core = 0; core < 2; ++core) {
        sceSdSetParam(core | SD_P_MVOLL, 0x3FFF);
        sceSdSetParam(core | SD_P_MVOLR, 0x3FFF);
        sceSdSetAddr(core | SD_A_EEA, core == 0 ? 0x1FFFFF : 0x1DFFFF);
        SdEffectAttr attr{};
        attr.core = core;
        attr.mode = core == 0 ? 5 : 3;
        attr.depth_L = 0x3000;
        attr.depth_R = 0x3000;
        sceSdSetEffectAttr(core, &attr);
        sceSdSetCoreAttr(core | SD_C_EFFECT_ENABLE, 1);
        sceSdSetSwitch(core | SD_S_VMIXL, 0xFFFFFF);
        sceSdSetSwitch(core | SD_S_VMIXR, 0xFFFFFF);
        sceSdSetSwitch(core | SD_S_VMIXEL, 0xFFFFFF);
        sceSdSetSwitch(core | SD_S_VMIXER, 0xFFFFFF);
        for (int v = 0; v < 24; ++v) {
            const int n = core * 24 + v;
            sceSdSetParam(core | SD_VOICE(v) | SD_VP_VOLL, 0x0800);
            sceSdSetParam(core | SD_VOICE(v) | SD_VP_VOLR, 0x0600);
            // Pitches run from 0x0C00 to 0x0FDB, where 0x1000 is 48 kHz. Even the slowest voice
            // uses 36000 samples a second, far more than the 7168 stored.
            sceSdSetParam(core | SD_VOICE(v) | SD_VP_PITCH, uint16_t(0x0C00 + n * 0x0015));
            sceSdSetParam(core | SD_VOICE(v) | SD_VP_ADSR1, uint16_t(n % 3 == 0 ? 0x80FF : 0x000F));
            sceSdSetParam(core | SD_VOICE(v) | SD_VP_ADSR2, uint16_t(n % 4 == 0 ? 0x9FC0 : 0x1FC0));
            // Every voice starts on a different block: voice 37 gives 259 % 256 = 3, so address
            // 0x10030.
            sceSdSetAddr(core | SD_VOICE(v) | SD_VA_SSA, kSampleAddress + uint32_t((n * 7) % kSampleBlocks) * 16);
        }
        // Key-on comes last, once the core's volumes, pitches, envelopes and start addresses are
        // in place.
        sceSdSetSwitch(core | SD_S_KON, 0xFFFFFF);
    }
}

// The mixer skips voices that are not playing, so a setup that left them
// silent would only look fast. Empty when the first second is sound from all
// 48 voices, else what is wrong.
std::string SilenceProblem(std::vector<int16_t>& out) {
    VantorVoice::Render(out.data(), 48000);
    int playing = 0;
    for (int core = 0; core < 2; ++core)
        for (int v = 0; v < 24; ++v) playing += Vantor_VoiceIsPlaying(core, v) != 0;
    // Counted after the render, so a voice that stopped during the second is missed from the
    // total.
    if (playing != 48) return "only " + std::to_string(playing) + " of 48 voices play";
    if (std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; })) return "the mix is silent";
    return {};
}

void BM_MixOneSecond(benchmark::State& state) {
    SetUpVoices();
    std::vector<int16_t> out(48000 * 2);
    // Static, so the probe render runs once and later entries reuse its verdict.
    static const std::string problem = SilenceProblem(out);
    if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (auto _ : state) {
        VantorVoice::Render(out.data(), 48000);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // One iteration is one second of sound, so the iteration rate is the speed: 200 iterations in
    // 0.5 s give 400.
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
