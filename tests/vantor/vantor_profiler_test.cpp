/*
 * Drives the profiler with a hand-moved clock and checks the window statistics and the stutter log
 * against exact figures. A frame runs from begin, through phases, counters and vblank pacing, to
 * the start of the renderer and the end of the frame; consuming the statistics then returns what
 * was folded and empties the window. The clock variable is shared by the cases and never set back,
 * so they rely on differences in time, not on absolute values.
 */
#include "vantor/vantor_profiler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "vantor/vantor_path.h"

namespace {

// One tick is a microsecond.
uint64_t g_now = 1000;
uint64_t Now() { return g_now; }
uint64_t Frequency() { return 1000000; }

std::string StutterPath() {
    char path[1024];
    Vantor_PathResolveUser("vantor_stutter.log", path, sizeof(path));
    return path;
}

std::vector<std::string> StutterLines() {
    std::vector<std::string> lines;
    std::ifstream in(StutterPath());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A frame of `game_ms` before the renderer starts (of which `vblank_ms`
// waiting) and `renderer_ms` after it.
void Frame(double game_ms, double vblank_ms, double renderer_ms) {
    // The vblank wait is part of `game_ms`, not added to it: Frame(10, 5, 6) lasts 16 ms, and its
    // workload is 10 - 5 + 6 = 11 ms.
    Vantor_ProfilerBeginFrame();
    g_now += static_cast<uint64_t>(game_ms * 1000);
    Vantor_ProfilerRecordVblankPacing(static_cast<uint64_t>(vblank_ms * 1000), 0, 1, 2);
    Vantor_ProfilerBeginRenderer();
    g_now += static_cast<uint64_t>(renderer_ms * 1000);
    Vantor_ProfilerEndFrame();
}

class Profiler : public ::testing::Test {
protected:
    void SetUp() override {
        VantorProfilerTest::SetClock(Now, Frequency);
        VantorProfilerTest::ResetStutterLog();
        Vantor_ProfilerReset();
        unsetenv("VANTOR_STUTTER_MS");
        std::remove(StutterPath().c_str());
    }
    void TearDown() override { VantorProfilerTest::SetClock(nullptr, nullptr); }
};

TEST_F(Profiler, FoldsFramesIntoTheWindow) {
    Vantor_ProfilerStats stats;
    Vantor_ProfilerConsumeStats(&stats);
    EXPECT_EQ(stats.time[VANTOR_PROFILER_FRAME_TIME].average_ms, 0.0);

    Vantor_ProfilerBeginFrame();
    // The returned start value is handed back when the phase ends. Zero stands for "not measured",
    // as for the phase number 21 and for a phase begun with no frame open.
    const uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_GSUPLOAD);
    EXPECT_NE(phase, 0u);
    g_now += 3000;
    Vantor_ProfilerEndPhase(VANTOR_PHASE_GSUPLOAD, phase);
    EXPECT_EQ(Vantor_ProfilerBeginPhase(21), 0u);
    Vantor_ProfilerAddCounter(3, 5);
    Vantor_ProfilerAddCounter(26, 99);  // ignored
    Vantor_ProfilerRecordVblankPacing(7000, 2, 0, 2);  // drained its vblanks already: a miss
    g_now += 7000;
    Vantor_ProfilerBeginRenderer();
    g_now += 4000;
    Vantor_ProfilerRecordPresentWait(1000);
    Vantor_ProfilerRecordSwapchainAcquire(1);
    Vantor_ProfilerEndFrame();
    const uint64_t late = Vantor_ProfilerBeginPhase(VANTOR_PHASE_SGD);  // no frame open now
    EXPECT_EQ(late, 0u);

    Frame(10, 5, 6);  // starts where the last one ended
    Vantor_ProfilerConsumeStats(&stats);
    // The first frame is 3 + 7 + 4 = 14 ms and the second 10 + 6 = 16 ms.
    EXPECT_DOUBLE_EQ(stats.time[VANTOR_PROFILER_FRAME_TIME].average_ms, (14.0 + 16.0) / 2);
    EXPECT_DOUBLE_EQ(stats.time[VANTOR_PROFILER_FRAME_TIME].maximum_ms, 16.0);
    EXPECT_DOUBLE_EQ(stats.time[VANTOR_PROFILER_GAME_CPU].maximum_ms, 5.0);   // 10 - 5 and 10 - 7
    EXPECT_DOUBLE_EQ(stats.time[VANTOR_PROFILER_WORKLOAD].maximum_ms, 11.0);  // 5 + 6
    EXPECT_DOUBLE_EQ(stats.time[VANTOR_PROFILER_PHASE0 + VANTOR_PHASE_GSUPLOAD].maximum_ms, 3.0);
    EXPECT_EQ(stats.counter[3].maximum, 5u);
    // The second frame adds nothing to the counter but still counts in the average: (5 + 0) / 2.
    EXPECT_DOUBLE_EQ(stats.counter[3].average, 2.5);
    EXPECT_EQ(stats.deadline_misses, 1);
    EXPECT_EQ(stats.acquires, 1);
    EXPECT_EQ(stats.acquire_misses, 1);
    EXPECT_EQ(stats.drained, 2);
    EXPECT_EQ(stats.target, 2);
    // Consuming started a new window, so a second call finds nothing.
    Vantor_ProfilerConsumeStats(&stats);
    EXPECT_EQ(stats.time[VANTOR_PROFILER_FRAME_TIME].maximum_ms, 0.0);
}

TEST_F(Profiler, DropsPhasesAcrossFramesAndFramesWithoutRenderer) {
    Vantor_ProfilerBeginFrame();
    // Left open when its frame ends, so its start value is stale by the time it is handed back.
    // Were it accepted in the later frame, the phase would show 2 ms.
    const uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_MESHCPU);
    g_now += 1000;
    Vantor_ProfilerEndFrame();  // the renderer never started: not folded
    g_now += 1000;
    Vantor_ProfilerReset();
    Vantor_ProfilerBeginFrame();
    Vantor_ProfilerEndPhase(VANTOR_PHASE_MESHCPU, phase);  // begun before this frame
    Vantor_ProfilerBeginRenderer();
    g_now += 1000;
    Vantor_ProfilerEndFrame();
    Vantor_ProfilerStats stats;
    Vantor_ProfilerConsumeStats(&stats);
    EXPECT_EQ(stats.time[VANTOR_PROFILER_PHASE0 + VANTOR_PHASE_MESHCPU].maximum_ms, 0.0);
    EXPECT_DOUBLE_EQ(stats.time[VANTOR_PROFILER_FRAME_TIME].average_ms, 1.0);  // one frame only
}

TEST_F(Profiler, StutterLogThresholdAndLines) {
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // deduce.
    for (const char* value : {static_cast<const char*>(nullptr), "0", "-5"}) {
        if (value) setenv("VANTOR_STUTTER_MS", value, 1);
        VantorProfilerTest::ResetStutterLog();
        // A workload of 100 ms, so nothing but a switched-off threshold can keep the log empty.
        Frame(50, 0, 50);
        EXPECT_TRUE(StutterLines().empty()) << (value ? value : "unset");
    }

    setenv("VANTOR_STUTTER_MS", "20", 1);
    // Comes after setenv so that the next frame reads the new value; it also restarts the frame
    // numbers seen in the lines below.
    VantorProfilerTest::ResetStutterLog();
    Vantor_ProfilerSetFrameNote("room 12");
    Frame(10, 5, 10);   // workload 15 ms
    // 30 - 15 + 5 is exactly the threshold, which shows that the limit itself is logged. The paced
    // time keeps the wait: 30 + 5 = 35 ms.
    Frame(30, 15, 5);   // 20 ms: logged
    Frame(40, 0, 1.5);  // 41.5 ms: logged
    const auto lines = StutterLines();
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 matches at the start of the line only. The number is 2 because the
    // frame below the threshold was counted though not logged.
    EXPECT_EQ(lines[0].rfind("frame 2  work    20.00  paced    35.00  sgd    0.00  meshcpu    0.00", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find("  gpuidle    0.00  pwait    0.00 | room 12"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("frame 3  work    41.50  paced    41.50", 0), 0u) << lines[1];

    // The threshold was read once: changing the variable now changes nothing.
    unsetenv("VANTOR_STUTTER_MS");
    Frame(30, 0, 0);
    EXPECT_EQ(StutterLines().size(), 3u);
}

}  // namespace
