#include "ps2/iop_voice.h"

#include "ps2/libsd.h"
#include "ps2/spu2_reverb.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_prim.h"
#include "vantor/vantor_simd.h"

#include <SDL3/SDL.h>
#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int kVoices = 48;
constexpr int kCoreVoices = 24;
constexpr int kFrames = VantorVoice::kBlockFrames;
constexpr uint32_t kRamSize = 0x200000;
constexpr uint16_t kFlagEnd = 0x100;
constexpr uint16_t kFlagRepeat = 0x200;
constexpr uint16_t kFlagLoopStart = 0x400;
constexpr int kSampleRate = 48000;
constexpr int kQueueLimit = 8191;
constexpr int kBlocksPerHold = 8;
constexpr int kBlockBytes = kFrames * 4;

enum EnvPhase { kOff = 0, kAttack = 1, kDecay = 2, kSustain = 3, kRelease = 4 };

struct Voice {
    int32_t index;
    int32_t playing;
    int32_t start_addr;
    int32_t loop_addr;
    int32_t loop_set;
    int32_t cur_addr;
    uint16_t header;
    int32_t hist1;
    int32_t hist2;
    int16_t decoded[28];
    int32_t read_index;
    int16_t window[4];  // oldest first
    int32_t counter;
    int16_t vol_l;
    int16_t vol_r;
    uint16_t pitch;
    uint16_t adsr1;
    uint16_t adsr2;
    int32_t env_level;
    int32_t env_counter;
    int32_t env_phase;
    int32_t partner;
    uint8_t partner_set;
};

struct AutoDma {
    const uint8_t* data;
    uint32_t size;
    uint32_t block_pos;
    int32_t sample_index;
    uint32_t consumed;
    int32_t active;
    uint16_t vol_l;
    uint16_t vol_r;
};

const int32_t tbl_adpcm_filter[16][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};

Voice voices[kVoices];
int32_t mix_dry_l[2], mix_dry_r[2], mix_wet_l[2], mix_wet_r[2];
std::atomic<int16_t> master_voll[2], master_volr[2];
AutoDma auto_dma[2];

// The block accumulators and the voices' envelope levels, in rows padded so
// that no two rows share an address modulo 4 KiB (60 rows of 1088 bytes): a
// load from one row would otherwise wait on an earlier store to another.
constexpr int kRow = kFrames + 16;
struct alignas(64) BlockRows {
    int32_t dry_l[2][kRow], dry_r[2][kRow], wet_l[2][kRow], wet_r[2][kRow], rvb_l[2][kRow], rvb_r[2][kRow];
    int32_t level[kVoices][kRow];
};
BlockRows rows;
auto& acc_dry_l = rows.dry_l;
auto& acc_dry_r = rows.dry_r;
auto& acc_wet_l = rows.wet_l;
auto& acc_wet_r = rows.wet_r;
auto& acc_rvb_l = rows.rvb_l;
auto& acc_rvb_r = rows.rvb_r;
auto& voice_level = rows.level;
alignas(64) int16_t out_block[kFrames * 2];

SDL_AudioDeviceID audio_dev = 0;
SDL_AudioStream* out_stream = nullptr;
// Written by the thread that starts or stops the mixer, read by whichever
// asks whether it runs.
std::atomic<SDL_Thread*> voice_thread{nullptr};
std::atomic<bool> exit_handler_set{false};
// Without a device the thread feeds a queue of its own, which drains at
// 48000 frames a second of the output clock: the sound's time (voices
// walking, interrupts, streams heard) runs as with a device. Both under the
// mixer lock: the bytes queued as of `clock_frames` frames after
// `clock_since`.
bool clock_output = false;
int clock_queued = 0;
uint64_t clock_since = 0;
uint64_t clock_frames = 0;
std::atomic<uint64_t (*)()> output_clock{nullptr};
Vantor_Mutex* voice_mutex = nullptr;
std::atomic<int32_t> voice_ready{0};
std::atomic<int32_t> voice_quit{0};
bool voice_detached = false;

// Frames of the last rendered block not yet handed out by Render.
int pending_offset = kFrames;

// Per-block scratch of one voice.
struct Scratch {
    alignas(64) int32_t out[kFrames];
};
Scratch scratch;

struct Lock {
    Lock() { Vantor_MutexLock(voice_mutex); }
    ~Lock() { Vantor_MutexUnlock(voice_mutex); }
};

bool Valid(int core, int voice) { return core >= 0 && core <= 1 && voice >= 0 && voice < kCoreVoices; }

// Volume registers: bit 15 selects sweep mode, which is silent here; otherwise
// the low 15 bits are a signed value, doubled.
inline int32_t VolumeValue(uint16_t v) {
    if (v & 0x8000) return 0;
    return int16_t(uint16_t(v << 1));
}

// Sound memory, looked up once: the mixer reads it for every block it enters.
uint8_t* const sound_ram = Vantor_SpuRamPointer(0, kRamSize);

// Vantor_SpuRamPointer's check, inline.
inline const uint8_t* RamAt(uint32_t address, uint32_t length) {
    return address < kRamSize && length <= kRamSize - address ? sound_ram + address : nullptr;
}

uint16_t BlockHeader(uint32_t address) {
    const uint8_t* p = RamAt(address, 2);
    return p ? uint16_t(p[0] | (p[1] << 8)) : 0;
}

// Reads the header at the voice's current address; a loop-start block moves
// the loop address until the driver has set one itself.
void ReadHeader(Voice& v) {
    v.header = BlockHeader(uint32_t(v.cur_addr));
    if ((v.header & kFlagLoopStart) && !v.loop_set) v.loop_addr = v.cur_addr;
}

void ReportAddress(const Voice& v) { Vantor_SdVoiceReachedAddress(v.index / kCoreVoices, uint32_t(v.cur_addr)); }

void DropVoice(int i) {
    for (int n = 0; i >= 0 && n < kVoices; ++n) {
        Voice& v = voices[i];
        if (!v.playing && v.read_index >= 28) break;
        v.playing = 0;
        v.read_index = 28;
        i = v.partner;
    }
}

void EndVoice(int i) {
    for (int n = 0; i >= 0 && n < kVoices; ++n) {
        Voice& v = voices[i];
        if (n > 0 && !v.playing) break;
        v.playing = 0;
        v.cur_addr = v.loop_addr;
        ReadHeader(v);
        Vantor_SdSetVoiceEnd(i / kCoreVoices, i % kCoreVoices);
        i = v.partner;
    }
}

uint32_t NextBlock(int32_t address) { return (uint32_t(address) + 16) & (kRamSize - 1); }

// --- Envelope -------------------------------------------------------------

struct Env {
    int32_t level;
    int32_t counter;
    int32_t phase;
};

struct EnvRate {
    int32_t d;
    int32_t inc;
};

EnvRate Rate(const Env& e, uint16_t a1, uint16_t a2) {
    int s, d;
    bool exp, decrease;
    switch (e.phase) {
    case kAttack:
        s = (a1 >> 10) & 0x1F;
        d = 7 - ((a1 >> 8) & 3);
        exp = a1 & 0x8000;
        decrease = false;
        break;
    case kDecay:
        s = (a1 >> 4) & 0xF;
        d = -8;
        exp = true;
        decrease = true;
        break;
    case kSustain:
        s = (a2 >> 8) & 0x1F;
        decrease = a2 & 0x4000;
        d = decrease ? ((a2 >> 6) & 3) - 8 : 7 - ((a2 >> 6) & 3);
        exp = a2 & 0x8000;
        break;
    default:
        s = a2 & 0x1F;
        d = -8;
        exp = a2 & 0x20;
        decrease = true;
        break;
    }
    int32_t inc;
    if (s <= 10) {
        d = d * (1 << (11 - s));
        inc = 0x8000;
    } else {
        inc = 0x8000 >> (s - 11);
    }
    if (exp && decrease) d = (d * e.level) >> 15;
    if (exp && !decrease && e.level > 0x6000) inc >>= 2;
    if (inc == 0) inc = 1;
    return {d, inc};
}

bool PhaseChangeDue(const Env& e, uint16_t a1) {
    switch (e.phase) {
    case kAttack: return e.level >= 0x7FFF;
    case kDecay: return e.level <= (((a1 & 0xF) + 1) * 0x800);
    default: return e.level == 0;
    }
}

// One frame's envelope step. Returns true when the sound ended in it.
bool EnvStep(Env& e, uint16_t a1, uint16_t a2) {
    const EnvRate r = Rate(e, a1, a2);
    e.counter += r.inc;
    if (e.counter > 0x7FFF) {
        e.counter = 0;
        e.level = std::clamp(e.level + r.d, 0, 0x7FFF);
    }
    if (!PhaseChangeDue(e, a1)) return false;
    if (e.phase == kAttack) {
        e.phase = kDecay;
    } else if (e.phase == kDecay) {
        e.phase = kSustain;
    } else {
        e.phase = kOff;
        return true;
    }
    return false;
}

