// The file cache: shared, reference-counted files on the system heap.
#include "game/file/file_cache.h"

#include "game/file/fileload.h"
#include "game/system/heap.h"
#include "support/sound_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

using TestSound::Bytes;

constexpr int kShared = 60, kHuge = 61, kOver = 62, kBlocker = 63;

// At namespace scope, as every data set of a program with more than one.
TestSound::System cache_files([](TestSound::DataSet& set) {
    set.Add(kShared, TestSound::Noise(20000, 1));
    set.Add(kHuge, Bytes(0x800000)).in_image = false;  // arrives as 0 bytes
    set.Add(kOver, TestSound::Noise(0x60010, 3));
    set.Add(kBlocker, TestSound::Noise(64, 4));
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x2000000);
});

// Where the log stood when the case began: the cases before it load too.
size_t g_log_from = 0;

class FileCache : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cache_files.Start());
        set = &cache_files.set;
        g_log_from = TestSound::LogText().size();
        free_before = heapCtrlMemSize(GetSystemHeapWrkP());
    }
    void Settle() {
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        file_cache.PollAll();
    }
    TestSound::DataSet* set = nullptr;
    int free_before = 0;
};

size_t Loads(int file) {
    char tag[32];
    std::snprintf(tag, sizeof tag, "[load] %04x ", unsigned(file));
    const std::string log = TestSound::LogText();
    size_t n = 0;
    for (size_t at = log.find(tag, g_log_from); at != std::string::npos; at = log.find(tag, at + 1)) ++n;
    return n;
}

TEST_F(FileCache, TwoRequestsShareOneLoadAndTheLastReleaseFreesIt) {
    void* a = file_cache.Req(kShared);
    void* b = file_cache.Req(kShared);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(file_cache.UsedSize(), 20000);
    ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
    EXPECT_EQ(file_cache.IsLoaded(kShared), 0);  // not until it is polled
    file_cache.PollAll();
    EXPECT_EQ(file_cache.IsLoaded(kShared), 1);
    EXPECT_EQ(Loads(kShared), 1u);
    EXPECT_EQ(std::memcmp(a, set->File(kShared).bytes.data(), 20000), 0);

    file_cache.Release(kShared);
    EXPECT_EQ(file_cache.IsLoaded(kShared), 1);
    file_cache.Release(kShared);
    EXPECT_EQ(file_cache.IsLoaded(kShared), 0);
    EXPECT_EQ(file_cache.UsedSize(), 0);
    EXPECT_EQ(heapCtrlMemSize(GetSystemHeapWrkP()), free_before);
    EXPECT_EQ(file_cache.Req(999), nullptr);  // absent
}

TEST_F(FileCache, TheBudgetOf0x860000BytesRefusesEvenWithEntriesFree) {
    ASSERT_NE(file_cache.Req(kHuge), nullptr);
    EXPECT_EQ(file_cache.UsedSize(), 0x800000);
    EXPECT_EQ(file_cache.Req(kOver), nullptr);  // 0x800000 + 0x60010 > 0x860000
    EXPECT_EQ(file_cache.UsedSize(), 0x800000);
    Settle();
    file_cache.ReleaseAll();
    EXPECT_EQ(file_cache.UsedSize(), 0);
    ASSERT_NE(file_cache.Req(kOver), nullptr);
    Settle();
    file_cache.Release(kOver);
    EXPECT_EQ(heapCtrlMemSize(GetSystemHeapWrkP()), free_before);
}

TEST_F(FileCache, ReleasingWhileTheLoadIsQueuedFreesTheBufferOnce) {
    static int size;
    static void* reused;
    ASSERT_TRUE(TestSound::RunOnLoader(kBlocker, [] {
        ASSERT_NE(file_cache.Req(kShared), nullptr);
        EXPECT_EQ(AllFileLoadIsEnd(), 0);
        file_cache.Release(kShared);  // cancels the queued load, which frees the buffer
        EXPECT_EQ(AllFileLoadIsEnd(), 1);
        size = 20000;
        // The memory is free again: a second free would take this block away.
        reused = heapCtrlMalloc(GetSystemHeapWrkP(), size);
    }));
    Settle();
    ASSERT_NE(reused, nullptr);
    EXPECT_LT(heapCtrlMemSize(GetSystemHeapWrkP()), free_before);
    heapCtrlFree(GetSystemHeapWrkP(), reused);
    EXPECT_EQ(heapCtrlMemSize(GetSystemHeapWrkP()), free_before);
    EXPECT_EQ(Loads(kShared), 0u);
}

}  // namespace
