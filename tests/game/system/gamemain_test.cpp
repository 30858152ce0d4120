// The game's life cycle: the soft-reset chord and its lock, the vblank wait,
// the video-mode switch and a start without a file table.
#include "game/system/gamemain.h"

#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "ps2/eekernel.h"
#include "ps2/libgraph.h"
#include "support/gamedata.h"
#include "vantor/vantor_pacing.h"

#include "support/kernel_slots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr uint16_t kChord = PAD_L1 | PAD_L2 | PAD_R1 | PAD_R2 | PAD_START | PAD_SELECT;

TEST(SoftReset, FiresOnTheSixtiethFrameOfTheChordAndNeverUnderTheLock) {
    SYS_WRK* sys = GetSysWrk();
    sys->soft_reset_count = 0;
    sys->soft_reset_lock = 0;
    pad_wrk[0].held = kChord | PAD_CROSS;  // other buttons do not matter
    for (int i = 0; i < 59; ++i) ASSERT_FALSE(SoftResetCheck()) << "frame " << i + 1;
    EXPECT_TRUE(SoftResetCheck());
    sys->soft_reset_count = 0;

    // Letting go of one button for a frame starts the count again.
    for (int i = 0; i < 40; ++i) SoftResetCheck();
    pad_wrk[0].held = kChord & ~PAD_SELECT;
    EXPECT_FALSE(SoftResetCheck());
    pad_wrk[0].held = kChord;
    for (int i = 0; i < 59; ++i) ASSERT_FALSE(SoftResetCheck());
    EXPECT_TRUE(SoftResetCheck());

    // Under the card's lock the chord never fires; released, it counts from 1.
    sys->soft_reset_count = 0;
    sys->soft_reset_lock = 1;
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(SoftResetCheck());
    EXPECT_EQ(sys->soft_reset_count, 1);
    sys->soft_reset_lock = 0;
    for (int i = 0; i < 58; ++i) ASSERT_FALSE(SoftResetCheck());
    EXPECT_TRUE(SoftResetCheck());
    pad_wrk[0].held = 0;
    sys->soft_reset_count = 0;
}

class VBlank : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sceGsResetGraph(0, SCE_GS_NOINTERLACE, VIDEO_MODE_480P, SCE_GS_FRAME);
        GetSysWrk()->video_mode = VIDEO_MODE_480P;
        InitVBlank();
    }
};

TEST_F(VBlank, WaitTakesAtLeastOneFreshVBlank) {
    for (int override : {0, 1, 3}) {
        Vantor_SetVBlankWaitOverride(override);
        const uint64_t before = VantorGameMainTest::VBlankCount();
        WaitVBlank();
        EXPECT_GE(VantorGameMainTest::VBlankCount() - before, 1u) << override;
    }
    // Vblanks that have already passed are counted off the wait, but one
    // fresh vblank is always waited for.
    Vantor_SetVBlankWaitOverride(0);
    for (int i = 0; i < 5; ++i) Vantor_SignalSema(vblank_sema.load());
    const uint64_t before = VantorGameMainTest::VBlankCount();
    WaitVBlank();
    EXPECT_GE(VantorGameMainTest::VBlankCount() - before, 1u);
}

TEST_F(VBlank, ChangingTheModeReplacesTheSemaphoreWithoutUsingOneUp) {
    const int sema = vblank_sema.load();
    const uint64_t before = VantorGameMainTest::VBlankCount();
    ChangeVideoMode(GetSysWrk()->video_mode);  // the current mode: nothing happens
    EXPECT_EQ(vblank_sema.load(), sema);
    EXPECT_LT(VantorGameMainTest::VBlankCount() - before, 3u);

    const int free_before = TestKernel::FreeSemaphores();
    for (int mode : {VIDEO_MODE_NTSC, VIDEO_MODE_480P}) {
        ChangeVideoMode(mode);
        EXPECT_EQ(GetSysWrk()->video_mode, mode);
        EXPECT_GE(vblank_sema.load(), 0);
    }
    EXPECT_EQ(TestKernel::FreeSemaphores(), free_before);
}

TEST(GameSystem, WithoutAFileTableTheSystemDoesNotStart) {
    TestData::TempDir empty;
    setenv("VANTOR_DATA_DIR", empty.folder().c_str(), 1);
    ::testing::internal::CaptureStderr();
    // Only the first start reads the table; this process never starts again.
    EXPECT_FALSE(InitMainSystem());
    ::testing::internal::GetCapturedStderr();
}

}  // namespace