// Runs the envelope over n frames, writing each frame's level. Returns the
// frame in which the sound ended, or -1. Stretches in which the step counter
// does not overflow keep the level, so they are filled at once; when one
// stretch covers all n frames only level[0] is written and `flat` is set.
int EnvRun(Env& e, uint16_t a1, uint16_t a2, int n, int32_t* level, bool& flat) {
    int ended = -1;
    int f = 0;
    flat = false;
    while (f < n) {
        if (e.phase < kAttack || e.phase > kRelease) {
            e.level = 0;
            if (f == 0) {
                flat = true;
                level[0] = 0;
            } else {
                std::fill(level + f, level + n, 0);
            }
            break;
        }
        const EnvRate r = Rate(e, a1, a2);
        const int quiet = (0x7FFF - e.counter) / r.inc;
        if (quiet > 0 && !PhaseChangeDue(e, a1)) {
            const int k = std::min(quiet, n - f);
            if (k == n) {
                flat = true;
                level[0] = e.level;
            } else {
                std::fill(level + f, level + f + k, e.level);
            }
            e.counter += k * r.inc;
            f += k;
            continue;
        }
        if (EnvStep(e, a1, a2) && ended < 0) ended = f;
        level[f++] = e.level;
    }
    return ended;
}

// --- Voices ---------------------------------------------------------------

void DecodeClamped(const int32_t* x, int32_t f0, int32_t f1, int32_t& h1, int32_t& h2, int16_t* out);

// Source samples of one block, per voice: the interpolation window the block
// starts with, then every sample taken during it, in order (the last decoded
// block may run 28 samples past what is taken).
constexpr int kMaxTaken = (0x4000 + 0xFFFF + kFrames * 0xFFFF) / 4096 + 28;
constexpr int kStreamLength = 4 + kMaxTaken + 28;
constexpr int kMaxJobs = kMaxTaken / 28 + 2;
alignas(64) int16_t stream[kVoices][kStreamLength];

// Decoding is deferred until every voice has taken its samples: only the
// sample values wait, every address, flag, end and interrupt happens in order.
// The decoder's chain from one sample to the next is long, so blocks of
// different voices are then decoded side by side.
struct DecodeJob {
    const uint8_t* block;
    int16_t* dst;
};
DecodeJob jobs[kVoices][kMaxJobs];

// Blocks are gathered for a whole mixing block and decoded together, so the
// addresses an active voice enters are reported once the blocks before them
// have been decoded: a handler that refills what the voice has just left
// must not overwrite samples still waiting to be decoded.
struct Report {
    int32_t core;
    uint32_t address;
};
Report deferred_reports[kVoices * kMaxJobs];
int deferred_count = 0;

void DeferReport(const Voice& v) {
    deferred_reports[deferred_count++] = {v.index / kCoreVoices, uint32_t(v.cur_addr)};
}

void FlushReports() {
    for (int i = 0; i < deferred_count; ++i)
        Vantor_SdVoiceReachedAddress(deferred_reports[i].core, deferred_reports[i].address);
    deferred_count = 0;
}

struct VoicePlan {
    bool gathered;
    bool flat;  // the envelope level holds over the block: only level[0] is written
    int frames;
    int available;
    int jobs;
    int32_t c0;
    int32_t step;
};
VoicePlan plan[kVoices];

// The frame in which the block's j-th new sample is taken, for a block that
// starts with pitch counter c0.
int FrameOfSample(int j, int32_t c0, int32_t step) {
    const int32_t need = 4096 * (j + 1) - c0;
    return need <= 0 ? 0 : (need + step - 1) / step;
}

// Takes the source samples of an active voice for one block. Sample taking
// only depends on the pitch, so the samples the block needs are known in
// advance and pulled in order; the envelope's end (after frame env_end) and a
// voice that stops are placed at the frame where they happen. Fills the
// voice's plan; frames is the number of frames the voice contributes.
void GatherSamples(Voice& v, int env_end, VoicePlan& p) {
    const int i = v.index;
    const int core = i / kCoreVoices;
    const int32_t step = v.pitch ? v.pitch : 4096;
    const int32_t c0 = v.counter;
    const int needed = (c0 + (kFrames - 1) * step) >> 12;
    int16_t* row = stream[i];
    for (int k = 0; k < 4; ++k) row[k] = v.window[k];
    int16_t* taken = row + 4;
    int32_t ri = v.read_index;
    bool pending = false;  // the current block is one of this block's decode jobs
    bool end_applied = env_end < 0;
    int available = 0;
    p.jobs = 0;
    while (available < needed) {
        if (ri < 28) {
            const int k = std::min(28 - ri, needed - available);
            if (!pending) std::memcpy(taken + available, v.decoded + ri, size_t(k) * 2);
            available += k;
            ri += k;
            continue;
        }
        if (!end_applied && FrameOfSample(available, c0, step) > env_end) {
            end_applied = true;
            if (v.playing) EndVoice(i);
        }
        if (!v.playing) break;
        const uint8_t* block = RamAt(uint32_t(v.cur_addr), 16);
        if (!block) {
            DropVoice(i);
            ri = 28;
            break;
        }
        jobs[i][p.jobs++] = {block, taken + available};
        pending = true;
        v.cur_addr = int32_t(NextBlock(v.cur_addr));
        if (v.header & kFlagEnd) {
            v.cur_addr = v.loop_addr;
            Vantor_SdSetVoiceEnd(core, i % kCoreVoices);
            if (!(v.header & kFlagRepeat) && v.playing) EndVoice(i);
        }
        ReadHeader(v);
        DeferReport(v);
        ri = 0;
    }
    v.read_index = ri;

    p.frames = kFrames;
    if (available < needed) {
        p.frames = FrameOfSample(available, c0, step);
        v.counter = c0 + p.frames * step - 4096 * available;
    } else {
        if (!end_applied && v.playing) EndVoice(i);
        v.counter = c0 + kFrames * step - 4096 * needed;
    }
    p.available = available;
    p.c0 = c0;
    p.step = step;
    p.gathered = true;
}

// Eight voices' blocks are decoded side by side, one voice per 16-bit lane.
// A lane keeps its history as a pair (h1 low, h2 high) so that one multiply-add
// forms h1*f0 + h2*f1, and the saturating pack to 16 bits is the decoder's
// clamp. The prediction is floor((h1*f0 + h2*f1 + 32) / 64); adding the
// nibble's value times 64 before the shift gives the same sum.
constexpr int kLanes = 8;

inline void Transpose8x8(__m128i r[8]) {
    const __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
    const __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
    const __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
    const __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
    const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
    const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
    const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    r[0] = _mm_unpacklo_epi64(b0, b4);
    r[1] = _mm_unpackhi_epi64(b0, b4);
    r[2] = _mm_unpacklo_epi64(b1, b5);
    r[3] = _mm_unpackhi_epi64(b1, b5);
    r[4] = _mm_unpacklo_epi64(b2, b6);
    r[5] = _mm_unpackhi_epi64(b2, b6);
    r[6] = _mm_unpacklo_epi64(b3, b7);
    r[7] = _mm_unpackhi_epi64(b3, b7);
}

// The 32 nibbles of a block (the first four are its header) as 16-bit values
// nibble << 12 >> shift, which is what the decoder adds to its prediction.
inline void BlockNibbles(const uint8_t* blk, __m128i out[4]) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blk));
    const __m128i m = _mm_set1_epi8(0x0F);
    const __m128i lo = _mm_and_si128(b, m);
    const __m128i hi = _mm_and_si128(_mm_srli_epi16(b, 4), m);
    const __m128i n0 = _mm_unpacklo_epi8(lo, hi), n1 = _mm_unpackhi_epi8(lo, hi);
    const __m128i zero = _mm_setzero_si128();
    const __m128i shift = _mm_cvtsi32_si128(blk[0] & 0xF);
    out[0] = _mm_sra_epi16(_mm_slli_epi16(_mm_unpacklo_epi8(zero, n0), 4), shift);
    out[1] = _mm_sra_epi16(_mm_slli_epi16(_mm_unpackhi_epi8(zero, n0), 4), shift);
    out[2] = _mm_sra_epi16(_mm_slli_epi16(_mm_unpacklo_epi8(zero, n1), 4), shift);
    out[3] = _mm_sra_epi16(_mm_slli_epi16(_mm_unpackhi_epi8(zero, n1), 4), shift);
}

// Unused lanes decode a silent block into a scratch row.
alignas(16) const uint8_t kSilentBlock[16] = {};
alignas(16) int16_t lane_sink[32];

