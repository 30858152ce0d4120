// The file stream: start, read and stop of the sound side's file-stream
// service, which reads a file through a ring of slots.
#include "game/file/file_cache.h"

#include "game/file/filetable.h"
#include "game/iop/iop_com.h"
#include "ps2/sifrpc.h"

#include <atomic>
#include <cstring>

namespace {

RpcClientRecord s_client;
alignas(16) uint8_t s_arg[64];
alignas(16) uint32_t s_answer[16];
std::atomic<int> s_busy{0};

void CallEnd(void*) { s_busy.store(0); }

uint32_t Call(uint32_t function) {
    // Set before the call, because CallEnd may already have run when sceSifCallRpc returns.
    s_busy.store(1);
    // Cleared so that a refused call returns 0 and not the previous answer.
    s_answer[0] = 0;
    // A refused call does not reach CallEnd, so the flag is dropped here; otherwise FileStreamStop
    // would spin forever.
    if (sceSifCallRpc(&s_client, function, 0, s_arg, sizeof s_arg, s_answer, sizeof s_answer, CallEnd, nullptr) < 0)
        s_busy.store(0);
    return s_answer[0];
}

}  // namespace

void FileStreamInit(void) {
    if (!s_client.server) sceSifBindRpc(&s_client, IOP_RPC_STREAM, 0);
}

int FileStreamStart(int file, int slots, int sectors) {
    IOP_STM_START a{};
    // Slots are sized in 2048-byte sectors: 16 sectors give 32768 bytes.
    a.slot_size = uint32_t(sectors) * 2048u;
    a.slot_count = uint32_t(slots);
    a.sector = uint32_t(GetFileStartSector(file));
    a.size = uint32_t(GetFileSize(file));
    std::memcpy(s_arg, &a, sizeof a);
    Call(0);
    return 1;
}

int FileStreamRead(void* buffer, int length, int) {
    IOP_STM_READ a{};
    a.bytes = uint32_t(length);
    a.dest = uint64_t(uintptr_t(buffer));
    std::memcpy(s_arg, &a, sizeof a);
    return int(Call(1));
}

int FileStreamIsAct(void) { return s_busy.load(); }

int FileStreamStop(void) {
    // The argument and answer buffers are shared by all calls, so stopping waits for the one in
    // progress.
    while (s_busy.load()) {
    }
    Call(2);
    return 1;
}
