/*
 * Drives the two root counters from a fake nanosecond clock, so rates, 16-bit writes and the wrap
 * are tested without waiting.
 */
#include "ps2/rootcounter.h"

#include <gtest/gtest.h>

namespace {

uint64_t g_now = 1000000000ull;
uint64_t FakeClock() { return g_now; }

TEST(RootCounters, RatesWritesAndWrap) {
    VantorRcntTest::SetClock(FakeClock);
    Vantor_Rcnt0Write(0);
    Vantor_Rcnt1Write(0);
    g_now += 1000000000ull;  // one second later
    EXPECT_EQ(Vantor_Rcnt0Read(), 15734u);
    EXPECT_EQ(Vantor_Rcnt1Read(), 576000u % 65536u);

    Vantor_Rcnt0Write(0x12345);  // only 16 bits are kept
    EXPECT_EQ(Vantor_Rcnt0Read(), 0x2345u);

    // Counter 0 wraps after 65536 / 15734.264 seconds (about 4.165 s).
    Vantor_Rcnt0Write(0);
    // 4.165 s gives about 65533 counts; one more millisecond adds about 16 and wraps to about 13.
    g_now += 4165000000ull;
    EXPECT_GT(Vantor_Rcnt0Read(), 65000u);
    g_now += 1000000ull;
    EXPECT_LT(Vantor_Rcnt0Read(), 100u);
    VantorRcntTest::SetClock(nullptr);
}

}  // namespace
