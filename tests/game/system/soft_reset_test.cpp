// A hundred soft resets over a synthetic data set, each after a few frames of
// the boot chain: the kernel's threads and semaphores, the IOP heap and the
// emptied system heaps end where they were.
#include "game/system/gamemain.h"

#include "game/iop/iop.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "ps2/eekernel.h"
#include "ps2/iop_voice.h"
#include "tools/gamedata/sound_data.h"
#include "support/sound_system.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_pacing.h"

#include "support/child.h"
#include "support/kernel_slots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The boot chain starts the whole system over a data folder of its own, which
// a process does once: the case runs in a child started for it.
void AHundredResets() {
    TestSound::DataSet set;
    set.Add(SND_DEFAULT_BANK, TestSound::LoopingSample(TestSound::Sine(8 * 28, 32, 6000)));
    set.Add(SND_DEFAULT_BANK + 1, TestSound::HxdHeader({TestSound::Record(0, 0x21, 0, 128)}));
    TestData::TempDir dir;
    set.Write(dir.path());
    setenv("VANTOR_DATA_DIR", dir.folder().c_str(), 1);
    VantorVoice::InitDetached();
    VantorRendererTest::StartWithoutDevice();
    Vantor_SetVBlankWaitOverride(1);
    ASSERT_TRUE(InitMainSystem());

    auto cycle = [](int frames) {
        GameSystemStart();
        for (int f = 0; f < frames; ++f) GameSystemFrame();
        GameSystemEnd();
    };
    // The first cycle makes what lives for the whole process.
    cycle(8);
    const int semaphores = TestKernel::FreeSemaphores();
    const int threads = TestKernel::FreeThreads();
    const int iop_heap = heapCtrlMemSize(GetIopHeapWrkP());
    const int system_heap = heapCtrlMemSize(GetSystemHeapWrkP());
    const int object_heap = heapCtrlMemSize(GetCppHeapWrkP());
    int deepest = 0;
    for (int i = 0; i < 100; ++i) {
        GameSystemStart();
        for (int f = 0; f < 2 + i % 7; ++f) {
            GameSystemFrame();
            const GPHASE_NODE* leaf = GetGPhaseCtrl()->leaf;
            if (leaf != nullptr && leaf->phase > deepest) deepest = leaf->phase;
        }
        GameSystemEnd();
    }
    // The language choice waits for the player, so no cycle gets past it.
    EXPECT_GE(deepest, 2) << "the boot reached the language choice";
    EXPECT_EQ(TestKernel::FreeSemaphores(), semaphores);
    EXPECT_EQ(TestKernel::FreeThreads(), threads);
    EXPECT_EQ(heapCtrlMemSize(GetIopHeapWrkP()), iop_heap);
    EXPECT_EQ(heapCtrlMemSize(GetSystemHeapWrkP()), system_heap);
    EXPECT_EQ(heapCtrlMemSize(GetCppHeapWrkP()), object_heap);
    EXPECT_EQ(GetGPhaseCtrl()->root, nullptr);
}

TEST_CHILD_ACTION("soft-reset-hundred", HundredResetsInChild) {
    AHundredResets();
    return TestChild::ChecksStatus();
}

TEST(SoftReset, AHundredResetsLeakNothing) { EXPECT_TRUE(TestChild::Passed("soft-reset-hundred")); }

}  // namespace
