// The load queue over the file-load service and a synthetic data set.
#include "game/file/fileload.h"
#include "game/file/file_cache.h"

#include "game/file/filetable.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/heap.h"
#include "ps2/libsd.h"
#include "support/sound_system.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_prim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <cstring>
#include <mutex>
#include <string>

// The file's own names, apart from those of the other tests compiled with it.
namespace FileloadCases {

// The system heap of these tests, for CLoad's own buffers.

namespace {

using TestSound::Bytes;

constexpr int kLowSector = 40, kMidSector = 41, kHighSector = 42;
constexpr int kMissing = 43, kCompressed = 44, kSpu = 45, kBlocker = 46;

using TestSound::Noise;

// At namespace scope, as every data set of a program with more than one.
TestSound::System queue_files([](TestSound::DataSet& set) {
    // Numbers in ascending order get ascending sectors.
    set.Add(kLowSector, Noise(3000, 1));
    set.Add(kMidSector, Noise(5000, 2));
    set.Add(kHighSector, Noise(7000, 3));
    set.Add(kMissing, Noise(2000, 4)).in_image = false;
    set.Add(kCompressed, TestSound::Text(90000), true);
    set.Add(kSpu, Noise(4096, 6));
    set.Add(kBlocker, Noise(64, 7));
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x1000000);
});

TestSound::System& S() {
    return queue_files;
}

std::mutex g_order_lock;
std::vector<int> g_order;

class LoadQueue : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(S().Start());
        std::lock_guard lock(g_order_lock);
        g_order.clear();  // what the cases before this one were served
    }
    void TearDown() override { EXPECT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; })); }
};

void Record(void*, void* argument) {
    std::lock_guard lock(g_order_lock);
    g_order.push_back(int(intptr_t(argument)));
}

size_t Served() {
    std::lock_guard lock(g_order_lock);
    return g_order.size();
}

void* Arg(int file) { return reinterpret_cast<void*>(intptr_t(file)); }

TEST_F(LoadQueue, ServesTheMostUrgentFirstThenTheLowestSector) {
    ASSERT_LT(S().set.File(kLowSector).sector, S().set.File(kMidSector).sector);
    ASSERT_LT(S().set.File(kMidSector).sector, S().set.File(kHighSector).sector);
    static Bytes a(5008), b(3008), c(7008);
    ASSERT_TRUE(TestSound::RunOnLoader(kBlocker, [] {
        EXPECT_GE(FileLoadReqEE(kMidSector, a.data(), 5, Record, Arg(kMidSector)), 0);
        EXPECT_GE(FileLoadReqEE(kLowSector, b.data(), 5, Record, Arg(kLowSector)), 0);
        EXPECT_GE(FileLoadReqEE(kHighSector, c.data(), 3, Record, Arg(kHighSector)), 0);
    }));
    ASSERT_TRUE(TestSound::WaitUntil([] { return Served() == 3; }));
    EXPECT_EQ(g_order, (std::vector<int>{kHighSector, kLowSector, kMidSector}));
    EXPECT_TRUE(std::equal(S().set.File(kHighSector).bytes.begin(), S().set.File(kHighSector).bytes.end(), c.begin()));
    EXPECT_TRUE(std::equal(S().set.File(kMidSector).bytes.begin(), S().set.File(kMidSector).bytes.end(), a.begin()));
    EXPECT_NE(TestSound::LogText().find("[load] 002a bin/data/f42.bin -> "), std::string::npos);
}

TEST_F(LoadQueue, AFullQueueRefusesTheNextRequest) {
    static Bytes sink(3008);
    static std::vector<int> handles;
    ASSERT_TRUE(TestSound::RunOnLoader(kBlocker, [] {
        for (int i = 0; i < 51; ++i) handles.push_back(FileLoadReqEE(kLowSector, sink.data(), 5));
    }));
    for (int i = 0; i < 50; ++i) EXPECT_GE(handles[size_t(i)], 0) << i;
    EXPECT_EQ(handles[50], -1);
    EXPECT_NE(TestSound::LogText().find("load queue full (50 requests): file 40 refused"), std::string::npos);
    ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
    for (const int h : handles) EXPECT_EQ(IsLoadEnd(h), 1);
}

