/*
 * Compresses and expands byte strings with LZ matching followed by adaptive arithmetic coding.
 * Encode turns the input into literals and matches, narrows an interval for each symbol and match
 * position, and writes the bits that become certain. Decode follows the same interval from the
 * stream and rebuilds the bytes through a ring buffer. Both sides must update their LzariModel
 * with the same symbols in the same order, or the rest of the stream decodes wrongly. Symbol codes
 * below 256 are literals, and a match of length n has code 253 + n.
 */
#include "vantor/vantor_save_lzari.h"

#include <algorithm>
#include <vector>

namespace VantorSave {

// Symbols count from 1 and all start with frequency 1. The cumulative table falls from kSymbols to
// 0, and symbol s owns the span from cum[s] up to cum[s - 1].
LzariModel::LzariModel() {
    // Stops the search in Update: real symbols have a frequency of at least 1, so the walk down
    // ends before index 0.
    freq[0] = 0;
    for (int s = 1; s <= kSymbols; ++s) {
        freq[s] = 1;
        char_to_sym[s - 1] = static_cast<uint16_t>(s);
        sym_to_char[s] = static_cast<uint16_t>(s - 1);
    }
    sym_to_char[0] = 0;
    for (int k = 0; k <= kSymbols; ++k) cum[k] = static_cast<uint16_t>(kSymbols - k);
}

void LzariModel::Update(int s) {
    // Halves the frequencies before the total outgrows kMaxCum. Rounding up (5 to 3, 1 to 1) keeps
    // each symbol codable.
    if (cum[0] >= kMaxCum) {
        uint32_t sum = 0;
        for (int i = kSymbols; i > 0; --i) {
            cum[i] = static_cast<uint16_t>(sum);
            freq[i] = static_cast<uint16_t>((freq[i] + 1) / 2);
            sum += freq[i];
        }
        cum[0] = static_cast<uint16_t>(sum);
    }
    // Finds the first symbol of equal frequency and trades places with it, so the table stays
    // sorted after the increment. With frequencies 3, 2, 2, 2 and s = 4, i becomes 2 and the
    // result is 3, 3, 2, 2.
    int i = s;
    while (freq[i] == freq[i - 1]) --i;
    if (i < s) {
        const uint16_t ci = sym_to_char[i], cs = sym_to_char[s];
        sym_to_char[i] = cs;
        sym_to_char[s] = ci;
        char_to_sym[ci] = static_cast<uint16_t>(s);
        char_to_sym[cs] = static_cast<uint16_t>(i);
    }
    ++freq[i];
    while (--i >= 0) ++cum[i];
}

// Fixed weights for match positions, favouring near ones: position 0 weighs 10000 / 201 = 49,
// position 4095 only 10000 / 4296 = 2.
const std::array<uint32_t, 4097>& LzariPositionCum() {
    static const std::array<uint32_t, 4097> table = [] {
        std::array<uint32_t, 4097> t{};
        t[4096] = 0;
        for (int i = 4096; i >= 1; --i) t[i - 1] = t[i] + 10000u / static_cast<uint32_t>(i + 200);
        return t;
    }();
    return table;
}

// ---- Encoding ----

void Lzari::PutBit(unsigned bit) {
    // Bits fill each byte from the top, the order in which LzariBits reads them.
    byte_ = static_cast<uint8_t>(byte_ | (bit << (7 - bits_in_byte_)));
    if (++bits_in_byte_ == 8) {
        out_.push_back(byte_);
        byte_ = 0;
        bits_in_byte_ = 0;
    }
}

void Lzari::EmitWithPending(unsigned bit) {
    PutBit(bit);
    // Pending steps were undecided around the middle, and each resolves to the opposite bit: bit 0
    // with two pending writes 0, 1, 1.
    for (; pending_ > 0; --pending_) PutBit(bit ^ 1u);
}

void Lzari::EncodeRange(uint32_t lower, uint32_t upper, uint32_t total) {
    const uint32_t range = high_ - low_;
    // high_ goes first because both formulas need the old low_.
    high_ = low_ + range * upper / total;
    low_ = low_ + range * lower / total;
    for (;;) {
        if (high_ <= kQ2) {
            EmitWithPending(0);
        } else if (low_ >= kQ2) {
            EmitWithPending(1);
            low_ -= kQ2;
            high_ -= kQ2;
        } else if (low_ >= kQ1 && high_ <= kQ3) {
            // The interval straddles the middle but lies within the two inner quarters. The bit is
            // not known yet, so it is counted and written with the next certain one.
            ++pending_;
            low_ -= kQ1;
            high_ -= kQ1;
        } else {
            break;
        }
        low_ += low_;
        high_ += high_;
    }
}

void Lzari::EncodeSymbol(LzariModel& model, int s) {
    EncodeRange(model.cum[s], model.cum[s - 1], model.cum[0]);
    model.Update(s);
}

void Lzari::EncodePosition(uint32_t position) {
    const auto& pos_cum = LzariPositionCum();
    EncodeRange(pos_cum[position + 1], pos_cum[position], pos_cum[0]);
}

Bytes Lzari::Finish() {
    // One more pending bit makes the ending name a quarter that lies inside the final interval.
    ++pending_;
    EmitWithPending(low_ < kQ1 ? 0u : 1u);
    // Zeros push out the last partial byte. With 3 bits waiting, 5 zeros complete it and the other
    // 2 start a byte that is pushed below.
    for (int i = 0; i < 7; ++i) PutBit(0);
    if (bits_in_byte_ > 0) out_.push_back(byte_);
    bits_in_byte_ = 0;
    byte_ = 0;
    return std::move(out_);
}

namespace {

// Different triples can share a value, so Encode compares the bytes themselves. It reads 3 bytes,
// which the callers' bounds tests ensure.
inline uint32_t LzariHash(const uint8_t* p) { return ((p[0] * 251u + p[1]) * 251u + p[2]) & 0xFFFFu; }

}  // namespace

// Greedy matching against the latest place with the same hash. For "aaaa" it writes the literal a,
// then code 256 (length 3) with position 0 (distance 1).
Bytes Lzari::Encode(const Bytes& input) {
    Lzari coder;
    LzariModel m;
    const size_t n = input.size();
    const uint8_t* b = input.data();
    coder.out_.reserve(n / 2 + 16);
    std::vector<int32_t> latest(65536, -1);
    size_t r = 0;
    while (r < n) {
        size_t length = 1;
        size_t distance = 0;
        if (r + 2 < n) {
            const int32_t q = latest[LzariHash(b + r)];
            // A match farther back than the ring could not be reached by the decoder.
            if (q != -1 && r - static_cast<size_t>(q) <= static_cast<size_t>(kRing)) {
                const size_t limit = std::min<size_t>(kLongest, n - r);
                size_t i = 0;
                while (i < limit && b[r + i] == b[static_cast<size_t>(q) + i]) ++i;
                if (i >= 3) {
                    length = i;
                    distance = r - static_cast<size_t>(q);
                }
            }
        }
        coder.EncodeSymbol(m, length == 1 ? m.char_to_sym[b[r]] : m.char_to_sym[253 + length]);
        if (length > 1) coder.EncodePosition(static_cast<uint32_t>(distance - 1));
        // Positions inside a match are recorded too, so later searches find the nearest candidate.
        for (size_t p = r; p < r + length && p + 2 < n; ++p) latest[LzariHash(b + p)] = static_cast<int32_t>(p);
        r += length;
    }
    return coder.Finish();
}

// ---- Decoding ----

namespace {

class LzariBits {
public:
    LzariBits(const uint8_t* data, size_t length) : data_(data), bits_(static_cast<uint64_t>(length) * 8) {}
    unsigned Next() {
        if (at_ >= bits_) {
            // Up to 32 zero bits are supplied past the end, because the decoder reads ahead of the
            // symbol it is working on. The next request is refused.
            if (at_ - bits_ >= 32) Refuse("Truncated MAX compressed stream.");
            ++at_;
            return 0;
        }
        const unsigned bit = (data_[at_ >> 3] >> (7 - (at_ & 7))) & 1u;
        ++at_;
        return bit;
    }

private:
    const uint8_t* data_;
    uint64_t bits_;
    uint64_t at_ = 0;
};

struct LzariDecoder {
    LzariBits bits;
    uint32_t low = 0, high = Lzari::kQ4, value = 0;

