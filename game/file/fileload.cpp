/*
 * Queues file requests and lets one loader thread serve them. Request puts an element into s_queue
 * under QueueLock and raises s_request_sema; LoaderThread sorts the queue, passes the last element
 * to the file-load service, then removes it and runs its callback. A cancel removes a waiting
 * element itself, but for the element being loaded it records a state in s_ctrl that the loader
 * acts on. FileLoadInit has to run first; before it, requests are refused and queries report the
 * load as ended.
 */
#include "game/file/fileload.h"

#include "game/file/cmp.h"
#include "game/file/filetable.h"
#include "game/common/utility.h"
#include "game/file/load_service.h"
#include "game/sound/ee_iop.h"
#include "game/system/heap.h"
#include "ps2/eekernel.h"
#include "ps2/sifrpc.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <utility>

namespace {

constexpr int kPathChars = 256;
constexpr int kWaitPriority = 10;
constexpr int kShortPriority = 5;

// Tells the loader what to do with the element in service once the service stops. kInterrupted
// keeps it queued with its progress, kCancelled removes it and runs the cancel's callback, and
// kCancelledWaiting removes it, runs no callback and wakes the waiter.
enum State : int32_t { kNormal = 0, kInterrupted = 1, kCancelled = 2, kCancelledWaiting = 3 };

struct FILE_LOAD_CTRL {
    int32_t count;
    int32_t state;
    FileLoadCallback cancel_callback;
    void* cancel_argument;
    int32_t waiter;
    int32_t slots;
    int32_t loader_priority;
    int32_t decode_priority;
    int32_t sector_mode;
};

FILE_LOAD_CTRL s_ctrl;
FILE_LOAD_WRK* s_queue;
int s_loader = -1;
int s_request_sema = -1;
int s_serve_sema = -1;
// Request ids skip 0, so that no handle is 0: a load object takes handle 0
// to mean that it has no request.
uint16_t s_next_id = 1;
// The loader has served the last element and not yet completed it: only
// that element is the one being loaded.
bool s_serving;
int32_t s_served;
RpcClientRecord s_load_client;

// The queue lock: the loader's suspend gate.
class QueueLock {
public:
    QueueLock() { Vantor_SuspendThread(s_loader); }
    ~QueueLock() { Vantor_ResumeThread(s_loader); }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;
};

int CreateSema(int initial, int max_count) {
    EeSemaParam param{};
    param.initCount = initial;
    param.maxCount = max_count;
    return Vantor_CreateSema(&param);
}

// The slot travels with the element when the queue is reordered, so a handle stays valid. Slot 3
// with id 18 gives 0x00030012; the mask keeps an id above 32767, negative as int16_t, from
// spilling into the slot bits.
int Handle(const FILE_LOAD_WRK& e) { return (int(e.slot) << 16) | (e.id & 0xFFFF); }

FILE_LOAD_WRK* Current() { return s_serving && s_ctrl.count > 0 ? &s_queue[s_ctrl.count - 1] : nullptr; }

// A load into console memory must fit between its destination and the end of
// that memory: a size the file table overstates would have it written past.
bool FitsConsoleMemory(int file, const void* destination) {
    const uint64_t room = Vantor_Ps2BytesFrom(destination);
    const int64_t stored = cddatIsCmpFile(file) ? GetFileCmpSize(file) : 0;
    // An absent file has size -1, which the maximum with 0 turns into 0 bytes; cast to unsigned
    // directly it would become a huge size.
    const int64_t bytes = std::max<int64_t>(GetFileSize(file), stored);
    if (room == 0 || uint64_t(bytes) <= room) return true;
    Vantor_LogPrintf("***ERR!! file %d (%lld bytes) does not fit console memory at %p: refused\n", file,
                     static_cast<long long>(bytes), destination);
    return false;
}

int Request(int file, void* destination, int priority, FileLoadCallback callback, void* argument, int32_t type) {
    if (!s_queue) return -1;
    if (type != FILE_LOAD_SPU && !FitsConsoleMemory(file, destination)) return -1;
    QueueLock lock;
    if (s_ctrl.count >= s_ctrl.slots) {
        Vantor_LogPrintf("***ERR!! load queue full (%d requests): file %d refused\n", s_ctrl.count, file);
        return -1;
    }
    const FILE_LOAD_WRK* current = Current();
    // Copied before the swap below, after which the pointer addresses the new element instead of
    // the one being loaded.
    const int32_t current_type = current ? current->type : -1;
    const int32_t current_priority = current ? current->priority : 0;
    // The element being loaded has to stay last, so a new one goes just below the end. With 3
    // elements queued, index 2 moves to 3 and the free element from 3, with its unused slot
    // number, comes to 2.
    if (s_ctrl.count > 0) std::swap(s_queue[s_ctrl.count], s_queue[s_ctrl.count - 1]);
    FILE_LOAD_WRK& e = s_queue[s_ctrl.count > 0 ? s_ctrl.count - 1 : 0];
    e.file = file;
    e.destination = destination;
    e.callback = callback;
    e.argument = argument;
    e.type = type;
    e.priority = priority;
    e.loaded = 0;
    e.sector = s_ctrl.sector_mode ? GetFileStartSector(file) : 0;
    e.size = cddatIsCmpFile(file) ? GetFileCmpSize(file) : GetFileSize(file);
    e.id = int16_t(s_next_id++);
    if (s_next_id == 0) s_next_id = 1;
    ++s_ctrl.count;
    Vantor_SignalSema(s_request_sema);
    // Only a strictly more urgent request interrupts: 5 stops a load of priority 6, but not
    // another 5. Decode loads are not interrupted, and a load already interrupted or cancelled
    // keeps its state.
    if (current && s_ctrl.state == kNormal && (current_type == FILE_LOAD_EE || current_type == FILE_LOAD_SPU) &&
        priority < current_priority) {
        ReqQueryLoadCancel();
        s_ctrl.state = kInterrupted;
    }
    return Handle(e);
}

// Hands the last element to the file-load service.
void Serve(FILE_LOAD_WRK& e) {
    if (e.type == FILE_LOAD_EE_DECODE)
        cmp_eeiopCreateDecodeThread(e.size, e.destination, e.sector, s_ctrl.decode_priority);
    char path[kPathChars];
    Vantor_CdFilePath(e.file, path, sizeof path);
    const bool compressed = cddatIsCmpFile(e.file) != 0;
    Vantor_FileLoadRequest r{};
    // An interrupted load resumes behind the bytes it already has: with 6144 loaded, the
    // destination and offset move by 6144 and the sector by 3.
    r.destination = uint64_t(uintptr_t(e.destination)) + uint64_t(e.loaded);
    r.bytes = e.size - e.loaded;
    r.sector = e.sector + (e.loaded >> 11);
    r.plain_name = compressed ? "" : path;
    r.compressed_name = compressed ? path : "";
    r.table_size = GetFileSize(e.file);
    r.offset = e.loaded;
    r.total = e.size;
    r.compressed = compressed ? 1 : 0;
    r.sound_memory = e.type == FILE_LOAD_SPU ? 1 : 0;
    r.file = e.file;
    s_served = Vantor_FileLoadServe(&r);
    Vantor_LogPrintf("[load] %04x %s -> %p (%u bytes%s)\n", unsigned(e.file), path, e.destination,
                     unsigned(r.table_size), compressed ? ", compressed" : "");
    Vantor_SignalSema(s_serve_sema);
}

// Most urgent last; among equals, the lowest start sector last.
void Sort() {
    // Priorities 6, 10 and 5 become 10, 6, 5, so 5 is served first. With the sector mode off the
    // sectors are all 0, and std::sort then gives equal priorities no defined order.
    std::sort(s_queue, s_queue + s_ctrl.count, [](const FILE_LOAD_WRK& a, const FILE_LOAD_WRK& b) {
        if (a.priority != b.priority) return a.priority > b.priority;
        return a.sector > b.sector;
    });
}

// Each pass takes one semaphore count and serves one element. Other threads can change the queue
// in the gap between the two critical sections.
void LoaderThread(void*) {
    for (;;) {
        Vantor_WaitSema(s_request_sema);
        Vantor_LoaderCriticalEnter();
        if (s_ctrl.count == 0) {
            // A cancel took the request back after this count was taken.
            Vantor_LoaderCriticalLeave();
            continue;
        }
        Sort();
        s_serving = true;
        FILE_LOAD_WRK& served = s_queue[s_ctrl.count - 1];
        // Read before the queue opens, because a new request may then move the element away from
        // this index.
        const bool decode = served.type == FILE_LOAD_EE_DECODE;
        Serve(served);
        Vantor_LoaderCriticalLeave();
        if (decode) cmp_eeiopWaitSema();
        Vantor_WaitSema(s_serve_sema);
        Vantor_LoaderCriticalEnter();
        // Looked up again, since requests and cancels in the gap may shift the element being
        // loaded but keep it last.
        FILE_LOAD_WRK& e = s_queue[s_ctrl.count - 1];
        if (s_ctrl.state == kInterrupted) {
            // With 40960 of 100000 bytes present the element stays queued and gets a new count,
            // and the next sort puts the more urgent request ahead of it. If the interruption came
            // after the last byte, the load completes as a normal one.
            e.loaded += s_served;
            s_ctrl.state = kNormal;
            if (e.loaded < e.size) {
                s_serving = false;
                Vantor_SignalSema(s_request_sema);
                Vantor_LoaderCriticalLeave();
                continue;
            }
        }
        const FILE_LOAD_WRK done = e;
        const int32_t state = s_ctrl.state;
        const FileLoadCallback cancel_callback = s_ctrl.cancel_callback;
        void* const cancel_argument = s_ctrl.cancel_argument;
        --s_ctrl.count;
        s_ctrl.state = kNormal;
        s_serving = false;
        if (state == kCancelledWaiting) Vantor_WakeupThread(s_ctrl.waiter);
        // The callback runs before the queue opens again: a cancel or a
        // release that then finds the load gone also finds its callback
        // done, and may free what the callback writes.
        if (state == kCancelled) {
            if (cancel_callback) cancel_callback(done.destination, cancel_argument);
        } else if (state == kNormal && done.callback) {
            // The delivered byte count is not looked at, so a missing file that arrives as 0 bytes
            // completes too and its callback runs.
            done.callback(done.destination, done.argument);
        }
        Vantor_LoaderCriticalLeave();
    }
}

// Cancels element i; the caller holds the queue lock. A waiting cancel of
// the element being loaded returns once the loader has removed it.
void CancelAt(int i, FileLoadCallback callback, void* argument, bool wait, std::optional<QueueLock>& lock) {
    // The element in service cannot be taken out here, since the loader still has to complete it;
    // the state tells the loader how. This overrides a pending interruption.
    if (&s_queue[i] == Current()) {
        s_ctrl.cancel_callback = callback;
        s_ctrl.cancel_argument = argument;
        s_ctrl.state = wait ? kCancelledWaiting : kCancelled;
        ReqQueryLoadCancel();
        if (s_queue[i].type == FILE_LOAD_EE_DECODE) cmp_eeiopCancel();
        if (wait) {
            // The lock suspends the loader, so it must go before the sleep; otherwise the loader
            // could never remove the element and wake this thread.
            lock.reset();
            Vantor_SleepThread();
        }
        return;
    }
    if (callback) callback(s_queue[i].destination, argument);
    // Swaps carry the element to the end and keep the order of the others: cancelling index 1 of 4
    // leaves the old 0, 2, 3. An element being loaded thus stays last, and the freed slot number
    // remains available for reuse.
    for (int j = i; j < s_ctrl.count - 1; ++j) std::swap(s_queue[j], s_queue[j + 1]);
    Vantor_PollSema(s_request_sema);
    --s_ctrl.count;
}

template <typename Match>
int CancelFirst(Match match, FileLoadCallback callback, void* argument, bool wait) {
    if (!s_queue) return 3;
    std::optional<QueueLock> lock(std::in_place);
    for (int i = 0; i < s_ctrl.count; ++i) {
        if (!match(s_queue[i])) continue;
        CancelAt(i, callback, argument, wait, lock);
        return 0;
    }
    return 3;
}

auto ByHandle(int handle) {
    return [handle](const FILE_LOAD_WRK& e) { return Handle(e) == handle; };
}

auto ByFile(int file, const void* destination, bool sound) {
    return [=](const FILE_LOAD_WRK& e) {
        // The type is compared as well because a sound address stored as a pointer may equal a
        // main-memory address.
        return e.file == file && e.destination == destination && (e.type == FILE_LOAD_SPU) == sound;
    };
}

void* SoundAddress(uint32_t address) { return reinterpret_cast<void*>(uintptr_t(address)); }

template <typename Match>
bool Queued(Match match) {
    if (!s_queue) return false;
    QueueLock lock;
    for (int i = 0; i < s_ctrl.count; ++i)
        if (match(s_queue[i])) return true;
    return false;
}

// The absent files named so far: each is named once per run.
std::mutex s_absent_lock;
std::unordered_set<int> s_absent_named;

void WakeWaiter(void*, void* argument) { Vantor_WakeupThread(int(intptr_t(argument))); }

void FreeToSystemHeap(void* destination, void*) { heapCtrlFree(GetSystemHeapWrkP(), destination); }

}  // namespace

