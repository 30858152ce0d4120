// Remote calls and DMA between the main processor (EE) and the sound
// processor (IOP). Both sides live in this process: a remote call runs the
// registered IOP service on the calling thread, under the IOP run lock, and a
// DMA transfer is a copy that has finished when the call returns. The IOP
// side boots the first time the EE binds a service.
#pragma once

#include <cstdint>

extern "C" {

// An IOP service: takes the function code, the argument data and its size in
// bytes; returns the reply area.
typedef void* (*RpcServiceFn)(uint32_t function, void* data, int size);
typedef void (*RpcEndFn)(void* argument);
typedef void (*SifDmaIntrFn)(void* argument);

typedef struct RpcQueueRecord {
    int32_t threadId;
    int32_t active;
    uint8_t list[32];
} RpcQueueRecord;

typedef struct RpcServeRecord {
    int32_t number;
    RpcServiceFn func;
    void* buffer;
    RpcServiceFn cfunc;  // stored unchanged
    void* cbuffer;       // stored unchanged
    RpcQueueRecord* queue;
    void* link[4];
} RpcServeRecord;

typedef struct RpcClientRecord {
    int32_t number;
    void* server;  // null while unbound
    void* reserved[6];
} RpcClientRecord;

typedef struct SifDmaDescriptor {
    void* src;
    void* dest;
    int32_t size;
    int32_t mode;  // ignored
} SifDmaDescriptor;

// IOP side.
void sceSifSetRpcQueue(RpcQueueRecord* queue, int thread_id);
void sceSifRegisterRpc(RpcServeRecord* serve, int number, RpcServiceFn func, void* buffer,
                       RpcServiceFn cfunc, void* cbuffer, RpcQueueRecord* queue);
void sceSifRpcLoop(RpcQueueRecord* queue);  // marks the queue's services ready, returns at once
void sceSifInitCmd(void);
void sceSifSetCmdBuffer(void* buffer, int count);
int sceSifSendCmd(uint32_t command, void* packet, int packet_size, void* src, void* dest, int size);
int sceSifDmaStat(uint32_t id);
int sceSifSetDmaIntr(const SifDmaDescriptor* descriptors, int count, SifDmaIntrFn done, void* argument);

void Vantor_IopBoot(void);
int Vantor_IopRpcIsReady(int number);
void* Vantor_IopRpcDispatch(int number, uint32_t function, void* data, int size);

// The driver's start function, defined by the game's IOP module: it creates
// the driver's threads and registers its services.
int start(void);
// Hands the driver's start function in at start-up; the boot runs it once
// under the run lock. Without it the boot starts no driver.
void Vantor_IopSetDriver(int (*start_fn)(void));

// EE side.
void sceSifInitRpc(int mode);
int sceSifBindRpc(RpcClientRecord* client, int number, int mode);
int sceSifCheckStatRpc(RpcClientRecord* client);
int sceSifCallRpc(RpcClientRecord* client, uint32_t function, uint32_t mode, void* send, int send_size,
                  void* receive, int receive_size, RpcEndFn end, void* end_argument);
uint32_t sceSifSetDma(const SifDmaDescriptor* descriptors, int count);
void* sceSifAllocIopHeap(int size);
void sceSifFreeIopHeap(void* address);
void sceSifInitIopHeap(void);
void sceSifLoadFileReset(void);
void sceFsReset(void);
int sceSifRebootIop(const char* image);
int sceSifSyncIop(void);
int sceSifLoadModuleBuffer(const void* module, int args_size, const char* args);
int sceSifLoadIopHeap(const char* path, void* address);
void* sceSifAllocSysMemory(int type, int size, void* address);
int sceSifQueryMaxFreeMemSize(void);
int sceSifQueryTotalFreeMemSize(void);

}  // extern "C"

namespace VantorSifTest {
// Replaces the driver's start function run by the boot (null restores it).
void SetStartFunction(int (*fn)(void));
}  // namespace VantorSifTest
