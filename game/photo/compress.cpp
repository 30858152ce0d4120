// The photo codec: tables, the encoder and the step-wise decoder.
#include "game/photo/compress.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "vantor/vantor_log.h"

PHOTO_EXPAND photo_expand;
int32_t quantum[8][8];

namespace {

constexpr float kCodecPi = 3.14159265358979f;
constexpr int kBlocksPerStrip = PHOTO_PIC_W / 8;
constexpr int kStrips = PHOTO_PIC_H / 8;

float C[8][8];
float Ct[8][8];
int32_t zig_quantum[64];  // quantum in the zigzag order

// The zigzag order: {row, column}.
constexpr uint8_t ZigZag[64][2] = {
    {0, 0}, {0, 1}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 1}, {3, 0}, {4, 0}, {3, 1}, {2, 2},
    {1, 3}, {0, 4}, {0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}, {6, 0}, {5, 1}, {4, 2}, {3, 3}, {2, 4},
    {1, 5}, {0, 6}, {0, 7}, {1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 1}, {7, 0}, {7, 1}, {6, 2}, {5, 3},
    {4, 4}, {3, 5}, {2, 6}, {1, 7}, {2, 7}, {3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 2}, {7, 3}, {6, 4}, {5, 5},
    {4, 6}, {3, 7}, {4, 7}, {5, 6}, {6, 5}, {7, 4}, {7, 5}, {6, 6}, {5, 7}, {6, 7}, {7, 6}, {7, 7},
};
// The zigzag order as places 8 x row + column.
constexpr auto kZigPlace = [] {
    std::array<uint8_t, 64> places{};
    for (int n = 0; n < 64; ++n) places[size_t(n)] = uint8_t(ZigZag[n][0] * 8 + ZigZag[n][1]);
    return places;
}();


// --- Bit output ------------------------------------------------------------------

// Bits go from the top of each byte down; nothing is written at or past
// `size`, though the position counts on.
struct BitWriter {
    uint8_t* base;
    int size;
    int pos;           // the byte the next bit goes into
    int run;           // pending zeros
    uint64_t acc = 0;  // bits not yet written, the last `used` of them
    int used = 0;

    // n <= 24.
    void Bits(uint32_t v, int n) {
        acc = (acc << n) | (v & ((1u << n) - 1u));
        used += n;
        while (used >= 8) {
            used -= 8;
            if (pos < size) base[pos] = uint8_t(acc >> used);
            ++pos;
        }
    }
    // Writes the partly filled byte (its low bits 0).
    void Close() {
        if (used > 0 && pos < size) base[pos] = uint8_t(acc << (8 - used));
    }
    void Flush() {
        while (run > 0) {
            if (run <= 16) {
                Bits(uint32_t(run - 1), 6);  // 00 and the count
                run = 0;
            } else {
                Bits(15, 6);
                run -= 16;
            }
        }
    }
    void Value(int v) {
        if (v == 0) {
            ++run;
            return;
        }
        Flush();
        // The size class n: the smallest with |v| <= 2^n - 1.
        const uint32_t a = uint32_t(v < 0 ? -v : v);
        const int n = std::bit_width(a);
        const uint32_t top = (1u << n) - 1u;
        const uint32_t bits = v > 0 ? uint32_t(v) : uint32_t(v) + top;
        if (n < 3)
            Bits(uint32_t(n + 1) << n | bits, 3 + n);
        else
            Bits(uint32_t(n + 5) << n | (bits & top), 4 + n);
    }
    // Where the next stream starts: past the byte the next bit would go
    // into, on a multiple of 16.
    int End() const { return (pos + 1 + 15) / 16 * 16; }
};

// --- Bit input -------------------------------------------------------------------