void DecodeGroup(int count, Voice* const* vs, const DecodeJob* const* js) {
    __m128i cols[4][kLanes];  // [nibble / 8][lane], transposed to [nibble / 8][nibble % 8]
    alignas(16) int16_t h1[kLanes] = {}, h2[kLanes] = {};
    alignas(16) int32_t coef[kLanes] = {};
    for (int l = 0; l < kLanes; ++l) {
        const uint8_t* blk = l < count ? js[l]->block : kSilentBlock;
        __m128i n[4];
        BlockNibbles(blk, n);
        for (int c = 0; c < 4; ++c) cols[c][l] = n[c];
        if (l < count) {
            const int filter = blk[0] >> 4;
            coef[l] = int32_t(uint32_t(uint16_t(tbl_adpcm_filter[filter][0])) |
                              (uint32_t(uint16_t(tbl_adpcm_filter[filter][1])) << 16));
            h1[l] = int16_t(vs[l]->hist1);
            h2[l] = int16_t(vs[l]->hist2);
        }
    }
    for (int c = 0; c < 4; ++c) Transpose8x8(cols[c]);
    const __m128i* x = &cols[0][0];  // x[n]: nibble n of every lane
    const __m128i round = _mm_set1_epi16(int16_t(0x8000));
    const __m128i f_lo = _mm_load_si128(reinterpret_cast<const __m128i*>(coef));
    const __m128i f_hi = _mm_load_si128(reinterpret_cast<const __m128i*>(coef + 4));
    __m128i prev = _mm_load_si128(reinterpret_cast<const __m128i*>(h1));
    const __m128i older = _mm_load_si128(reinterpret_cast<const __m128i*>(h2));
    __m128i p_lo = _mm_unpacklo_epi16(prev, older), p_hi = _mm_unpackhi_epi16(prev, older);
    __m128i out[4][kLanes];
    __m128i* o = &out[0][0];
    for (int k = 0; k < 28; ++k) {
        // (x << 16 | 0x8000) >> 10 is x * 64 + 32.
        const __m128i x_lo = _mm_srai_epi32(_mm_unpacklo_epi16(round, x[k + 4]), 10);
        const __m128i x_hi = _mm_srai_epi32(_mm_unpackhi_epi16(round, x[k + 4]), 10);
        const __m128i s_lo = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(p_lo, f_lo), x_lo), 6);
        const __m128i s_hi = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(p_hi, f_hi), x_hi), 6);
        const __m128i s = _mm_packs_epi32(s_lo, s_hi);
        o[k] = s;
        p_lo = _mm_unpacklo_epi16(s, prev);
        p_hi = _mm_unpackhi_epi16(s, prev);
        prev = s;
    }
    for (int k = 28; k < 32; ++k) o[k] = prev;
    for (int c = 0; c < 4; ++c) Transpose8x8(out[c]);
    for (int l = 0; l < kLanes; ++l) {
        int16_t* dst = l < count ? js[l]->dst : lane_sink;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out[0][l]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), out[1][l]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), out[2][l]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 24), out[3][l]);
        if (l < count) {
            vs[l]->hist1 = dst[27];
            vs[l]->hist2 = dst[26];
        }
    }
}

inline __attribute__((target("avx2"))) void Transpose8x8Halves(__m256i r[8]) {
    const __m256i a0 = _mm256_unpacklo_epi16(r[0], r[1]), a1 = _mm256_unpackhi_epi16(r[0], r[1]);
    const __m256i a2 = _mm256_unpacklo_epi16(r[2], r[3]), a3 = _mm256_unpackhi_epi16(r[2], r[3]);
    const __m256i a4 = _mm256_unpacklo_epi16(r[4], r[5]), a5 = _mm256_unpackhi_epi16(r[4], r[5]);
    const __m256i a6 = _mm256_unpacklo_epi16(r[6], r[7]), a7 = _mm256_unpackhi_epi16(r[6], r[7]);
    const __m256i b0 = _mm256_unpacklo_epi32(a0, a2), b1 = _mm256_unpackhi_epi32(a0, a2);
    const __m256i b2 = _mm256_unpacklo_epi32(a1, a3), b3 = _mm256_unpackhi_epi32(a1, a3);
    const __m256i b4 = _mm256_unpacklo_epi32(a4, a6), b5 = _mm256_unpackhi_epi32(a4, a6);
    const __m256i b6 = _mm256_unpacklo_epi32(a5, a7), b7 = _mm256_unpackhi_epi32(a5, a7);
    r[0] = _mm256_unpacklo_epi64(b0, b4);
    r[1] = _mm256_unpackhi_epi64(b0, b4);
    r[2] = _mm256_unpacklo_epi64(b1, b5);
    r[3] = _mm256_unpackhi_epi64(b1, b5);
    r[4] = _mm256_unpacklo_epi64(b2, b6);
    r[5] = _mm256_unpackhi_epi64(b2, b6);
    r[6] = _mm256_unpacklo_epi64(b3, b7);
    r[7] = _mm256_unpackhi_epi64(b3, b7);
}

// Sixteen lanes to a register: lanes 0..7 in the low halves and 8..15 in the
// high halves. The 256-bit unpacks and packs work within halves, which keeps
// lane l in 16-bit element l throughout. Up to three registers' worth of
// voices are decoded together so that their chains, each bound by the
// latency of one sample's arithmetic, overlap.
constexpr int kWideLanes = 16;

template <int G>
__attribute__((target("avx2"))) void DecodeGroupsAvx2(int count, Voice* const* vs, const DecodeJob* const* js) {
    __m256i cols[G][4][8];
    alignas(32) int16_t h1[G * kWideLanes] = {}, h2[G * kWideLanes] = {};
    alignas(32) int32_t coef[G * kWideLanes] = {};
    for (int g = 0; g < G; ++g) {
        for (int r = 0; r < 8; ++r) {
            const int a = g * kWideLanes + r, b = a + 8;
            __m128i n_low[4], n_high[4];
            BlockNibbles(a < count ? js[a]->block : kSilentBlock, n_low);
            BlockNibbles(b < count ? js[b]->block : kSilentBlock, n_high);
            for (int c = 0; c < 4; ++c)
                cols[g][c][r] = _mm256_inserti128_si256(_mm256_castsi128_si256(n_low[c]), n_high[c], 1);
        }
        for (int c = 0; c < 4; ++c) Transpose8x8Halves(cols[g][c]);
    }
    for (int l = 0; l < count; ++l) {
        const int filter = js[l]->block[0] >> 4;
        coef[l] = int32_t(uint32_t(uint16_t(tbl_adpcm_filter[filter][0])) |
                          (uint32_t(uint16_t(tbl_adpcm_filter[filter][1])) << 16));
        h1[l] = int16_t(vs[l]->hist1);
        h2[l] = int16_t(vs[l]->hist2);
    }
    const __m256i round = _mm256_set1_epi16(int16_t(0x8000));
    __m256i f_lo[G], f_hi[G], prev[G], p_lo[G], p_hi[G];
    for (int g = 0; g < G; ++g) {
        // Coefficient slots in the order of the low and high unpacks.
        const int32_t* cf = coef + g * kWideLanes;
        f_lo[g] = _mm256_setr_epi32(cf[0], cf[1], cf[2], cf[3], cf[8], cf[9], cf[10], cf[11]);
        f_hi[g] = _mm256_setr_epi32(cf[4], cf[5], cf[6], cf[7], cf[12], cf[13], cf[14], cf[15]);
        prev[g] = _mm256_load_si256(reinterpret_cast<const __m256i*>(h1 + g * kWideLanes));
        const __m256i older = _mm256_load_si256(reinterpret_cast<const __m256i*>(h2 + g * kWideLanes));
        p_lo[g] = _mm256_unpacklo_epi16(prev[g], older);
        p_hi[g] = _mm256_unpackhi_epi16(prev[g], older);
    }
    __m256i out[G][4][8];
    for (int k = 0; k < 28; ++k) {
        for (int g = 0; g < G; ++g) {
            const __m256i x = (&cols[g][0][0])[k + 4];
            // (x << 16 | 0x8000) >> 10 is x * 64 + 32.
            const __m256i x_lo = _mm256_srai_epi32(_mm256_unpacklo_epi16(round, x), 10);
            const __m256i x_hi = _mm256_srai_epi32(_mm256_unpackhi_epi16(round, x), 10);
            const __m256i s_lo = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(p_lo[g], f_lo[g]), x_lo), 6);
            const __m256i s_hi = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(p_hi[g], f_hi[g]), x_hi), 6);
            const __m256i s = _mm256_packs_epi32(s_lo, s_hi);
            (&out[g][0][0])[k] = s;
            p_lo[g] = _mm256_unpacklo_epi16(s, prev[g]);
            p_hi[g] = _mm256_unpackhi_epi16(s, prev[g]);
            prev[g] = s;
        }
    }
    for (int g = 0; g < G; ++g) {
        for (int k = 28; k < 32; ++k) (&out[g][0][0])[k] = prev[g];
        for (int c = 0; c < 4; ++c) Transpose8x8Halves(out[g][c]);
    }
    for (int l = 0; l < count; ++l) {
        int16_t* dst = js[l]->dst;
        const int g = l / kWideLanes, r = l & 7;
        const bool high = l & 8;
        __m128i v[4];
        for (int c = 0; c < 4; ++c)
            v[c] = high ? _mm256_extracti128_si256(out[g][c][r], 1) : _mm256_castsi256_si128(out[g][c][r]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v[0]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), v[1]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), v[2]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 24), v[3]);
        vs[l]->hist1 = dst[27];
        vs[l]->hist2 = dst[26];
    }
}

