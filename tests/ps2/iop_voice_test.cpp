// The mixer driven detached: tests render blocks themselves, so every frame
// is accounted for.
#include "ps2/iop_voice.h"

#include "ps2/libsd.h"
#include "ps2/spu2_reverb.h"
#include "tools/gamedata/psx_adpcm.h"
#include "support/simd_levels.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using TestAdpcm::Block;

constexpr uint32_t kQuietBlock = 0x100;
constexpr uint16_t kFastAttack = 0x00FF;  // linear attack in 3 frames, decay target above full level
constexpr uint16_t kHold = 0x1FC0;        // sustain that barely moves

void Put(uint32_t address, const std::vector<Block>& blocks) {
    for (size_t i = 0; i < blocks.size(); ++i) std::memcpy(Vantor_SpuRamPointer(address + 16 * i, 16), blocks[i].data(), 16);
}

std::vector<int16_t> Render(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    EXPECT_EQ(VantorVoice::Render(out.data(), frames), frames);
    return out;
}

int32_t VolumeValue(uint16_t v) { return (v & 0x8000) ? 0 : int16_t(uint16_t(v << 1)); }

// What one dry voice on core 0 sounds like at the output for sample x.
int16_t Heard(int32_t x, int32_t level, uint16_t volume = 0x3FFF, uint16_t master = 0x3FFF) {
    const int64_t gain = (int64_t(VolumeValue(volume)) * level) >> 15;
    const int64_t contribution = (x * gain) >> 15;
    return int16_t(std::clamp<int64_t>((contribution * VolumeValue(master)) >> 15, -32768, 32767));
}

void SetVoice(int core, int v, uint32_t address, uint16_t pitch, uint16_t adsr1 = kFastAttack, uint16_t adsr2 = kHold) {
    const uint16_t id = uint16_t(core | SD_VOICE(v));
    sceSdSetParam(id | SD_VP_VOLL, 0x3FFF);
    sceSdSetParam(id | SD_VP_VOLR, 0x3FFF);
    sceSdSetParam(id | SD_VP_PITCH, pitch);
    sceSdSetParam(id | SD_VP_ADSR1, adsr1);
    sceSdSetParam(id | SD_VP_ADSR2, adsr2);
    sceSdSetAddr(id | SD_VA_SSA, address);
}

void KeyOn(int core, int v) { sceSdSetSwitch(uint16_t(core | SD_S_KON), 1u << v); }

class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        VantorVoice::InitDetached();
        sceSdInit(0);
        sceSdSetSpu2IntrHandler(nullptr, nullptr);
        // Every voice plays one silent end block, then rests at it with pitch 0.
        Put(kQuietBlock, {TestAdpcm::ConstantBlock(0, 0, TestAdpcm::kEnd)});
        for (int core = 0; core < 2; ++core) {
            // Loop addresses stay unwritten: once written, loop-start blocks no longer move them.
            for (int v = 0; v < 24; ++v) SetVoice(core, v, kQuietBlock, 0x1000);
            sceSdSetSwitch(uint16_t(core | SD_S_KON), 0xFFFFFF);
            sceSdSetSwitch(uint16_t(core | SD_S_VMIXL), 0xFFFFFF);
            sceSdSetSwitch(uint16_t(core | SD_S_VMIXR), 0xFFFFFF);
            sceSdSetSwitch(uint16_t(core | SD_S_VMIXEL), 0);
            sceSdSetSwitch(uint16_t(core | SD_S_VMIXER), 0);
            sceSdSetParam(uint16_t(core | SD_P_MVOLL), 0x3FFF);
            sceSdSetParam(uint16_t(core | SD_P_MVOLR), 0x3FFF);
            sceSdBlockTrans(int16_t(core), SD_TRANS_MODE_STOP, nullptr, 0);
        }
        Render(256);
        for (int core = 0; core < 2; ++core)
            for (int v = 0; v < 24; ++v) {
                ASSERT_EQ(Vantor_VoiceIsPlaying(core, v), 0);
                sceSdSetParam(uint16_t(core | SD_VOICE(v) | SD_VP_PITCH), 0);
            }
        const std::vector<int16_t> rest = Render(256);
        ASSERT_TRUE(std::all_of(rest.begin(), rest.end(), [](int16_t s) { return s == 0; }));
    }
};

