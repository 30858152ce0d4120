// LZARI: LZSS matches over a 4,096-byte ring coded with an adaptive
// arithmetic coder, the compression inside Action Replay MAX save archives.
// The encoder finds matches through a 3-byte hash holding the latest position
// of each hash; its output is a plain LZARI stream. The decoder checks the
// stream as it goes and throws VantorSave::ArchiveError with a fixed sentence
// on a damaged one.
#pragma once

#include "vantor/vantor_save_archive_error.h"
#include "vantor/vantor_save_bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace VantorSave {

// The adaptive symbol model (0 to 255 literals, 256 to 313 match lengths 3
// to 60) that encoder and decoder keep in step.
struct LzariModel {
    static constexpr int kSymbols = 314;
    static constexpr uint32_t kMaxCum = 32767;

    std::array<uint16_t, kSymbols + 1> freq;
    std::array<uint16_t, kSymbols + 1> cum;
    std::array<uint16_t, kSymbols> char_to_sym;
    std::array<uint16_t, kSymbols + 1> sym_to_char;

    LzariModel();
    // Counts symbol s once more, keeping the symbols sorted by frequency.
    void Update(int s);
};

// Cumulative values of the fixed position model: 4,097 entries, the total
// (28,568) first and 0 last.
const std::array<uint32_t, 4097>& LzariPositionCum();

class Lzari {
public:
    static constexpr uint32_t kQ1 = 1u << 15, kQ2 = 2 * kQ1, kQ3 = 3 * kQ1, kQ4 = 4 * kQ1;
    static constexpr int kRing = 4096;
    static constexpr int kLongest = 60;

    // The whole stream for `input`, from a fresh coder.
    static Bytes Encode(const Bytes& input);
    // Exactly `expected` bytes decoded from `stream`; throws on a damaged
    // stream. Bytes after the last one needed are ignored.
    static Bytes Decode(const uint8_t* stream, size_t length, size_t expected);

    // Narrows the interval to [lower, upper) of `total` and emits the bits
    // that are settled.
    void EncodeRange(uint32_t lower, uint32_t upper, uint32_t total);
    // Codes symbol s (1 to 314) of `model` and updates the model.
    void EncodeSymbol(LzariModel& model, int s);
    // Codes a match position (distance - 1, 0 to 4,095).
    void EncodePosition(uint32_t position);
    // Ends the stream and hands it over.
    Bytes Finish();

private:
    void PutBit(unsigned bit);
    void EmitWithPending(unsigned bit);

    uint32_t low_ = 0;
    uint32_t high_ = kQ4;
    uint32_t pending_ = 0;
    Bytes out_;
    uint8_t byte_ = 0;
    int bits_in_byte_ = 0;
};

}  // namespace VantorSave
