/*
 * Runs a reverb for each of two cores over a ring of 16-bit samples in sound memory. Selecting a
 * preset claims and zeroes the ring, unpacks the registers and turns them into ring offsets, the
 * taps. Each block is then cut into stretches in which no tap wraps, and a Runner steps through
 * each stretch with plain pointers before the ring position moves on. Both cores' state sits
 * behind one lock, which TickBlock leaves to its caller. Vantor_ReverbInit creates that lock and
 * resets the state, so it belongs before the other calls.
 */
#include "ps2/spu2_reverb.h"

#include "ps2/libsd.h"
#include "vantor/vantor_prim.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kPresets = 10;
constexpr int kRegisters = 32;

const uint32_t kReverbSize[kPresets] = {0x80,    0x26C0,  0x1F40,  0x4840,  0x6FE0,
                                        0xADE0,  0xF6C0,  0x18040, 0x18040, 0x3C00};

// Rows are the 32 registers, columns presets 0..9.
const uint16_t kReverbPreset[kRegisters][kPresets] = {
    {0x0000, 0x007D, 0x0033, 0x00B1, 0x00E3, 0x01A5, 0x033D, 0x0001, 0x0001, 0x0017},
    {0x0000, 0x005B, 0x0025, 0x007F, 0x00A9, 0x0139, 0x0231, 0x0001, 0x0001, 0x0013},
    {0x0000, 0x6D80, 0x70F0, 0x70F0, 0x6F60, 0x6000, 0x7E00, 0x7FFF, 0x7FFF, 0x70F0},
    {0x0000, 0x54B8, 0x4FA8, 0x4FA8, 0x4FA8, 0x5000, 0x5000, 0x7FFF, 0x7FFF, 0x4FA8},
    {0x0000, 0xBED0, 0xBCE0, 0xBCE0, 0xBCE0, 0x4C00, 0xB400, 0x0000, 0x0000, 0xBCE0},
    {0x0000, 0x0000, 0x4410, 0x4510, 0x4510, 0xB800, 0xB000, 0x0000, 0x0000, 0x4510},
    {0x0000, 0x0000, 0xC0F0, 0xBEF0, 0xBEF0, 0xBC00, 0x4C00, 0x0000, 0x0000, 0xBEF0},
    {0x0000, 0xBA80, 0x9C00, 0xB4C0, 0xA680, 0xC000, 0xB000, 0x8100, 0x0000, 0x8500},
    {0x0000, 0x5800, 0x5280, 0x5280, 0x5680, 0x6000, 0x6000, 0x0000, 0x0000, 0x5F80},
    {0x0000, 0x5300, 0x4EC0, 0x4EC0, 0x52C0, 0x5C00, 0x5400, 0x0000, 0x0000, 0x54C0},
    {0x0001, 0x04D6, 0x03E4, 0x0904, 0x0DFB, 0x15BA, 0x1ED6, 0x1FFF, 0x1FFF, 0x0371},
    {0x0001, 0x0333, 0x031B, 0x076B, 0x0B58, 0x11BB, 0x1A31, 0x0FFF, 0x0FFF, 0x02AF},
    {0x0001, 0x03F0, 0x03A4, 0x0824, 0x0D09, 0x14C2, 0x1D14, 0x1005, 0x1005, 0x02E5},
    {0x0001, 0x0227, 0x02AF, 0x065F, 0x0A3C, 0x10BD, 0x183B, 0x0005, 0x0005, 0x01DF},
    {0x0001, 0x0374, 0x0372, 0x07A2, 0x0BD9, 0x11BC, 0x1BC2, 0x0000, 0x0000, 0x02B0},
    {0x0001, 0x01EF, 0x0266, 0x0616, 0x0973, 0x0DC1, 0x16B2, 0x0000, 0x0000, 0x01D7},
    {0x0000, 0x0334, 0x031C, 0x076C, 0x0B59, 0x11C0, 0x1A32, 0x1005, 0x1005, 0x0358},
    {0x0000, 0x01B5, 0x025D, 0x05ED, 0x08DA, 0x0DC3, 0x15EF, 0x0005, 0x0005, 0x026A},
    {0x0001, 0x0000, 0x025C, 0x05EC, 0x08D9, 0x0DC0, 0x15EE, 0x0000, 0x0000, 0x01D6},
    {0x0001, 0x0000, 0x018E, 0x042E, 0x05E9, 0x09C1, 0x1055, 0x0000, 0x0000, 0x011E},
    {0x0001, 0x0000, 0x022F, 0x050F, 0x07EC, 0x0BC4, 0x1334, 0x0000, 0x0000, 0x012D},
    {0x0001, 0x0000, 0x0135, 0x0305, 0x04B0, 0x07C1, 0x0F2D, 0x0000, 0x0000, 0x00B1},
    {0x0001, 0x0000, 0x01D2, 0x0462, 0x06EF, 0x0A00, 0x11F6, 0x0000, 0x0000, 0x011F},
    {0x0001, 0x0000, 0x00B7, 0x02B7, 0x03D2, 0x06CD, 0x0C5D, 0x0000, 0x0000, 0x0059},
    {0x0000, 0x0000, 0x018F, 0x042F, 0x05EA, 0x09C2, 0x1056, 0x0000, 0x0000, 0x01A0},
    {0x0000, 0x0000, 0x00B5, 0x0265, 0x031D, 0x05C1, 0x0AE1, 0x0000, 0x0000, 0x00E3},
    {0x0001, 0x01B4, 0x00B4, 0x0264, 0x031C, 0x05C0, 0x0AE0, 0x1004, 0x1004, 0x0058},
    {0x0001, 0x0136, 0x0080, 0x01B2, 0x0238, 0x041A, 0x07A2, 0x1002, 0x1002, 0x0040},
    {0x0001, 0x00B8, 0x004C, 0x0100, 0x0154, 0x0274, 0x0464, 0x0004, 0x0004, 0x0028},
    {0x0001, 0x005C, 0x0026, 0x0080, 0x00AA, 0x013A, 0x0232, 0x0002, 0x0002, 0x0014},
    {0x0000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000},
    {0x0000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000},
};