// --- Decoding ----------------------------------------------------------------

TEST(AdpcmDecode, KnownValuesClampingAndHistoryAcrossBlocks) {
    int16_t out[28];
    int32_t h1 = 0, h2 = 0;
    const Block loud = TestAdpcm::ConstantBlock(7, 0, 0);
    VantorVoice::DecodeBlock(loud.data(), h1, h2, out);
    EXPECT_TRUE(std::all_of(out, out + 28, [](int16_t s) { return s == 28672; }));
    const Block low = TestAdpcm::ConstantBlock(-8, 0, 0);
    VantorVoice::DecodeBlock(low.data(), h1, h2, out);
    EXPECT_TRUE(std::all_of(out, out + 28, [](int16_t s) { return s == -32768; }));
    const Block fine = TestAdpcm::ConstantBlock(-3, 12, 0);
    VantorVoice::DecodeBlock(fine.data(), h1, h2, out);
    EXPECT_EQ(out[0], -3);

    // Filter 1 carries on from the previous block's last sample: 4096 decays by 60/64, rounded.
    const Block start = TestAdpcm::ConstantBlock(1, 0, 0);
    std::array<int8_t, 28> zeros{};
    const Block decay = TestAdpcm::MakeBlock(1, 0, 0, zeros);
    h1 = h2 = 0;
    VantorVoice::DecodeBlock(start.data(), h1, h2, out);
    VantorVoice::DecodeBlock(decay.data(), h1, h2, out);
    EXPECT_EQ(out[0], 3840);
    EXPECT_EQ(out[1], 3600);
    EXPECT_EQ(h1, out[27]);
    EXPECT_EQ(h2, out[26]);

    // Clamped samples are what the history keeps: after 32000, nibble 7 clamps to
    // 32767, and the next prediction starts from 32767, not from the sum.
    std::array<int8_t, 28> n{};
    n[0] = 7;
    const Block clip = TestAdpcm::MakeBlock(1, 0, 0, n);
    h1 = 32000;
    h2 = 0;
    VantorVoice::DecodeBlock(clip.data(), h1, h2, out);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], (32767 * 60 + 32) >> 6);
    // Filter 4 driven hard clamps at the bottom as well.
    std::array<int8_t, 28> neg;
    neg.fill(-8);
    const Block deep = TestAdpcm::MakeBlock(4, 0, 0, neg);
    h1 = h2 = 0;
    VantorVoice::DecodeBlock(deep.data(), h1, h2, out);
    EXPECT_EQ(out[27], -32768);
    EXPECT_TRUE(std::all_of(out, out + 28, [](int16_t s) { return s <= 0; }));
}

std::vector<int16_t> Tone(size_t n, double amplitude, double period) {
    std::vector<int16_t> pcm(n);
    for (size_t i = 0; i < n; ++i)
        pcm[i] = int16_t(amplitude * std::sin(2 * M_PI * double(i) / period) +
                         0.3 * amplitude * std::sin(2 * M_PI * double(i) / (period / 3.7)));
    return pcm;
}

std::vector<int16_t> DecodeAll(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> out(bytes.size() / 16 * 28);
    int32_t h1 = 0, h2 = 0;
    for (size_t b = 0; b < bytes.size() / 16; ++b) VantorVoice::DecodeBlock(&bytes[16 * b], h1, h2, &out[28 * b]);
    return out;
}

TEST(AdpcmDecode, EncodedWaveformComesBack) {
    const std::vector<int16_t> pcm = Tone(28 * 200, 12000.0, 97.0);
    const TestAdpcm::Encoded enc = TestAdpcm::Encode(pcm);
    const std::vector<int16_t> dec = DecodeAll(enc.bytes);
    ASSERT_EQ(dec.size(), pcm.size());
    EXPECT_EQ(dec, enc.reconstructed);
    int worst = 0;
    for (size_t i = 0; i < pcm.size(); ++i) worst = std::max(worst, std::abs(dec[i] - pcm[i]));
    EXPECT_LT(worst, 200);
    // The encoder used the predicting filters, so history really carried across blocks.
    int predicted = 0;
    for (size_t b = 0; b < enc.bytes.size(); b += 16) predicted += (enc.bytes[b] >> 4) != 0;
    EXPECT_GT(predicted, 100);
}

