/*
 * Checks the sound memory allocator and the per-core voice allocator through return values alone.
 * The memory cases start from a fresh heap that runs from 0x5010 up to 0x200000, where plain
 * blocks fill gaps from below and effect areas are cut off under 128 KiB boundaries. The voice
 * cases begin with InitSPUVoice, because voice state lives outside the tests and would otherwise
 * carry over.
 */
#include "game/sound/sdmem.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kHeapStart = 0x5010;
constexpr uint32_t kHeapSize = 0x1FAFF0;

class SdMem : public ::testing::Test {
protected:
    void SetUp() override { SPUMemoryInit(kHeapStart, kHeapSize); }
};

TEST_F(SdMem, AllocationsFollowEachOtherInSixtyFourByteSteps) {
    EXPECT_EQ(GetSPUMemory(1), 0x5010u);
    // The request for 100 bytes takes 0x80, so the next block starts at 0x50D0. The 1 byte before
    // it took 0x40.
    EXPECT_EQ(GetSPUMemory(100), 0x5050u);
    EXPECT_EQ(GetSPUMemory(64), 0x50D0u);
    EXPECT_EQ(SPUQueryTotalFreeSize(), kHeapSize - 0x40 - 0x80 - 0x40);
    EXPECT_EQ(SPUQueryMaxFreeSize(), kHeapSize - 0x100);
}

TEST_F(SdMem, ReleasedMiddleBlockIsReusedByBestFit) {
    const uint32_t a = GetSPUMemory(0x1000);
    const uint32_t b = GetSPUMemory(0x800);
    const uint32_t c = GetSPUMemory(0x1000);
    ASSERT_EQ(b, a + 0x1000);
    ASSERT_EQ(c, b + 0x800);
    EXPECT_EQ(ReleaseSPUMemory(b), 1);
    // A second release of the same address, or one where no block starts, returns 0 and must leave
    // the heap as it was.
    EXPECT_EQ(ReleaseSPUMemory(b), 0);
    EXPECT_EQ(ReleaseSPUMemory(0x123456), 0);
    // The gap behind the first block (0x800) is the smallest that fits.
    EXPECT_EQ(GetSPUMemory(0x800), b);
    EXPECT_EQ(GetSPUMemory(0x7C0), c + 0x1000);  // no gap left between, so the tail
    EXPECT_EQ(ReleaseSPUMemory(kHeapStart - 0x10), 0);
}

// The block at the heap start has no block before it, yet its 0x100 bytes still count as free.
// Once b goes too, the pieces must join into one gap of the full heap size.
TEST_F(SdMem, ReleaseGivesSizeAndGapToThePreviousBlock) {
    const uint32_t a = GetSPUMemory(0x100);
    const uint32_t b = GetSPUMemory(0x100);
    const uint32_t total = SPUQueryTotalFreeSize();
    ASSERT_EQ(ReleaseSPUMemory(a), 1);
    EXPECT_EQ(SPUQueryTotalFreeSize(), total + 0x100);
    EXPECT_EQ(SPUQueryMaxFreeSize(), kHeapSize - 0x200);  // the tail behind b
    ASSERT_EQ(ReleaseSPUMemory(b), 1);
    EXPECT_EQ(SPUQueryMaxFreeSize(), kHeapSize);
}

TEST_F(SdMem, EffectAreasEndBelowA128KiBBoundary) {
    // The result is the area's last byte, not its first: 0x200000 - 0x4840 = 0x1FB7C0 is the
    // start. The same last byte is what the release call takes.
    EXPECT_EQ(GetSPUEffectMemory(0x4840), 0x1FFFFFu);
    EXPECT_EQ(SPUQueryMaxFreeSize(), 0x1FB7C0u - kHeapStart);
    // The next area ends below the next boundary down.
    EXPECT_EQ(GetSPUEffectMemory(0x4840), 0x1DFFFFu);
    EXPECT_EQ(SPUQueryTotalFreeSize(), kHeapSize - 2 * 0x4840);
    // Best fit: the gap above the second area is the smallest that fits.
    EXPECT_EQ(GetSPUMemory(0x40), 0x1E0000u);
    EXPECT_EQ(ReleaseSPUEffectMemory(0x1DFFFF), 1);
    EXPECT_EQ(ReleaseSPUEffectMemory(0x1DFFFF), 0);
    EXPECT_EQ(ReleaseSPUEffectMemory(0x1FFFFF), 1);
    EXPECT_EQ(SPUQueryTotalFreeSize(), kHeapSize - 0x40);
}