// Every code of at most 12 bits by its first 12 bits: its length (0 for a
// longer code) and either its value or, for a run, the zeros it stands for
// (the 0 it gives now and the count that follows).
struct Code {
    int16_t value;
    uint8_t length;
    uint8_t zeros;
};
constexpr int kPeekBits = 12;
constexpr auto kCodes = [] {
    std::array<Code, 1 << kPeekBits> t{};
    for (int i = 0; i < (1 << kPeekBits); ++i) {
        const int kind = i >> (kPeekBits - 2);
        if (kind == 0) {
            t[size_t(i)] = {0, 6, uint8_t(((i >> (kPeekBits - 6)) & 15) + 1)};
            continue;
        }
        const int head = kind == 1 ? 3 : 4;
        const int m = (i >> (kPeekBits - head)) & (kind == 1 ? 1 : 3);
        const int n = kind == 1 ? m + 1 : m + 4 * kind - 5;
        if (head + n > kPeekBits) continue;
        const int r = (i >> (kPeekBits - head - n)) & ((1 << n) - 1);
        const int v = (r >> (n - 1)) & 1 ? r : r - (1 << n) + 1;
        t[size_t(i)] = {int16_t(v), uint8_t(head + n), 0};
    }
    return t;
}();

// The decoder's helpers are inlined wherever they are used, even in builds
// that check every access to memory: a reader held in a local then lives in
// registers, and a step sets up its stack frame once, not once a block.
#define VANTOR_DECODE_INLINE [[gnu::always_inline]] inline

// Reads from the top of each byte down; past `end` it reads zeros.
struct BitReader {
    const uint8_t* base = nullptr;
    int pos = 0;  // the next byte to load
    int end = 0;  // reads stop here
    uint64_t window = 0;  // bits loaded, the last `have` of them unread
    int have = 0;
    int run = 0;

    // n <= 24.
    int Bits(int n) {
        while (have < n) {
            window = window << 8 | (pos < end ? base[pos] : 0u);
            ++pos;
            have += 8;
        }
        have -= n;
        return int((window >> have) & ((1u << n) - 1u));
    }
    int Bit() { return Bits(1); }
    // Takes n bits that are loaded already.
    VANTOR_DECODE_INLINE int Take(int n) {
        have -= n;
        return int((window >> have) & ((1u << n) - 1u));
    }
    // Loads whole bytes until at least 48 bits are unread (zeros past `end`).
    VANTOR_DECODE_INLINE void Fill() {
        if (pos + 8 <= end) {
            uint64_t w;
            std::memcpy(&w, base + pos, 8);
            if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
            const int k = (63 - have) >> 3;
            window = window << (8 * k) | w >> (64 - 8 * k);
            pos += k;
            have += 8 * k;
            return;
        }
        while (have <= 56) {
            window = window << 8 | (pos < end ? base[pos] : 0u);
            ++pos;
            have += 8;
        }
    }
    // The next 12 bits; at least 12 must be loaded.
    VANTOR_DECODE_INLINE uint32_t Peek() const {
        return uint32_t(window >> (have - kPeekBits)) & ((1u << kPeekBits) - 1u);
    }
    // How many of the loaded bits are 0 before the first 1 (all of them
    // when none is 1); at least one bit must be loaded.
    VANTOR_DECODE_INLINE int ZeroBits() const {
        const uint64_t unread = window << (64 - have);
        return unread == 0 ? have : std::countl_zero(unread);
    }
    // Passes over codes 00 0000 (a zero each), at most `most` of them, and
    // returns how many; the 12 bits at the reader are 0. Where the loaded
    // bits are all 0 and so are the bytes after them, as in the zeros that
    // end a slot and past its end, runs of three bytes (four codes) are
    // passed over whole and the loaded bits stay as they are.
    VANTOR_DECODE_INLINE int ZeroCodes(int most) {
        if (ZeroBits() == have) {
            int codes = 0;
            for (; most - codes >= 32 && pos + 24 <= end; pos += 24, codes += 32) {
                uint64_t w[3];
                std::memcpy(w, base + pos, sizeof w);
                if ((w[0] | w[1] | w[2]) != 0) break;
            }
            for (; most - codes >= 4 && pos + 3 <= end; pos += 3, codes += 4)
                if ((base[pos] | base[pos + 1] | base[pos + 2]) != 0) break;
            if (pos >= end) return most;  // zeros from here on
            if (codes > 0) return codes;
        }
        const int codes = std::min(ZeroBits() / 6, most);
        have -= 6 * codes;
        return codes;
    }
    VANTOR_DECODE_INLINE int Value() {
        if (run > 0) {
            --run;
            return 0;
        }
        // A value code is at most 2 + 2 + 10 bits: load them all at once.
        if (have < 16) Fill();
        const Code code = kCodes[Peek()];
        if (code.length != 0) {
            have -= code.length;
            run = code.zeros != 0 ? code.zeros - 1 : 0;
            return code.value;
        }
        const int t = Take(2);
        const int n = t == 1 ? Take(1) + 1 : Take(2) + 4 * t - 5;
        const int r = Take(n);
        return (r >> (n - 1)) & 1 ? r : r - (1 << n) + 1;
    }
};