// Decodes every voice's r-th block of this mixing block for r = 0, 1, ...:
// a voice's blocks follow one another through its history.
void DecodeJobs() {
    int most = 0;
    for (const VoicePlan& p : plan)
        if (p.gathered) most = std::max(most, p.jobs);
    const bool avx2 = VantorSimd::Active() >= VantorSimd::kAvx2;
    for (int r = 0; r < most; ++r) {
        Voice* vs[kVoices];
        const DecodeJob* js[kVoices];
        int count = 0;
        for (int i = 0; i < kVoices; ++i) {
            if (!plan[i].gathered || plan[i].jobs <= r) continue;
            vs[count] = &voices[i];
            js[count] = &jobs[i][r];
            ++count;
        }
        if (avx2) {
            if (count > 2 * kWideLanes)
                DecodeGroupsAvx2<3>(count, vs, js);
            else if (count > kWideLanes)
                DecodeGroupsAvx2<2>(count, vs, js);
            else if (count > 0)
                DecodeGroupsAvx2<1>(count, vs, js);
            continue;
        }
        for (int first = 0; first < count; first += kLanes)
            DecodeGroup(std::min(kLanes, count - first), vs + first, js + first);
    }
}

// Catmull-Rom over each frame's window of four source samples, truncated
// toward 0 and not clamped: y = p1 + t*(A + t*(B + t*C)) with
// A = 0.5*(p2 - p0), B = p0 - 2.5*p1 + 2*p2 - 0.5*p3, C = 0.5*(p3 - p0) +
// 1.5*(p1 - p2). A, B and C are exact in single precision whatever the order
// of their operations (16-bit samples, halves), so only the polynomial's order
// matters; t = fraction / 4096 is the same as a product with 1/4096. Several
// frames run side by side: each frame's window is one 8-byte load at its
// source position, and a transpose gathers the p0s, p1s, p2s, p3s.
inline float SplineAt(const int16_t* w, int32_t c) {
    const float p0 = w[0], p1 = w[1], p2 = w[2], p3 = w[3];
    const float t = float(c & 0xFFF) / 4096.0f;
    return p1 + t * (0.5f * (p2 - p0) + t * (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3 +
                                             t * (0.5f * (p3 - p0) + 1.5f * (p1 - p2))));
}

inline __m128i LoadWindow(const int16_t* src, int32_t c) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + (c >> 12)));
}

void InterpolateSse2(const int16_t* src, int32_t c0, int32_t step, int n, int32_t* out) {
    const __m128 scale = _mm_set1_ps(1.0f / 4096.0f);
    const __m128 half = _mm_set1_ps(0.5f), two_half = _mm_set1_ps(2.5f), two = _mm_set1_ps(2.0f),
                 one_half = _mm_set1_ps(1.5f);
    const __m128i fraction = _mm_set1_epi32(0xFFF);
    const __m128i step4 = _mm_set1_epi32(4 * step);
    __m128i cv = _mm_setr_epi32(c0, c0 + step, c0 + 2 * step, c0 + 3 * step);
    int f = 0;
    int32_t c = c0;
    for (; f + 4 <= n; f += 4, c += 4 * step) {
        const __m128i w01 = _mm_unpacklo_epi64(LoadWindow(src, c), LoadWindow(src, c + step));
        const __m128i w23 = _mm_unpacklo_epi64(LoadWindow(src, c + 2 * step), LoadWindow(src, c + 3 * step));
        const __m128i u = _mm_unpacklo_epi16(w01, w23), v = _mm_unpackhi_epi16(w01, w23);
        const __m128i m = _mm_unpacklo_epi16(u, v), k = _mm_unpackhi_epi16(u, v);  // p0 p1, p2 p3
        const __m128 p0 = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(m, m), 16));
        const __m128 p1 = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(m, m), 16));
        const __m128 p2 = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(k, k), 16));
        const __m128 p3 = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(k, k), 16));
        const __m128 a = _mm_mul_ps(half, _mm_sub_ps(p2, p0));
        const __m128 b = _mm_sub_ps(_mm_add_ps(_mm_sub_ps(p0, _mm_mul_ps(two_half, p1)), _mm_mul_ps(two, p2)),
                                    _mm_mul_ps(half, p3));
        const __m128 cc = _mm_add_ps(_mm_mul_ps(half, _mm_sub_ps(p3, p0)), _mm_mul_ps(one_half, _mm_sub_ps(p1, p2)));
        const __m128 t = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(cv, fraction)), scale);
        const __m128 y = _mm_add_ps(p1, _mm_mul_ps(t, _mm_add_ps(a, _mm_mul_ps(t, _mm_add_ps(b, _mm_mul_ps(t, cc))))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + f), _mm_cvttps_epi32(y));
        cv = _mm_add_epi32(cv, step4);
    }
    for (; f < n; ++f, c += step) out[f] = int32_t(SplineAt(src + (c >> 12), c));
}

// The busses one voice side feeds (null when not).
struct Sends {
    int32_t* dry;
    int32_t* wet;
};

inline void AddContribution(int32_t out, int32_t vol, int32_t level, Sends side, int f) {
    const int32_t c = (out * ((vol * level) >> 15)) >> 15;
    if (side.dry) side.dry[f] += c;
    if (side.wet) side.wet[f] += c;
}

inline __attribute__((target("avx2"))) void AddContributions(__m256i out, __m256i gain, Sends side, int f) {
    if (!side.dry && !side.wet) return;
    const __m256i c = _mm256_srai_epi32(_mm256_mullo_epi32(out, gain), 15);
    for (int32_t* acc : {side.dry, side.wet}) {
        if (!acc) continue;
        __m256i* a = reinterpret_cast<__m256i*>(acc + f);
        _mm256_storeu_si256(a, _mm256_add_epi32(_mm256_loadu_si256(a), c));
    }
}

// Element at[i] (0..15) of the 16 values low, high.
inline __attribute__((target("avx2"))) __m256 Pick16(__m256 low, __m256 high, __m256i at, __m256i seven) {
    const __m256 upper = _mm256_castsi256_ps(_mm256_cmpgt_epi32(at, seven));
    return _mm256_blendv_ps(_mm256_permutevar8x32_ps(low, at), _mm256_permutevar8x32_ps(high, at), upper);
}