// A load into console memory whose size the file table gives as more than the
// memory left after its destination is refused rather than written past
// the end (a damaged table can claim gigabytes).
TEST_F(LoadQueue, ALoadThatDoesNotFitConsoleMemoryIsRefused) {
    void* near_end = Vantor_GetHostPointer(VantorMemory::kMainEnd - 0x800);
    std::memset(near_end, 0x5A, 0x800);
    EXPECT_EQ(LoadReq(kLowSector, near_end), -1) << "3008 bytes into the last 2048";
    EXPECT_NE(TestSound::LogText().find("file 40 (3008 bytes) does not fit console memory"), std::string::npos);
    EXPECT_EQ(static_cast<uint8_t*>(near_end)[0], 0x5A) << "nothing written";
    void* room = Vantor_GetHostPointer(VantorMemory::kMainEnd - 0x1000);
    const int h = LoadReq(kLowSector, room);
    EXPECT_GE(h, 0) << "3008 bytes into the last 4096 fit";
    ASSERT_TRUE(TestSound::WaitUntil([h] { return IsLoadEnd(h) == 1; }));
}

int g_cancelled;
void* g_cancelled_destination;
void Cancelled(void* destination, void*) {
    ++g_cancelled;
    g_cancelled_destination = destination;
}

TEST_F(LoadQueue, CancelsTellMainFromSoundMemory) {
    static Bytes buffer(4096);
    ASSERT_TRUE(TestSound::RunOnLoader(kBlocker, [] {
        const int spu = FileLoadReqSPU(kSpu, 0x60000, 5, Record, Arg(-1));
        const int ee = FileLoadReqEE(kSpu, buffer.data(), 5, Record, Arg(-2));
        ASSERT_GE(spu, 0);
        EXPECT_EQ(FileLoadIsEnd(spu), 0);
        EXPECT_EQ(FileLoadIsEnd2(kSpu, reinterpret_cast<void*>(uintptr_t(0x60000))), 1);  // sound memory: not counted
        EXPECT_EQ(FileLoadIsEnd2(kSpu, buffer.data()), 0);
        // The main-memory cancel does not see the sound-memory request, and the other way round.
        EXPECT_EQ(FileLoadCancel2(kSpu, reinterpret_cast<void*>(uintptr_t(0x60000)), Cancelled, nullptr), 3);
        EXPECT_EQ(FileLoadCancelSPU2(kSpu, 0x60000, Cancelled, nullptr), 0);
        EXPECT_EQ(g_cancelled, 1);
        EXPECT_EQ(g_cancelled_destination, reinterpret_cast<void*>(uintptr_t(0x60000)));
        EXPECT_EQ(FileLoadCancelSPU2(kSpu, 0x60000, Cancelled, nullptr), 3);
        EXPECT_EQ(FileLoadCancel(ee, Cancelled, nullptr), 0);
        EXPECT_EQ(g_cancelled, 2);
        EXPECT_EQ(FileLoadIsEnd(spu), 1);
        EXPECT_EQ(FileLoadIsEnd(ee), 1);
        EXPECT_EQ(AllFileLoadIsEnd(), 1);
    }));
    EXPECT_EQ(Served(), 0u);  // cancelled requests never complete
    EXPECT_EQ(FileLoadCancelAll(), 2);
}

// A completion that takes its time, and whether a cancel returned while it
// ran: the cancel must find the load either queued or completed.
std::atomic<int> g_completion{0};  // 1 running, 2 done
std::atomic<bool> g_cancel_returned{false};
void SlowCompletion(void*, void*) {
    g_completion = 1;
    // A cancel that overlaps this callback returns long before the bound.
    const uint64_t end = Vantor_GetTicksMs() + 300;
    while (!g_cancel_returned.load() && Vantor_GetTicksMs() < end) Vantor_Sleep(1);
    g_completion = 2;
}

TEST_F(LoadQueue, ACancelThatFindsTheLoadGoneFindsItsCompletionDone) {
    static Bytes buffer(3008);
    g_completion = 0;
    g_cancel_returned = false;
    ASSERT_GE(FileLoadReqEE(kLowSector, buffer.data(), 5, SlowCompletion, nullptr), 0);
    ASSERT_TRUE(TestSound::WaitUntil([] { return g_completion.load() >= 1; }));
    g_cancelled = 0;
    EXPECT_EQ(FileLoadCancel2(kLowSector, buffer.data(), Cancelled, nullptr), 3);
    g_cancel_returned = true;
    EXPECT_EQ(g_completion.load(), 2);
    EXPECT_EQ(g_cancelled, 0);
}