int FileLoadGetNeedSize(EEIOP_DEF* def) {
    // Rounds the queue up to 64 bytes: 3 requests of 56 bytes take 168, rounded to 192.
    // FileLoadInit places the decode area with the same formula, so the two must change together.
    const int queue = (def->load_queue_size * int(sizeof(FILE_LOAD_WRK)) + 63) & ~63;
    return queue + (def->decode_while_loading ? cmp_eeiopGetWrkSize() : 0);
}

void* FileLoadInit(EEIOP_DEF* def, void* block) {
    s_queue = static_cast<FILE_LOAD_WRK*>(block);
    s_ctrl = FILE_LOAD_CTRL{};
    s_ctrl.slots = std::max(def->load_queue_size, 0);
    for (int i = 0; i < s_ctrl.slots; ++i) {
        s_queue[i] = FILE_LOAD_WRK{};
        s_queue[i].slot = int16_t(i);
    }
    s_ctrl.waiter = Vantor_GetThreadId();
    sceSifBindRpc(&s_load_client, 3, 0);
    s_request_sema = CreateSema(0, s_ctrl.slots);
    s_serve_sema = CreateSema(0, 1);
    auto* rest = static_cast<uint8_t*>(block) + ((s_ctrl.slots * int(sizeof(FILE_LOAD_WRK)) + 63) & ~63);
    if (def->decode_while_loading) rest = static_cast<uint8_t*>(cmp_eeiopInit(rest));
    s_ctrl.sector_mode = def->image_name && def->image_name[0] ? 1 : 0;

    EeThreadParam caller{};
    Vantor_ReferThreadStatus(Vantor_GetThreadId(), &caller);
    // A lower number is more urgent: for a caller at 32 the loader runs at 31 and decoding at 33.
    s_ctrl.loader_priority = caller.currentPriority - 1;
    s_ctrl.decode_priority = caller.currentPriority + 1;
    EeThreadParam param{};
    param.func = LoaderThread;
    param.stackSize = 4096;
    param.initPriority = s_ctrl.loader_priority;
    s_loader = Vantor_CreateThread(&param);
    if (s_loader < 0 || Vantor_StartThread(s_loader, nullptr) < 0)
        Vantor_LogPrintf("***ERR!! the loader thread cannot be started\n");
    return rest;
}