// Interpolation and mixing in one pass. The contribution (out * ((volume *
// level) >> 15)) >> 15 is exact in 32 bits: the gain fits 16 bits and a sign,
// and the interpolated sample is at most 1.25 times full scale (the largest
// sum of the spline's weights), so the product stays below 2^31.
__attribute__((target("avx2"))) void InterpolateMixAvx2(const int16_t* src, int32_t c0, int32_t step, int n,
                                                        const int32_t* level, bool flat, int32_t vol_l,
                                                        int32_t vol_r, Sends left, Sends right) {
    const __m256 scale = _mm256_set1_ps(1.0f / 4096.0f);
    const __m256 half = _mm256_set1_ps(0.5f), two_half = _mm256_set1_ps(2.5f), two = _mm256_set1_ps(2.0f),
                 one_half = _mm256_set1_ps(1.5f);
    const __m256i fraction = _mm256_set1_epi32(0xFFF);
    const __m256i step8 = _mm256_set1_epi32(8 * step);
    const __m256i vl = _mm256_set1_epi32(vol_l), vr = _mm256_set1_epi32(vol_r);
    const __m256i flat_l = _mm256_set1_epi32((vol_l * level[0]) >> 15);
    const __m256i flat_r = _mm256_set1_epi32((vol_r * level[0]) >> 15);
    const __m256i one = _mm256_set1_epi32(1), seven = _mm256_set1_epi32(7);
    __m256i cv = _mm256_add_epi32(_mm256_set1_epi32(c0), _mm256_mullo_epi32(_mm256_set1_epi32(step),
                                                                            _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    // Up to this step the eight frames' windows lie within 15 samples of the
    // first frame's position: one load and permutes replace eight loads.
    const bool near = step <= 6400;
    int f = 0;
    int32_t c = c0;
    for (; f + 8 <= n; f += 8, c += 8 * step) {
        __m256 p0, p1, p2, p3;
        if (near) {
            const int32_t base = c >> 12;
            const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + base));
            const __m256 low = _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm256_castsi256_si128(raw)));
            const __m256 high = _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm256_extracti128_si256(raw, 1)));
            __m256i at = _mm256_sub_epi32(_mm256_srai_epi32(cv, 12), _mm256_set1_epi32(base));
            p0 = Pick16(low, high, at, seven);
            at = _mm256_add_epi32(at, one);
            p1 = Pick16(low, high, at, seven);
            at = _mm256_add_epi32(at, one);
            p2 = Pick16(low, high, at, seven);
            at = _mm256_add_epi32(at, one);
            p3 = Pick16(low, high, at, seven);
        } else {
            // Frames 0..3 in the low half, 4..7 in the high half.
            const __m128i w01 = _mm_unpacklo_epi64(LoadWindow(src, c), LoadWindow(src, c + step));
            const __m128i w23 = _mm_unpacklo_epi64(LoadWindow(src, c + 2 * step), LoadWindow(src, c + 3 * step));
            const __m128i w45 = _mm_unpacklo_epi64(LoadWindow(src, c + 4 * step), LoadWindow(src, c + 5 * step));
            const __m128i w67 = _mm_unpacklo_epi64(LoadWindow(src, c + 6 * step), LoadWindow(src, c + 7 * step));
            const __m256i wa = _mm256_inserti128_si256(_mm256_castsi128_si256(w01), w45, 1);
            const __m256i wb = _mm256_inserti128_si256(_mm256_castsi128_si256(w23), w67, 1);
            const __m256i u = _mm256_unpacklo_epi16(wa, wb), v = _mm256_unpackhi_epi16(wa, wb);
            const __m256i m = _mm256_unpacklo_epi16(u, v), k = _mm256_unpackhi_epi16(u, v);
            p0 = _mm256_cvtepi32_ps(_mm256_srai_epi32(_mm256_unpacklo_epi16(m, m), 16));
            p1 = _mm256_cvtepi32_ps(_mm256_srai_epi32(_mm256_unpackhi_epi16(m, m), 16));
            p2 = _mm256_cvtepi32_ps(_mm256_srai_epi32(_mm256_unpacklo_epi16(k, k), 16));
            p3 = _mm256_cvtepi32_ps(_mm256_srai_epi32(_mm256_unpackhi_epi16(k, k), 16));
        }
        const __m256 a = _mm256_mul_ps(half, _mm256_sub_ps(p2, p0));
        const __m256 b = _mm256_sub_ps(
            _mm256_add_ps(_mm256_sub_ps(p0, _mm256_mul_ps(two_half, p1)), _mm256_mul_ps(two, p2)),
            _mm256_mul_ps(half, p3));
        const __m256 cc =
            _mm256_add_ps(_mm256_mul_ps(half, _mm256_sub_ps(p3, p0)), _mm256_mul_ps(one_half, _mm256_sub_ps(p1, p2)));
        const __m256 t = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(cv, fraction)), scale);
        const __m256 y = _mm256_add_ps(
            p1, _mm256_mul_ps(t, _mm256_add_ps(a, _mm256_mul_ps(t, _mm256_add_ps(b, _mm256_mul_ps(t, cc))))));
        const __m256i out = _mm256_cvttps_epi32(y);
        __m256i gain_l = flat_l, gain_r = flat_r;
        if (!flat) {
            const __m256i lv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(level + f));
            gain_l = _mm256_srai_epi32(_mm256_mullo_epi32(vl, lv), 15);
            gain_r = _mm256_srai_epi32(_mm256_mullo_epi32(vr, lv), 15);
        }
        AddContributions(out, gain_l, left, f);
        AddContributions(out, gain_r, right, f);
        cv = _mm256_add_epi32(cv, step8);
    }
    for (; f < n; ++f, c += step) {
        const int32_t out = int32_t(SplineAt(src + (c >> 12), c));
        const int32_t lv = level[flat ? 0 : f];
        AddContribution(out, vol_l, lv, left, f);
        AddContribution(out, vol_r, lv, right, f);
    }
}

// Sixteen frames at a time where AVX-512 is available: the windows of sixteen
// frames lie within 32 samples of the first frame's position up to this step,
// and a two-register permute picks each of p0..p3 at once. Larger steps take
// the AVX2 path.
constexpr int32_t kWideNearStep = 7600;

// GCC 12's AVX-512 intrinsics start from deliberately undefined registers,
// which -Wmaybe-uninitialized reports once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
__attribute__((target("avx512f"))) void InterpolateMixAvx512(const int16_t* src, int32_t c0, int32_t step, int n,
                                                             const int32_t* level, bool flat, int32_t vol_l,
                                                             int32_t vol_r, Sends left, Sends right) {
    const __m512 scale = _mm512_set1_ps(1.0f / 4096.0f);
    const __m512 half = _mm512_set1_ps(0.5f), two_half = _mm512_set1_ps(2.5f), two = _mm512_set1_ps(2.0f),
                 one_half = _mm512_set1_ps(1.5f);
    const __m512i fraction = _mm512_set1_epi32(0xFFF);
    const __m512i step16 = _mm512_set1_epi32(16 * step);
    const __m512i vl = _mm512_set1_epi32(vol_l), vr = _mm512_set1_epi32(vol_r);
    const __m512i flat_l = _mm512_set1_epi32((vol_l * level[0]) >> 15);
    const __m512i flat_r = _mm512_set1_epi32((vol_r * level[0]) >> 15);
    const __m512i one = _mm512_set1_epi32(1);
    __m512i cv = _mm512_add_epi32(
        _mm512_set1_epi32(c0),
        _mm512_mullo_epi32(_mm512_set1_epi32(step),
                           _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)));
    int f = 0;
    int32_t c = c0;
    for (; f + 16 <= n; f += 16, c += 16 * step) {
        const int32_t base = c >> 12;
        const __m512i raw = _mm512_loadu_si512(src + base);
        const __m512 low = _mm512_cvtepi32_ps(_mm512_cvtepi16_epi32(_mm512_castsi512_si256(raw)));
        const __m512 high = _mm512_cvtepi32_ps(_mm512_cvtepi16_epi32(_mm512_extracti64x4_epi64(raw, 1)));
        __m512i at = _mm512_sub_epi32(_mm512_srai_epi32(cv, 12), _mm512_set1_epi32(base));
        const __m512 p0 = _mm512_permutex2var_ps(low, at, high);
        at = _mm512_add_epi32(at, one);
        const __m512 p1 = _mm512_permutex2var_ps(low, at, high);
        at = _mm512_add_epi32(at, one);
        const __m512 p2 = _mm512_permutex2var_ps(low, at, high);
        at = _mm512_add_epi32(at, one);
        const __m512 p3 = _mm512_permutex2var_ps(low, at, high);
        const __m512 a = _mm512_mul_ps(half, _mm512_sub_ps(p2, p0));
        const __m512 b = _mm512_sub_ps(
            _mm512_add_ps(_mm512_sub_ps(p0, _mm512_mul_ps(two_half, p1)), _mm512_mul_ps(two, p2)),
            _mm512_mul_ps(half, p3));
        const __m512 cc =
            _mm512_add_ps(_mm512_mul_ps(half, _mm512_sub_ps(p3, p0)), _mm512_mul_ps(one_half, _mm512_sub_ps(p1, p2)));
        const __m512 t = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_and_si512(cv, fraction)), scale);
        const __m512 y = _mm512_add_ps(
            p1, _mm512_mul_ps(t, _mm512_add_ps(a, _mm512_mul_ps(t, _mm512_add_ps(b, _mm512_mul_ps(t, cc))))));
        const __m512i out = _mm512_cvttps_epi32(y);
        __m512i gain_l = flat_l, gain_r = flat_r;
        if (!flat) {
            const __m512i lv = _mm512_loadu_si512(level + f);
            gain_l = _mm512_srai_epi32(_mm512_mullo_epi32(vl, lv), 15);
            gain_r = _mm512_srai_epi32(_mm512_mullo_epi32(vr, lv), 15);
        }
        for (const auto& [side, gain] : {std::pair{left, gain_l}, std::pair{right, gain_r}}) {
            if (!side.dry && !side.wet) continue;
            const __m512i contribution = _mm512_srai_epi32(_mm512_mullo_epi32(out, gain), 15);
            for (int32_t* acc : {side.dry, side.wet})
                if (acc) _mm512_storeu_si512(acc + f, _mm512_add_epi32(_mm512_loadu_si512(acc + f), contribution));
        }
        cv = _mm512_add_epi32(cv, step16);
    }
    for (; f < n; ++f, c += step) {
        const int32_t out = int32_t(SplineAt(src + (c >> 12), c));
        const int32_t lv = level[flat ? 0 : f];
        AddContribution(out, vol_l, lv, left, f);
        AddContribution(out, vol_r, lv, right, f);
    }
}
#pragma GCC diagnostic pop

