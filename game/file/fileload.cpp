#include "game/file/fileload.h"

#include "game/file/filetable.h"

#include <cstring>

namespace {

int next_id;

}  // namespace

int FileLoadReqEE(int file, void* destination, int, FILE_LOAD_CALLBACK callback, void* argument) {
    const int size = GetFileSize(file);
    if (destination && size > 0) std::memset(destination, 0, static_cast<size_t>(size));
    if (callback) callback(destination, argument);
    return next_id++ & 0xFFFF;
}

int FileLoadIsEnd2(int, void*) { return 1; }

int FileLoadCancelWait2(int, void*) { return 3; }

int AllFileLoadIsEnd(void) { return 1; }

int LoadReq(int file, void* buffer) {
    if (GetFileSize(file) <= 0) return -1;
    return FileLoadReqEE(file, buffer, 5);
}

int IsLoadEnd(int) { return 1; }

int IsLoadEndAll(void) { return AllFileLoadIsEnd(); }