std::vector<int16_t> FfmpegDecode(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> out;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_PSX);
    if (!codec) return out;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->sample_rate = 48000;
    av_channel_layout_default(&ctx->ch_layout, 1);
    ctx->block_align = 16;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (avcodec_open2(ctx, codec, nullptr) == 0 && av_new_packet(pkt, int(bytes.size())) == 0) {
        std::memcpy(pkt->data, bytes.data(), bytes.size());
        if (avcodec_send_packet(ctx, pkt) == 0) {
            while (avcodec_receive_frame(ctx, frame) == 0) {
                const auto* s = reinterpret_cast<const int16_t*>(frame->extended_data[0]);
                out.insert(out.end(), s, s + frame->nb_samples);
            }
        }
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    return out;
}

TEST(AdpcmDecode, AgreesWithFfmpeg) {
    // Without prediction both decoders compute the same thing exactly.
    std::mt19937 rng(7);
    std::vector<uint8_t> raw;
    for (int b = 0; b < 64; ++b) {
        std::array<int8_t, 28> n;
        for (int8_t& v : n) v = int8_t(int(rng() % 16) - 8);
        const Block blk = TestAdpcm::MakeBlock(0, b % 13, 0, n);
        raw.insert(raw.end(), blk.begin(), blk.end());
    }
    const std::vector<int16_t> ours = DecodeAll(raw);
    const std::vector<int16_t> theirs = FfmpegDecode(raw);
    ASSERT_EQ(theirs.size(), ours.size());
    EXPECT_EQ(ours, theirs);

    // With prediction FFmpeg truncates where the chip rounds, so the two drift
    // apart by a few steps at most.
    const TestAdpcm::Encoded enc = TestAdpcm::Encode(Tone(28 * 300, 9000.0, 151.0));
    const std::vector<int16_t> a = DecodeAll(enc.bytes);
    const std::vector<int16_t> b = FfmpegDecode(enc.bytes);
    ASSERT_EQ(a.size(), b.size());
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    EXPECT_LE(worst, 64);
}

// --- Voices ------------------------------------------------------------------

// 56 samples: block 0 (loop start) steps through every nibble, block 1 ends.
std::vector<Block> Staircase(uint8_t last_flags) {
    std::array<int8_t, 28> a, b;
    for (int i = 0; i < 28; ++i) {
        a[i] = int8_t(i % 16 - 8);
        b[i] = int8_t(7 - i % 16);
    }
    return {TestAdpcm::MakeBlock(0, 0, TestAdpcm::kLoopStart, a), TestAdpcm::MakeBlock(0, 0, last_flags, b)};
}

int32_t StaircaseSample(int i) {
    i %= 56;
    return i < 28 ? (i % 16 - 8) * 4096 : (7 - (i - 28) % 16) * 4096;
}

int32_t FastAttackLevel(int frame) { return std::min(14336 * (frame + 1), 0x7FFF); }

TEST_F(Mixer, UnitPitchPassesSamplesThrough) {
    for (const uint16_t pitch : {uint16_t(0x1000), uint16_t(0)}) {  // pitch 0 plays at 48000 Hz too
        Put(0x4000, Staircase(TestAdpcm::kEnd | TestAdpcm::kRepeat));
        SetVoice(0, 3, 0x4000, pitch);
        KeyOn(0, 3);
        const std::vector<int16_t> out = Render(512);
        // The first frame takes four samples and hears the second of them.
        for (int f = 0; f < 512; ++f) {
            ASSERT_EQ(out[2 * f], Heard(StaircaseSample(f + 1), FastAttackLevel(f))) << f;
            ASSERT_EQ(out[2 * f + 1], out[2 * f]) << f;
        }
        sceSdSetSwitch(SD_CORE_0 | SD_S_KOFF, 1u << 3);
        sceSdSetParam(SD_CORE_0 | SD_VOICE(3) | SD_VP_ADSR2, 0x0000);
        Render(256);
        ASSERT_EQ(Vantor_VoiceIsPlaying(0, 3), 0);
    }
}

