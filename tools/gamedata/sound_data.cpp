/*
 * Makes sound inputs and measures sound output. Sine supplies samples that LoopingSample or
 * StreamBody turns into ADPCM through TestAdpcm::Encode, Record and HxdHeader build the header
 * that describes them, and TonePower measures one tone in interleaved stereo.
 */
#include "tools/gamedata/sound_data.h"

#include "tools/gamedata/psx_adpcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TestSound {

// The amplitude must stay within the 16-bit range, since the rounded value is narrowed without
// clamping.
Pcm Sine(size_t samples, double period, double amplitude, double phase) {
    Pcm pcm(samples);
    for (size_t i = 0; i < samples; ++i)
        pcm[i] = int16_t(std::lround(amplitude * std::sin(2.0 * M_PI * double(i) / period + phase)));
    return pcm;
}

SOUND_INFO Record(int32_t start, uint8_t flags, int32_t loop, int32_t end, int16_t pan) {
    // The values are positional and must follow the member order of SOUND_INFO.
    return SOUND_INFO{0, start, 4096, 128, 0x00FF, 0x1FC0, flags, 0, pan, loop, end};
}

std::vector<uint8_t> HxdHeader(const std::vector<SOUND_INFO>& records, uint32_t packet) {
    std::vector<uint8_t> h(HXD_HEADER_BYTES + records.size() * sizeof(SOUND_INFO), 0);
    const uint32_t count = uint32_t(records.size());
    std::memcpy(&h[HXD_COUNT_OFFSET], &count, 4);
    std::memcpy(&h[HXD_PACKET_OFFSET], &packet, 4);
    // With no records there is no byte at the header's end to index, so the copy is skipped.
    if (!records.empty()) std::memcpy(&h[HXD_HEADER_BYTES], records.data(), records.size() * sizeof(SOUND_INFO));
    return h;
}

std::vector<uint8_t> LoopingSample(const Pcm& pcm) {
    std::vector<uint8_t> bytes = TestAdpcm::Encode(pcm, 0, TestAdpcm::kEnd | TestAdpcm::kRepeat).bytes;
    // Byte 1 is the first block's flag byte. OR keeps the end and repeat flags when the whole
    // sample is one block; pcm must not be empty.
    bytes[1] |= TestAdpcm::kLoopStart;
    return bytes;
}

std::vector<uint8_t> StreamBody(const std::vector<Pcm>& channels, uint32_t packet) {
    // A packet of 2048 bytes holds 128 blocks, or 3584 samples. The packet size must be a nonzero
    // multiple of 16, as it divides below and blocks must not be split.
    const size_t samples_per_packet = packet / 16 * 28;
    std::vector<std::vector<uint8_t>> encoded;
    size_t packets = 0;
    for (const Pcm& pcm : channels) {
        Pcm padded = pcm;
        padded.resize((pcm.size() + samples_per_packet - 1) / samples_per_packet * samples_per_packet, 0);
        // Encoded in one go, so the predictor's history runs on across packet borders.
        encoded.push_back(TestAdpcm::Encode(padded).bytes);
        packets = std::max(packets, encoded.back().size() / packet);
    }
    std::vector<uint8_t> body;
    for (size_t p = 0; p < packets; ++p)
        for (const std::vector<uint8_t>& e : encoded) {
            // A channel that has run out still fills its turn with a zero packet, which keeps the
            // others at a fixed stride.
            const size_t from = p * packet;
            if (from + packet <= e.size())
                body.insert(body.end(), e.begin() + long(from), e.begin() + long(from + packet));
            else
                body.insert(body.end(), packet, 0);
        }
    return body;
}

double TonePower(const std::vector<int16_t>& stereo, int channel, double period, size_t from, size_t count) {
    const double w = 2.0 * M_PI / period;
    const double k = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < count && 2 * (from + i) + size_t(channel) < stereo.size(); ++i) {
        const double x = stereo[2 * (from + i) + size_t(channel)] / 32768.0;
        // A resonator tuned to the tone: only the last two states are kept, and the power is taken
        // from them after the loop.
        const double s = x + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    // A sine of amplitude A leaves a power near (A * count / 2) squared, so this gives about A * A
    // / 2: 0.5 at full scale, 0.125 at half.
    return count ? 2.0 * power / (double(count) * double(count)) : 0.0;
}

}  // namespace TestSound
