/*
 * Checks time keeping at its carries and limits: play time counted in frames, the console clock's
 * BCD fields, and a value that moves by a delta between two bounds. The video mode is shared
 * state, so the test that changes it puts it back.
 */
#include "game/common/play_time.h"

#include <gtest/gtest.h>

#include "game/system/sys_wrk.h"

namespace {

bool Same(const PLAY_TIME& a, const PLAY_TIME& b) {
    return a.hour == b.hour && a.minute == b.minute && a.second == b.second && a.frame == b.frame;
}

TEST(PlayTime, AddCarriesAndStopsAtTheLimit) {
    PLAY_TIME t = {0, 0, 59, 29};
    PlayTimeAdd(&t, 1);
    EXPECT_TRUE(Same(t, PLAY_TIME{0, 1, 0, 0}));
    // At 30 frames a second this is one hour, one second and 15 frames.
    PlayTimeAdd(&t, 30 * 3600 + 45);
    EXPECT_TRUE(Same(t, PLAY_TIME{1, 1, 1, 15}));

    t = {99, 59, 58, 29};
    PlayTimeAdd(&t, 1);
    EXPECT_TRUE(Same(t, PLAY_TIME{99, 59, 59, 0}));
    PlayTimeAdd(&t, 1000);
    EXPECT_TRUE(Same(t, PLAY_TIME{99, 59, 59, 0}));

    t = {99, 59, 0, 0};
    // The hour does not fit, so the result is the limit itself with its frame at 0, not a partial
    // carry.
    PlayTimeAdd(&t, 30 * 3600);
    EXPECT_TRUE(Same(t, PLAY_TIME{99, 59, 59, 0}));
}

TEST(PlayTime, MaxAndHms) {
    const PLAY_TIME a = {1, 0, 0, 0}, b = {0, 59, 59, 29}, c = {1, 0, 0, 0};
    EXPECT_EQ(PlayTimeMax(&a, &b), &a);
    EXPECT_EQ(PlayTimeMax(&b, &a), &a);
    // Equal times have no later one, which is reported as null.
    EXPECT_EQ(PlayTimeMax(&a, &c), nullptr);

    int hms[3];
    const uint8_t mode = GetSysWrk()->video_mode;
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    PlayTimeToHms(hms, 108000);
    EXPECT_EQ(hms[0], 1);
    EXPECT_EQ(hms[1], 0);
    EXPECT_EQ(hms[2], 0);
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    // PAL counts 25 frames a second: 108000 / 25 = 4320 seconds, or 1:12:00, against 3600 seconds
    // at NTSC's 30.
    PlayTimeToHms(hms, 108000);
    EXPECT_EQ(hms[0], 1);
    EXPECT_EQ(hms[1], 12);
    EXPECT_EQ(hms[2], 0);
    GetSysWrk()->video_mode = mode;
}

TEST(ConsoleClock, BcdAndComparison) {
    sceCdCLOCK c{};
    c.second = 0x59;
    c.minute = 0x07;
    c.hour = 0x23;
    c.day = 0x31;
    c.month = 0x12;
    c.year = 0x99;
    int v[6];
    CdClockBcdToInt(v, &c);
    EXPECT_EQ(v[0], 99);
    EXPECT_EQ(v[1], 12);
    EXPECT_EQ(v[2], 31);
    EXPECT_EQ(v[3], 23);
    EXPECT_EQ(v[4], 7);
    EXPECT_EQ(v[5], 59);

    int w[6] = {99, 12, 31, 23, 7, 58};
    EXPECT_EQ(CdClockIntMax(v, w), v);
    EXPECT_EQ(CdClockIntMax(w, v), v);
    w[5] = 59;
    EXPECT_EQ(CdClockIntMax(v, w), nullptr);

    int now[6];
    CdClockReadInt(now);
    EXPECT_GE(now[1], 1);
    EXPECT_LE(now[1], 12);
}

TEST(WrkVariable, ClampsAndReportsState) {
    // 120 + 16 is cut to 128. The states seen are 2 rising, 0 at the top, 3 falling and 1 at the
    // bottom.
    CWrkVariable<int, 0, 128> f{120, 16};
    EXPECT_EQ(f.GetState(), 2);
    f.Work();
    EXPECT_EQ(f.value, 128);
    EXPECT_EQ(f.GetState(), 0);
    f.delta = -100;
    f.Work();
    EXPECT_EQ(f.GetState(), 3);
    f.Work();
    EXPECT_EQ(f.value, 0);
    EXPECT_EQ(f.GetState(), 1);
}

}  // namespace
