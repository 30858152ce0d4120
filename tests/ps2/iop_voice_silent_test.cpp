// Without a usable audio device the system runs silent: nothing is mixed and
// key on drops voices at once, so they never report an end or an interrupt.
#include "ps2/iop_voice.h"

#include "ps2/libsd.h"
#include "support/child.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

namespace {

// SDL picks its audio driver once, and a silent mixer stays silent for the
// rest of the process: the case runs in a child started for it.
void VoicesDroppedAtKeyOn() {
    // An overriding hint, not the environment: SDL keeps its own copy of the
    // environment once anything has read it, and the test runner sets a driver.
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, "vantor-no-such-driver", SDL_HINT_OVERRIDE);
    ASSERT_EQ(sceSdInit(0), 0);
    EXPECT_EQ(VantorVoice::OutputDevice(), 0u);

    sceSdSetAddr(SD_CORE_1 | SD_VOICE(4) | SD_VA_SSA, 0x2000);
    sceSdSetAddr(SD_CORE_1 | SD_VOICE(4) | SD_VA_LSAX, 0x3000);
    sceSdSetSwitch(SD_CORE_1 | SD_S_KON, 1u << 4);
    EXPECT_EQ(Vantor_VoiceIsPlaying(1, 4), 0);
    EXPECT_EQ(sceSdGetAddr(SD_CORE_1 | SD_VOICE(4) | SD_VA_NAX), 0x3000u);
    EXPECT_EQ(sceSdGetSwitch(SD_CORE_1 | SD_S_ENDX), 0u);

    // The register layer still works as a register image.
    sceSdSetParam(SD_CORE_1 | SD_VOICE(4) | SD_VP_PITCH, 0x800);
    EXPECT_EQ(sceSdGetParam(SD_CORE_1 | SD_VOICE(4) | SD_VP_PITCH), 0x800);
    static uint8_t ring[2048];
    EXPECT_EQ(sceSdBlockTrans(1, 0x10, ring, sizeof ring), 0);
    EXPECT_EQ(sceSdBlockTransStatus(1, 0), uint32_t(uintptr_t(ring)));

    // A second initialisation does not try again.
    EXPECT_EQ(sceSdInit(0), 0);
    EXPECT_EQ(VantorVoice::OutputDevice(), 0u);
}

TEST_CHILD_ACTION("mixer-silent", VoicesDroppedInChild) {
    VoicesDroppedAtKeyOn();
    return TestChild::ChecksStatus();
}

TEST(MixerSilent, NoDeviceMeansVoicesAreDroppedAtKeyOn) { EXPECT_TRUE(TestChild::Passed("mixer-silent")); }

}  // namespace
