// Remote calls: the EE runs the registered IOP service on its own thread,
// under the IOP run lock, so services stay serialised with the IOP threads.
#include "ps2/sifrpc.h"

#include "ps2/iop_host.h"
#include "vantor/vantor_log.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr int kServiceCount = 8;

struct ServiceSlot {
    std::atomic<int32_t> in_use;
    int32_t number;
    RpcServiceFn func;
    void* buffer;
    RpcQueueRecord* queue;
    std::atomic<int32_t> ready;
};

ServiceSlot iop_rpc[kServiceCount];

// The driver's start function, handed in at start-up; tests may put another
// in its place.
int (*s_driver_fn)(void) = nullptr;
int (*s_start_fn)(void) = nullptr;

std::recursive_mutex s_boot_lock;  // the start function may bind services itself
bool s_booted;
int s_enabled = -1;  // -1 not yet read

bool IopEnabled() {
    if (s_enabled < 0) {
        const char* v = std::getenv("VANTOR_IOP");
        s_enabled = (v && v[0] == '0') ? 0 : 1;
        if (!s_enabled) Vantor_LogPrintf("iop: disabled by VANTOR_IOP=0\n");
    }
    return s_enabled == 1;
}

ServiceSlot* FindReady(int number) {
    for (auto& s : iop_rpc)
        if (s.in_use.load() && s.ready.load() && s.number == number && s.func) return &s;
    return nullptr;
}

// Runs a service under the run lock. The IOP threads write the service's
// buffers under that lock too, so the call's bytes go in and `receive_size`
// bytes of the reply come out before it is left.
void* Dispatch(int number, uint32_t function, void* data, int size, void* receive, int receive_size) {
    ServiceSlot* s = FindReady(number);
    if (!s) return nullptr;
    Vantor_IopBklEnter();
    void* arg = data;
    if (s->buffer && data && size > 0) {
        std::memcpy(s->buffer, data, static_cast<size_t>(size));
        arg = s->buffer;
    }
    void* reply = s->func(function, arg, size);
    if (receive && receive_size > 0 && reply) std::memcpy(receive, reply, static_cast<size_t>(receive_size));
    Vantor_IopBklLeave();
    return reply;
}

}  // namespace

namespace VantorSifTest {
void SetStartFunction(int (*fn)(void)) { s_start_fn = fn ? fn : s_driver_fn; }
}  // namespace VantorSifTest

extern "C" {

void sceSifSetRpcQueue(RpcQueueRecord* queue, int thread_id) {
    if (!queue) return;
    std::memset(queue, 0, sizeof *queue);
    queue->threadId = thread_id;
    queue->active = 1;
}

void sceSifRegisterRpc(RpcServeRecord* serve, int number, RpcServiceFn func, void* buffer, RpcServiceFn cfunc,
                       void* cbuffer, RpcQueueRecord* queue) {
    if (serve) {
        std::memset(serve, 0, sizeof *serve);
        serve->number = number;
        serve->func = func;
        serve->buffer = buffer;
        serve->cfunc = cfunc;
        serve->cbuffer = cbuffer;
        serve->queue = queue;
    }
    for (auto& s : iop_rpc) {
        if (s.in_use.load() && s.number != number) continue;
        s.ready.store(0);
        s.number = number;
        s.func = func;
        s.buffer = buffer;
        s.queue = queue;
        s.in_use.store(1);
        return;
    }
}

void sceSifRpcLoop(RpcQueueRecord* queue) {
    for (auto& s : iop_rpc)
        if (s.in_use.load() && s.queue == queue) s.ready.store(1);
}

void Vantor_IopSetDriver(int (*start_fn)(void)) { s_driver_fn = s_start_fn = start_fn; }

void Vantor_IopBoot(void) {
    std::lock_guard lock(s_boot_lock);
    if (s_booted || !IopEnabled()) return;
    s_booted = true;
    Vantor_IopBklInit();
    Vantor_IopBklEnter();
    if (s_start_fn) s_start_fn();
    Vantor_IopBklLeave();
}

int Vantor_IopRpcIsReady(int number) { return FindReady(number) ? 1 : 0; }

void* Vantor_IopRpcDispatch(int number, uint32_t function, void* data, int size) {
    return Dispatch(number, function, data, size, nullptr, 0);
}

void sceSifInitRpc(int) {}

int sceSifBindRpc(RpcClientRecord* client, int number, int) {
    if (!client) return 0;
    Vantor_IopBoot();
    client->number = number;
    client->server = Vantor_IopRpcIsReady(number) ? client : nullptr;
    return 0;
}

int sceSifCheckStatRpc(RpcClientRecord*) { return 0; }

int sceSifCallRpc(RpcClientRecord* client, uint32_t function, uint32_t, void* send, int send_size, void* receive,
                  int receive_size, RpcEndFn end, void* end_argument) {
    if (!client || !client->server) return -1;
    Dispatch(client->number, function, send, send_size, receive, receive_size);
    if (end) end(end_argument);
    return 0;
}

void sceSifInitCmd(void) {}
void sceSifSetCmdBuffer(void*, int) {}
void sceSifInitIopHeap(void) {}
void sceSifLoadFileReset(void) {}
void sceFsReset(void) {}
int sceSifRebootIop(const char*) { return 1; }
int sceSifSyncIop(void) { return 1; }
int sceSifLoadModuleBuffer(const void*, int, const char*) { return 0; }
int sceSifLoadIopHeap(const char*, void*) { return 0; }
void* sceSifAllocSysMemory(int, int, void*) { return nullptr; }
int sceSifQueryMaxFreeMemSize(void) { return 0x200000; }
int sceSifQueryTotalFreeMemSize(void) { return 0x200000; }

}  // extern "C"