TEST_F(Mixer, HalfPitchInterpolatesBetweenSamples) {
    Put(0x4000, Staircase(TestAdpcm::kEnd | TestAdpcm::kRepeat));
    SetVoice(1, 0, 0x4000, 0x0800);
    KeyOn(1, 0);
    const std::vector<int16_t> out = Render(256);
    // Frame 1 sits halfway between samples 1 and 2 of a straight rising line.
    const float mid = float(StaircaseSample(1)) + 0.5f * float(StaircaseSample(2) - StaircaseSample(1));
    EXPECT_EQ(out[2 * 1], Heard(int32_t(mid), FastAttackLevel(1)));
    EXPECT_EQ(out[2 * 2], Heard(StaircaseSample(2), FastAttackLevel(2)));
}

// Compares a render of every voice keyed on at once with the one-block
// decoder's samples and the spline written out frame by frame.
void ExpectMatchesDefinition(const std::vector<int16_t>& out, const std::vector<std::vector<int16_t>>& samples,
                             const std::vector<uint16_t>& pitches) {
    const int frames = int(out.size() / 2);
    int clipped = 0;
    for (int f = 0; f < frames; ++f) {
        int64_t sum_l[2] = {}, sum_r[2] = {};
        for (int n = 0; n < 48; ++n) {
            const int32_t c = 0x4000 + f * pitches[n];  // four samples taken before the first frame
            const int16_t* w = &samples[n][size_t(c >> 12) - 4];
            const float p0 = w[0], p1 = w[1], p2 = w[2], p3 = w[3];
            const float t = float(c & 0xFFF) / 4096.0f;
            const int32_t x = int32_t(p1 + t * (0.5f * (p2 - p0) + t * (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3 +
                                                                        t * (0.5f * (p3 - p0) + 1.5f * (p1 - p2)))));
            const int64_t level = FastAttackLevel(f);
            sum_l[n / 24] += (x * ((VolumeValue(uint16_t(0x0100 + n)) * level) >> 15)) >> 15;
            sum_r[n / 24] += (x * ((VolumeValue(uint16_t(0x7F00 - n)) * level) >> 15)) >> 15;
        }
        const int64_t m = VolumeValue(0x3FFF);
        const int64_t l = (sum_l[0] * m >> 15) + (sum_l[1] * m >> 15);
        const int64_t r = (sum_r[0] * m >> 15) + (sum_r[1] * m >> 15);
        clipped += l != std::clamp<int64_t>(l, -32768, 32767) || r != std::clamp<int64_t>(r, -32768, 32767);
        ASSERT_EQ(out[2 * f], std::clamp<int64_t>(l, -32768, 32767)) << f;
        ASSERT_EQ(out[2 * f + 1], std::clamp<int64_t>(r, -32768, 32767)) << f;
    }
    EXPECT_LT(clipped, frames / 50);
}

