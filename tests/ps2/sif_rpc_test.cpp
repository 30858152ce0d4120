/*
 * Tests remote calls, DMA copies and heap calls between the main side and an IOP hosted in the
 * same process. DriverStart runs when the IOP boots: it registers service 1 and starts a thread
 * that registers service 2 once a test wakes it. A client binds by service number, then its call
 * runs the service function on the calling thread and copies the reply back. The IOP boots once
 * per process, so g and the registered services carry over from test to test.
 */
#include "ps2/sifrpc.h"

#include "ps2/iop_host.h"
#include "support/child.h"
#include "vantor/vantor_prim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

// The file's own names, apart from those of the other tests compiled with it.
namespace SifRpcCases {

namespace {

constexpr int kWaitMs = 5000;

// Global because the driver's start, thread and service functions get no context pointer. The -1
// values mean that Service1 has not run yet.
struct Driver {
    RpcQueueRecord queue1{}, queue2{};
    RpcServeRecord serve1{}, serve2{};
    alignas(16) uint8_t receive1[64]{};
    uint32_t reply1[4]{};
    int query_thread = 0;
    Vantor_Sema* query_registered = nullptr;
    std::atomic<int> start_runs{0};
    std::thread::id service_thread;
    int service_depth = -1;
    uint32_t last_function = 0;
    int last_size = -1;
    void* last_data = nullptr;
};
Driver g;

// Answers with the first argument word plus 1, or with 1 when there is no full word. The last two
// reply words are markers: they show up in the caller's buffer if more than the asked size is
// copied.
void* Service1(uint32_t function, void* data, int size) {
    g.service_thread = std::this_thread::get_id();
    g.service_depth = VantorIop::RunLockDepth();
    g.last_function = function;
    g.last_size = size;
    g.last_data = data;
    uint32_t first = 0;
    if (data && size >= 4) std::memcpy(&first, data, 4);
    g.reply1[0] = first + 1;
    g.reply1[1] = 0xCAFEF00D;
    g.reply1[2] = 0x11111111;
    g.reply1[3] = 0x22222222;
    return g.reply1;
}

void* NullService(uint32_t, void*, int) { return nullptr; }

// The query service registers itself from its own IOP thread, once woken.
void QueryThread() {
    // Sleeping first keeps number 2 unregistered, so a test can see a bind find nothing before it
    // wakes the thread.
    Vantor_IopSleepThread();
    sceSifSetRpcQueue(&g.queue2, Vantor_IopGetThreadId());
    sceSifRegisterRpc(&g.serve2, 2, NullService, nullptr, nullptr, nullptr, &g.queue2);
    sceSifRpcLoop(&g.queue2);
    // sceSifRpcLoop returns here instead of blocking, and the signal comes after it, so a waiter
    // finds the service ready to bind.
    Vantor_SemaSignal(g.query_registered);
}

int DriverStart() {
    ++g.start_runs;
    EXPECT_EQ(VantorIop::RunLockDepth(), 1);
    sceSifSetRpcQueue(&g.queue1, 0);
    EXPECT_EQ(g.queue1.active, 1);
    sceSifRegisterRpc(&g.serve1, 1, Service1, g.receive1, nullptr, nullptr, &g.queue1);
    EXPECT_EQ(g.serve1.number, 1);
    EXPECT_EQ(g.serve1.buffer, g.receive1);
    sceSifRpcLoop(&g.queue1);
    IopThreadParam p{};
    p.thread = QueryThread;
    p.priority = 40;
    g.query_thread = Vantor_IopCreateThread(&p);
    Vantor_IopStartThread(g.query_thread, nullptr);
    return 0;
}

class SifRpc : public ::testing::Test {
protected:
    void SetUp() override {
        // QueryThread reads this pointer when it signals, so the semaphore has to exist before a
        // test wakes the thread.
        g.query_registered = Vantor_SemaCreate(0);
        VantorSifTest::SetStartFunction(DriverStart);
    }
    void TearDown() override { VantorSifTest::SetStartFunction(nullptr); }
};

TEST_F(SifRpc, AServiceRegisteredLaterBindsOnALaterTry) {
    RpcClientRecord client{};
    // Bind returns 0 even when there is no such service; the null server is what tells the caller
    // to try again, and a call on such a client gives -1.
    EXPECT_EQ(sceSifBindRpc(&client, 2, 0), 0);
    EXPECT_EQ(client.number, 2);
    EXPECT_EQ(client.server, nullptr);
    EXPECT_EQ(sceSifCallRpc(&client, 0, 0, nullptr, 0, nullptr, 0, nullptr, nullptr), -1);

    ASSERT_EQ(Vantor_IopWakeupThread(g.query_thread), 0);
    ASSERT_TRUE(Vantor_SemaWaitTimeout(g.query_registered, kWaitMs));
    EXPECT_EQ(sceSifBindRpc(&client, 2, 0), 0);
    EXPECT_EQ(client.server, &client);
    EXPECT_EQ(g.start_runs.load(), 1);  // the side boots once
    EXPECT_EQ(sceSifBindRpc(nullptr, 2, 0), 0);
}

std::atomic<int> g_end_calls{0};
void EndFn(void* arg) { g_end_calls += *static_cast<int*>(arg); }

TEST_F(SifRpc, ACallRunsTheServiceOnTheCallerAndCopiesExactlyTheReceiveSize) {
    RpcClientRecord client{};
    sceSifBindRpc(&client, 1, 0);
    ASSERT_NE(client.server, nullptr);
    uint32_t send[4] = {41, 2, 3, 4};
    uint32_t receive[4] = {0, 0, 0, 0xDEADBEEF};
    int weight = 1;
    // Of the 16 reply bytes 8 are asked for: words 0 and 1 arrive (41 + 1 = 42), while words 2 and
    // 3 keep the caller's values.
    ASSERT_EQ(sceSifCallRpc(&client, 7, 0, send, sizeof send, receive, 8, EndFn, &weight), 0);
    EXPECT_EQ(g.service_thread, std::this_thread::get_id());
    EXPECT_EQ(g.service_depth, 1);
    EXPECT_EQ(VantorIop::RunLockDepth(), 0);
    EXPECT_EQ(g.last_function, 7u);
    EXPECT_EQ(g.last_size, 16);
    EXPECT_EQ(g.last_data, g.receive1);  // the argument went through the receive buffer
    EXPECT_EQ(receive[0], 42u);
    EXPECT_EQ(receive[1], 0xCAFEF00Du);
    EXPECT_EQ(receive[2], 0u);
    EXPECT_EQ(receive[3], 0xDEADBEEFu);
    EXPECT_EQ(g_end_calls.load(), 1);
    EXPECT_EQ(sceSifCheckStatRpc(&client), 0);
    EXPECT_EQ(Vantor_IopRpcDispatch(9, 0, nullptr, 0), nullptr);
}

TEST_F(SifRpc, ANullReplyCopiesNothingButStillEnds) {
    RpcClientRecord client{};
    sceSifBindRpc(&client, 1, 0);
    // Registering the number again replaces the service, unready until its loop runs.
    RpcQueueRecord q{};
    RpcServeRecord s{};
    sceSifRegisterRpc(&s, 1, NullService, nullptr, nullptr, nullptr, &q);
    EXPECT_EQ(Vantor_IopRpcIsReady(1), 0);
    sceSifRpcLoop(&q);
    EXPECT_EQ(Vantor_IopRpcIsReady(1), 1);
    uint32_t receive[2] = {5, 6};
    int weight = 10;
    g_end_calls = 0;
    EXPECT_EQ(sceSifCallRpc(&client, 0, 0, nullptr, 0, receive, 8, EndFn, &weight), 0);
    // Service1 would have put 1 here, so the 5 also shows that a client bound earlier reaches the
    // new service.
    EXPECT_EQ(receive[0], 5u);
    EXPECT_EQ(g_end_calls.load(), 10);
}

// The slots are those of an IOP that has just booted, which a process does
// once: the case runs in a child started for it, with the fixture's driver.
void NineDistinctServices() {
    // A plain function does not get the fixture's SetUp, so its two steps are repeated here,
    // before the boot that calls DriverStart.
    g.query_registered = Vantor_SemaCreate(0);
    VantorSifTest::SetStartFunction(DriverStart);
    Vantor_IopBoot();
    RpcQueueRecord q{};
    RpcServeRecord s[8]{};
    for (int i = 0; i < 8; ++i) sceSifRegisterRpc(&s[i], 100 + i, NullService, nullptr, nullptr, nullptr, &q);
    sceSifRpcLoop(&q);
    // Service 1 (from the driver) holds one slot, so only 7 of these fit.
    int ready = 0;
    for (int i = 0; i < 8; ++i) ready += Vantor_IopRpcIsReady(100 + i);
    EXPECT_EQ(ready, 7);
    EXPECT_EQ(Vantor_IopRpcIsReady(1), 1);
    VantorSifTest::SetStartFunction(nullptr);
}

TEST_CHILD_ACTION("sif-nine-services", NineServicesInChild) {
    NineDistinctServices();
    return TestChild::ChecksStatus();
}

TEST_F(SifRpc, NineDistinctServicesLeaveTheNinthUnregistered) { EXPECT_TRUE(TestChild::Passed("sif-nine-services")); }

TEST(SifDma, TransfersCopyButBareOffsetsAreDropped) {
    char src[16] = "transfer bytes";
    char dst[16] = {};
    char dst2[16] = {};
    SifDmaDescriptor d[3] = {
        {src, dst, 15, 0},
        {src, reinterpret_cast<void*>(0x1000), 16, 0},  // would crash if copied
        {nullptr, dst2, 16, 0},
    };
    // IOP memory must exist for addresses to be told apart.
    ASSERT_NE(Vantor_IopAllocSysMemory(0, 64, nullptr), nullptr);
    // The second and third entries are skipped without failing the call. The first copies 15
    // bytes, the 14 characters and the ending zero.
    EXPECT_EQ(sceSifSetDma(d, 3), 1u);
    EXPECT_STREQ(dst, "transfer bytes");
    EXPECT_EQ(dst2[0], 0);
    // The copies are finished when sceSifSetDma returns, so the status is already the negative one
    // for done.
    EXPECT_EQ(sceSifDmaStat(1), -1);

    char dst3[16] = {};
    SifDmaDescriptor one{src, dst3, 15, 0};
    int weight = 3;
    g_end_calls = 0;
    EXPECT_EQ(sceSifSetDmaIntr(&one, 1, EndFn, &weight), 1);
    EXPECT_STREQ(dst3, "transfer bytes");
    EXPECT_EQ(g_end_calls.load(), 3);

    char dst4[4] = {};
    EXPECT_EQ(sceSifSendCmd(0, nullptr, 0, src, dst4, 3), 1);
    EXPECT_EQ(std::memcmp(dst4, "tra", 3), 0);

    void* heap = sceSifAllocIopHeap(32);
    ASSERT_NE(heap, nullptr);
    sceSifFreeIopHeap(heap);
    // Getting the same address again shows that the freed block went back to the heap.
    EXPECT_EQ(sceSifAllocIopHeap(32), heap);
}

}  // namespace

}  // namespace SifRpcCases
