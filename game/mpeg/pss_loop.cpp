// The looping reader: the in-memory copy lives on the system heap and is
// loaded through the load queue; it is read in whole chunks of the size the
// player asks for.
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/mpeg/mystr.h"
#include "game/system/heap.h"

#include <cstring>

namespace {

constexpr int kCopyPriority = 5;

// A value of -1 means that no load is pending (handle), the chunk size is not known yet (chunks),
// or the copy was never rewound (position).
struct PssLoop {
    int file = 0;
    int buffers = 0;
    int sectors = 0;
    bool from_memory = false;
    uint8_t* copy = nullptr;
    int copy_size = 0;
    int handle = -1;
    int chunks = -1;
    int position = -1;
};

PssLoop s_loop;

void FreeCopy(void* buffer, void*) { heapCtrlFree(GetSystemHeapWrkP(), buffer); }

void StartStream() {
    // Blocks the game thread until the stream has started.
    while (!MyStrStart(s_loop.file, s_loop.buffers, s_loop.sectors)) {
    }
}

}  // namespace

void PssLoopHeadLoad(int file) {
    PssLoopHeadRelease();
    const int size = GetFileSize(file + 1);
    s_loop.copy_size = size > 0 ? size : 0;
    s_loop.copy = size > 0 ? static_cast<uint8_t*>(heapCtrlMalloc(GetSystemHeapWrkP(), size)) : nullptr;
    // Without a size or memory there is no copy and no load. PssLoopHeadIsLoaded then reports 1,
    // so the stream still starts, and reads from the copy return 0.
    s_loop.handle = s_loop.copy ? FileLoadReqEE(file + 1, s_loop.copy, kCopyPriority) : -1;
    s_loop.chunks = -1;
    s_loop.position = -1;
}

int PssLoopHeadIsLoaded(void) {
    if (s_loop.handle == -1) return 1;
    if (!FileLoadIsEnd(s_loop.handle)) return 0;
    s_loop.handle = -1;
    return 1;
}

void PssLoopHeadSetChunk(int n) {
    // The first read fixes the count, also when it goes to the stream. Only whole chunks count:
    // 100,000 bytes in reads of 16,384 make 6.
    if (s_loop.chunks == -1 && n > 0) s_loop.chunks = s_loop.copy_size / n;
}

int PssLoopHeadRewind(void) {
    const int first = s_loop.position == -1 ? 1 : 0;
    s_loop.position = 0;
    return first;
}

int PssLoopHeadRead(void* dst, int n) {
    if (!s_loop.copy || n <= 0 || s_loop.position < 0 || s_loop.position >= s_loop.chunks) return 0;
    const int64_t at = int64_t(s_loop.position) * n;
    // The count holds for the first n only, so this check stops a larger n from reading past the
    // copy.
    if (at + n > s_loop.copy_size) return 0;
    std::memcpy(dst, s_loop.copy + at, size_t(n));
    s_loop.position += 1;
    return n;
}

void PssLoopHeadRelease(void) {
    if (s_loop.copy) {
        // A load still on its way frees the copy once it has left the queue.
        if (s_loop.handle == -1 || FileLoadCancel(s_loop.handle, FreeCopy, nullptr) != 0)
            FreeCopy(s_loop.copy, nullptr);
    }
    // Cleared even when the load frees the buffer later, so a second release cannot free it again.
    s_loop.copy = nullptr;
    s_loop.copy_size = 0;
    s_loop.handle = -1;
}

int PssLoopSet(int file, int buffers, int sectors) {
    s_loop.file = file;
    s_loop.buffers = buffers;
    s_loop.sectors = sectors;
    s_loop.from_memory = false;
    PssLoopHeadLoad(file);
    return 1;
}

int PssLoopStart(void) {
    if (!PssLoopHeadIsLoaded()) return 0;
    StartStream();
    return 1;
}

int PssLoopRead(void* dst, int n) {
    PssLoopHeadSetChunk(n);
    if (!s_loop.from_memory) return MyStrRead(dst, n);
    return PssLoopHeadRead(dst, n);
}

void PssLoopRewind(void) {
    if (s_loop.from_memory) {
        s_loop.from_memory = false;
        return;
    }
    s_loop.from_memory = true;
    // The stream restarts while the copy takes over, so it is ready when the copy ends and the
    // branch above only has to switch the flag.
    MyStrStop();
    StartStream();
    PssLoopHeadRewind();
}

int PssLoopEnd(void) {
    PssLoopHeadRelease();
    return MyStrStop();
}
