// The console's memory-card library over host folders: card (port, slot) is
// the folder "memcard/mc<port>-<slot>" under the user folder, and its save
// directories and files are host directories and files. Each call does its
// work at once and leaves its result for the next sceMcSync.
//
// Calls that name a card return -201 at once for a port or slot other than 0
// and 1. Names that would leave the card folder are refused, and so are
// names of the card folder itself ("", "/", "/*"), which only a listing may use.
//
// Files opened with create are written beside the save under a hidden
// temporary name and put in its place only when they are closed, so a crash
// in the middle of a save leaves the earlier save whole.
#pragma once

#include <cstdint>

// Open modes.
constexpr int SCE_MC_RDONLY = 0x0001;
constexpr int SCE_MC_WRONLY = 0x0002;
constexpr int SCE_MC_RDWR = 0x0003;
constexpr int SCE_MC_CREAT = 0x0200;

constexpr int kMcFreeClustersEmpty = 8135;

extern "C" {

typedef struct McDirEntry {
    uint8_t created[8];
    uint8_t modified[8];
    uint32_t fileSizeByte;
    uint16_t attrFile;  // 0x27 "." and "..", 0x23 a directory, 0x93 a file
    uint16_t reserve1;
    uint32_t reserve2;
    uint32_t pdaAplNo;
    char entryName[32];
} McDirEntry;

int sceMcInit(void);
int sceMcSync(int mode, int* command, int* result);  // 1 delivered, -1 none pending
int sceMcGetInfo(int port, int slot, int* type, int* free_clusters, int* format);
int sceMcFormat(int port, int slot);
int sceMcMkdir(int port, int slot, const char* name);
int sceMcDelete(int port, int slot, const char* name);
int sceMcOpen(int port, int slot, const char* name, int mode);
int sceMcClose(int fd);
int sceMcRead(int fd, void* buffer, int size);
int sceMcWrite(int fd, const void* data, int size);
int sceMcGetDir(int port, int slot, const char* name, unsigned mode, int max_entries, McDirEntry* table);

}  // extern "C"