// These 22 registers hold distances in the ring; the other ten are signed coefficients.
// Vantor_ReverbSetPreset unpacks the two kinds differently.
bool IsOffsetRegister(int r) { return r == 0 || r == 1 || (r >= 10 && r <= 29); }

// Ring offsets used by one step, reduced into 0..length-1 when the preset is
// selected so that each access is one add and one compare.
enum Tap {
    // The order must match the offsets array in ComputeTaps, which is filled by position. Each
    // Prev tap sits one sample before the tap it names.
    kSameLPrev, kSameL, kSameSrcL, kSameRPrev, kSameR, kSameSrcR,
    kCrossLPrev, kCrossL, kCrossSrcL, kCrossRPrev, kCrossR, kCrossSrcR,
    kComb1L, kComb1R, kComb2L, kComb2R, kComb3L, kComb3R, kComb4L, kComb4R,
    kApf1LSrc, kApf1RSrc, kApf1L, kApf1R, kApf2LSrc, kApf2RSrc, kApf2L, kApf2R,
    kTapCount
};

// buffer, length and area_address go together: without a work area they are null, 0 and -1.
struct ReverbState {
    int32_t enabled;
    uint8_t* buffer;  // i16 samples, byte-addressed: the area may start on an odd address
    int32_t length;
    int32_t position;
    int16_t depth_left;
    int16_t depth_right;
    int32_t reg[kRegisters];
    int32_t area_address;
    int32_t tap[kTapCount];
};

ReverbState rvb[2];
Vantor_Mutex* rvb_mutex = nullptr;

struct Guard {
    Guard() { Vantor_MutexLock(rvb_mutex); }
    ~Guard() { Vantor_MutexUnlock(rvb_mutex); }
};

// The % operator keeps the sign of the offset, so a negative remainder is moved up by one length:
// -1 in a ring of 4960 becomes 4959. The length must be above 0.
int32_t Reduce(int64_t offset, int32_t length) {
    int64_t r = offset % length;
    if (r < 0) r += length;
    return static_cast<int32_t>(r);
}