// Every voice at once, on blocks of any filter and shift (clipping included)
// and at pitches on both sides of 48000 Hz: the mixer decodes many voices side
// by side and interpolates many frames at a time, and all of it must match
// the one-block decoder and the spline written out sample by sample, on
// every vector path the processor has.
TEST_F(Mixer, AllVoicesTogetherMatchTheSampleBySampleDefinition) {
    constexpr int kBlocks = 64;  // more than any voice here reads in kFrames frames
    constexpr int kFrames = 512;
    std::mt19937 rng(2024);
    std::vector<std::vector<int16_t>> samples(48);
    std::vector<uint16_t> pitches(48);
    for (int n = 0; n < 48; ++n) {
        const uint32_t address = 0x20000 + uint32_t(n) * kBlocks * 16;
        std::vector<uint8_t> raw(kBlocks * 16);
        for (uint8_t& b : raw) b = uint8_t(rng());
        for (int b = 0; b < kBlocks; ++b) raw[16 * b + 1] = b == 0 ? TestAdpcm::kLoopStart : 0;
        raw[16 * (kBlocks - 1) + 1] = TestAdpcm::kEnd | TestAdpcm::kRepeat;
        std::memcpy(Vantor_SpuRamPointer(address, uint32_t(raw.size())), raw.data(), raw.size());
        samples[n] = DecodeAll(raw);
        pitches[n] = n % 8 == 7 ? uint16_t(0x2000 + 0x40 * n) : uint16_t(0x0300 + 0x0E0 * n);
    }
    TestSimd::ForEachLevel({VantorSimd::kPlain, VantorSimd::kAvx2, VantorSimd::kAvx512}, [&] {
        for (int n = 0; n < 48; ++n) {
            const int core = n / 24, v = n % 24;
            SetVoice(core, v, 0x20000 + uint32_t(n) * kBlocks * 16, pitches[n]);
            // Quiet enough that the sum of 48 voices does not clip; left and right differ.
            sceSdSetParam(uint16_t(core | SD_VOICE(v) | SD_VP_VOLL), uint16_t(0x0100 + n));
            sceSdSetParam(uint16_t(core | SD_VOICE(v) | SD_VP_VOLR), uint16_t(0x7F00 - n));  // negative
        }
        sceSdSetSwitch(SD_CORE_0 | SD_S_KON, 0xFFFFFF);
        sceSdSetSwitch(SD_CORE_1 | SD_S_KON, 0xFFFFFF);
        ExpectMatchesDefinition(Render(kFrames), samples, pitches);
    });
}

TEST_F(Mixer, EndWithRepeatLoopsAndFlagsEachPass) {
    Put(0x4000, Staircase(TestAdpcm::kEnd | TestAdpcm::kRepeat));
    SetVoice(0, 7, 0x4000, 0x1000);
    KeyOn(0, 7);
    EXPECT_EQ(sceSdGetSwitch(SD_CORE_0 | SD_S_ENDX) & (1u << 7), 0u);
    const std::vector<int16_t> out = Render(1024);
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 7), 1);
    EXPECT_NE(sceSdGetSwitch(SD_CORE_0 | SD_S_ENDX) & (1u << 7), 0u);
    for (int f = 8; f + 56 < 1024; ++f) ASSERT_EQ(out[2 * f], out[2 * (f + 56)]) << f;
    const uint32_t now = sceSdGetAddr(SD_CORE_0 | SD_VOICE(7) | SD_VA_NAX);
    EXPECT_TRUE(now == 0x4000 || now == 0x4010) << std::hex << now;
    EXPECT_EQ(sceSdGetAddr(SD_CORE_0 | SD_VOICE(7) | SD_VA_LSAX), 0u);  // the loop-start block moved only the mixer's copy
}

TEST_F(Mixer, EndWithoutRepeatPlaysItsSamplesThenWalksOnSilently) {
    const std::vector<Block> blocks = {TestAdpcm::ConstantBlock(2, 0, TestAdpcm::kLoopStart),
                                       TestAdpcm::ConstantBlock(1, 0, TestAdpcm::kEnd)};
    Put(0x5000, blocks);
    SetVoice(0, 9, 0x5000, 0x1000);
    KeyOn(0, 9);
    const std::vector<int16_t> out = Render(256);
    // 56 samples; frame f hears sample f + 1 with two more ahead in its window,
    // so frame 52 is the last; frame 53 finds nothing left to take.
    EXPECT_EQ(out[2 * 26], Heard(8192, 0x7FFF));
    EXPECT_EQ(out[2 * 27], Heard(4096, 0x7FFF));
    EXPECT_EQ(out[2 * 52], Heard(4096, 0x7FFF));
    for (int f = 53; f < 256; ++f) ASSERT_EQ(out[2 * f], 0) << f;
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 9), 0);
    EXPECT_NE(sceSdGetSwitch(SD_CORE_0 | SD_S_ENDX) & (1u << 9), 0u);
    EXPECT_EQ(sceSdGetAddr(SD_CORE_0 | SD_VOICE(9) | SD_VA_NAX), 0u);  // not playing: the (never written) loop address
    // The silent voice walks on from the loop address at its pitch: 256 frames
    // pass 9 blocks, round the two-block loop (the end block jumps back).
    EXPECT_EQ(Vantor_VoiceGetNowAddr(0, 9), 0x5000u);
    Render(256);
    const uint32_t after = Vantor_VoiceGetNowAddr(0, 9);
    EXPECT_EQ(after, 0x5010u);
    sceSdSetParam(SD_CORE_0 | SD_VOICE(9) | SD_VP_PITCH, 0);
    Render(256);
    EXPECT_EQ(Vantor_VoiceGetNowAddr(0, 9), after);
}