// Without AVX2 the block is interpolated first, then each side is mixed into
// its one or two busses (the same 32-bit arithmetic as AddContribution).
void MixInto(int n, int32_t vol, const int32_t* level, const int32_t* out, int32_t* acc) {
    for (int f = 0; f < n; ++f) acc[f] += (out[f] * ((vol * level[f]) >> 15)) >> 15;
}

void MixInto2(int n, int32_t vol, const int32_t* level, const int32_t* out, int32_t* acc_a, int32_t* acc_b) {
    for (int f = 0; f < n; ++f) {
        const int32_t c = (out[f] * ((vol * level[f]) >> 15)) >> 15;
        acc_a[f] += c;
        acc_b[f] += c;
    }
}

// First half of an active voice's block: envelope and sample taking, with
// every side effect in voice order.
void PlanActiveVoice(Voice& v) {
    VoicePlan& p = plan[v.index];
    int32_t* level = voice_level[v.index];
    const Env start{v.env_level, v.env_counter, v.env_phase};
    Env env = start;
    const int env_end = EnvRun(env, v.adsr1, v.adsr2, kFrames, level, p.flat);
    GatherSamples(v, env_end, p);
    if (p.frames < kFrames) {
        // The voice stopped early: its envelope only ran for the frames it played.
        env = start;
        EnvRun(env, v.adsr1, v.adsr2, p.frames, level, p.flat);
    }
    v.env_level = env.level;
    v.env_counter = env.counter;
    v.env_phase = env.phase;
}

// Second half, once the samples are decoded: keep what the next block needs,
// interpolate and mix.
void MixActiveVoice(Voice& v) {
    const VoicePlan& p = plan[v.index];
    const int16_t* row = stream[v.index];
    if (p.jobs > 0) std::memcpy(v.decoded, jobs[v.index][p.jobs - 1].dst, sizeof v.decoded);
    for (int k = 0; k < 4; ++k) v.window[k] = row[p.available + k];
    const int n = p.frames;
    const int core = v.index / kCoreVoices;
    const uint32_t bit = 1u << (v.index % kCoreVoices);
    const int32_t vol_l = VolumeValue(uint16_t(v.vol_l)), vol_r = VolumeValue(uint16_t(v.vol_r));
    // A side at volume 0, or a block whose envelope stays at 0, adds exactly 0.
    Sends left{vol_l && (mix_dry_l[core] & bit) ? acc_dry_l[core] : nullptr,
               vol_l && (mix_wet_l[core] & bit) ? acc_wet_l[core] : nullptr};
    Sends right{vol_r && (mix_dry_r[core] & bit) ? acc_dry_r[core] : nullptr,
                vol_r && (mix_wet_r[core] & bit) ? acc_wet_r[core] : nullptr};
    int32_t* level = voice_level[v.index];
    if (n == 0 || (!left.dry && !left.wet && !right.dry && !right.wet) || (p.flat && level[0] == 0)) return;
    // The build targets plain x86-64; the wider paths are chosen at run time.
    const VantorSimd::Level simd = VantorSimd::Active();
    if (simd >= VantorSimd::kAvx512 && p.step <= kWideNearStep) {
        InterpolateMixAvx512(row, p.c0, p.step, n, level, p.flat, vol_l, vol_r, left, right);
        return;
    }
    if (simd >= VantorSimd::kAvx2) {
        InterpolateMixAvx2(row, p.c0, p.step, n, level, p.flat, vol_l, vol_r, left, right);
        return;
    }
    if (p.flat) std::fill(level + 1, level + n, level[0]);
    InterpolateSse2(row, p.c0, p.step, n, scratch.out);
    for (const auto& [side, vol] : {std::pair{left, vol_l}, std::pair{right, vol_r}}) {
        if (side.dry && side.wet)
            MixInto2(n, vol, level, scratch.out, side.dry, side.wet);
        else if (side.dry || side.wet)
            MixInto(n, vol, level, scratch.out, side.dry ? side.dry : side.wet);
    }
}

// A stopped voice keeps walking through sound memory at its pitch, so that it
// still raises the interrupt when it passes the interrupt address.
void WalkSilentVoice(Voice& v) {
    const int core = v.index / kCoreVoices;
    ReportAddress(v);
    v.counter += int32_t(v.pitch) * kFrames;
    while (v.counter > 0x1BFFF) {
        v.counter -= 0x1C000;
        const uint16_t header = BlockHeader(uint32_t(v.cur_addr));
        v.cur_addr = int32_t(NextBlock(v.cur_addr));
        if (header & kFlagEnd) {
            v.cur_addr = v.loop_addr;
            Vantor_SdSetVoiceEnd(core, v.index % kCoreVoices);
        }
        ReadHeader(v);
        ReportAddress(v);
    }
}

void MixStream(int core) {
    AutoDma& a = auto_dma[core];
    if (!a.active || !a.data || a.size < 1024) return;
    const int64_t vl = a.vol_l, vr = a.vol_r;
    for (int f = 0; f < kFrames; ++f) {
        int16_t l, r;
        std::memcpy(&l, a.data + a.block_pos + 2 * a.sample_index, 2);
        std::memcpy(&r, a.data + a.block_pos + 512 + 2 * a.sample_index, 2);
        acc_dry_l[core][f] += int32_t((l * vl) >> 15);
        acc_dry_r[core][f] += int32_t((r * vr) >> 15);
        if (++a.sample_index == 256) {
            a.consumed += 1024;
            a.block_pos = (a.block_pos + 1024) % a.size;
            a.sample_index = 0;
        }
    }
}

void MixReverb() {
    Vantor_ReverbLock();
    for (int core = 0; core < 2; ++core) {
        if (!Vantor_ReverbIsActive(core)) {
            std::memset(acc_rvb_l[core], 0, sizeof acc_rvb_l[core]);
            std::memset(acc_rvb_r[core], 0, sizeof acc_rvb_r[core]);
            continue;
        }
        const int32_t* wl = acc_wet_l[core];
        const int32_t* wr = acc_wet_r[core];
        int32_t in_l[kFrames / 2], in_r[kFrames / 2], out_l[kFrames / 2], out_r[kFrames / 2];
        for (int k = 0; k < kFrames / 2; ++k) {
            in_l[k] = (wl[2 * k] + wl[2 * k + 1]) / 2;
            in_r[k] = (wr[2 * k] + wr[2 * k + 1]) / 2;
        }
        VantorReverb::TickBlock(core, in_l, in_r, out_l, out_r, kFrames / 2);
        for (int k = 0; k < kFrames / 2; ++k) {
            acc_rvb_l[core][2 * k] = acc_rvb_l[core][2 * k + 1] = out_l[k];
            acc_rvb_r[core][2 * k] = acc_rvb_r[core][2 * k + 1] = out_r[k];
        }
    }
    Vantor_ReverbUnlock();
}