void FileLoadChangeThreadPriority(int loader, int decode) {
    Vantor_ChangeThreadPriority(s_loader, loader);
    cmp_eeiopChangePriority(decode);
    s_ctrl.loader_priority = loader;
    // Serve passes this value to each decode job, so a change made only on the thread would be
    // undone by the next job.
    s_ctrl.decode_priority = decode;
}

int FileLoadReqEE(int file, void* destination, int priority, FileLoadCallback callback, void* argument) {
    const int32_t type = cddatIsCmpFile(file) ? FILE_LOAD_EE_DECODE : FILE_LOAD_EE;
    return Request(file, destination, priority, callback, argument, type);
}

int FileDecodeLoadReqEE(int file, void* destination, int priority, FileLoadCallback callback, void* argument) {
    return Request(file, destination, priority, callback, argument, FILE_LOAD_EE_DECODE);
}

int FileLoadReqSPU(int file, uint32_t sound_address, int priority, FileLoadCallback callback, void* argument) {
    return Request(file, SoundAddress(sound_address), priority, callback, argument, FILE_LOAD_SPU);
}

int FileLoadReqEEWait(int file, void* destination) {
    const int handle = FileLoadReqEE(file, destination, kWaitPriority, WakeWaiter,
                                     reinterpret_cast<void*>(intptr_t(Vantor_GetThreadId())));
    // A refused request has no callback to wake this thread, so it must not sleep.
    if (handle >= 0) Vantor_SleepThread();
    return handle;
}