struct EnvCase {
    const char* name;
    uint16_t adsr1, adsr2;
    int blocks;
    int32_t level;
    int32_t phase;
    bool playing;
};

TEST_F(Mixer, EnvelopePhasesAndRates) {
    Put(0x6000, {TestAdpcm::ConstantBlock(2, 0, TestAdpcm::kLoopStart | TestAdpcm::kEnd | TestAdpcm::kRepeat)});
    const EnvCase cases[] = {
        {"linear attack, shift 10: 14 a frame", 0x2800, kHold, 1, 14 * 256, 1, true},
        {"linear attack, shift 12: 7 every other frame", 0x3000, kHold, 1, 7 * 128, 1, true},
        {"step bits lower the attack step", 0x2B00, kHold, 1, 8 * 256, 1, true},
        {"linear attack past 0x6000", 0x2800, kHold, 7, 14 * 1792, 1, true},
        {"exponential attack slows above 0x6000", 0xA800, kHold, 7, 24584 + 9 * 14, 1, true},
        {"decay stops at the sustain level", 0x000A, kHold, 1, 16383, 3, true},
        {"sustain decrease to 0 ends the sound", 0x00FF, 0x4000, 1, 0, 0, false},
    };
    for (const EnvCase& c : cases) {
        SetVoice(1, 4, 0x6000, 0x1000, c.adsr1, c.adsr2);
        KeyOn(1, 4);
        Render(256 * c.blocks);
        EXPECT_EQ(VantorVoice::EnvelopeLevel(1, 4), c.level) << c.name;
        EXPECT_EQ(VantorVoice::EnvelopePhase(1, 4), c.phase) << c.name;
        EXPECT_EQ(Vantor_VoiceIsPlaying(1, 4), c.playing ? 1 : 0) << c.name;
        if (!c.playing) {
            EXPECT_NE(sceSdGetSwitch(SD_CORE_1 | SD_S_ENDX) & (1u << 4), 0u) << c.name;
        }
    }
}

TEST_F(Mixer, KeyOffDuringAttackReleasesFromTheCurrentLevel) {
    Put(0x6000, {TestAdpcm::ConstantBlock(2, 0, TestAdpcm::kLoopStart | TestAdpcm::kEnd | TestAdpcm::kRepeat)});
    SetVoice(0, 11, 0x6000, 0x1000, 0x2800, 0x000B);  // release: 8 a frame
    KeyOn(0, 11);
    Render(256);
    ASSERT_EQ(VantorVoice::EnvelopeLevel(0, 11), 3584);
    sceSdSetSwitch(SD_CORE_0 | SD_S_KOFF, 1u << 11);
    EXPECT_EQ(VantorVoice::EnvelopePhase(0, 11), 4);
    Render(256);
    EXPECT_EQ(VantorVoice::EnvelopeLevel(0, 11), 3584 - 8 * 256);
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 11), 1);
    const std::vector<int16_t> out = Render(256);
    EXPECT_EQ(VantorVoice::EnvelopeLevel(0, 11), 0);
    EXPECT_EQ(VantorVoice::EnvelopePhase(0, 11), 0);
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 11), 0);
    EXPECT_NE(out[2 * 100], 0);
    EXPECT_EQ(out[2 * 250], 0);

    // Exponential release shrinks the step with the level.
    SetVoice(0, 11, 0x6000, 0x1000, 0x2800, 0x002B);
    KeyOn(0, 11);
    Render(256);
    sceSdSetSwitch(SD_CORE_0 | SD_S_KOFF, 1u << 11);
    Render(256);
    EXPECT_EQ(VantorVoice::EnvelopeLevel(0, 11), 3584 - 256);
}

