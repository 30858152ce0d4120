// The file-stream service (4) and the file-load service (3): a reader thread
// fills a ring of slots in IOP memory from the data image, and the service
// hands the bytes on to EE memory or sound memory. Producer and consumer meet
// only through the ring's two counting semaphores.
#include "game/iop/iop.h"

#include "ps2/iop_host.h"
#include "ps2/libsd.h"
#include "ps2/sifrpc.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

#include <algorithm>
#include <cstring>

namespace {

// Slots are whole multiples of this, so a slot can be filled with sector reads and the reader's
// byte position divides evenly into a sector number.
constexpr int kSectorBytes = 2048;
constexpr int kMaxRingBytes = 1 << 20;
constexpr int kRetryUs = 500000;
constexpr int kStopPollUs = 100000;
// Room for 1024 four-byte entries; LoadCompressed refuses a container with more blocks.
constexpr int kBlockTableBytes = 4096;
// A lower number is the more urgent priority on the IOP, so the stream reader runs ahead of the
// load reader.
constexpr int kStreamPriority = 13;
constexpr int kLoadPriority = 17;

// A fresh or finished ring is kEnded. Release moves kRunning to kStopRequested, and the reader
// itself sets kEnded when it leaves its loop.
enum ReaderState : uint32_t { kRunning = 0, kStopRequested = 1, kEnded = 2 };

// State shared by one reader and one consumer. free_sema counts slots the reader may fill and
// fill_sema counts slots ready to be taken. index, consumer and delivered belong to the consuming
// side; the reader keeps its own slot and byte position in locals.
struct RING_BUF_WRK {
    int free_sema = -1;
    int fill_sema = -1;
    uint8_t* ring = nullptr;
    int32_t index = 0;
    int32_t delivered = 0;
    uint8_t* consumer = nullptr;
    uint32_t state = kEnded;
    int32_t slot_size = 0;
    int32_t slot_count = 0;
    int32_t sector = 0;
    int32_t size = 0;
    int thread = -1;  // kept and started again by every use of the ring
};

RING_BUF_WRK s_stm_ring;
RING_BUF_WRK s_load_ring;
int s_dma_sema = -1;
// Set by ClearLoadReq and polled by the load loops between slots or blocks; the stream service
// does not look at it.
int load_clear_flg;

alignas(16) uint8_t s_load_receive[64];
alignas(16) uint8_t s_stm_receive[64];
alignas(16) uint32_t s_load_ret[16];
alignas(16) uint32_t stm_ret_f16[16];
RpcQueueRecord s_load_queue, s_stm_queue;
RpcServeRecord s_load_serve, s_stm_serve;
uint8_t s_cmd_buffer[256];

int RoundUp(int value, int unit) { return (value + unit - 1) / unit * unit; }

bool Stopping() { return Vantor_IopHostShouldShutdown() != 0; }

// Fills slots in file order until the file is in or a stop is asked for. With size 5000 and
// 4096-byte slots it reads 2 sectors, then RoundUp(904, 2048), that is 1 more sector, and ends.
// The result of a read is not checked: iopReqRead zero-fills the buffer on failure, and the slot
// is still handed over so that the consumer's count stays in step.
void thRingBufRead() {
    auto* w = static_cast<RING_BUF_WRK*>(IopThreadOption());
    if (!w) return;
    int p = 0;
    int b = 0;
    for (;;) {
        if (Vantor_IopWaitSema(w->free_sema) < 0) break;
        int n = w->slot_size;
        const bool last = b + n >= w->size;
        if (last) n = RoundUp(w->size - b, kSectorBytes);
        // Tested after the wait because ReleaseRingBufSubWait wakes a blocked reader by signalling
        // free_sema without a slot having been emptied.
        if (w->state == kStopRequested) break;
        iopReqRead(uint32_t(w->sector + b / kSectorBytes), uint32_t(n / kSectorBytes), w->ring + p * w->slot_size);
        p = IopRingBufAdd(p, w->slot_count);
        Vantor_IopSignalSema(w->fill_sema);
        b += n;
        if (last) break;
    }
    w->state = kEnded;
}

// Ring parameters come from the game side: slots of whole sectors, and a
// ring that IOP memory can hold.
bool RingParamsValid(int slot_size, int slot_count, int size) {
    // The product is taken in 64 bits so that huge values cannot wrap past the limit; once it
    // passes, the int offsets into the ring used elsewhere stay within 1 MiB.
    return slot_size > 0 && slot_size % kSectorBytes == 0 && slot_count > 0 && size >= 0 &&
           int64_t(slot_size) * slot_count <= kMaxRingBytes;
}

// Starts the ring and its reader; false when the parameters are refused.
bool InitRingBufSub(RING_BUF_WRK* w, int priority) {
    if (!RingParamsValid(w->slot_size, w->slot_count, w->size)) {
        Vantor_LogPrintf("iop: ring of %d slots of %d bytes refused\n", w->slot_count, w->slot_size);
        return false;
    }
    while (w->thread < 0) {
        IopThreadParam param{};
        param.thread = thRingBufRead;
        param.option = w;
        param.stackSize = 1280;
        param.priority = priority;
        w->thread = Vantor_IopCreateThread(&param);
        if (w->thread >= 0) break;
        Vantor_LogPrintf("LoadReqEE() Cannot Create Thread\n");
        if (Vantor_IopDelayThread(kRetryUs) < 0) return false;
    }
    for (;;) {
        w->ring = static_cast<uint8_t*>(Vantor_IopAllocSysMemory(1, w->slot_size * w->slot_count, nullptr));
        if (w->ring) break;
        Vantor_LogPrintf("iopCommandLoad() Wait Memory Released!\n");
        if (Vantor_IopDelayThread(kRetryUs) < 0) return false;
    }
    for (;;) {
        w->fill_sema = IopCreateSema(0, w->slot_count);
        w->free_sema = IopCreateSema(w->slot_count, w->slot_count);
        if (w->fill_sema >= 0 && w->free_sema >= 0) break;
        // One of the pair may have been created, so both are given back before the next try.
        Vantor_IopDeleteSema(w->fill_sema);
        Vantor_IopDeleteSema(w->free_sema);
        Vantor_LogPrintf("iopCommandLoadStm() Wait Memory Released Sema!\n");
        if (Vantor_IopDelayThread(kRetryUs) < 0) return false;
    }
    w->index = 0;
    w->delivered = 0;
    w->consumer = w->ring;
    // Must precede the thread start: a short file could be finished at once, and a later store
    // would overwrite the reader's kEnded. If the start fails, kEnded is put back so that a
    // release does not wait for a reader that never ran.
    w->state = kRunning;
    if (Vantor_IopStartThread(w->thread, nullptr) < 0) w->state = kEnded;
    return true;
}

// Asks the reader to stop and waits until it has, then gives the ring back.
// The reader is kept for the next use.
void ReleaseRingBufSubWait(RING_BUF_WRK* w) {
    // No ring means nothing to release, which makes this harmless before the first start and when
    // repeated.
    if (!w->ring) return;
    if (w->state == kRunning) w->state = kStopRequested;
    // The reader writes into the ring, so the memory and semaphores are kept until it reports
    // kEnded. The signal is repeated on every pass because the reader may be blocked waiting for a
    // free slot.
    while (w->state != kEnded && !Stopping()) {
        Vantor_IopSignalSema(w->free_sema);
        Vantor_IopDelayThread(kStopPollUs);
        Vantor_LogPrintf("=========Wait Read End========\n");
    }
    Vantor_IopFreeSysMemory(w->ring);
    Vantor_IopDeleteSema(w->fill_sema);
    Vantor_IopDeleteSema(w->free_sema);
    w->ring = w->consumer = nullptr;
    w->fill_sema = w->free_sema = -1;
}

uint8_t* SlotStart(const RING_BUF_WRK* w) { return w->ring + w->index * w->slot_size; }

void NextSlot(RING_BUF_WRK* w) {
    w->index = IopRingBufAdd(w->index, w->slot_count);
    w->consumer = SlotStart(w);
    Vantor_IopSignalSema(w->free_sema);
}

// Delivers the next bytes of the file as a continuous stream, whatever the slot boundaries, and
// returns how many went out; 0 at the end of the file or without a ring. With size 5000 and
// 4096-byte slots, two reads of 3000 give 3000, then 2000 taken as 1096 from slot 0 and 904 from
// slot 1.
int RingBufTransEE(RING_BUF_WRK* w, int bytes, uint64_t destination) {
    if (!w->ring || bytes <= 0) return 0;
    const int rest = w->size - w->delivered;
    if (rest <= 0) return 0;
    if (bytes >= rest) bytes = RoundUp(rest, 16);
    // Never past what the reader brings in (whole sectors): after an odd
    // read the rounding could otherwise wait for a slot that never comes.
    bytes = std::min(bytes, RoundUp(w->size, kSectorBytes) - w->delivered);
    int left = bytes;
    uint64_t to = destination;
    while (left > 0) {
        // fill_sema is taken once per slot, on entering it; a consumer pointer inside a slot means
        // an earlier pass or call already took it.
        if (w->consumer == SlotStart(w) && Vantor_IopWaitSema(w->fill_sema) < 0) return 0;
        const int room = int(SlotStart(w) + w->slot_size - w->consumer);
        const int n = left < room ? left : room;
        MyTransEEWait(w->consumer, to, n);
        left -= n;
        to += uint64_t(n);
        // A slot goes back to the reader once its last byte is out. Otherwise the position is kept
        // for the next call.
        if (n == room)
            NextSlot(w);
        else
            w->consumer += n;
    }
    w->delivered += bytes;
    return bytes;
}

void NotifyEE() { sceSifSendCmd(0, nullptr, 0, nullptr, nullptr, 0); }

// Kinds 0 and 1: the whole file, slot by slot, into EE or sound memory.
int LoadWhole(RING_BUF_WRK* w, uint32_t kind, uint64_t destination) {
    int delivered = 0;
    while (delivered < w->size) {
        // A cancel takes effect at a slot boundary; the reader is then still active and is stopped
        // by the release in iopCommandLoad.
        if (Vantor_IopWaitSema(w->fill_sema) < 0 || load_clear_flg) break;
        int length = w->slot_size;
        // The tail is rounded to 16 bytes, so the returned count can exceed the file size: 5000
        // bytes in 4096-byte slots count as 4096 + 912 = 5008.
        if (delivered + length >= w->size) length = RoundUp(w->size - delivered, 16);
        if (kind == 0) {
            MyTransEEWait(SlotStart(w), destination + uint64_t(delivered), length);
        } else {
            const uint64_t to = destination + uint64_t(delivered);
            // A slot that would run past the end of sound memory is not transferred, but it is
            // still released and counted, so the loop and the reader carry on.
            if (to + uint64_t(length) <= SD_SOUND_RAM_SIZE)
                IopSpuTransOn(WaitSpuTransSema(), SlotStart(w), uint32_t(to), uint32_t(length));
        }
        NextSlot(w);
        delivered += length;
    }
    return delivered;
}

// Kind 2: a compressed container handed over block by block.
int LoadCompressed(RING_BUF_WRK* w, uint64_t header_destination, uint64_t destination) {
    auto* table = static_cast<uint8_t*>(Vantor_IopAllocSysMemory(1, kBlockTableBytes, nullptr));
    if (!table) return 0;
    int delivered = 0;
    if (Vantor_IopWaitSema(w->fill_sema) >= 0) {
        // The first slot holds the header; the wait is given back for the
        // ring transfer below, which waits at every slot boundary itself.
        Vantor_IopSignalSema(w->fill_sema);
        int32_t header[8];
        std::memcpy(header, SlotStart(w), sizeof header);
        const int header_size = header[4], block_size = header[2], count = header[3];
        // The header and its block table must lie within the first slot, since that is the one
        // slot known to be filled when they are read here.
        if (header_size > w->slot_size || header_size < 32 + 4 * count || count < 0 ||
            4 * count > kBlockTableBytes || block_size <= 0) {
            IopPrintAssertReal("thTransMemDecode() header size is too large");
        } else {
            // Copied out because the ring transfers below free the first slot, and the reader may
            // then overwrite it.
            std::memcpy(table, SlotStart(w) + 32, size_t(count) * 4);
            delivered += RingBufTransEE(w, header_size, header_destination);
            NotifyEE();
            // The first 64-byte boundary at or after the header's end: a header of 0x30 bytes at
            // 0x1000 gives 0x1040.
            const uint64_t tail = (header_destination + uint64_t(header_size) + 63) & ~uint64_t(63);
            for (int k = 0; k < count && !load_clear_flg; ++k) {
                uint16_t packed;
                // The upper half of the little-endian table entry is the block's stored size;
                // blocks follow one another in the file padded to 16 bytes.
                std::memcpy(&packed, table + 4 * k + 2, 2);
                uint64_t to = destination + uint64_t(k + 1) * uint64_t(block_size);
                // Block k normally goes to destination + (k + 1) * block_size, but the last two go
                // behind the header. With 5 blocks, 0 to 2 land at one to three block sizes past
                // destination, 3 at tail and 4 at tail + block_size. A lone block takes the second
                // tail place.
                if (k >= count - 2) to = tail + uint64_t(k - (count - 2)) * uint64_t(block_size);
                delivered += RingBufTransEE(w, RoundUp(packed, 16), to);
                NotifyEE();
                Vantor_LogPrintf("block = %d\n", k);
            }
        }
    }
    Vantor_IopFreeSysMemory(table);
    return delivered;
}

}  // namespace

