// Field timing against an injected clock: the counter runs in nanoseconds,
// sleeping advances it, and every read moves it on by a microsecond so that
// the final spin ends.
#include "ps2/gs_vblank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "ps2/libgraph.h"
#include "vantor/vantor_prim.h"

namespace {

using Vantor::GS::VblankLimiter;
using Vantor::GS::WaitForVblank;

uint64_t g_now = 0;
uint64_t g_frequency = 1000000000;
uint64_t Counter() { return g_now += 1000; }
uint64_t Frequency() { return g_frequency; }
void Sleep(uint64_t ns) { g_now += ns; }

class GsVblank : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = 1000000000;
        g_frequency = 1000000000;
        VantorGsVblankTest::SetClock(Counter, Frequency, Sleep);
        sceGsResetGraph(0, 1, SCE_GS_NTSC, 1);
    }
    void TearDown() override { VantorGsVblankTest::SetClock(nullptr, nullptr, nullptr); }
};

TEST_F(GsVblank, PeriodFollowsTheOutputMode) {
    struct Case {
        short omode;
        int64_t period;
    };
    for (const Case& c : {Case{SCE_GS_PAL, 20000000}, Case{SCE_GS_NTSC, 16666666}, Case{80, 16666666}}) {
        sceGsResetGraph(0, 1, c.omode, 1);
        EXPECT_EQ(Vantor::GS::VblankPeriodNs(), c.period);
        VblankLimiter l{g_frequency, g_now};
        const uint64_t start = l.deadline;
        for (int i = 1; i <= 3; ++i) {
            WaitForVblank(l, Vantor::GS::VblankPeriodNs());
            EXPECT_EQ(l.deadline, start + static_cast<uint64_t>(i * c.period)) << c.omode;
            EXPECT_GE(g_now, l.deadline);
            EXPECT_LT(g_now, l.deadline + 10000);  // ends within the counter's steps
        }
    }
}

TEST_F(GsVblank, StallRestartsTheScheduleInsteadOfBursting) {
    VblankLimiter l{g_frequency, g_now};
    std::vector<uint64_t> ends;
    WaitForVblank(l, 16666666);
    ends.push_back(g_now);
    g_now += 100000000;  // the host stalls for 100 ms
    for (int i = 0; i < 3; ++i) {
        WaitForVblank(l, 16666666);
        ends.push_back(g_now);
    }
    // One late field at once, then a full period between the others.
    EXPECT_LT(ends[1] - ends[0], 100000000u + 100000u);
    EXPECT_GE(ends[2] - ends[1], 16600000u);
    EXPECT_GE(ends[3] - ends[2], 16600000u);
    EXPECT_LT(ends[3] - ends[2], 16700000u);
}

TEST_F(GsVblank, SyncVKeepsItsOwnSchedule) {
    const uint64_t start = g_now;
    EXPECT_EQ(sceGsSyncV(0), 1);
    EXPECT_GE(g_now, start + 16666666);  // the first wait lasts one period
    EXPECT_LT(g_now, start + 16666666 + 20000);
    EXPECT_EQ(sceGsSyncV(0), 1);
    EXPECT_GE(g_now, start + 2 * 16666666);

    // No counter: whole-millisecond sleeps of the period.
    g_frequency = 0;
    VantorGsVblankTest::SetClock(Counter, Frequency, Sleep);
    const uint64_t before = g_now;
    sceGsResetGraph(0, 1, SCE_GS_PAL, 1);
    EXPECT_EQ(sceGsSyncV(0), 1);
    EXPECT_EQ(g_now - before, 20000000u + 1000u);  // one counter read
}

// The callback in flight when it is replaced: sceGsSyncVCallback returns
// only once it has finished, so that what it uses may then go. Runs on the
// real clock, last, since the vblank thread then keeps running.
std::atomic<int> g_callback_stage{0};  // 1 running, 2 done
std::atomic<bool> g_replaced{false};

int SlowCallback(int) {
    int idle = 0;
    if (!g_callback_stage.compare_exchange_strong(idle, 1)) return 0;
    // A replacement that does not wait returns long before the bound.
    const uint64_t end = Vantor_GetTicksMs() + 300;
    while (!g_replaced.load() && Vantor_GetTicksMs() < end) Vantor_Sleep(1);
    g_callback_stage = 2;
    return 0;
}

TEST(GsVblankThread, ReplacingTheCallbackWaitsForTheOneRunning) {
    VantorGsVblankTest::SetClock(nullptr, nullptr, nullptr);
    sceGsSyncVCallback(SlowCallback);
    const uint64_t end = Vantor_GetTicksMs() + 5000;
    while (g_callback_stage.load() == 0 && Vantor_GetTicksMs() < end) Vantor_Sleep(1);
    ASSERT_GE(g_callback_stage.load(), 1);
    EXPECT_EQ(sceGsSyncVCallback(nullptr), SlowCallback);
    g_replaced = true;
    EXPECT_EQ(g_callback_stage.load(), 2);
}

}  // namespace