TEST_F(Mixer, InterruptFiresEachTimeAVoiceEntersTheBlock) {
    static int hits;
    hits = 0;
    sceSdSetSpu2IntrHandler([](int, void*) { return ++hits; }, nullptr);
    std::vector<Block> loop(4, TestAdpcm::ConstantBlock(1, 0, 0));
    loop[0][1] = TestAdpcm::kLoopStart;
    loop[3][1] = TestAdpcm::kEnd | TestAdpcm::kRepeat;
    Put(0x7000, loop);
    sceSdSetAddr(SD_CORE_0 | SD_A_IRQA, 0x7020);
    sceSdSetCoreAttr(SD_CORE_0 | SD_C_IRQ_ENABLE, 1);
    SetVoice(0, 2, 0x7000, 0x1000);
    KeyOn(0, 2);
    const uint32_t serial = Vantor_SdIrqSerial();
    Render(1024);  // 1027 samples: blocks 0..36 decoded, block 2 entered 9 times
    EXPECT_EQ(hits, 9);
    EXPECT_EQ(Vantor_SdIrqSerial(), serial + 9);
    sceSdSetAddr(SD_CORE_0 | SD_A_IRQA, 0x7040 + 8);  // inside block 4: never reached
    hits = 0;
    Render(1024);
    EXPECT_EQ(hits, 0);
    sceSdSetCoreAttr(SD_CORE_0 | SD_C_IRQ_ENABLE, 0);
    sceSdSetSwitch(SD_CORE_0 | SD_S_KOFF, 1u << 2);
    sceSdSetParam(SD_CORE_0 | SD_VOICE(2) | SD_VP_ADSR2, 0);
    Render(256);
}

TEST_F(Mixer, StereoPartnersEndTogetherUntilTheNextKeyOn) {
    Put(0x5000, {TestAdpcm::ConstantBlock(1, 0, TestAdpcm::kEnd)});
    Put(0x6000, {TestAdpcm::ConstantBlock(2, 0, TestAdpcm::kLoopStart | TestAdpcm::kEnd | TestAdpcm::kRepeat)});
    SetVoice(0, 4, 0x5000, 0x1000);
    SetVoice(1, 5, 0x6000, 0x1000);
    Vantor_VoiceSetStereoPair(0, 4, 1, 5);
    KeyOn(1, 5);
    KeyOn(0, 4);
    Render(256);
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 4), 0);
    EXPECT_EQ(Vantor_VoiceIsPlaying(1, 5), 0);
    EXPECT_NE(sceSdGetSwitch(SD_CORE_1 | SD_S_ENDX) & (1u << 5), 0u);
    // Keyed again without a new pairing, they are independent.
    KeyOn(1, 5);
    KeyOn(0, 4);
    Render(256);
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 4), 0);
    EXPECT_EQ(Vantor_VoiceIsPlaying(1, 5), 1);
    sceSdSetSwitch(SD_CORE_1 | SD_S_KOFF, 1u << 5);
    sceSdSetParam(SD_CORE_1 | SD_VOICE(5) | SD_VP_ADSR2, 0);
    Render(256);
}

TEST_F(Mixer, VoiceLeavingSoundMemoryIsDropped) {
    SetVoice(0, 12, 0x1FFFF8, 0x1000);
    KeyOn(0, 12);
    const std::vector<int16_t> out = Render(256);
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 12), 0);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
}

// --- Streamed input, master volume, reverb ------------------------------------

