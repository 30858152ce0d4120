// The profiler history ring, the follow range, the summary's text and the
// plotting layer's axis fitting and ring reading.
#include <gtest/gtest.h>
#include <implot_layer.h>

#include <string>

#include "vantor/debug/vantor_ui.h"
#include "vantor/debug/vantor_ui_history.h"
#include "vantor/debug/vantor_ui_summary.h"

namespace VantorUiProfilerCases {

// Slot 0 of the timings is the frame time, which AppendHistory stores as frame_avg. The tests use
// it as a label to tell one sample from another.
VantorUi::PerformanceStats WithFrameAverage(double ms) {
    VantorUi::PerformanceStats stats{};
    stats.profiler.time[0].average_ms = ms;
    return stats;
}

// The history is one global ring, so it is emptied on both sides of each test.
class History : public ::testing::Test {
protected:
    void SetUp() override { VantorUi::ClearHistory(); }
    void TearDown() override { VantorUi::ClearHistory(); }
};

TEST_F(History, TheHundredAndTwentyFirstSampleOverwritesTheFirst) {
    // The last two arguments are a clock reading and its ticks per second. The first sample sets
    // the origin, so sample i lies at (1000 + 1000i - 1000) / 1000 = i seconds. Number 120 finds
    // the 120 slots full and goes into slot 0, which leaves slot 1 as both the next to write and
    // the oldest.
    for (int i = 0; i < 121; ++i) VantorUi::AppendHistory(WithFrameAverage(i), 1000 + 1000u * i, 1000);
    EXPECT_EQ(VantorUi::HistoryCount(), 120);
    EXPECT_EQ(VantorUi::HistoryNext(), 1);
    EXPECT_EQ(VantorUi::HistoryOffset(), 1);
    EXPECT_DOUBLE_EQ(VantorUi::HistorySamples()[0].frame_avg, 120.0);
    EXPECT_DOUBLE_EQ(VantorUi::OldestSample().frame_avg, 1.0);
    EXPECT_DOUBLE_EQ(VantorUi::OldestSample().time, 1.0);
    EXPECT_DOUBLE_EQ(VantorUi::NewestSample().time, 120.0);
    // read as the plots read it: oldest to newest
    for (int i = 0; i < 120; ++i) {
        // The last step shows the wrap: i = 119 with offset 1 gives 120, which wraps to slot 0,
        // where frame_avg is 120 = 119 + 1.
        const int index = VantorPlot::RingIndex(i, VantorUi::HistoryCount(), VantorUi::HistoryOffset());
        EXPECT_DOUBLE_EQ(VantorUi::HistorySamples()[index].frame_avg, i + 1.0);
    }
}

TEST_F(History, OneSampleFollowsOverASecond) {
    VantorUi::AppendHistory(WithFrameAverage(1), 5000, 1000);
    double lo = 0, hi = 0;
    // A single sample at time 0 would give a range with no width, so it is widened to one second.
    // The next sample lies at (7500 - 5000) / 1000 = 2.5 and the range then ends there.
    VantorUi::FollowRange(lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(hi, 1.0);
    VantorUi::AppendHistory(WithFrameAverage(1), 7500, 1000);
    VantorUi::FollowRange(lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(hi, 2.5);
}

TEST_F(History, ClearingStartsAgainAtTimeZeroAndAnEarlierClockResetsTheOrigin) {
    VantorUi::AppendHistory(WithFrameAverage(1), 5000, 1000);
    VantorUi::AppendHistory(WithFrameAverage(1), 6000, 1000);
    VantorUi::ClearHistory();
    EXPECT_EQ(VantorUi::HistoryCount(), 0);
    // Clearing also forgets the time origin, so this reading becomes the new zero and does not
    // count from 5000.
    VantorUi::AppendHistory(WithFrameAverage(1), 9000, 1000);
    EXPECT_DOUBLE_EQ(VantorUi::NewestSample().time, 0.0);
    // 4000 is earlier than the origin of 9000. The readings are unsigned, so subtracting would
    // wrap to an enormous time; the origin moves to this reading instead.
    VantorUi::AppendHistory(WithFrameAverage(1), 4000, 1000);  // before the origin
    EXPECT_DOUBLE_EQ(VantorUi::NewestSample().time, 0.0);
    // A frequency of 0 would mean dividing by zero, so the sample is given time 0.
    VantorUi::AppendHistory(WithFrameAverage(1), 4500, 0);  // no frequency
    EXPECT_DOUBLE_EQ(VantorUi::NewestSample().time, 0.0);
}

TEST_F(History, PausingKeepsTheRecordButAddsNoSample) {
    VantorUi::g_pause_performance_history = true;
    VantorUi::SetPerformanceStats(WithFrameAverage(3));
    // The fixture does not reset this flag, so the test turns it off itself; left on, it would
    // stop later tests from collecting samples.
    VantorUi::g_pause_performance_history = false;
    EXPECT_EQ(VantorUi::HistoryCount(), 0);
    EXPECT_DOUBLE_EQ(VantorUi::GetPerformanceStats().profiler.time[0].average_ms, 3.0);
    VantorUi::SetPerformanceStats(WithFrameAverage(4));
    EXPECT_EQ(VantorUi::HistoryCount(), 1);
    // Puts a blank record back, since ClearHistory empties only the samples. The sample this call
    // adds goes away in TearDown.
    VantorUi::SetPerformanceStats(VantorUi::PerformanceStats{});
}

TEST(HistorySample, DerivedSeries) {
    VantorUi::PerformanceStats stats{};
    // The pacing target counts fields of a 60 Hz display, so 2 gives 2 x 1000 / 60 = 33.333 ms,
    // and 0 further down gives 0 ms.
    stats.profiler.target = 2;
    stats.profiler.counter[4].average = 10;
    // The ideal number of draws is commands minus joins. Here 10 - 12 would be negative and is
    // held at 0, while the sky figures give 9 - 4 = 5.
    stats.profiler.counter[7].average = 12;  // more joins than commands
    stats.profiler.counter[11].average = 9;
    stats.profiler.counter[14].average = 4;
    // These two are byte counts that are added and shown in KiB: (2048 + 512) / 1024 = 2.5.
    stats.profiler.counter[6].average = 2048;
    stats.profiler.counter[13].average = 512;
    VantorUi::ProfilerHistorySample s{};
    VantorUi::FillHistorySample(stats, s);
    EXPECT_NEAR(s.pacing_target, 33.333, 0.001);
    EXPECT_DOUBLE_EQ(s.billboard_ideal_draws, 0.0);
    EXPECT_DOUBLE_EQ(s.sky_ideal_draws, 5.0);
    EXPECT_DOUBLE_EQ(s.combined_kib, 2.5);
    stats.profiler.target = 0;
    VantorUi::FillHistorySample(stats, s);
    EXPECT_DOUBLE_EQ(s.pacing_target, 0.0);
}

TEST(Summary, FirstLine) {
    VantorUi::PerformanceStats stats{};
    stats.present_fps = 60;
    // No game frames means no ratio, so present/frame shows 0.00 instead of a division by zero.
    // Negative camera and geometry values mean there is no figure, and each prints as two dashes.
    EXPECT_EQ(VantorUi::SummaryFirstLine(stats, -1.0f, -0.5f),
              "Game 0.0 FPS | Present 60.0 FPS | present/frame 0.00 | cam --/tick | geo --");
    stats.game_fps = 30;
    // 60 presents over 30 game frames give 2.00. 2.25 lies exactly between two one-decimal values
    // and prints as 2.2, because printf rounds such a tie to the even digit.
    EXPECT_EQ(VantorUi::SummaryFirstLine(stats, 2.25f, 0.5f),
              "Game 30.0 FPS | Present 60.0 FPS | present/frame 2.00 | cam 2.2/tick | geo 50%");
}

// Looks for a whole line wherever it stands, so the tests do not depend on the order of the lines
// in between; only the first and last are checked by position.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines) {
        if (l == line) return true;
    }
    return false;
}

TEST(Summary, PerFrameFiguresDivideByAtLeastOneFrame) {
    VantorUi::PerformanceStats stats{};
    // game_frames is still 0 here, so the totals are divided by 1 and appear unchanged: 40 units
    // and 20 draws. With 4 frames the same totals give 10 and 5.
    stats.resident_units = 40;
    stats.resident_draws = 20;
    stats.gs_uploads = 30;
    stats.gs_upload_bytes = 2048;
    std::vector<std::string> lines = VantorUi::SummaryDetailLines(stats);
    EXPECT_TRUE(HasLine(lines, "Resident 0 meshes 0.0 MiB | 40 units -> 20 draws/frame | built 0"));
    EXPECT_TRUE(HasLine(lines, "GS uploads 30.0/frame 2 KB/frame | model TRI2 skipped 0.0/frame replayed 0.0/frame | bound 0"));
    EXPECT_TRUE(HasLine(lines, "Animated unique 0 | expansion avoided 0 | 0.00x smaller"));
    stats.game_frames = 4;
    stats.animated_vertices = 100;
    stats.animated_expanded_vertices_avoided = 100;
    lines = VantorUi::SummaryDetailLines(stats);
    EXPECT_TRUE(HasLine(lines, "Resident 0 meshes 0.0 MiB | 10 units -> 5 draws/frame | built 0"));
    EXPECT_TRUE(HasLine(lines, "Animated unique 100 | expansion avoided 100 | 3.00x smaller"));
    EXPECT_EQ(lines.front(), "CPU timing avg / 1s max (ms)");
    EXPECT_EQ(lines.back(), "Font 0/0 | new 0 | inv 0");
}

// data range, constraint -> shown range
struct FitCase {
    // The first four values go into FitRange and the last two must come out. A minimum above the
    // maximum, such as 1e9 and -1e9, is how an axis that has seen no data looks.
    double data_min, data_max, limit_min, limit_max;
    double shown_min, shown_max;
};

class AxisFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(AxisFit, ShowsTheDataWithinTheConstraint) {
    const FitCase& c = GetParam();
    // The data is first held within the limits, then a range without width is opened to 1. So
    // -4..-2 above a floor of 0 becomes 0..0 and is shown as 0..1, and flat data at 5 is shown as
    // 5..6.
    const VantorPlot::Range r = VantorPlot::FitRange(c.data_min, c.data_max, c.limit_min, c.limit_max);
    EXPECT_DOUBLE_EQ(r.min, c.shown_min);
    EXPECT_DOUBLE_EQ(r.max, c.shown_max);
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisFit,
                         ::testing::Values(FitCase{2, 8, 0, 1e300, 2, 8},        // inside
                                           FitCase{-3, 8, 0, 1e300, 0, 8},       // never below 0
                                           FitCase{5, 5, 0, 1e300, 5, 6},        // flat: a span of 1
                                           FitCase{-4, -2, 0, 1e300, 0, 1},      // all below the floor
                                           FitCase{1e9, -1e9, 0, 1e300, 0, 1},   // no data
                                           FitCase{0, 10, -1e300, 4, 0, 4}));    // upper limit

// The slot is (index + offset) modulo count, so 119 + 1 in a ring of 120 gives 0. A negative
// offset has to wrap upwards, -1 in a ring of 5 giving 4, and an empty ring answers 0 without
// dividing by its count.
TEST(RingIndex, ReadsFromTheOffsetAndWraps) {
    EXPECT_EQ(VantorPlot::RingIndex(0, 120, 1), 1);
    EXPECT_EQ(VantorPlot::RingIndex(119, 120, 1), 0);
    EXPECT_EQ(VantorPlot::RingIndex(3, 5, 0), 3);
    EXPECT_EQ(VantorPlot::RingIndex(0, 5, -1), 4);
    EXPECT_EQ(VantorPlot::RingIndex(0, 0, 3), 0);
}

}  // namespace VantorUiProfilerCases
