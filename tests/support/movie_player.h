// The resources a test hands the movie player: every buffer it needs for a
// full-screen movie with sound. The IOP ring and silence buffer come from
// IOP memory once the sound system runs (AttachIop, allocated once per test
// program).
#pragma once

#include "game/mpeg/playpss.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TestMovie {

struct PlayerResources {
    static constexpr int kIopRing = 32 * 1024;

    PlayerResources(size_t demux_size, size_t audio_size);
    PlayerResources(const PlayerResources&) = delete;  // rsrcs points into it
    PlayerResources& operator=(const PlayerResources&) = delete;
    // Sets the IOP fields; the sound system must be running.
    void AttachIop();

    playPssRsrcs rsrcs{};
    std::vector<uint8_t> work, demux, audio, zero, read;
    std::vector<sceIpuRGB32> blocks;
    std::vector<uint32_t> tags;
    uint8_t* iop = nullptr;  // the IOP ring, kIopRing bytes
};

}  // namespace TestMovie