inline int16_t Clamp16(int64_t v) { return int16_t(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }

void MixOutput() {
    const int64_t ml0 = VolumeValue(uint16_t(master_voll[0].load(std::memory_order_relaxed)));
    const int64_t ml1 = VolumeValue(uint16_t(master_voll[1].load(std::memory_order_relaxed)));
    const int64_t mr0 = VolumeValue(uint16_t(master_volr[0].load(std::memory_order_relaxed)));
    const int64_t mr1 = VolumeValue(uint16_t(master_volr[1].load(std::memory_order_relaxed)));
    for (int f = 0; f < kFrames; ++f) {
        const int64_t l = ((int64_t(acc_dry_l[0][f]) + acc_rvb_l[0][f]) * ml0 >> 15) +
                          ((int64_t(acc_dry_l[1][f]) + acc_rvb_l[1][f]) * ml1 >> 15);
        const int64_t r = ((int64_t(acc_dry_r[0][f]) + acc_rvb_r[0][f]) * mr0 >> 15) +
                          ((int64_t(acc_dry_r[1][f]) + acc_rvb_r[1][f]) * mr1 >> 15);
        out_block[2 * f] = Clamp16(l);
        out_block[2 * f + 1] = Clamp16(r);
    }
}

void RenderBlock() {
    std::memset(acc_dry_l, 0, sizeof acc_dry_l);
    std::memset(acc_dry_r, 0, sizeof acc_dry_r);
    std::memset(acc_wet_l, 0, sizeof acc_wet_l);
    std::memset(acc_wet_r, 0, sizeof acc_wet_r);
    for (Voice& v : voices) {
        plan[v.index].gathered = false;
        if (v.playing || v.read_index < 28)
            PlanActiveVoice(v);
        else
            WalkSilentVoice(v);
    }
    DecodeJobs();
    FlushReports();
    for (Voice& v : voices)
        if (plan[v.index].gathered) MixActiveVoice(v);
    MixStream(0);
    MixStream(1);
    MixReverb();
    MixOutput();
}

void ResetState() {
    std::memset(voices, 0, sizeof voices);
    for (int i = 0; i < kVoices; ++i) {
        voices[i].index = i;
        voices[i].partner = -1;
        voices[i].pitch = 4096;
        voices[i].read_index = 28;
    }
    for (int c = 0; c < 2; ++c) {
        mix_dry_l[c] = mix_dry_r[c] = 0xFFFFFF;
        mix_wet_l[c] = mix_wet_r[c] = 0;
        master_voll[c] = master_volr[c] = 0x3FFF;
    }
    std::memset(auto_dma, 0, sizeof auto_dma);
    pending_offset = kFrames;
}

uint64_t ClockNow() {
    const auto clock = output_clock.load();
    return clock ? clock() : SDL_GetTicksNS();
}

// The bytes of the output not yet heard (0 when mixing detached).
int OutputQueued() {
    if (out_stream) return SDL_GetAudioStreamQueued(out_stream);
    if (!clock_output) return 0;
    constexpr uint64_t kSecond = 1000000000;
    const uint64_t now = ClockNow();
    const uint64_t elapsed = now > clock_since ? now - clock_since : 0;
    const uint64_t due = elapsed / kSecond * kSampleRate + elapsed % kSecond * kSampleRate / kSecond;
    const uint64_t drained = (due - std::min(due, clock_frames)) * 4;
    if (drained >= uint64_t(clock_queued)) {
        // Run dry: the time until the next block is not made up.
        clock_queued = 0;
        clock_since = now;
        clock_frames = 0;
    } else {
        clock_queued -= int(drained);
        clock_frames = due;
    }
    return clock_queued;
}

void OutputPut() {
    if (out_stream)
        SDL_PutAudioStreamData(out_stream, out_block, kBlockBytes);
    else
        clock_queued += kBlockBytes;
}

int VoiceThreadMain(void*) {
    SDL_SetCurrentThreadPriority(SDL_THREAD_PRIORITY_HIGH);
    while (!voice_quit.load()) {
        {
            Lock lock;
            int queued = OutputQueued();
            const uint32_t serial = Vantor_SdIrqSerial();
            for (int blocks = 0; queued >= 0 && queued <= kQueueLimit && blocks < kBlocksPerHold; ++blocks) {
                RenderBlock();
                OutputPut();
                queued += kBlockBytes;
                if (Vantor_SdIrqSerial() != serial) break;
            }
        }
        Vantor_Sleep(2);
    }
    return 0;
}

// The default playback device bound to the output stream; false, with the
// reason logged, when there is none.
bool OpenDevice() {
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
        Vantor_LogPrintf("iop_voice: SDL_INIT_AUDIO failed: %s -- running silent\n", SDL_GetError());
        return false;
    }
    const SDL_AudioSpec spec{SDL_AUDIO_S16LE, 2, kSampleRate};
    audio_dev = SDL_OpenAudioDevice(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec);
    if (audio_dev == 0) {
        Vantor_LogPrintf("iop_voice: SDL_OpenAudioDevice failed: %s -- running silent\n", SDL_GetError());
        return false;
    }
    out_stream = SDL_CreateAudioStream(&spec, &spec);
    if (!out_stream || !SDL_BindAudioStream(audio_dev, out_stream)) {
        Vantor_LogPrintf("iop_voice: output stream failed: %s -- running silent\n", SDL_GetError());
        SDL_DestroyAudioStream(out_stream);
        out_stream = nullptr;
        SDL_CloseAudioDevice(audio_dev);
        audio_dev = 0;
        return false;
    }
    SDL_ResumeAudioDevice(audio_dev);
    return true;
}

// The mixer thread renders until it is told to stop, and nothing else
// stops it: at exit it would go on while static destructors run. It is
// stopped by an exit handler registered once the thread runs, which covers
// every normal way out: the quit event's exit(0) in the event pump, a return
// from the game's entry through main, and any other exit(); _Exit runs no
// handler and no destructor, so needs nothing. A call from one place that
// ends the process would miss the others. Exit handlers and static
// destructors run in the reverse order of registration and construction, so
// the handler runs before the destructor of every static object that was
// constructed before the mixer started, which is all that the thread
// reaches (this mixer, the register layer, the reverb, the IOP kernel's
// semaphores, the log opened at process entry). Objects constructed later
// are destroyed before the handler runs, and the thread uses none of them.
void StopAtExit() { Vantor_VoiceShutdown(); }

// The device when there is one, else the output clock; then the thread.
void OpenOutput() {
    const bool device = OpenDevice();
    if (!device) {
        Lock lock;
        clock_output = true;
        clock_queued = 0;
        clock_since = ClockNow();
        clock_frames = 0;
    }
    voice_quit = 0;
    SDL_Thread* thread = SDL_CreateThread(VoiceThreadMain, "iop_voice", nullptr);
    voice_thread = thread;
    if (!thread)
        Vantor_LogPrintf("iop_voice: SDL_CreateThread failed: %s\n", SDL_GetError());
    else if (!exit_handler_set.exchange(true) && std::atexit(StopAtExit) != 0)
        Vantor_LogPrintf("iop_voice: no exit handler: the mixer runs on through the exit's teardown\n");
    if (device)
        Vantor_LogPrintf("iop_voice: audio device %u open, %d voices, mixed\n", unsigned(audio_dev), kVoices);
    else
        Vantor_LogPrintf("iop_voice: no audio device -- sound is off, %d voices mixed on the clock\n", kVoices);
}

void Init(bool detached) {
    if (voice_ready.load()) return;
    if (!voice_mutex) voice_mutex = Vantor_MutexCreate();
    {
        Lock lock;
        ResetState();
        voice_detached = detached;
    }
    if (!detached) OpenOutput();
    voice_ready = 1;
}

bool Ready() { return voice_ready.load(std::memory_order_acquire) != 0; }


// --- ADPCM ----------------------------------------------------------------

// The prediction is floor((h1*f0 + h2*f1 + 32) / 64); adding the nibble's
// value times 64 before the shift gives the same sum with one shift less on
// the chain from one sample to the next.
void DecodeClamped(const int32_t* x, int32_t f0, int32_t f1, int32_t& h1, int32_t& h2, int16_t* out) {
    int32_t a = h1, b = h2;
    for (int k = 0; k < 28; ++k) {
        const int32_t s = std::clamp(((a * f0 + b * f1 + 32) >> 6) + x[k], -32768, 32767);
        b = a;
        a = s;
        out[k] = int16_t(s);
    }
    h1 = a;
    h2 = b;
}

// Decodes without clamping and reports whether every sample stayed inside 16
// bits; when one did not, nothing is committed and the caller decodes again
// with clamping. Most blocks never clip, and the clamp is the slowest link of
// the chain.
template <int F0, int F1>
bool DecodeUnclamped(const int32_t* x, int32_t& h1, int32_t& h2, int16_t* out) {
    int64_t a = h1, b = h2;
    uint64_t outside = 0;
    for (int k = 0; k < 28; ++k) {
        const int64_t s = (a * F0 + (b * F1 + 32 + int64_t(x[k]) * 64)) >> 6;
        outside |= uint64_t(s + 32768) >> 16;
        b = a;
        a = s;
        out[k] = int16_t(s);
    }
    if (outside) return false;
    h1 = int32_t(a);
    h2 = int32_t(b);
    return true;
}

}  // namespace