TEST_F(Mixer, StreamedInputPlaysLeftThenRightHalves) {
    static int16_t ring[1024];  // two 1024-byte blocks
    for (int k = 0; k < 256; ++k) {
        ring[k] = int16_t(1000 + k);
        ring[256 + k] = int16_t(-2000);
        ring[512 + k] = int16_t(-32768);
        ring[768 + k] = 0;
    }
    sceSdSetParam(SD_CORE_1 | SD_P_BVOLL, 0x8000);
    sceSdSetParam(SD_CORE_1 | SD_P_BVOLR, 0x8000);
    sceSdBlockTrans(1, 0x10, reinterpret_cast<uint8_t*>(ring), sizeof ring);
    std::vector<int16_t> out = Render(256);
    for (int f = 0; f < 256; f += 51) {
        EXPECT_EQ(out[2 * f], int16_t(((1000 + f) * 0x7FFE) >> 15)) << f;
        EXPECT_EQ(out[2 * f + 1], int16_t((-2000 * 0x7FFE) >> 15)) << f;
    }
    // Full scale through master volume 0x3FFF: scaled by 0x7FFE / 0x8000.
    out = Render(256);
    EXPECT_EQ(out[0], -32766);
    sceSdSetParam(SD_CORE_1 | SD_P_MVOLL, 0x8000);  // sweep mode: silent here
    out = Render(256);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], int16_t((-2000 * 0x7FFE) >> 15));
    sceSdBlockTrans(1, SD_TRANS_MODE_STOP, nullptr, 0);

    // A size that is not a multiple of 1024 plays its whole 1024-byte blocks only.
    sceSdBlockTrans(1, 0x10, reinterpret_cast<uint8_t*>(ring), 1500);
    Render(256);
    EXPECT_EQ(Vantor_VoiceAutoDmaGetOffset(1), 0u);
    sceSdBlockTrans(1, SD_TRANS_MODE_STOP, nullptr, 0);
}

TEST_F(Mixer, ReverbTailOutlastsItsInput) {
    Put(0x6000, {TestAdpcm::ConstantBlock(3, 0, TestAdpcm::kLoopStart | TestAdpcm::kEnd | TestAdpcm::kRepeat)});
    sceSdSetAddr(SD_CORE_0 | SD_A_EEA, 0x1FFFFF);
    SdEffectAttr attr{0, 3, 0x7FFF, 0x7FFF, 0, 0};
    sceSdSetEffectAttr(0, &attr);
    sceSdSetCoreAttr(SD_CORE_0 | SD_C_EFFECT_ENABLE, 1);
    sceSdSetSwitch(SD_CORE_0 | SD_S_VMIXL, 0);
    sceSdSetSwitch(SD_CORE_0 | SD_S_VMIXR, 0);
    sceSdSetSwitch(SD_CORE_0 | SD_S_VMIXEL, 1u << 6);
    sceSdSetSwitch(SD_CORE_0 | SD_S_VMIXER, 1u << 6);
    SetVoice(0, 6, 0x6000, 0x1000, kFastAttack, 0x0000);  // release in a few frames
    KeyOn(0, 6);
    auto energy = [](const std::vector<int16_t>& v) {
        int64_t e = 0;
        for (int16_t s : v) e += int64_t(s) * s;
        return e;
    };
    int64_t heard = 0;
    for (int b = 0; b < 8; ++b) heard += energy(Render(256));
    EXPECT_GT(heard, 0);  // only the reverb reaches the output
    sceSdSetSwitch(SD_CORE_0 | SD_S_KOFF, 1u << 6);
    Render(256);
    ASSERT_EQ(Vantor_VoiceIsPlaying(0, 6), 0);
    EXPECT_GT(energy(Render(256)), 0);  // no wet input any more, the tail goes on
    sceSdSetParam(SD_CORE_0 | SD_P_EVOLL, 0);
    sceSdSetParam(SD_CORE_0 | SD_P_EVOLR, 0);
    EXPECT_EQ(energy(Render(256)), 0);  // depth 0: inactive, its output cleared
    sceSdSetCoreAttr(SD_CORE_0 | SD_C_EFFECT_ENABLE, 0);
}

TEST_F(Mixer, OperationsOnVoicesOutsideTheChipAreIgnored) {
    Vantor_VoiceSetParam(0, 24, 2, 0x1000);
    Vantor_VoiceSetStartAddr(2, 0, 0x1000);
    Vantor_VoiceKeyOn(2, 1);
    Vantor_VoiceSetStereoPair(0, 1, 0, 1);
    EXPECT_EQ(Vantor_VoiceGetNowAddr(0, 24), 0u);
    EXPECT_EQ(Vantor_VoiceIsPlaying(-1, 0), 0);
    EXPECT_EQ(VantorVoice::Render(nullptr, 10), 0);
    std::vector<int16_t> odd(2 * 300);
    EXPECT_EQ(VantorVoice::Render(odd.data(), 300), 300);  // the rest of a block waits for the next call
}

}  // namespace