void MyTransEEInit(void) {
    if (s_dma_sema < 0) s_dma_sema = IopCreateSema(1, 1);
}

// Returns without a transfer for a null source, an address that does not resolve or a size of 0 or
// less; callers get no sign of it.
void MyTransEEWait(const void* source, uint64_t ee_destination, int size) {
    void* to = Vantor_GetHostPointer(ee_destination);
    if (!source || !to || size <= 0) return;
    // The one semaphore serves twice: it is taken here to own the transfer, signalled by the
    // completion interrupt, taken again below to wait for that signal, and finally given back.
    Vantor_IopWaitSema(s_dma_sema);
    Vantor_IopFlushDcache();
    SifDmaDescriptor d{};
    d.src = const_cast<void*>(source);
    d.dest = to;
    d.size = size;
    int state;
    Vantor_IopCpuSuspendIntr(&state);
    sceSifSetDmaIntr(&d, 1, [](void*) { Vantor_IopSignalSema(s_dma_sema); }, nullptr);
    Vantor_IopCpuResumeIntr(state);
    Vantor_IopWaitSema(s_dma_sema);
    Vantor_IopSignalSema(s_dma_sema);
}

void ClearLoadReq(void) {
    Vantor_LogPrintf("load_clear_flg on\n");
    // Affects a load already under way; iopCommandLoad clears the flag at the start of a request,
    // so an earlier cancel does not carry over.
    load_clear_flg = 1;
}

