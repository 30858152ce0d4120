// The console's host-file interface (sceOpen and its family). Reads come
// from the data folder, falling back to the user folder; anything opened for
// writing lives under the user folder. Directory listing is not offered on
// the host.
#pragma once

#include <cstdint>

// The C library's <sys/stat.h> makes st_ctime and its siblings macros; the
// console's fields of the same names are declared out of their reach.
#pragma push_macro("st_ctime")
#pragma push_macro("st_atime")
#pragma push_macro("st_mtime")
#undef st_ctime
#undef st_atime
#undef st_mtime
struct sce_stat {
    uint32_t st_mode;  // kind in bits 12-15; 0x1000 a directory
    uint32_t st_attr;
    uint32_t st_size;
    uint8_t st_ctime[8];
    uint8_t st_atime[8];
    uint8_t st_mtime[8];
    uint32_t st_hisize;
    uint32_t st_private[6];
};
#pragma pop_macro("st_mtime")
#pragma pop_macro("st_atime")
#pragma pop_macro("st_ctime")

struct sce_dirent {
    sce_stat d_stat;
    char d_name[256];
    void* d_private;
};

// Open flags.
constexpr int SCE_RDONLY = 0x0001;
constexpr int SCE_WRONLY = 0x0002;
constexpr int SCE_RDWR = 0x0003;
constexpr int SCE_APPEND = 0x0100;
constexpr int SCE_CREAT = 0x0200;
constexpr int SCE_TRUNC = 0x0400;

constexpr int SCE_SEEK_SET = 0;
constexpr int SCE_SEEK_CUR = 1;
constexpr int SCE_SEEK_END = 2;

extern "C" {

// Descriptors are 1..64; -1 on failure.
int sceOpen(const char* path, int flags);
int sceClose(int fd);
int sceRead(int fd, void* buffer, int n);
int sceWrite(int fd, const void* buffer, int n);
// Returns the new position, or -1.
int sceLseek(int fd, int offset, int whence);

// Always -1: host directories cannot be listed through this interface.
int sceDopen(const char* path);
// Clears the entry and returns 0 (no entry).
int sceDread(int fd, sce_dirent* entry);
int sceDclose(int fd);

}  // extern "C"
