// The default sound bank: short plain tones for the four menu sounds the
// boot plays (cursor, cancel, error, decide; sounds 0 to 3).
#include "tools/synthdisc/synthdisc.h"

#include "tools/gamedata/psx_adpcm.h"
#include "tools/gamedata/sound_data.h"

#include <cmath>

namespace SynthDisc {

namespace {

constexpr double kRate = 48000.0;  // the bank's base pitch plays 48000 samples a second

// A tone gliding from one frequency to another, fading out to silence.
TestSound::Pcm Tone(double from_hz, double to_hz, double seconds, double amplitude) {
    const size_t n = size_t(seconds * kRate);
    TestSound::Pcm pcm(n);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / double(n);
        phase += 2.0 * M_PI * (from_hz + (to_hz - from_hz) * t) / kRate;
        const double envelope = std::min(1.0, double(i) / 96.0) * (1.0 - t);
        pcm[i] = int16_t(std::lround(amplitude * envelope * std::sin(phase)));
    }
    return pcm;
}

}  // namespace

void AddSound(TestData::DataSet& set) {
    const TestSound::Pcm tones[4] = {
        Tone(1200, 1200, 0.05, 9000),  // cursor
        Tone(700, 400, 0.12, 9000),    // cancel
        Tone(220, 180, 0.30, 8000),    // error
        Tone(900, 1500, 0.10, 9000),   // decide
    };
    Bytes body;
    std::vector<SOUND_INFO> records;
    for (const TestSound::Pcm& pcm : tones) {
        const Bytes blocks = TestAdpcm::Encode(pcm, 0, TestAdpcm::kEnd).bytes;
        records.push_back(TestSound::Record(int32_t(body.size()), 0x01, 0, int32_t(blocks.size())));
        body.insert(body.end(), blocks.begin(), blocks.end());
    }
    set.Add(kDefaultBank, body).name = "se_default.bd";
    set.Add(kDefaultBank + 1, TestSound::HxdHeader(records)).name = "se_default.hd";
}

}  // namespace SynthDisc
