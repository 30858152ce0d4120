// Synthetic sound data: tones, HXD headers of banks and streams, looping
// samples, interleaved stream bodies, and a measure of how strongly a tone
// sounds in rendered output.
#pragma once

#include "game/sound/snd_bank.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TestSound {

using Pcm = std::vector<int16_t>;

// A sine of `samples` samples with a period of `period` samples.
Pcm Sine(size_t samples, double period, double amplitude, double phase = 0.0);

// A sound record at full volume and base pitch 4096 (48000 Hz) with a
// sustaining envelope; loop and end are bytes from the start for banks and
// blocks for streams.
SOUND_INFO Record(int32_t start, uint8_t flags, int32_t loop, int32_t end, int16_t pan = 64);

// An HXD header holding the records; streams also give their packet size.
std::vector<uint8_t> HxdHeader(const std::vector<SOUND_INFO>& records, uint32_t packet = 0);

// The pcm encoded with its first block marked loop start and its last block
// loop end + repeat, so that the voice loops over all of it.
std::vector<uint8_t> LoopingSample(const Pcm& pcm);

// A stream body: each channel encoded, then interleaved a packet per
// channel; the channels' lengths are rounded up to whole packets.
std::vector<uint8_t> StreamBody(const std::vector<Pcm>& channels, uint32_t packet);

// The mean power of a tone of `period` samples in one channel (0 left, 1
// right) of interleaved stereo, over `count` frames from frame `from`
// (Goertzel, normalised so that a full-scale sine gives about 0.5).
double TonePower(const std::vector<int16_t>& stereo, int channel, double period, size_t from, size_t count);

}  // namespace TestSound
