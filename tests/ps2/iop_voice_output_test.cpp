// The real output path: the default device through SDL (the dummy driver in
// the tests) with the mixer thread "iop_voice" rendering on its own.
#include "ps2/iop_voice.h"

#include "ps2/libsd.h"
#include "support/mixer_voice.h"
#include "tools/gamedata/psx_adpcm.h"
#include "vantor/vantor_prim.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <cstdlib>

namespace {

Vantor_Sema* irq_seen = nullptr;

TEST(MixerOutput, KeyedVoicePlaysThroughTheDeviceAndRaisesItsInterrupt) {
    SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
    irq_seen = Vantor_SemaCreate(0);
    std::vector<TestAdpcm::Block> loop(8, TestAdpcm::ConstantBlock(3, 0, 0));
    loop[0][1] = TestAdpcm::kLoopStart;
    loop[7][1] = TestAdpcm::kEnd | TestAdpcm::kRepeat;
    for (size_t i = 0; i < loop.size(); ++i) std::memcpy(Vantor_SpuRamPointer(0x9000 + 16 * uint32_t(i), 16), loop[i].data(), 16);

    ASSERT_EQ(sceSdInit(0), 0);
    ASSERT_NE(VantorVoice::OutputDevice(), 0u) << SDL_GetError();
    TestMixer::KeyVoiceWithInterrupt(0x9000, 0, 0x9040, irq_seen);
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 0), 1);

    // The mixer thread reaches the interrupt block again and again as the loop plays.
    for (int pass = 0; pass < 3; ++pass) ASSERT_EQ(Vantor_SemaWaitTimeout(irq_seen, 10000), 1) << pass;
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 0), 1);
    const uint32_t now = sceSdGetAddr(SD_CORE_0 | SD_VOICE(0) | SD_VA_NAX);
    EXPECT_GE(now, 0x9000u);
    EXPECT_LT(now, 0x9080u);

    TestMixer::RemoveInterrupt();
    Vantor_VoiceShutdown();
    EXPECT_EQ(VantorVoice::OutputDevice(), 0u);
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 0), 0);
    Vantor_SemaDestroy(irq_seen);
}

}  // namespace
