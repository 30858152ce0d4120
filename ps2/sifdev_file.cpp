// Host files behind the console's sceOpen family. Reads come from the data
// folder, else the user folder; anything written lives under the user folder.
#include "ps2/sifdev.h"

#include "ps2/libcdvd_internal.h"
#include "vantor/vantor_file.h"
#include "vantor/vantor_path.h"

#include <mutex>

namespace {

constexpr int kFdCount = 64;
constexpr size_t kPathMax = 1024;

// A descriptor is its slot index plus one, and a null slot is free. The sceOpen family touches
// this table only while holding the table lock.
Vantor_File* open_files[kFdCount];

Vantor_File* Lookup(int fd) { return fd >= 1 && fd <= kFdCount ? open_files[fd - 1] : nullptr; }

// SCE_RDWR is the read and write bits together, so both are tested. Flags 0x0203 (read, write,
// create) give "r+b".
const char* WriteMode(int flags) {
    const bool read = flags & SCE_RDONLY, write = flags & SCE_WRONLY;
    const bool append = flags & SCE_APPEND, truncate = flags & SCE_TRUNC;
    if (read && write) return append ? "a+b" : truncate ? "w+b" : "r+b";
    if (write) return append ? "ab" : "wb";
    return "rb";
}

Vantor_File* OpenHost(const char* path, int flags) {
    char host[kPathMax];
    if (flags & (SCE_WRONLY | SCE_CREAT | SCE_TRUNC)) {
        if (!Vantor_PathPrepareUser(path, host, sizeof host)) return nullptr;
        Vantor_File* f = Vantor_FileOpen(host, WriteMode(flags));
        // The "r+b" mode needs an existing file, so a create request on a missing one ends here,
        // where "w+b" makes it.
        if (!f && (flags & SCE_CREAT)) f = Vantor_FileOpen(host, "w+b");
        return f;
    }
    if (!Vantor_PathResolveData(path, host, sizeof host) && !Vantor_PathResolveUser(path, host, sizeof host))
        return nullptr;
    return Vantor_FileOpen(host, "rb");
}

}  // namespace

extern "C" {

int sceOpen(const char* path, int flags) {
    if (!path) return -1;
    Vantor_File* f = OpenHost(path, flags);
    if (!f) return -1;
    // The host file is opened before the lock is taken, so path work and the open itself do not
    // hold up other descriptors.
    std::lock_guard lock(VantorCd::TableLock());
    for (int i = 0; i < kFdCount; ++i) {
        if (open_files[i]) continue;
        open_files[i] = f;
        return i + 1;
    }
    // With all 64 slots taken, no descriptor would own the file, so it is closed here.
    Vantor_FileCloseHandle(f);
    return -1;
}

int sceClose(int fd) {
    std::lock_guard lock(VantorCd::TableLock());
    Vantor_File* f = Lookup(fd);
    if (!f) return -1;
    // The slot is emptied under the same lock as the close, so no call can look up a closed
    // handle.
    open_files[fd - 1] = nullptr;
    Vantor_FileCloseHandle(f);
    return 0;
}

int sceRead(int fd, void* buffer, int n) {
    std::lock_guard lock(VantorCd::TableLock());
    Vantor_File* f = Lookup(fd);
    if (!f || !buffer || n < 0) return -1;
    return static_cast<int>(Vantor_FileRead(f, buffer, static_cast<size_t>(n)));
}

int sceWrite(int fd, const void* buffer, int n) {
    std::lock_guard lock(VantorCd::TableLock());
    Vantor_File* f = Lookup(fd);
    if (!f || !buffer || n < 0) return -1;
    return static_cast<int>(Vantor_FileWrite(f, buffer, static_cast<size_t>(n)));
}

int sceLseek(int fd, int offset, int whence) {
    std::lock_guard lock(VantorCd::TableLock());
    Vantor_File* f = Lookup(fd);
    if (!f) return -1;
    // Any whence other than 1 or 2 seeks from the start.
    if (Vantor_FileSeek(f, offset, whence == 1 || whence == 2 ? whence : 0) != 0) return -1;
    return static_cast<int>(Vantor_FileTell(f));
}

}  // extern "C"
