/*
 * Runs the game's sound system inside a test program, with time and audio output driven by hand.
 * System objects register themselves when constructed, and the first Start merges their files into
 * one folder and initialises the system once for the whole process. After that a test advances the
 * game side with Frame, the sound ticks and the mixer with PlayFrame or the Render functions, and
 * waits for other threads through polling loops with a shared time limit.
 */
#include "support/sound_system.h"

#include "game/file/fileload.h"
#include "game/iop/iop.h"
#include "game/sound/ee_iop.h"
#include "game/system/gamemain.h"
#include "ps2/iop_host.h"
#include "ps2/iop_voice.h"
#include "ps2/libsd.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_prim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <random>

namespace TestSound {

namespace {

constexpr uint64_t kWaitMs = 20000;

// aligned_alloc wants a size that is a multiple of the alignment, so 100 becomes 128. A size of
// zero or less gives null.
void* Alloc(int size) { return size > 0 ? std::aligned_alloc(64, (size_t(size) + 63) & ~size_t(63)) : nullptr; }

}  // namespace

// The generator's sequence is fixed by the C++ standard, so one seed gives the same bytes on every
// run.
Bytes Noise(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = uint8_t(rng());
    return b;
}

// Repeats a 24-byte run of words and cuts it at exactly n bytes, in mid-word if need be.
Bytes Text(size_t n) {
    static const char* const words[] = {"ghost ", "camera ", "manor ", "film "};
    Bytes b;
    for (size_t i = 0; b.size() < n; ++i)
        for (const char* w = words[i % 4]; *w && b.size() < n; ++w) b.push_back(uint8_t(*w));
    return b;
}

// The allocators are set after SystemONSettings so that its values cannot replace them.
EEIOP_DEF GameDef() {
    EEIOP_DEF d;
    SystemONSettings(&d);
    d.malloc = Alloc;
    d.free = std::free;
    return d;
}

// Only the first call does anything; later ones return its result and ignore their folder. The
// definition is static, so the pointer given to ee_iopInit stays valid after the return.
bool StartSystem(const std::string& folder) {
    static bool started = false;
    static bool ok = false;
    if (started) return ok;
    started = true;
    setenv("VANTOR_DATA_DIR", folder.c_str(), 1);
    VantorVoice::InitDetached();
    VantorIopSndTest::SetManualTicks(true);
    static EEIOP_DEF def = GameDef();
    ok = ee_iopInit(&def) == 1;
    return ok;
}

namespace {

struct Shared {
    std::vector<System*> systems;
    bool started = false;
    bool ok = false;
    DataSet set;
};

// A function-local static is built on first use, so System objects at namespace scope can register
// whatever order their source files are initialised in.
Shared& Common() {
    static Shared shared;
    return shared;
}

bool SameFile(const DataFile& a, const DataFile& b) {
    return a.bytes == b.bytes && a.compressed == b.compressed && a.in_image == b.in_image && a.loose == b.loose &&
           a.dir == b.dir && a.name == b.name;
}

}  // namespace

// Just stores the pointer and callbacks; fill runs at the first Start, so the object must still
// exist then.
System::System(const std::function<void(DataSet&)>& fill, const std::function<void(const std::filesystem::path&)>& extra)
    : set(Common().set), fill_(fill), extra_(extra) {
    Common().systems.push_back(this);
}

// The first call starts the system for every registered System, and all of them share its result.
// Two sets may hold the same file number if the files are equal in every compared field; otherwise
// the test fails.
bool System::Start() {
    Shared& shared = Common();
    if (!shared.started) {
        shared.started = true;
        shared.ok = true;
        for (System* system : shared.systems) {
            DataSet own;
            system->fill_(own);
            system->included_ = true;
            for (const auto& [number, file] : own.Files()) {
                const auto there = shared.set.Files().find(number);
                if (there != shared.set.Files().end() && !SameFile(there->second, file)) {
                    ADD_FAILURE() << "two data sets of this program hold file " << number << " with other contents";
                    shared.ok = false;
                }
                // The assignment carries over the fields that Add is not given, such as dir and
                // name.
                shared.set.Add(number, file.bytes, file.compressed) = file;
            }
        }
        static TestData::TempDir dir;
        // Write stands on the left so that an earlier conflict does not skip it; the StartSystem
        // call below is ordered likewise.
        shared.ok = shared.set.Write(dir.path()) && shared.ok;
        // The extra callbacks run once the files are written and before the system starts, so they
        // can still change the folder.
        for (System* system : shared.systems)
            if (system->extra_) system->extra_(dir.path());
        shared.ok = StartSystem(dir.folder()) && shared.ok;
    }
    if (!included_) {
        ADD_FAILURE() << "this data set was made after the system started: declare every System of the program at "
                         "namespace scope";
        return false;
    }
    return shared.ok;
}

uint32_t StreamState(int stream) {
    Vantor_IopBklEnter();
    const uint32_t state = IopRetBuffer()->stream[stream][0];
    Vantor_IopBklLeave();
    return state;
}

uint32_t PcmState(int stream) {
    Vantor_IopBklEnter();
    const uint32_t state = IopRetBuffer()->pcm[stream][0];
    Vantor_IopBklLeave();
    return state;
}

namespace {

// Frames of the mixer's current block that Render has handed out.
int g_block_offset = 0;

}  // namespace

// Output is interleaved stereo, two samples per frame. The block offset stays right only while all
// rendering goes through here.
std::vector<int16_t> Render(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    EXPECT_EQ(VantorVoice::Render(out.data(), frames), frames);
    g_block_offset = int((g_block_offset + int64_t(frames)) % VantorVoice::kBlockFrames);
    return out;
}

void FinishBlock() {
    if (g_block_offset > 0) Render(VantorVoice::kBlockFrames - g_block_offset);
}

// Renders at most one block at a time, so no piece crosses more than one block boundary before the
// wait.
std::vector<int16_t> RenderStreams(int frames) {
    std::vector<int16_t> out;
    while (int(out.size()) < 2 * frames) {
        const int n = std::min(VantorVoice::kBlockFrames, frames - int(out.size() / 2));
        const std::vector<int16_t> block = Render(n);
        out.insert(out.end(), block.begin(), block.end());
        // The handler disarms the core that fired; the voice thread arms
        // it again once the half is refilled.
        EXPECT_TRUE(WaitUntil([] { return !VantorIopStreamTest::InterruptUnanswered(); }));
    }
    return out;
}

// One game frame, then its ticks, then its audio: 66 ticks make 33 ms, and 1600 samples per
// channel are 1/30 s at 48 kHz.
std::vector<int16_t> PlayFrame() {
    constexpr int kTicksPerFrame = 66;  // 500-microsecond ticks in 1/30 s
    constexpr int kSamplesPerFrame = 1600;
    Frame();
    for (int t = 0; t < kTicksPerFrame; ++t) VantorIopSndTest::Tick();
    return RenderStreams(kSamplesPerFrame);
}

// The condition is tested before each frame, so nothing is played if it already holds. The
// rendered audio is dropped.
bool PlayUntil(const std::function<bool()>& done) {
    // Bounded by time, not by frames: the loader thread that brings the
    // banks in may be slow to get a core on a busy machine.
    const uint64_t end = Vantor_GetTicksMs() + kWaitMs;
    while (!done()) {
        if (Vantor_GetTicksMs() > end) return false;
        PlayFrame();
    }
    return true;
}

std::string LogText() {
    Vantor_LogFlush();
    const char* path = Vantor_LogPath();
    return path ? TestData::ReadText(path) : std::string();
}

// Counts matches that do not overlap: "aa" occurs twice in "aaaa". The text must not be empty, as
// the search advances by its length.
size_t LogCount(const std::string& text) {
    const std::string log = LogText();
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++n;
    return n;
}

void Frame() { ee_iopMain(); }

// Requests a file load just to have the body called from its completion callback, then blocks
// until the body is done. A negative handle returns false without waiting.
bool RunOnLoader(int file, const std::function<void()>& body) {
    struct Job {
        const std::function<void()>* body;
        std::atomic<bool> done{false};
    } job;
    job.body = &body;
    static Bytes buffer(1 << 20);
    const int handle = FileLoadReqEE(file, buffer.data(), 0, [](void*, void* argument) {
        auto* j = static_cast<Job*>(argument);
        (*j->body)();
        // Set last, so the waiting thread sees everything the body wrote once it reads true.
        j->done = true;
    }, &job);
    return handle >= 0 && WaitUntil([&] { return job.done.load(); });
}

// Runs no frames or ticks while it polls, so the condition must come true through another thread.
bool WaitUntil(const std::function<bool()>& done) {
    const uint64_t end = Vantor_GetTicksMs() + kWaitMs;
    while (!done()) {
        if (Vantor_GetTicksMs() > end) return false;
        Vantor_Sleep(1);
    }
    return true;
}

// Like WaitUntil but runs the game side between polls, for conditions that need ee_iopMain; it
// neither ticks nor renders.
bool FramesUntil(const std::function<bool()>& done) {
    const uint64_t end = Vantor_GetTicksMs() + kWaitMs;
    while (!done()) {
        if (Vantor_GetTicksMs() > end) return false;
        Frame();
        Vantor_Sleep(1);
    }
    return true;
}

}  // namespace TestSound