void ComputeTaps(ReverbState& s) {
    // Without a ring there is nothing to divide by; the old taps stay but go unread, as TickBlock
    // steps only a running unit.
    if (s.length <= 0) return;
    const int32_t* R = s.reg;
    const int64_t offsets[kTapCount] = {
        R[10] - 1, R[10], R[16], R[11] - 1, R[11], R[17],
        R[18] - 1, R[18], R[25], R[19] - 1, R[19], R[24],
        R[12], R[13], R[14], R[15], R[20], R[21], R[22], R[23],
        int64_t(R[26]) - R[0], int64_t(R[27]) - R[0], R[26], R[27],
        int64_t(R[28]) - R[1], int64_t(R[29]) - R[1], R[28], R[29],
    };
    for (int i = 0; i < kTapCount; ++i) s.tap[i] = Reduce(offsets[i], s.length);
}

inline int32_t Clamp16(int64_t v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : static_cast<int32_t>(v)); }

// Reverb steps over a stretch in which no tap crosses the end of the ring, so
// that every tap is a pointer moving one sample a step. Every product is
// formed in 64 bits and shifted right by 15. Everything a step reads besides
// the ring is copied in: the ring's stores could alias the state, which would
// reload it on each step.
class Runner {
public:
    Runner(const ReverbState& s, const int32_t* in_left, const int32_t* in_right, int32_t* out_left,
           int32_t* out_right)
        : r2_(s.reg[2]), r3_(s.reg[3]), r4_(s.reg[4]), r5_(s.reg[5]), r6_(s.reg[6]), r7_(s.reg[7]), r8_(s.reg[8]),
          r9_(s.reg[9]), r30_(s.reg[30]), r31_(s.reg[31]), depth_left_(s.depth_left), depth_right_(s.depth_right),
          in_left_(in_left), in_right_(in_right), out_left_(out_left), out_right_(out_right) {
        for (int t = 0; t < kTapCount; ++t) {
            // Position and tap are each below the length, so their sum passes the end at most once
            // and one subtraction wraps it.
            int32_t i = s.position + s.tap[t];
            if (i >= s.length) i -= s.length;
            p_[t] = s.buffer + 2 * i;
        }
    }

    // Steps until the first tap (or the position) reaches the end of the ring.
    static int Room(const ReverbState& s) {
        // The position sets the first limit. A tap already past the end has wrapped to a place
        // behind the position and so has more room than it; only the others can shorten the run.
        // With length 4960 and position 4950, a tap of 5 leaves 5 steps, while a tap of 20 sits at
        // 10 and imposes no limit.
        int run = s.length - s.position;
        for (int t = 0; t < kTapCount; ++t) {
            const int32_t i = s.position + s.tap[t];
            if (i < s.length) run = std::min(run, s.length - i);
        }
        return run;
    }

    static void Advance(ReverbState& s, int count) {
        s.position += count;
        if (s.position >= s.length) s.position = 0;
    }