int FileLoadCancel(int handle, FileLoadCallback callback, void* argument) {
    return CancelFirst(ByHandle(handle), callback, argument, false);
}

int FileLoadCancel2(int file, void* destination, FileLoadCallback callback, void* argument) {
    return CancelFirst(ByFile(file, destination, false), callback, argument, false);
}

int FileLoadCancelSPU2(int file, uint32_t sound_address, FileLoadCallback callback, void* argument) {
    return CancelFirst(ByFile(file, SoundAddress(sound_address), true), callback, argument, false);
}

int FileLoadCancelWait(int handle) { return CancelFirst(ByHandle(handle), nullptr, nullptr, true); }

int FileLoadCancelWait2(int file, void* destination) {
    return CancelFirst(ByFile(file, destination, false), nullptr, nullptr, true);
}

int FileLoadCancelAll(void) {
    if (!s_queue) return 2;
    std::optional<QueueLock> lock(std::in_place);
    if (s_ctrl.count == 0) return 2;
    FILE_LOAD_WRK* current = Current();
    if (current) {
        // With the element being loaded at index 0, the count can be cut to 1 and that element is
        // last again, as the loader expects. The others are dropped without callbacks, and
        // kCancelledWaiting runs none for this one either.
        std::swap(*current, s_queue[0]);
        s_ctrl.state = kCancelledWaiting;
    }
    const int keep = current ? 1 : 0;
    while (s_ctrl.count > keep) {
        Vantor_PollSema(s_request_sema);
        --s_ctrl.count;
    }
    if (current) {
        ReqQueryLoadCancel();
        if (s_queue[0].type == FILE_LOAD_EE_DECODE) cmp_eeiopCancel();
        lock.reset();
        Vantor_SleepThread();
    }
    return 0;
}