// Function 0 starts a stream, 1 reads from it and 2 ends it. The reply is a static buffer,
// rewritten by the next call, whose first word is the byte count of a read.
void* iopCommandLoadStm(uint32_t function, void* payload, int size) {
    std::memset(stm_ret_f16, 0, sizeof stm_ret_f16);
    if (!payload || size < int(sizeof(IOP_STM_START))) return stm_ret_f16;
    RING_BUF_WRK* w = &s_stm_ring;
    switch (function) {
    case 0: {
        const auto* a = static_cast<const IOP_STM_START*>(payload);
        // The old reader must have ended before the fields below change, since it uses them while
        // it runs. If the new start is refused there is no ring, and later reads return 0.
        ReleaseRingBufSubWait(w);
        w->slot_size = int32_t(a->slot_size);
        w->slot_count = int32_t(a->slot_count);
        w->sector = int32_t(a->sector);
        w->size = int32_t(a->size);
        InitRingBufSub(w, kStreamPriority);
        break;
    }
    case 1: {
        const auto* a = static_cast<const IOP_STM_READ*>(payload);
        stm_ret_f16[0] = uint32_t(RingBufTransEE(w, int32_t(a->bytes), a->dest));
        break;
    }
    case 2: ReleaseRingBufSubWait(w); break;
    default: break;
    }
    return stm_ret_f16;
}