    inline void Step(int k) const {
        const int64_t lin = Mul(Clamp16(in_left_[k]), r30_);
        const int64_t rin = Mul(Clamp16(in_right_[k]), r31_);
        // The previous sample is read before the write beside it, and the new one moves from it
        // towards input plus reflection by r2_/32768. With r2_ at 0x6000, a previous sample of 0
        // and a target of 1000, 750 is stored.
        const int64_t a = Rd(kSameLPrev, k);
        const int64_t b = Rd(kSameRPrev, k);
        Wr(kSameL, k, a + Mul(Mul(Rd(kSameSrcL, k), r7_) + lin - a, r2_));
        Wr(kSameR, k, b + Mul(Mul(Rd(kSameSrcR, k), r7_) + rin - b, r2_));
        // The cross pair uses the same filter but runs after the same-side writes, so a tap
        // landing on one of those samples reads the new value. Keep this order.
        const int64_t x = Rd(kCrossLPrev, k);
        Wr(kCrossL, k, x + Mul(Mul(Rd(kCrossSrcL, k), r7_) + lin - x, r2_));
        const int64_t y = Rd(kCrossRPrev, k);
        Wr(kCrossR, k, y + Mul(Mul(Rd(kCrossSrcR, k), r7_) + rin - y, r2_));

        // The delayed all-pass samples are taken before this stage writes; scaled, they are
        // subtracted from the comb sums here, and they are added unscaled into the second stage
        // below.
        const int64_t p = Rd(kApf1LSrc, k);
        const int64_t q = Rd(kApf1RSrc, k);
        const int64_t l = Mul(Rd(kComb1L, k), r3_) + Mul(Rd(kComb2L, k), r4_) + Mul(Rd(kComb3L, k), r5_) +
                          Mul(Rd(kComb4L, k), r6_) - Mul(p, r8_);
        const int64_t r = Mul(Rd(kComb1R, k), r3_) + Mul(Rd(kComb2R, k), r4_) + Mul(Rd(kComb3R, k), r5_) +
                          Mul(Rd(kComb4R, k), r6_) - Mul(q, r8_);
        Wr(kApf1L, k, l);
        Wr(kApf1R, k, r);

        // The all-pass results go on unclamped into the second stage and the output.
        const int64_t st = Rd(kApf2LSrc, k);
        const int64_t tt = Rd(kApf2RSrc, k);
        const int64_t l2 = p + Mul(l, r8_) - Mul(st, r9_);
        const int64_t r2 = q + Mul(r, r8_) - Mul(tt, r9_);
        Wr(kApf2L, k, l2);
        Wr(kApf2R, k, r2);

        out_left_[k] = static_cast<int32_t>(Mul(depth_left_, st + Mul(l2, r9_)));
        out_right_[k] = static_cast<int32_t>(Mul(tt + Mul(r2, r9_), depth_right_));
    }

private:
    // The shift rounds down, not towards zero: -1 times 16384 gives -1.
    static int64_t Mul(int64_t a, int64_t b) { return (a * b) >> 15; }
    int64_t Rd(int t, int k) const {
        int16_t v;
        // Copying two bytes avoids an unaligned int16_t access when the area starts on an odd
        // address.
        std::memcpy(&v, p_[t] + 2 * k, 2);
        return v;
    }
    void Wr(int t, int k, int64_t value) const {
        // Only the stored copy saturates; the caller's wider value is left as it was.
        const int16_t v = static_cast<int16_t>(Clamp16(value));
        std::memcpy(p_[t] + 2 * k, &v, 2);
    }

    uint8_t* p_[kTapCount];
    const int64_t r2_, r3_, r4_, r5_, r6_, r7_, r8_, r9_, r30_, r31_, depth_left_, depth_right_;
    const int32_t* in_left_;
    const int32_t* in_right_;
    int32_t* out_left_;
    int32_t* out_right_;
};

// Depths play no part here: with both at 0 the ring keeps stepping and only the output is silent,
// unlike the test in Vantor_ReverbIsActive.
bool Running(const ReverbState& s) { return s.enabled && s.buffer && s.length > 0; }

}  // namespace

