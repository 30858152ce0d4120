#include "vantor/vantor_save_lzari.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace VantorSaveLzariCases {

using VantorSave::ArchiveError;
using VantorSave::Bytes;
using VantorSave::Lzari;
using VantorSave::LzariModel;

Bytes RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (uint8_t& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

Bytes Text(size_t n) {
    static const std::string words[] = {"ghost ", "camera ", "the ", "manor ", "film\n", "of ", "candle "};
    std::mt19937 rng(7);
    std::string s;
    while (s.size() < n) s += words[rng() % 7];
    s.resize(n);
    return Bytes(s.begin(), s.end());
}

// A stream made step by step: literals are bytes, a match is {length,
// distance}.
struct Step {
    int literal = -1;
    int length = 0, distance = 0;
};

Bytes HandMade(const std::vector<Step>& steps) {
    Lzari coder;
    LzariModel model;
    for (const Step& s : steps) {
        if (s.literal >= 0) {
            coder.EncodeSymbol(model, model.char_to_sym[s.literal]);
        } else {
            coder.EncodeSymbol(model, model.char_to_sym[253 + s.length]);
            coder.EncodePosition(static_cast<uint32_t>(s.distance - 1));
        }
    }
    return coder.Finish();
}

Bytes Decode(const Bytes& stream, size_t expected) { return Lzari::Decode(stream.data(), stream.size(), expected); }

std::string DecodeError(const Bytes& stream, size_t expected) {
    try {
        Decode(stream, expected);
    } catch (const ArchiveError& e) {
        return e.what();
    }
    return "";
}

TEST(SaveLzari, ModelsStartAsPublished) {
    const LzariModel m;
    EXPECT_EQ(m.cum[0], 314);
    EXPECT_EQ(m.cum[314], 0);
    EXPECT_EQ(m.freq[0], 0);
    EXPECT_EQ(m.char_to_sym[0], 1);
    EXPECT_EQ(m.sym_to_char[314], 313);
    EXPECT_EQ(VantorSave::LzariPositionCum()[0], 28568u);
    EXPECT_EQ(VantorSave::LzariPositionCum()[4096], 0u);
}

TEST(SaveLzari, RoundTrips) {
    Bytes far = RandomBytes(4096, 3);
    far.insert(far.end(), far.begin(), far.begin() + 100);
    const struct {
        const char* name;
        Bytes input;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"two bytes", {0x00, 0xFF}},
        {"run", Bytes(1000, 0x5A)},
        {"text", Text(20000)},
        {"random 64 KiB", RandomBytes(65536, 11)},
        {"distance 4096", far},
    };
    for (const auto& c : cases) {
        const Bytes stream = Lzari::Encode(c.input);
        EXPECT_EQ(Decode(stream, c.input.size()), c.input) << c.name;
    }
    EXPECT_LT(Lzari::Encode(Text(20000)).size(), 10000u);
}

TEST(SaveLzari, EncoderChoosesLiteralsAndLongestLatestMatches) {
    // One and two bytes are literals only.
    EXPECT_EQ(Lzari::Encode({0x41}), HandMade({{0x41}}));
    EXPECT_EQ(Lzari::Encode({0x00, 0xFF}), HandMade({{0x00}, {0xFF}}));
    // A run is one literal, then matches at distance 1 of up to 60 bytes.
    EXPECT_EQ(Lzari::Encode(Bytes(200, 'a')),
              HandMade({{'a'}, {-1, 60, 1}, {-1, 60, 1}, {-1, 60, 1}, {-1, 19, 1}}));
    // Two bytes left after a literal are too short to match.
    EXPECT_EQ(Lzari::Encode(Bytes(3, 'a')), HandMade({{'a'}, {'a'}, {'a'}}));
}

TEST(SaveLzari, DecoderReadsHandMadeStreams) {
    // A match 4,096 back reads the byte about to be overwritten.
    const Bytes ring = RandomBytes(4096, 5);
    std::vector<Step> steps;
    for (uint8_t b : ring) steps.push_back({b});
    steps.push_back({-1, 10, 4096});
    Bytes expected = ring;
    expected.insert(expected.end(), ring.begin(), ring.begin() + 10);
    EXPECT_EQ(Decode(HandMade(steps), expected.size()), expected);

    // Before anything is written the ring holds spaces.
    EXPECT_EQ(Decode(HandMade({{'x'}, {-1, 5, 100}, {'y'}}), 7), (Bytes{'x', ' ', ' ', ' ', ' ', ' ', 'y'}));
}

TEST(SaveLzari, DecoderChecksTheStream) {
    const Bytes input = Text(3000);
    Bytes stream = Lzari::Encode(input);

    // Spare bytes after the stream are ignored.
    Bytes padded = stream;
    padded.insert(padded.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    EXPECT_EQ(Decode(padded, input.size()), input);

    // The final zero bits may be missing: they read as 0.
    while (!stream.empty() && stream.back() == 0) stream.pop_back();
    EXPECT_EQ(Decode(stream, input.size()), input);

    // A stream cut short reads zeros for 32 bits, then fails.
    EXPECT_EQ(DecodeError(Bytes(stream.begin(), stream.begin() + 100), input.size()),
              "Truncated MAX compressed stream.");
    EXPECT_EQ(DecodeError({}, 1000), "Truncated MAX compressed stream.");

    // A match longer than the bytes still expected.
    EXPECT_EQ(DecodeError(HandMade({{'a'}, {-1, 60, 1}}), 30), "MAX match exceeds expanded size.");
    EXPECT_EQ(Decode(HandMade({{'a'}, {-1, 60, 1}}), 61), Bytes(61, 'a'));
}

}  // namespace VantorSaveLzariCases