TEST_F(LoadQueue, ShortFormsMissingFilesAndWaitingLoads) {
    Bytes buffer(8192, 0xEE);
    int handle = 0;
    EXPECT_EQ(LoadReq(999, buffer.data()), -1);  // not in the table
    EXPECT_EQ(LoadReqGetAddr(999, buffer.data(), &handle), buffer.data());
    EXPECT_EQ(handle, -1);
    // Named in the log where it is asked for, once for both asks.
    const std::string absent = "[load] 03e7 (no name): file 999 is absent or empty; not loaded";
    const std::string log = TestSound::LogText();
    EXPECT_NE(log.find(absent), std::string::npos);
    EXPECT_EQ(log.find(absent), log.rfind(absent));
    EXPECT_EQ(LoadReqGetAddr(kLowSector, buffer.data(), &handle), buffer.data() + 3008);  // 3008 rounded to 64
    ASSERT_GE(handle, 0);
    ASSERT_TRUE(TestSound::WaitUntil([&] { return IsLoadEnd(handle) == 1; }));
    EXPECT_TRUE(std::equal(S().set.File(kLowSector).bytes.begin(), S().set.File(kLowSector).bytes.end(), buffer.begin()));

    // A file found nowhere arrives as 0 bytes.
    Bytes missing(2000, 0xEE);
    const int h = LoadReq(kMissing, missing.data());
    ASSERT_GE(h, 0);
    ASSERT_TRUE(TestSound::WaitUntil([&] { return IsLoadEnd(h) == 1; }));
    EXPECT_TRUE(std::all_of(missing.begin(), missing.end(), [](uint8_t x) { return x == 0; }));

    // A compressed file, waited for, arrives decoded.
    Bytes decoded(90000 + 16, 0xEE);
    EXPECT_GE(FileLoadReqEEWait(kCompressed, decoded.data()), 0);
    EXPECT_TRUE(std::equal(S().set.File(kCompressed).bytes.begin(), S().set.File(kCompressed).bytes.end(),
                           decoded.begin()));
}

// Every way of asking for a file names an absent one in the log where it is
// asked for, once in a run however often it is asked for again, and the ask
// is passed over.
TEST_F(LoadQueue, EveryHelperNamesAnAbsentFileOnce) {
    const struct {
        const char* helper;
        int file;
        std::function<bool(int)> ask;  // true when passed over
    } cases[] = {
        {"the file cache", 990, [](int f) { return file_cache.Req(f) == nullptr; }},
        {"a load object", 991, [](int f) { CLoad load; return load.ReqAlloc(f) == nullptr; }},
        {"a sound bank", 992, [](int f) { return SndSeBankLoad(f) == -2; }},
        {"a music stream", 994, [](int f) { return SndBgmPlay(f, 100, 4096, 0, nullptr, 1, 0) == -1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.helper);
        EXPECT_TRUE(c.ask(c.file));
        EXPECT_TRUE(c.ask(c.file));
        char line[96];
        std::snprintf(line, sizeof line, "[load] %04x (no name): file %d is absent or empty; not loaded", c.file, c.file);
        const std::string log = TestSound::LogText();
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line));
    }
}

TEST_F(LoadQueue, ALoadObjectFreesItsBufferOnceEvenWhileQueued) {
    const int free_before = heapCtrlMemSize(GetSystemHeapWrkP());
    {
        CLoad load;
        EXPECT_EQ(load.IsEnd(), 1);
        void* b = load.ReqAlloc(kMidSector);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(load.size, 5008);
        ASSERT_TRUE(TestSound::WaitUntil([&] { return load.IsEnd() == 1; }));
        EXPECT_EQ(std::memcmp(b, S().set.File(kMidSector).bytes.data(), 5000), 0);
    }
    EXPECT_EQ(heapCtrlMemSize(GetSystemHeapWrkP()), free_before);

    ASSERT_TRUE(TestSound::RunOnLoader(kBlocker, [] {
        auto* load = new CLoad;
        ASSERT_NE(load->ReqAlloc(kHighSector), nullptr);
        EXPECT_EQ(load->ReqAlloc(kHighSector), nullptr);  // one request at a time
        delete load;  // still queued: cancelled, freed at once
    }));
    ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
    EXPECT_EQ(heapCtrlMemSize(GetSystemHeapWrkP()), free_before);
}

}  // namespace

}  // namespace FileloadCases