extern "C" {

void Vantor_ReverbInit(void) {
    if (!rvb_mutex) rvb_mutex = Vantor_MutexCreate();
    Guard g;
    std::memset(rvb, 0, sizeof rvb);
    // Address 0 is a possible start of a work area, so -1 stands for none.
    for (ReverbState& s : rvb) s.area_address = -1;
}

void Vantor_ReverbSetPreset(int core, int preset, uint32_t effect_end_address) {
    if (core < 0 || core > 1 || preset < 0 || preset >= kPresets) return;
    Guard g;
    ReverbState& s = rvb[core];
    const uint32_t size = kReverbSize[preset];
    // The old area is dropped first, so a preset that gets no memory leaves the core without a
    // ring and TickBlock writes zeros. Enable and depths are kept.
    s.buffer = nullptr;
    s.length = 0;
    s.position = 0;
    s.area_address = -1;
    // The sum is formed in 64 bits so an end address of 0xFFFFFFFF does not wrap to 0, and the
    // test keeps the start from going below 0. End 0x1FFFF with preset 1 gives start 0x20000 -
    // 0x26C0 = 0x1D940.
    if (preset != 0 && uint64_t(effect_end_address) + 1 >= size) {
        const uint32_t start = effect_end_address + 1 - size;
        if (uint8_t* area = Vantor_SpuRamPointer(start, size)) {
            std::memset(area, 0, size);
            s.buffer = area;
            s.length = static_cast<int32_t>(size / 2);
            s.area_address = static_cast<int32_t>(start);
        }
    }
    for (int r = 0; r < kRegisters; ++r) {
        const uint16_t v = kReverbPreset[r][preset];
        // Offsets count in units of four samples: 0x04D6 becomes 4952, inside preset 1's ring of
        // 4960. Coefficients are reread as signed, so 0xBED0 becomes -16688.
        s.reg[r] = IsOffsetRegister(r) ? int32_t(v) * 4 : int32_t(int16_t(v));
    }
    ComputeTaps(s);
}

void Vantor_ReverbSetDepth(int core, int16_t left, int16_t right) {
    if (core < 0 || core > 1) return;
    Guard g;
    rvb[core].depth_left = left;
    rvb[core].depth_right = right;
}

void Vantor_ReverbSetEnable(int core, int enable) {
    if (core < 0 || core > 1) return;
    Guard g;
    rvb[core].enabled = enable != 0;
}

void Vantor_ReverbClearWorkArea(int core) {
    if (core < 0 || core > 1) return;
    Guard g;
    ReverbState& s = rvb[core];
    if (s.buffer) std::memset(s.buffer, 0, size_t(s.length) * 2);
    s.position = 0;
}

int Vantor_ReverbIsActive(int core) {
    if (core < 0 || core > 1) return 0;
    Guard g;
    const ReverbState& s = rvb[core];
    return s.enabled && s.buffer && s.length > 0 && (s.depth_left != 0 || s.depth_right != 0);
}

void Vantor_ReverbLock(void) { Vantor_MutexLock(rvb_mutex); }
void Vantor_ReverbUnlock(void) { Vantor_MutexUnlock(rvb_mutex); }

void Vantor_ReverbTick(int core, int32_t in_left, int32_t in_right, int32_t* out_left, int32_t* out_right) {
    int32_t ol = 0, or_ = 0;
    if (core >= 0 && core <= 1) {
        Guard g;
        VantorReverb::TickBlock(core, &in_left, &in_right, &ol, &or_, 1);
    }
    if (out_left) *out_left = ol;
    if (out_right) *out_right = or_;
}

}  // extern "C"

namespace VantorReverb {

void TickBlock(int core, const int32_t* in_left, const int32_t* in_right, int32_t* out_left, int32_t* out_right,
               int count) {
    if (core < 0 || core > 1) return;
    ReverbState& s = rvb[core];
    if (!Running(s)) {
        for (int k = 0; k < count; ++k) out_left[k] = out_right[k] = 0;
        return;
    }
    // Each pass covers the steps up to the next wrap, at least one because the position stays
    // below the length. A new Runner is then built, since its pointers hold for one stretch only.
    // A count of 256 with room for 100 runs 100 steps, then looks again.
    for (int k = 0; k < count;) {
        const int run = std::min(count - k, Runner::Room(s));
        const Runner runner(s, in_left + k, in_right + k, out_left + k, out_right + k);
        for (int j = 0; j < run; ++j) runner.Step(j);
        Runner::Advance(s, run);
        k += run;
    }
}

uint32_t PresetSize(int preset) { return preset >= 0 && preset < kPresets ? kReverbSize[preset] : 0; }

int32_t WorkAreaAddress(int core) {
    if (core < 0 || core > 1) return -1;
    Guard g;
    return rvb[core].area_address;
}

int32_t RingLength(int core) {
    if (core < 0 || core > 1) return 0;
    Guard g;
    return rvb[core].length;
}

}  // namespace VantorReverb