TEST_F(SdMem, EffectAreaNeedsRoomBelowTheBoundary) {
    SPUMemoryInit(0x1F0000, 0x10000);  // the only gap has no boundary above its start
    EXPECT_EQ(GetSPUEffectMemory(0x100), 0x1FFFFFu);
    SPUMemoryInit(0x1F0000, 0x8000);  // top 0x1F8000: the boundary 0x1E0000 lies below the gap
    EXPECT_EQ(GetSPUEffectMemory(0x100), 0u);
    EXPECT_EQ(GetSPUMemory(0x8040), 0u);
}

TEST_F(SdMem, FullNodeTableRefusesAndKeepsTheHeap) {
    // The table has room for 49 blocks here; the 50th request fails for want of an entry while
    // plenty of memory is left.
    for (int i = 0; i < 49; ++i) ASSERT_NE(GetSPUMemory(0x40), 0u) << i;
    const uint32_t total = SPUQueryTotalFreeSize();
    EXPECT_EQ(GetSPUMemory(0x40), 0u);
    EXPECT_EQ(GetSPUEffectMemory(0x100), 0u);
    EXPECT_EQ(SPUQueryTotalFreeSize(), total);
    ASSERT_EQ(ReleaseSPUMemory(kHeapStart + 0x40 * 10), 1);
    EXPECT_EQ(GetSPUMemory(0x40), kHeapStart + 0x40 * 10);
}

TEST(SdVoice, LowestFreeVoiceAndFullCore) {
    InitSPUVoice();
    for (int v = 0; v < 3; ++v) ASSERT_EQ(GetSPUVoiceCore(0), v);
    EXPECT_EQ(GetSPUVoiceCore(0), 3);
    // Of these four calls just the first frees a voice. The others name a voice or core out of
    // range, and the next voice handed out is 1, not 0.
    FreeSPUVoiceCore(0, 1);
    FreeSPUVoiceCore(0, -1);
    FreeSPUVoiceCore(0, 24);
    FreeSPUVoiceCore(2, 0);
    EXPECT_EQ(GetSPUVoiceCore(0), 1);
    for (int v = 4; v < 24; ++v) ASSERT_EQ(GetSPUVoiceCore(0), v);
    EXPECT_EQ(GetSPUVoiceCore(0), -1);
    EXPECT_EQ(GetSPUVoiceCore(0), -1);
    EXPECT_EQ(GetSPUVoiceCore(1), 0);
    EXPECT_EQ(GetSPUVoiceCore(5), -1);
    InitSPUVoiceCore(0);
    EXPECT_EQ(GetSPUVoiceCore(0), 0);
    // Resetting core 0 left core 1 alone, so its voice 0 is still taken.
    EXPECT_EQ(GetSPUVoiceCore(1), 1);
}

TEST(SdVoice, FreeVoiceCountLeavesBitmapsAlone) {
    InitSPUVoice();
    GetSPUVoiceCore(0);
    GetSPUVoiceCore(0);
    GetSPUVoiceCore(1);
    FreeSPUVoiceCore(0, 0);  // voice 1 taken, 0 free
    EXPECT_EQ(GetFreeVoiceNum(), 48 - 2);
    EXPECT_EQ(GetFreeVoiceNum(), 48 - 2);
    EXPECT_EQ(GetSPUVoiceCore(0), 0);
    EXPECT_EQ(GetSPUVoiceCore(0), 2);
    EXPECT_EQ(GetSPUVoiceCore(1), 1);
}

}  // namespace
