// The console's host-file interface (sceOpen and its family). Directory
// listing is not offered on the host.
#pragma once

#include <cstdint>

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

struct sce_dirent {
    sce_stat d_stat;
    char d_name[256];
    void* d_private;
};

extern "C" {

// Always -1: host directories cannot be listed through this interface.
int sceDopen(const char* path);
// Clears the entry and returns 0 (no entry).
int sceDread(int fd, sce_dirent* entry);
int sceDclose(int fd);

}  // extern "C"
