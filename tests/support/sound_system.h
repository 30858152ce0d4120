// The file and sound system started over a synthetic data set (file table,
// data image, loose files, compressed containers) with a detached mixer, so
// that tests render sound themselves.
#pragma once

#include "support/gamedata.h"
#include "tools/gamedata/data_set.h"

#include <functional>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct EEIOP_DEF;

namespace TestSound {

using Bytes = std::vector<uint8_t>;

// The data set writer, as the sound tests have always named it.
using TestData::DataFile;
using TestData::DataSet;

// Test bytes: noise from a seed, and text the compressor can shrink.
Bytes Noise(size_t n, uint32_t seed);
Bytes Text(size_t n);

// The game's own start-up record (SystemONSettings) with a malloc-backed
// allocator.
EEIOP_DEF GameDef();

// Points the data folder at `folder` and starts the file and sound system
// once per process: mixer detached, sound ticks by hand. True when the
// start-up reported success.
bool StartSystem(const std::string& folder);

// A data set filled by `fill`, with the system started over it. The system
// starts once per process, so every System of a test program shares one data
// set: each adds its files, and the first Start writes them all to a folder
// of their own and starts the system. A program with more than one System
// declares each at namespace scope, so that all are known before the first
// case starts; two that add the same file number with other contents fail.
struct System {
    // `extra` writes further files into the data folder after the set.
    explicit System(const std::function<void(DataSet&)>& fill,
                    const std::function<void(const std::filesystem::path&)>& extra = {});
    // True when the system runs over a data set that holds this one's files.
    bool Start();
    DataSet& set;  // the shared set, with the sectors it was written at

private:
    std::function<void(DataSet&)> fill_;
    std::function<void(const std::filesystem::path&)> extra_;
    bool included_ = false;
};

// A stream's and a PCM stream's state word in the sound side's reply, read
// under the run lock that their threads write it under.
uint32_t StreamState(int stream);
uint32_t PcmState(int stream);

// The next frames of the mixer as interleaved stereo.
std::vector<int16_t> Render(int frames);

// Renders to the end of the mixer's block that Render left part of, so that
// the next case starts on a block as a fresh mixer does.
void FinishBlock();

// Renders as the mixer thread does: a block at a time, and after a block
// that raised a sound-chip interrupt, waits until every playing disc stream
// whose interrupt fired has refilled its half and armed again, or ended.
std::vector<int16_t> RenderStreams(int frames);

// One game frame with sound: the frame's list goes out, the sound side's
// volume ramp runs a frame's ticks and a frame of sound (1600 stereo frames
// at 30 frames a second) is rendered as RenderStreams does.
std::vector<int16_t> PlayFrame();

// Plays frames (PlayFrame) until `done`, for up to a generous time-out.
bool PlayUntil(const std::function<bool()>& done);

// Everything the log file holds so far (the game's and the port's lines).
std::string LogText();
// How many times the log holds `text` so far.
size_t LogCount(const std::string& text);

// Calls ee_iopMain once (one game frame).
void Frame();

// Runs `body` on the load queue's thread, from the completion callback of a
// load of `file`: while it runs the loader serves nothing, so everything
// body queues is sorted together afterwards. Returns once body has run.
bool RunOnLoader(int file, const std::function<void()>& body);

// Waits up to a generous time-out for `done`, which another thread brings
// about.
bool WaitUntil(const std::function<bool()>& done);

// Waits up to a generous time-out for `done`, sending a frame between checks
// so that the sound side keeps receiving lists.
bool FramesUntil(const std::function<bool()>& done);

}  // namespace TestSound