struct EXPAND_WRK {
    const uint8_t* slot;
    uint32_t* picture;
    BitReader reader;
    int row;  // the next output row
};
EXPAND_WRK expand_wrk;

// Half a row of eight samples.
typedef float Half __attribute__((vector_size(16)));

struct Row {
    Half lo, hi;
};

Row LoadRow(const float* p) {
    Row r;
    std::memcpy(&r.lo, p, sizeof r.lo);
    std::memcpy(&r.hi, p + 4, sizeof r.hi);
    return r;
}

// The rows of C as the decoder sums them, set with C.
Row CRows[8];

// out = (a - bias) x m in single precision: each sum runs over k in order,
// as the transform defines it, a whole row of m at a time.
void Product(const float a[8][8], float bias, const float m[8][8], float out[8][8]) {
    Row basis[8];
    for (int k = 0; k < 8; ++k) basis[k] = LoadRow(m[k]);
    for (int i = 0; i < 8; ++i) {
        Row row{};
        for (int k = 0; k < 8; ++k) {
            const float f = a[i][k] - bias;
            row.lo += f * basis[k].lo;
            row.hi += f * basis[k].hi;
        }
        std::memcpy(out[i], &row.lo, sizeof row.lo);
        std::memcpy(out[i] + 4, &row.hi, sizeof row.hi);
    }
}

float RoundF(float x) { return float(int(x + (x >= 0.0f ? 0.5f : -0.5f))); }

// The block's quantised coefficients: r(r(C (p - 128) Ct) / quantum).
void ForwardBlock(const float p[8][8], const float quant[8][8], int out[8][8]) {
    float t[8][8], d[8][8];
    Product(p, 128.0f, Ct, t);
    Product(C, 0.0f, t, d);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) out[i][j] = int(RoundF(RoundF(d[i][j]) / quant[i][j]));
}

// Four pixels.
typedef uint32_t Quad __attribute__((vector_size(16)));
typedef int32_t IQuad __attribute__((vector_size(16)));

// Puts four samples of a channel into four pixels: blue sets the whole
// pixel (alpha 1, green and red 0), green and red are ORed in.
VANTOR_DECODE_INLINE void PutSamples(uint32_t* at, Quad samples, int shift) {
    Quad px;
    if (shift == 16) {
        px = samples << 16 | 0x01000000u;
    } else {
        std::memcpy(&px, at, sizeof px);
        px |= samples << shift;
    }
    std::memcpy(at, &px, sizeof px);
}