namespace VantorVoice {

void DecodeBlock(const uint8_t* block, int32_t& h1, int32_t& h2, int16_t out[28]) {
    const int shift = block[0] & 0xF;
    const int filter = block[0] >> 4;
    int32_t x[28];
    for (int k = 0; k < 14; ++k) {
        const uint32_t byte = block[2 + k];
        x[2 * k] = int32_t(byte << 28) >> (16 + shift);
        x[2 * k + 1] = int32_t((byte << 24) & 0xF0000000u) >> (16 + shift);
    }
    bool exact;
    switch (filter) {
    case 1: exact = DecodeUnclamped<60, 0>(x, h1, h2, out); break;
    case 2: exact = DecodeUnclamped<115, -52>(x, h1, h2, out); break;
    case 3: exact = DecodeUnclamped<98, -55>(x, h1, h2, out); break;
    case 4: exact = DecodeUnclamped<122, -60>(x, h1, h2, out); break;
    default:  // filters 0 and 5..15 predict nothing
        for (int k = 0; k < 28; ++k) out[k] = int16_t(x[k]);  // a nibble alone never leaves 16 bits
        h1 = x[27];
        h2 = x[26];
        return;
    }
    if (!exact) DecodeClamped(x, tbl_adpcm_filter[filter][0], tbl_adpcm_filter[filter][1], h1, h2, out);
}

void InitDetached() { Init(true); }

int Render(int16_t* out, int frames) {
    if (!Ready() || !out || frames <= 0) return 0;
    Lock lock;
    int done = 0;
    while (done < frames) {
        if (pending_offset >= kFrames) {
            RenderBlock();
            pending_offset = 0;
        }
        const int k = std::min(frames - done, kFrames - pending_offset);
        std::memcpy(out + 2 * done, out_block + 2 * pending_offset, size_t(k) * 4);
        pending_offset += k;
        done += k;
    }
    return done;
}

uint32_t OutputDevice() { return audio_dev; }

bool MixerRunning() { return voice_thread.load() != nullptr; }

void SetOutputClock(uint64_t (*now_ns)()) {
    output_clock = now_ns;
    if (!voice_mutex) return;
    Lock lock;
    clock_since = ClockNow();
    clock_frames = 0;
}

int32_t EnvelopeLevel(int core, int voice) {
    if (!Ready() || !Valid(core, voice)) return 0;
    Lock lock;
    return voices[core * kCoreVoices + voice].env_level;
}

int32_t EnvelopePhase(int core, int voice) {
    if (!Ready() || !Valid(core, voice)) return 0;
    Lock lock;
    return voices[core * kCoreVoices + voice].env_phase;
}

}  // namespace VantorVoice

extern "C" {

void Vantor_VoiceInit(void) { Init(false); }

void Vantor_VoiceShutdown(void) {
    if (!Ready()) return;
    voice_quit = 1;
    if (SDL_Thread* thread = voice_thread.exchange(nullptr)) SDL_WaitThread(thread, nullptr);
    // The output is taken down under the lock: at exit the sound driver's
    // threads still run, and one that found the mixer ready just before then
    // finds the output gone rather than a stream being destroyed.
    SDL_AudioStream* stream = nullptr;
    SDL_AudioDeviceID device = 0;
    {
        Lock lock;
        for (Voice& v : voices) v.playing = 0;
        stream = std::exchange(out_stream, nullptr);
        device = std::exchange(audio_dev, 0);
        clock_output = false;
        voice_detached = false;
        voice_ready = 0;
    }
    SDL_DestroyAudioStream(stream);
    if (device) SDL_CloseAudioDevice(device);
}

void Vantor_VoiceWriteMemory(uint32_t address, const uint8_t* bytes, uint32_t size) {
    Lock lock;
    std::memcpy(sound_ram + address, bytes, size);
}

void Vantor_VoiceKeyOn(int core, uint32_t mask) {
    if (!Ready() || core < 0 || core > 1) return;
    Lock lock;
    for (int vi = 0; vi < kCoreVoices; ++vi) {
        if (!(mask & (1u << vi))) continue;
        Voice& v = voices[core * kCoreVoices + vi];
        if (v.partner_set)
            v.partner_set = 0;
        else
            v.partner = -1;
        v.hist1 = v.hist2 = 0;
        v.read_index = 28;
        v.env_level = 0;
        v.env_counter = 0;
        v.env_phase = kAttack;
        std::memset(v.window, 0, sizeof v.window);
        v.counter = 0x4000;
        v.cur_addr = v.start_addr;
        v.playing = 1;
        ReadHeader(v);
    }
}

void Vantor_VoiceKeyOff(int core, uint32_t mask) {
    if (!Ready() || core < 0 || core > 1) return;
    Lock lock;
    for (int vi = 0; vi < kCoreVoices; ++vi) {
        if (!(mask & (1u << vi))) continue;
        const int i = core * kCoreVoices + vi;
        Voice& v = voices[i];
        if (v.playing) {
            v.env_counter = 0;
            v.env_phase = kRelease;
        } else {
            DropVoice(i);
            v.env_level = 0;
            v.env_phase = kOff;
        }
    }
}

void Vantor_VoiceSetStartAddr(int core, int voice, uint32_t address) {
    if (!Ready() || !Valid(core, voice)) return;
    Lock lock;
    voices[core * kCoreVoices + voice].start_addr = int32_t(address);
}

void Vantor_VoiceSetLoopAddr(int core, int voice, uint32_t address) {
    if (!Ready() || !Valid(core, voice)) return;
    Lock lock;
    Voice& v = voices[core * kCoreVoices + voice];
    v.loop_addr = int32_t(address);
    v.loop_set = 1;
}

void Vantor_VoiceSetParam(int core, int voice, int parameter, uint16_t value) {
    if (!Ready() || !Valid(core, voice)) return;
    Lock lock;
    Voice& v = voices[core * kCoreVoices + voice];
    switch (parameter) {
    case 0: v.vol_l = int16_t(value); break;
    case 1: v.vol_r = int16_t(value); break;
    case 2: v.pitch = value; break;
    case 3: v.adsr1 = value; break;
    case 4: v.adsr2 = value; break;
    default: break;
    }
}

void Vantor_VoiceSetMixMasks(int core, uint32_t dry_left, uint32_t dry_right, uint32_t wet_left, uint32_t wet_right) {
    if (!Ready() || core < 0 || core > 1) return;
    Lock lock;
    mix_dry_l[core] = int32_t(dry_left & 0xFFFFFF);
    mix_dry_r[core] = int32_t(dry_right & 0xFFFFFF);
    mix_wet_l[core] = int32_t(wet_left & 0xFFFFFF);
    mix_wet_r[core] = int32_t(wet_right & 0xFFFFFF);
}

void Vantor_VoiceSetStereoPair(int core_a, int voice_a, int core_b, int voice_b) {
    if (!Ready() || !Valid(core_a, voice_a) || !Valid(core_b, voice_b)) return;
    const int a = core_a * kCoreVoices + voice_a, b = core_b * kCoreVoices + voice_b;
    if (a == b) return;
    Lock lock;
    voices[a].partner = b;
    voices[b].partner = a;
    voices[a].partner_set = voices[b].partner_set = 1;
}

void Vantor_VoiceSetMasterVolume(int core, int16_t left, int16_t right) {
    if (!Ready() || core < 0 || core > 1) return;
    master_voll[core].store(left, std::memory_order_relaxed);
    master_volr[core].store(right, std::memory_order_relaxed);
}

uint32_t Vantor_VoiceGetNowAddr(int core, int voice) {
    if (!Ready() || !Valid(core, voice)) return 0;
    Lock lock;
    return uint32_t(voices[core * kCoreVoices + voice].cur_addr);
}

int Vantor_VoiceIsPlaying(int core, int voice) {
    if (!Ready() || !Valid(core, voice)) return 0;
    Lock lock;
    return voices[core * kCoreVoices + voice].playing;
}

void Vantor_VoiceAutoDmaStart(int core, const uint8_t* data, uint32_t size, uint32_t offset) {
    if (!Ready() || core < 0 || core > 1 || !data || size < 1024) return;
    Lock lock;
    AutoDma& a = auto_dma[core];
    a.data = data;
    a.size = size & ~1023u;
    a.consumed = 0;
    a.sample_index = 0;
    a.active = 1;
    a.block_pos = (offset % a.size) & ~1023u;
}

void Vantor_VoiceAutoDmaStop(int core) {
    if (!Ready() || core < 0 || core > 1) return;
    Lock lock;
    auto_dma[core].active = 0;
}

uint32_t Vantor_VoiceAutoDmaGetOffset(int core) {
    if (!Ready() || core < 0 || core > 1) return 0;
    Lock lock;
    const AutoDma& a = auto_dma[core];
    if (a.size == 0) return 0;
    const int queued = OutputQueued();
    const uint32_t heard_behind = std::min(a.consumed, uint32_t(std::max(queued, 0)));
    return (a.size + a.block_pos - heard_behind % a.size) % a.size;
}

void Vantor_VoiceAutoDmaSetVolume(int core, uint16_t left, uint16_t right) {
    if (!Ready() || core < 0 || core > 1) return;
    Lock lock;
    auto_dma[core].vol_l = left;
    auto_dma[core].vol_r = right;
}

}  // extern "C"
