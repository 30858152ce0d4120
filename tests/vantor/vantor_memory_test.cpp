/*
 * Checks the translation between console addresses and host pointers in both directions, over the
 * main window with its mirrors and over the scratchpad. Expected pointers are worked out from the
 * start of the host block. An address outside both regions gets two kinds of answer: the plain
 * lookup hands the number back as a pointer, while the try form reports failure. The later tests
 * cover clearing the regions and the exit when no memory can be reserved.
 */
#include "vantor/vantor_memory.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace VantorMemory;

char* Block() { return Vantor_GetHostPointer(kMainBase); }

TEST(AddressSpace, TranslationTable) {
    char* block = Block();
    ASSERT_NE(block, nullptr);
    // A block above the window keeps a host pointer from looking like a console address inside it.
    EXPECT_GT(reinterpret_cast<uint64_t>(block), kMainEnd - 1);
    // Console alignments hold for host pointers as well.
    EXPECT_EQ(reinterpret_cast<uint64_t>(block) % 4096, 0u);

    // The first three rows are mirrors of one byte. The window ends before 0x05100000, so it spans
    // 0x05100000 - 0x00400000 = 0x04D00000 bytes, the 77 MiB named in the death test's message.
    struct Case {
        uint64_t console;
        char* host;
    } cases[] = {
        {0x00400000, block},
        {0x10400000, block},
        {0x30400000, block},
        {0x050FFFFF, block + kMainSize - 1},
        {0x00400010, block + 0x10},
        {0x003FFFFF, reinterpret_cast<char*>(0x003FFFFF)},  // below the window
        {0x05100000, reinterpret_cast<char*>(0x05100000)},  // past it
        {0x70004000, reinterpret_cast<char*>(0x70004000)},  // past the scratchpad
        {0, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(Vantor_GetHostPointer(c.console), c.host) << std::hex << c.console;

    char* scratch_first = Vantor_GetHostPointer(0x70000000);
    EXPECT_EQ(Vantor_GetHostPointer(0x70003FFF), scratch_first + 0x3FFF);
    EXPECT_EQ(Vantor_GetPs2Address(scratch_first + 0x3FFF), 0x70003FFFu);
}

TEST(AddressSpace, RoundTripsAreExact) {
    for (uint64_t a : {0x00400000ull, 0x00812340ull, 0x050FFFFFull, 0x70000000ull, 0x70001234ull}) {
        char* host = Vantor_GetHostPointer(a);
        EXPECT_EQ(Vantor_GetPs2Address(host), a);
        // A host pointer into the block passes through unchanged.
        EXPECT_EQ(Vantor_GetHostPointer(reinterpret_cast<uint64_t>(host)), host);
    }
    EXPECT_EQ(Vantor_GetPs2Address(Block() + kMainSize), 0u);
    EXPECT_EQ(Vantor_GetPs2Address(Vantor_GetHostPointer(0x70000000) + kScratchSize), 0u);
    EXPECT_EQ(Vantor_GetPs2Address(nullptr), 0u);
    int local = 0;
    EXPECT_EQ(Vantor_GetPs2Address(&local), 0u);
}

TEST(AddressSpace, TryGetReportsFailureInsteadOfPassingThrough) {
    uint64_t out = 99;
    EXPECT_EQ(Vantor_TryGetHostPointer(0, nullptr), 0);
    EXPECT_EQ(Vantor_TryGetHostPointer(0, &out), 1);
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(Vantor_TryGetHostPointer(0x20400004, &out), 1);
    EXPECT_EQ(out, reinterpret_cast<uint64_t>(Block() + 4));
    out = 7;
    EXPECT_EQ(Vantor_TryGetHostPointer(0x05100000, &out), 0);
    EXPECT_EQ(out, 7u);
    EXPECT_EQ(Vantor_TryGetHostPointer(0x70000010, &out), 1);

    EXPECT_TRUE(Vantor_IsPs2Address(0x30400000));
    EXPECT_TRUE(Vantor_IsPs2Address(0x70003FFF));
    EXPECT_FALSE(Vantor_IsPs2Address(0x70004000));
    EXPECT_FALSE(Vantor_IsPs2Address(0x003FFFFF));
}

TEST(AddressSpace, InitClearsBothRegions) {
    *Vantor_GetHostPointer(0x00500000) = 5;
    *Vantor_GetHostPointer(0x70000001) = 6;
    Vantor_InitPs2Memory();
    EXPECT_EQ(*Vantor_GetHostPointer(0x00500000), 0);
    EXPECT_EQ(*Vantor_GetHostPointer(0x70000001), 0);
}

void* NoMemory(size_t, size_t) { return nullptr; }

TEST(AddressSpaceDeathTest, NoMainMemoryStopsTheProgramWithAMessage) {
    // The threadsafe style starts the test program afresh for the child, so the failing allocator
    // is in place before the first lookup. A plain fork would inherit a block that earlier tests
    // had already reserved.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, "dummy", SDL_HINT_OVERRIDE);  // no message box in a test
            VantorMemoryTest::SetAllocator(NoMemory);
            Vantor_GetHostPointer(0x00400000);
        },
        testing::ExitedWithCode(EXIT_FAILURE), "could not reserve the 77 MiB");
}

}  // namespace
