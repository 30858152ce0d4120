// The load queue: every file the game reads by number goes through one queue
// of requests served by its own loader thread, most urgent first (lower
// priority numbers are more urgent) and, among equally urgent ones, lowest
// start sector first, so that the data image is read in ascending order.
// Each request is handed to the file-load service, which delivers compressed
// files decoded and missing files as 0 bytes.
//
// A request returns a load handle, (slot << 16) | id; -1 when it was refused
// (a full queue, or LoadReq of an absent or empty file). Requests, cancels
// and queries may come from any thread; the waiting cancels and
// FileLoadReqEEWait only from the thread that called FileLoadInit.
#pragma once

#include <cstdint>

struct EEIOP_DEF;

typedef void (*FileLoadCallback)(void* destination, void* argument);

enum FILE_LOAD_TYPE : int32_t {
    FILE_LOAD_EE = 0,
    FILE_LOAD_SPU = 1,  // destination is a sound-memory byte address
    FILE_LOAD_EE_DECODE = 2,
};

struct FILE_LOAD_WRK {
    int32_t file;
    int32_t sector;  // start sector in the data image; 0 when the sector mode is off
    void* destination;
    FileLoadCallback callback;
    int32_t type;
    int32_t priority;
    void* argument;
    int32_t loaded;  // bytes delivered before an interruption
    int32_t size;    // stored size for a compressed file, else the file size
    int16_t id;
    int16_t slot;
};
static_assert(sizeof(FILE_LOAD_WRK) == 56);

int FileLoadGetNeedSize(EEIOP_DEF* def);
// Takes the queue from the start of block and starts the loader; returns the
// first address of the block it did not use.
void* FileLoadInit(EEIOP_DEF* def, void* block);
void FileLoadChangeThreadPriority(int loader, int decode);

int FileLoadReqEE(int file, void* destination, int priority, FileLoadCallback callback = nullptr,
                  void* argument = nullptr);
int FileDecodeLoadReqEE(int file, void* destination, int priority, FileLoadCallback callback = nullptr,
                        void* argument = nullptr);
int FileLoadReqSPU(int file, uint32_t sound_address, int priority, FileLoadCallback callback = nullptr,
                   void* argument = nullptr);
// Queues at priority 10 and sleeps until the file has arrived.
int FileLoadReqEEWait(int file, void* destination);

// 0 when a request was found and cancelled, 3 when none matched. The
// callback, when given, runs with (destination, argument) once the request
// is out of the queue.
int FileLoadCancel(int handle, FileLoadCallback callback, void* argument);
// The first request of the file and destination that is not into sound
// memory; FileLoadCancelSPU2 the first one that is.
int FileLoadCancel2(int file, void* destination, FileLoadCallback callback, void* argument);
int FileLoadCancelSPU2(int file, uint32_t sound_address, FileLoadCallback callback, void* argument);
int FileLoadCancelWait(int handle);
int FileLoadCancelWait2(int file, void* destination);
// 2 when the queue is empty; otherwise drops everything and returns 0 once
// the request being loaded is out.
int FileLoadCancelAll(void);

// 1 unless a queued request has the handle's slot and id.
int FileLoadIsEnd(int handle);
// 1 unless a queued request into main memory has the file and destination.
int FileLoadIsEnd2(int file, void* destination);
int AllFileLoadIsEnd(void);

// Names a file that cannot be loaded (absent from the disc, or empty) in
// the log, with its number and its name where the file table gives one:
// once per file in a run, however often it is asked for. The short forms
// name such a file where it is asked for; so may a caller that checks the
// size itself before asking. A negative number names no file and is passed
// over.
void FileLoadNoteAbsent(int file);

// -1 for an absent or empty file (named in the log), else the handle.
int LoadReq(int file, void* buffer);
// Requests the file unless it is absent or empty (then named in the log) and
// returns buffer plus its size rounded up to 64; the handle (or -1) goes
// through handle_out.
void* LoadReqGetAddr(int file, void* buffer, int* handle_out);
int IsLoadEnd(int handle);
int IsLoadEndAll(void);

// A load owned by an object: into the caller's buffer, or into a buffer of
// the system heap that the object frees.
class CLoad {
public:
    CLoad();
    virtual ~CLoad();
    CLoad(const CLoad&) = delete;
    CLoad& operator=(const CLoad&) = delete;

    void* ReqAddr(int file, void* buffer);
    void* ReqAlloc(int file, int size = -1);
    void Cancel();
    int IsEnd();

    int32_t mode;    // 0 none, 1 buffer allocated by the object, 2 caller's buffer
    int32_t handle;  // 0 none
    int32_t file;
    int32_t size;
    void* buffer;
};