// Runs the whole load before replying. The reply stays zero unless the load was cancelled; then
// word 0 holds the bytes delivered and word 1 is 1.
void* iopCommandLoad(uint32_t, void* payload, int size) {
    std::memset(s_load_ret, 0, sizeof s_load_ret);
    if (!payload || size < int(sizeof(IOP_LOAD_ARG))) return s_load_ret;
    IOP_LOAD_ARG a;
    std::memcpy(&a, payload, sizeof a);
    load_clear_flg = 0;
    RING_BUF_WRK* w = &s_load_ring;
    w->slot_size = int32_t(a.slot_size);
    w->slot_count = int32_t(a.slot_count);
    w->sector = int32_t(a.sector);
    w->size = int32_t(a.size);
    if (a.kind > 2) {
        IopPrintAssertReal("thLoadEESPU() Load Type Is Illegal");
        return s_load_ret;
    }
    if (!InitRingBufSub(w, kLoadPriority)) return s_load_ret;
    const int delivered = a.kind == 2 ? LoadCompressed(w, a.header_dest, a.dest) : LoadWhole(w, a.kind, a.dest);
    ReleaseRingBufSubWait(w);
    if (load_clear_flg) {
        Vantor_LogPrintf("cancel trans size = %x\n", unsigned(delivered));
        s_load_ret[0] = uint32_t(delivered);
        s_load_ret[1] = 1;
    }
    return s_load_ret;
}

