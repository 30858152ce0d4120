#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

#include <gtest/gtest.h>

namespace {

// The record as its first user finds it, taken before any case runs: the
// cases before this one change it.
const SYS_WRK g_first_seen = *GetSysWrk();

TEST(SysWrk, StartsAsTheConsoleLeftIt) {
    SYS_WRK* w = GetSysWrk();
    EXPECT_EQ(w, GetSysWrk());
    EXPECT_EQ(g_first_seen.frame_count, 0);
    EXPECT_EQ(g_first_seen.video_mode, 2);
    EXPECT_EQ(g_first_seen.language, 2);
    EXPECT_EQ(GetSystemLanguage(), 2);  // the host is always English
}

TEST(SysWrk, LanguageIndexAndFrameTimeScale) {
    SYS_WRK* w = GetSysWrk();
    const int want[] = {0, 0, 0, 1, 2, 3, 4};
    for (int setting = 0; setting <= 6; ++setting) {
        w->language = setting;
        EXPECT_EQ(w->GetLanguage(), want[setting]) << setting;
    }
    w->language = 2;

    for (uint8_t mode : {2, 3, 80}) {
        w->video_mode = mode;
        EXPECT_EQ(GetPALMode(), mode == 3);
        EXPECT_EQ(GetFrameTimeScale(), mode == 3 ? 1.2f : 1.0f);
    }
    w->video_mode = 2;
}

TEST(SysWrk, SoftResetCountNeedsTheWholeChordUnlocked) {
    SYS_WRK* w = GetSysWrk();
    const uint16_t chord = PAD_L1 | PAD_L2 | PAD_R1 | PAD_R2 | PAD_START | PAD_SELECT;
    pad_wrk[0].held = chord | PAD_CROSS;  // other buttons do not matter
    w->soft_reset_count = 0;
    for (int i = 0; i < 59; ++i) w->CheckSoftReset();
    EXPECT_FALSE(w->IsSoftResetCountOver());
    w->CheckSoftReset();
    EXPECT_TRUE(w->IsSoftResetCountOver());

    pad_wrk[0].held = chord & ~PAD_SELECT;
    w->CheckSoftReset();
    EXPECT_EQ(w->soft_reset_count, 0);

    pad_wrk[0].held = chord;
    w->soft_reset_lock = 1;
    for (int i = 0; i < 100; ++i) w->CheckSoftReset();
    EXPECT_FALSE(w->IsSoftResetCountOver());
    // The locked frames count as the first held one once the lock is gone.
    w->soft_reset_lock = 0;
    for (int i = 0; i < 58; ++i) w->CheckSoftReset();
    EXPECT_FALSE(w->IsSoftResetCountOver());
    w->CheckSoftReset();
    EXPECT_TRUE(w->IsSoftResetCountOver());
    pad_wrk[0].held = 0;
    w->soft_reset_count = 0;
}

}  // namespace