int FileLoadIsEnd(int handle) { return Queued(ByHandle(handle)) ? 0 : 1; }

int FileLoadIsEnd2(int file, void* destination) { return Queued(ByFile(file, destination, false)) ? 0 : 1; }

int AllFileLoadIsEnd(void) {
    if (!s_queue) return 1;
    QueueLock lock;
    return s_ctrl.count == 0 ? 1 : 0;
}

void FileLoadNoteAbsent(int file) {
    if (file < 0) return;
    {
        std::lock_guard<std::mutex> lock(s_absent_lock);
        if (!s_absent_named.insert(file).second) return;
    }
    char path[kPathChars];
    Vantor_CdFilePath(file, path, sizeof path);
    Vantor_LogPrintf("[load] %04x %s: file %d is absent or empty; not loaded\n", unsigned(file),
                     path[0] != '\0' ? path : "(no name)", file);
}

int LoadReq(int file, void* buffer) {
    if (GetFileSize(file) <= 0) {
        FileLoadNoteAbsent(file);
        return -1;
    }
    return FileLoadReqEE(file, buffer, kShortPriority);
}

void* LoadReqGetAddr(int file, void* buffer, int* handle_out) {
    if (GetFileSize(file) <= 0) FileLoadNoteAbsent(file);
    // A file of 100 bytes has table size 112 and takes 128 here. Size 0 queues nothing and returns
    // buffer itself.
    const int size = int(GetAlignUp(uint32_t(GetFileSize(file)), 6));
    const int handle = size != 0 ? FileLoadReqEE(file, buffer, kShortPriority) : -1;
    if (handle_out) *handle_out = handle;
    return static_cast<uint8_t*>(buffer) + size;
}

int IsLoadEnd(int handle) { return FileLoadIsEnd(handle); }
int IsLoadEndAll(void) { return AllFileLoadIsEnd(); }

CLoad::CLoad() : mode(0), handle(0), file(-1), size(-1), buffer(nullptr) {}

CLoad::~CLoad() {
    // The object owns the buffer in mode 1 only. A cancel that finds the request passes it to
    // FreeToSystemHeap; a nonzero result means the load is over or was refused, so it is freed
    // here.
    if (mode == 1 && buffer) {
        // A buffer still being loaded is freed once the loader is done with it.
        if (handle == 0 || FileLoadCancel(handle, FreeToSystemHeap, nullptr) != 0)
            heapCtrlFree(GetSystemHeapWrkP(), buffer);
    } else if (handle != 0) {
        FileLoadCancel(handle, nullptr, nullptr);
    }
}

void* CLoad::ReqAddr(int f, void* b) {
    if (!IsEnd()) return nullptr;
    if (mode != 1) {
        mode = 2;
        buffer = b;
    }
    file = f;
    if (size == -1) size = GetFileSize(f);
    return LoadReqGetAddr(f, buffer, &handle);
}

void* CLoad::ReqAlloc(int f, int s) {
    if (!IsEnd()) return nullptr;
    if (s == -1) {
        s = GetFileSize(f);
        if (s <= 0) {
            FileLoadNoteAbsent(f);
            return nullptr;
        }
    }
    void* b = heapCtrlMalloc(GetSystemHeapWrkP(), s);
    if (!b) return nullptr;
    // The old buffer goes only after the new one exists, so a failed allocation leaves the object
    // as it was.
    if (mode == 1 && buffer) heapCtrlFree(GetSystemHeapWrkP(), buffer);
    mode = 1;
    buffer = b;
    file = f;
    size = s;
    handle = FileLoadReqEE(f, b, kShortPriority);
    return b;
}

// Does not wait: a load in service leaves the queue later, which IsEnd shows. The handle and the
// buffer stay with the object.
void CLoad::Cancel() {
    if (handle != 0) FileLoadCancel(handle, nullptr, nullptr);
}

// A refused request leaves -1 in handle; slots start at 0, so it matches no element and counts as
// ended.
int CLoad::IsEnd() { return handle == 0 ? 1 : IsLoadEnd(handle); }
