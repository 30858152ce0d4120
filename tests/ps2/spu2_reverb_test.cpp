/*
 * Checks the reverb of the two sound cores: where a preset puts its work area in sound RAM, when a
 * core counts as active, and what a step writes and returns. A test sets up a core, may run
 * Vantor_ReverbTick one stereo sample at a time, and reads the ring back through RamSample.
 * Addresses are in bytes, ring lengths and indices in 16-bit samples, hence the factors of 2.
 */
#include "ps2/spu2_reverb.h"

#include "ps2/libsd.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int16_t RamSample(uint32_t address) {
    int16_t v;
    std::memcpy(&v, Vantor_SpuRamPointer(address, 2), 2);
    return v;
}

class Reverb : public ::testing::Test {
protected:
    void SetUp() override { Vantor_ReverbInit(); }
};

TEST_F(Reverb, PresetWorkAreaEndsAtTheEffectEndAddressAndIsCleared) {
    uint8_t* ram = Vantor_SpuRamPointer(0x1FD000, 0x3000);
    // The fill pattern tells bytes the preset cleared from bytes it left alone.
    std::memset(ram, 0x5A, 0x3000);
    Vantor_ReverbSetPreset(0, 1, 0x1FFFFF);
    // 0x1FFFFF + 1 - 0x26C0 = 0x1FD940, and 0x26C0 bytes are 0x1360 samples.
    EXPECT_EQ(VantorReverb::WorkAreaAddress(0), 0x1FD940);
    EXPECT_EQ(VantorReverb::RingLength(0), 0x1360);
    EXPECT_EQ(ram[0x940 - 1], 0x5A);  // just below the area
    for (uint32_t a = 0x1FD940; a < 0x200000; a += 0x101) EXPECT_EQ(*Vantor_SpuRamPointer(a, 1), 0) << std::hex << a;
}

TEST_F(Reverb, WorkAreaSizesAndActivity) {
    // Preset 7 ending at 0x1803F is the lowest fit: its 0x18040 bytes start at address 0. Number
    // 10 is past the last preset, 9.
    struct Case {
        int preset;
        uint32_t end;
        bool has_area;
    } cases[] = {
        {5, 0x1000, false},    // the area would start below 0
        {0, 0x1FFFFF, false},  // preset 0 is off
        {9, 0x1FFFFF, true},   {7, 0x18040 - 1, true}, {10, 0x1FFFFF, false},
    };
    for (const Case& c : cases) {
        Vantor_ReverbInit();
        Vantor_ReverbSetPreset(1, c.preset, c.end);
        // Enable and depth are set in each case, so the work area alone decides the result.
        Vantor_ReverbSetEnable(1, 1);
        Vantor_ReverbSetDepth(1, 0x1000, 0);
        EXPECT_EQ(Vantor_ReverbIsActive(1), c.has_area ? 1 : 0) << c.preset;
        if (c.has_area) {
            EXPECT_EQ(VantorReverb::RingLength(1), int32_t(VantorReverb::PresetSize(c.preset) / 2));
            EXPECT_EQ(uint32_t(VantorReverb::WorkAreaAddress(1)), c.end + 1 - VantorReverb::PresetSize(c.preset));
        }
    }
    const uint32_t sizes[] = {0x80, 0x26C0, 0x1F40, 0x4840, 0x6FE0, 0xADE0, 0xF6C0, 0x18040, 0x18040, 0x3C00};
    for (int p = 0; p < 10; ++p) EXPECT_EQ(VantorReverb::PresetSize(p), sizes[p]);
}

TEST_F(Reverb, ActiveNeedsEnableAndADepth) {
    Vantor_ReverbSetPreset(0, 3, 0x1FFFFF);
    EXPECT_EQ(Vantor_ReverbIsActive(0), 0);
    Vantor_ReverbSetEnable(0, 1);
    EXPECT_EQ(Vantor_ReverbIsActive(0), 0);  // depth 0 on both sides
    // One side is enough, and a negative depth counts too.
    Vantor_ReverbSetDepth(0, 0, -1);
    EXPECT_EQ(Vantor_ReverbIsActive(0), 1);
    Vantor_ReverbSetDepth(0, 0, 0);
    EXPECT_EQ(Vantor_ReverbIsActive(0), 0);
    EXPECT_EQ(Vantor_ReverbIsActive(2), 0);
}

TEST_F(Reverb, FirstStepWritesTheNegatedInputThroughTheReflectionVolume) {
    Vantor_ReverbSetPreset(0, 1, 0x1FFFFF);
    Vantor_ReverbSetEnable(0, 1);
    int32_t l = 7, r = 7;
    Vantor_ReverbTick(0, 1000, 40000, &l, &r);
    EXPECT_EQ(l, 0);  // nothing has travelled round the ring yet
    EXPECT_EQ(r, 0);
    const uint32_t base = 0x1FD940;
    // Same-side left at ring index 0x4D6 * 4: (-1000 * 0x6D80) >> 15.
    EXPECT_EQ(RamSample(base + 2 * 0x1358), -856);
    // Right input clamps to 32767 first; index 0x333 * 4.
    EXPECT_EQ(RamSample(base + 2 * 0xCCC), int16_t((-32767 * 0x6D80) >> 15));
}

TEST_F(Reverb, ImpulseComesBackAsADecayingTail) {
    Vantor_ReverbSetPreset(0, 2, 0x1FFFFF);
    Vantor_ReverbSetEnable(0, 1);
    Vantor_ReverbSetDepth(0, 0x7FFF, 0x7FFF);
    // The late sum covers three times as many steps and still has to be smaller. The sums need 64
    // bits, as one squared 16-bit sample can reach 2^30.
    int64_t early = 0, late = 0;
    for (int k = 0; k < 24000; ++k) {
        int32_t l, r;
        Vantor_ReverbTick(0, k == 0 ? 20000 : 0, k == 0 ? 20000 : 0, &l, &r);
        (k < 6000 ? early : late) += int64_t(l) * l + int64_t(r) * r;
    }
    EXPECT_GT(early, 0);
    EXPECT_LT(late, early);

    // Clearing silences it and restarts the ring.
    Vantor_ReverbClearWorkArea(0);
    int32_t l, r;
    Vantor_ReverbTick(0, 0, 0, &l, &r);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 0);
}

TEST_F(Reverb, DisabledCoreOutputsZeroAndLeavesMemory) {
    Vantor_ReverbSetPreset(1, 1, 0x1FFFFF);
    Vantor_ReverbSetDepth(1, 0x7FFF, 0x7FFF);
    int32_t l = 1, r = 1;
    Vantor_ReverbTick(1, 30000, 30000, &l, &r);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 0);
    // An enabled core would write its first left sample here; the 0 is left from the clearing by
    // Vantor_ReverbSetPreset.
    EXPECT_EQ(RamSample(0x1FD940 + 2 * 0x1358), 0);
}

TEST_F(Reverb, CoresSharingAnEndAddressShareTheArea) {
    Vantor_ReverbSetPreset(0, 4, 0x1FFFFF);
    Vantor_ReverbSetPreset(1, 4, 0x1FFFFF);
    EXPECT_EQ(VantorReverb::WorkAreaAddress(0), VantorReverb::WorkAreaAddress(1));
}

}  // namespace