// The queue is bound to the calling thread, which then serves load requests inside sceSifRpcLoop,
// so the command setup and registration have to come before it.
void CreateRPCLoadThread(void) {
    IopPrintFreeMemory("after load init");
    sceSifInitCmd();
    sceSifSetCmdBuffer(s_cmd_buffer, 16);
    sceSifSetRpcQueue(&s_load_queue, Vantor_IopGetThreadId());
    sceSifRegisterRpc(&s_load_serve, IOP_RPC_LOAD, iopCommandLoad, s_load_receive, nullptr, nullptr, &s_load_queue);
    sceSifRpcLoop(&s_load_queue);
    Vantor_LogPrintf("FileloadRpc iop_receive_buffer = %x\n", unsigned(uintptr_t(s_load_receive)));
}

// Needs a thread of its own, as the loop occupies its caller; with separate queues, rings and
// reply buffers, a stream can be read while a load is in progress.
void CreateRPCLoadStmThread(void) {
    sceSifSetRpcQueue(&s_stm_queue, Vantor_IopGetThreadId());
    sceSifRegisterRpc(&s_stm_serve, IOP_RPC_STREAM, iopCommandLoadStm, s_stm_receive, nullptr, nullptr, &s_stm_queue);
    sceSifRpcLoop(&s_stm_queue);
    Vantor_LogPrintf("FileStreamRpc iop_receive_buffer = %x\n", unsigned(uintptr_t(s_stm_receive)));
    Vantor_LogPrintf("(int)stm_ret_f16 = 0x%x\n", unsigned(uintptr_t(stm_ret_f16)));
}