// The samples of a block, Ct c C + 128, clamped before the rounding (which
// gives the same samples as testing the ends: 0 below 0, 255 above 255),
// put into the 8 x 8 pixels from `at` (rows PHOTO_PIC_W apart) as channel
// `shift` (16 blue, 8 green, 0 red). Bit 8i + k of `nonzero` is set for
// each coefficient c[i][k] that is not 0: the sums run over k in order as
// the transform defines them, and the terms of a zero factor are left out.
// They would add a signed zero to a sum that is never -0 (it starts at +0,
// and a sum of round-to-nearest additions that cancels is +0), so the sums
// are the same; most blocks hold few coefficients, so this saves most of
// the work.
VANTOR_DECODE_INLINE void InverseBlock(const float c[8][8], uint64_t nonzero, uint32_t* at, int shift) {
    const Row* basis = CRows;
    Row t[8];
    uint32_t live = 0;  // rows of t that are not all 0
    for (int i = 0; i < 8; ++i) {
        uint32_t ks = uint32_t(nonzero >> (8 * i) & 0xFF);
        if (ks == 0) continue;
        live |= 1u << i;
        Row row{};
        for (; ks != 0; ks &= ks - 1) {
            const int k = std::countr_zero(ks);
            const float f = c[i][k];
            row.lo += f * basis[k].lo;
            row.hi += f * basis[k].hi;
        }
        t[i] = row;
    }
    if (live == 0) {
        const Quad flat = Quad{} + 128u;
        for (int i = 0; i < 8; ++i, at += PHOTO_PIC_W) {
            PutSamples(at, flat, shift);
            PutSamples(at + 4, flat, shift);
        }
        return;
    }
    const Half zero = {0.0f, 0.0f, 0.0f, 0.0f}, top = zero + 255.0f, mid = zero + 128.0f, half = zero + 0.5f;
    for (int i = 0; i < 8; ++i, at += PHOTO_PIC_W) {
        Row row{};
        for (uint32_t ks = live; ks != 0; ks &= ks - 1) {
            const int k = std::countr_zero(ks);
            const float f = Ct[i][k];
            row.lo += f * t[k].lo;
            row.hi += f * t[k].hi;
        }
        // Clamped, then rounded (the conversion truncates); branch-free so
        // that the row is worked on whole.
        for (Half* h : {&row.lo, &row.hi}) {
            Half v = *h + mid;
            v = v < zero ? zero : v;
            v = v > top ? top : v;
            *h = v + half;
        }
        PutSamples(at, Quad(__builtin_convertvector(row.lo, IQuad)), shift);
        PutSamples(at + 4, Quad(__builtin_convertvector(row.hi, IQuad)), shift);
    }
}

int32_t HeaderWord(const uint8_t* slot, int word) {
    int32_t v;
    std::memcpy(&v, slot + word * 4, 4);
    return v;
}

}  // namespace

void InitCompress(int q) {
    static const int g[8] = {0, 0, 1, 2, 2, 3, 4, 4};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) quantum[i][j] = 1 + q * (1 + g[i] + g[j]);
    for (int j = 0; j < 8; ++j) C[0][j] = 0.35355338f;
    for (int i = 1; i < 8; ++i)
        for (int j = 0; j < 8; ++j) C[i][j] = 0.5f * std::cos(kCodecPi * float((2 * j + 1) * i) / 16.0f);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) Ct[i][j] = C[j][i];
    for (int k = 0; k < 8; ++k) CRows[k] = LoadRow(C[k]);
    for (int n = 0; n < 64; ++n) zig_quantum[n] = quantum[ZigZag[n][0]][ZigZag[n][1]];
}

float CompressFile(const uint32_t* picture, uint8_t* slot, int size, int q) {
    PHOTO_CODEC_HEADER h{};
    if (size >= int(sizeof h)) std::memcpy(&h, slot, sizeof h);  // keeps the caller's fill
    h.quality = q;
    h.method = 1;
    h.stream[0] = 32;
    InitCompress(q);
    float quant[8][8];
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) quant[i][j] = float(quantum[i][j]);
    int start = 32;
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;  // blue, green, red
        BitWriter w{slot, size, start, 0};
        for (int s = 0; s < kStrips; ++s) {
            for (int b = 0; b < kBlocksPerStrip; ++b) {
                float p[8][8];
                for (int i = 0; i < 8; ++i)
                    for (int k = 0; k < 8; ++k) {
                        const int v = int((picture[(s * 8 + i) * PHOTO_PIC_W + b * 8 + k] >> shift) & 0xFF);
                        p[i][k] = float(v == 0 ? 1 : v);
                    }
                int d[8][8];
                ForwardBlock(p, quant, d);
                for (const auto& z : ZigZag) w.Value(d[z[0]][z[1]]);
            }
        }
        w.Flush();
        w.Value(1);
        w.Close();
        start = w.End();
        if (c < 2) h.stream[c + 1] = start;
    }
    h.size = start;
    if (size >= int(sizeof h)) std::memcpy(slot, &h, sizeof h);
    return float(h.size) / float(size);
}

