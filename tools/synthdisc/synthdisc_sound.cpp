// The sound banks the road keeps: the default bank, short plain tones for the
// four menu sounds the boot plays (cursor, cancel, error, decide; sounds 0 to
// 3); the finder's bank, which play loads at its start (a soft tick for each
// of its twenty sounds, rising with the number); and the first room's
// background sound (a low hum).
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

// A bank of the tones, sound n the n-th.
void AddBank(TestData::DataSet& set, uint32_t file, const std::vector<TestSound::Pcm>& tones, const std::string& name) {
    Bytes body;
    std::vector<SOUND_INFO> records;
    for (const TestSound::Pcm& pcm : tones) {
        const Bytes blocks = TestAdpcm::Encode(pcm, 0, TestAdpcm::kEnd).bytes;
        records.push_back(TestSound::Record(int32_t(body.size()), 0x01, 0, int32_t(blocks.size())));
        body.insert(body.end(), blocks.begin(), blocks.end());
    }
    set.Add(file, body).name = name + ".bd";
    set.Add(file + 1, TestSound::HxdHeader(records)).name = name + ".hd";
}

}  // namespace

void AddSound(TestData::DataSet& set) {
    const TestSound::Pcm tones[4] = {
        Tone(1200, 1200, 0.05, 9000),  // cursor
        Tone(700, 400, 0.12, 9000),    // cancel
        Tone(220, 180, 0.30, 8000),    // error
        Tone(900, 1500, 0.10, 9000),   // decide
    };
    AddBank(set, kDefaultBank, {std::begin(tones), std::end(tones)}, "se_default");
    std::vector<TestSound::Pcm> finder;
    for (int n = 0; n < kFinderBankSounds; ++n) finder.push_back(Tone(600 + 40 * n, 600 + 40 * n, 0.04, 6000));
    AddBank(set, kFinderBank, finder, "se_finder");
    AddBank(set, kFirstRoomBackgroundBank, {Tone(110, 110, 1.0, 2500)}, "se_room_1");
}

}  // namespace SynthDisc