    void Check() const {
        // Also guarantees a nonzero range for the division in Decode.
        if (!(low < high && low <= value && value < high)) Refuse("Invalid MAX arithmetic stream.");
    }
    // The index i in [1, last] with table[i] <= x < table[i - 1].
    template <typename Table>
    static uint32_t Search(const Table& table, uint32_t last, uint32_t x) {
        uint32_t i = 1, j = last;
        while (i < j) {
            const uint32_t k = (i + j) / 2;
            if (table[k] > x) i = k + 1;
            else j = k;
        }
        return i;
    }
    template <typename Table>
    uint32_t Decode(const Table& table, uint32_t last) {
        Check();
        const uint32_t total = table[0];
        const uint32_t range = high - low;
        // Inverts the encoder's truncating division. With low 0, range 100 and total 3, the bound
        // for 1 is 33, and value 33 gives (34 * 3 - 1) / 100 = 1, where plain 33 * 3 / 100 would
        // give 0.
        const uint32_t x = ((value - low + 1) * total - 1) / range;
        const uint32_t i = Search(table, last, x);
        high = low + range * table[i - 1] / total;
        low = low + range * table[i] / total;
        for (;;) {
            if (low >= Lzari::kQ2) {
                value -= Lzari::kQ2;
                low -= Lzari::kQ2;
                high -= Lzari::kQ2;
            } else if (low >= Lzari::kQ1 && high <= Lzari::kQ3) {
                value -= Lzari::kQ1;
                low -= Lzari::kQ1;
                // When high is at most kQ2 nothing is subtracted, and the interval is only doubled
                // below.
                high -= Lzari::kQ1;
            } else if (high > Lzari::kQ2) {
                break;
            }
            low += low;
            high += high;
            value = 2 * value + bits.Next();
        }
        return i;
    }
};

}  // namespace

Bytes Lzari::Decode(const uint8_t* stream, size_t length, size_t expected) {
    LzariDecoder d{LzariBits(stream, length)};
    for (int i = 0; i < 17; ++i) d.value = 2 * d.value + d.bits.Next();
    LzariModel m;
    const auto& pos_cum = LzariPositionCum();
    std::array<uint8_t, kRing> ring;
    ring.fill(0x20);
    // Matches may reach back before the first output byte, so the initial contents of the ring are
    // part of the format.
    for (int i = kRing - kLongest; i < kRing; ++i) ring[i] = 0;
    uint32_t r = kRing - kLongest;
    Bytes out;
    out.reserve(expected);
    while (out.size() < expected) {
        const uint32_t sym = d.Decode(m.cum, LzariModel::kSymbols);
        // Looked up before Update, which may give this symbol number to another character.
        const uint32_t t = m.sym_to_char[sym];
        m.Update(static_cast<int>(sym));
        if (t < 256) {
            out.push_back(static_cast<uint8_t>(t));
            ring[r] = static_cast<uint8_t>(t);
            r = (r + 1) & (kRing - 1);
            continue;
        }
        const size_t match = t - 253;
        const uint32_t position = d.Decode(pos_cum, kRing) - 1;
        // Checked before copying, so the output never grows beyond the expected size.
        if (match > expected - out.size()) Refuse("MAX match exceeds expanded size.");
        // Unsigned wraparound and the mask handle the ring's edge: r = 0 with position 0 gives
        // kRing - 1.
        uint32_t from = (r - position - 1) & (kRing - 1);
        // Goes byte by byte because a match may overlap its own output: at distance 1 each step
        // reads the byte just written.
        for (size_t k = 0; k < match; ++k) {
            const uint8_t c = ring[from];
            out.push_back(c);
            ring[r] = c;
            r = (r + 1) & (kRing - 1);
            from = (from + 1) & (kRing - 1);
        }
    }
    return out;
}

}  // namespace VantorSave
