// Without a usable audio device the sound is off, yet the mixer thread mixes
// as with one, on a clock of its own that the case steps: voices play and
// end, their interrupts come, and a streamed input is heard on at 48000
// frames a second of that clock. The log says once that sound is off. The
// process's exit stops the mixer thread before its static teardown.
#include "ps2/iop_voice.h"

#include "ps2/libsd.h"
#include "support/child.h"
#include "support/gamedata.h"
#include "support/mixer_voice.h"
#include "support/sound_system.h"
#include "tools/gamedata/psx_adpcm.h"
#include "vantor/vantor_prim.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace MixerWithoutDeviceCases {

std::atomic<uint64_t> clock_ns{0};
uint64_t SteppedClock() { return clock_ns.load(); }

// Lets `frames` frames of output be heard.
void Hear(uint64_t frames) { clock_ns += (frames * 1000000000 + 47999) / 48000; }

// Runs the clock on (a little faster than the wall clock) until `done`, for
// up to a generous time-out.
bool HearUntil(const std::function<bool()>& done) {
    const uint64_t end = Vantor_GetTicksMs() + 20000;
    while (!done()) {
        if (Vantor_GetTicksMs() > end) return false;
        Hear(64);
        Vantor_Sleep(1);
    }
    return true;
}

int Count(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

constexpr uint32_t kSample = 0x9000, kSilence = 0x9800;
constexpr uint32_t kRingSize = 16384;
uint8_t ring[kRingSize];
Vantor_Sema* irq_seen = nullptr;

uint32_t Heard() { return (sceSdBlockTransStatus(1, 0) - uint32_t(uintptr_t(ring))) % kRingSize; }

// SDL picks its audio driver once, and the mixer opens its output once per
// process: the case runs in a child started for it.
void MixesOnItsOwnClock() {
    // An overriding hint, not the environment: SDL keeps its own copy of the
    // environment once anything has read it, and the test runner sets a driver.
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, "vantor-no-such-driver", SDL_HINT_OVERRIDE);
    VantorVoice::SetOutputClock(SteppedClock);
    ASSERT_EQ(sceSdInit(0), 0);
    EXPECT_EQ(VantorVoice::OutputDevice(), 0u);
    EXPECT_NE(TestSound::LogText().find("iop_voice: SDL_INIT_AUDIO failed:"), std::string::npos);

    // A one-shot sound of four blocks; its driver parks it in silence.
    irq_seen = Vantor_SemaCreate(0);
    for (uint32_t b = 0; b < 4; ++b) {
        const TestAdpcm::Block block = TestAdpcm::ConstantBlock(2, 0, b == 3 ? TestAdpcm::kEnd : 0);
        std::memcpy(Vantor_SpuRamPointer(kSample + 16 * b, 16), block.data(), 16);
    }
    // A streamed input on core 1, as movie sound plays.
    ASSERT_EQ(sceSdBlockTrans(1, 0x10, ring, kRingSize), 0);
    const uint32_t start = Heard();

    TestMixer::KeyVoiceWithInterrupt(kSample, kSilence, kSample + 0x30, irq_seen);
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 0), 1) << "key on must start the voice without a device";
    ASSERT_TRUE(HearUntil([] { return Vantor_SemaTryWait(irq_seen) == 1; }))
        << "the voice never reached the interrupt address";
    // It played its end block and walks on in the silence it was parked in.
    EXPECT_TRUE(HearUntil([] { return Vantor_VoiceIsPlaying(0, 0) == 0; }));
    EXPECT_EQ(sceSdGetSwitch(SD_CORE_0 | SD_S_ENDX) & 1u, 1u);
    EXPECT_GE(sceSdGetAddr(SD_CORE_0 | SD_VOICE(0) | SD_VA_NAX), kSilence);

    // The stream is heard on as the clock runs, and not while it stands.
    ASSERT_TRUE(HearUntil([start] { return Heard() != start; })) << "the streamed input was never heard";
    const uint32_t standing = Heard();
    EXPECT_EQ(Heard(), standing);
    // 256 frames of the clock are one 1,024-byte block of the stream. A
    // mixer that fell behind the clock loses the time it missed, as an
    // output that ran dry does: a few tries.
    bool block_per_256 = false;
    for (int tries = 0; tries < 200 && !block_per_256; ++tries) {
        const uint32_t before = Heard();
        Hear(256);
        block_per_256 = (Heard() + kRingSize - before) % kRingSize == 1024;
        if (!block_per_256) Vantor_Sleep(1);
    }
    EXPECT_TRUE(block_per_256);

    // A second initialisation does not try again.
    EXPECT_EQ(sceSdInit(0), 0);
    EXPECT_EQ(VantorVoice::OutputDevice(), 0u);
    EXPECT_EQ(Count(TestSound::LogText(), "sound is off"), 1) << TestSound::LogText();

    sceSdBlockTrans(1, SD_TRANS_MODE_STOP, nullptr, 0);
    TestMixer::RemoveInterrupt();
    Vantor_VoiceShutdown();
    Vantor_SemaDestroy(irq_seen);
}

TEST_CHILD_ACTION("mixer-without-device", MixesWithoutDeviceInChild) {
    MixesOnItsOwnClock();
    return TestChild::ChecksStatus();
}

TEST(MixerWithoutDevice, VoicesPlayAndEndAndStreamsAreHeardOnTheMixersOwnClock) {
    EXPECT_TRUE(TestChild::Passed("mixer-without-device"));
}

// Writes, as the exit's static teardown destroys it, whether the mixer
// thread still runs then.
struct MixerAtTeardown {
    std::string path;
    ~MixerAtTeardown() { TestData::WriteText(path, VantorVoice::MixerRunning() ? "running\n" : "stopped\n"); }
};

// The mixer started without a device, then the process ends through
// exit(0) as the quit event ends it. The report object is constructed
// before the mixer starts, so its destructor runs after every exit handler
// the mixer registers and before the static objects constructed earlier.
TEST_CHILD_ACTION("mixer-exit", MixerExitInChild) {
    static MixerAtTeardown report{argument};
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, "vantor-no-such-driver", SDL_HINT_OVERRIDE);
    if (sceSdInit(0) != 0 || VantorVoice::OutputDevice() != 0 || !VantorVoice::MixerRunning()) return 1;
    std::exit(0);
}

TEST(MixerWithoutDevice, TheMixerThreadIsStoppedBeforeTheExitsStaticTeardown) {
    const std::string path = std::string(std::getenv("VANTOR_USER_DIR")) + "mixer-at-teardown.txt";
    std::remove(path.c_str());
    EXPECT_TRUE(TestChild::Passed("mixer-exit", path));
    EXPECT_EQ(TestData::ReadText(path), "stopped\n");
}

}  // namespace MixerWithoutDeviceCases