void ExpandFile(const uint8_t* slot, uint32_t* picture) {
    PHOTO_EXPAND& e = photo_expand;
    if (e.state == 2) return;
    if (e.step >= PHOTO_EXPAND_STEPS) {
        e.state = 2;
        e.step = 0;
        return;
    }
    EXPAND_WRK& x = expand_wrk;
    if (e.step == 0) {
        x.slot = slot;
        x.picture = picture;
        InitCompress(int8_t(x.slot[28]));
    }
    const int c = e.step / 8;
    if (e.step % 8 == 0) {
        int at = HeaderWord(x.slot, 4 + c);
        if (at < 32 || at >= PHOTO_SLOT_SIZE) {
            Vantor_LogPrintf("<<<Warning photo slot: stream %d at %d lies outside the slot\n", c, at);
            at = PHOTO_SLOT_SIZE;
        }
        x.reader = BitReader{x.slot, at, PHOTO_SLOT_SIZE, 0, 0, 0};
        x.row = 0;
    }
    const int shift = 16 - 8 * c;
    // The reader and the picture are worked on in copies of their own: the
    // picture's stores could otherwise alias them and force them through
    // memory for every bit and every pixel.
    BitReader rd = x.reader;
    uint32_t* const pixels = x.picture;
    // The coefficients of a block; those a block sets are put back to 0
    // after it, the rest stay 0.
    float coef[8][8] = {};
    for (int s = 0; s < 2; ++s, x.row += 8) {
        for (int b = 0; b < kBlocksPerStrip; ++b) {
            uint64_t nonzero = 0;  // bit 8i + k: coef[i][k] is set
            for (int n = 0; n < 64;) {
                // A run of zeros is passed over whole; what is left of it
                // carries into the next block.
                if (rd.run > 0) {
                    const int skip = std::min(rd.run, 64 - n);
                    rd.run -= skip;
                    n += skip;
                    continue;
                }
                // The code 00 0000 stands for one zero: a stretch of zero
                // bits is passed over whole.
                if (rd.have < 16) rd.Fill();
                if (rd.Peek() == 0) {
                    n += rd.ZeroCodes(64 - n);
                    continue;
                }
                const int v = rd.Value();
                const int place = kZigPlace[n];
                const int32_t q = zig_quantum[n++];
                if (v == 0) continue;
                nonzero |= uint64_t{1} << place;
                coef[place / 8][place % 8] = float(v * q);
            }
            InverseBlock(coef, nonzero, pixels + x.row * PHOTO_PIC_W + b * 8, shift);
            for (uint64_t m = nonzero; m != 0; m &= m - 1) {
                const int place = std::countr_zero(m);
                coef[place / 8][place % 8] = 0.0f;
            }
        }
    }
    x.reader = rd;
    if (++e.step >= PHOTO_EXPAND_STEPS) {
        e.state = 2;
        e.step = 0;
    }
}

void ReqPhotoExpand(int n) { InitPhotoExpand(n); }

void InitPhotoExpand(int n) {
    photo_expand.no = uint8_t(n);
    photo_expand.state = 0;
    photo_expand.step = 0;
}

int GetPhotoExpand() {
    const int s = photo_expand.state;
    if (s == 0) photo_expand.state = 1;
    return s;
}

int CheckPhotoExpandEnd() { return photo_expand.state == 2 ? 1 : 0; }

int GetPhotoExpandNo() { return photo_expand.no; }
