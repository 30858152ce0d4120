// Position files: a room's named placement entries (80 bytes each from byte
// 16, the entry count at byte 4). The files are outside data and are read
// in place, so every call takes the file's size and refuses (with a log
// line) a file whose entries do not fit or whose names are not terminated.
#pragma once

#include <cstdint>

struct POS_FILE_ENT {
    float pos[4];
    float rot[3];  // degrees
    float unused;
    float vec[4];
    uint8_t unused2[4];
    char name[28];  // prefix "." object name, NUL-terminated
};
static_assert(sizeof(POS_FILE_ENT) == 80);

using POS_FILE_FUNC = int (*)(POS_FILE_ENT* entry, void* user);

// Entry count; 0 for a null or refused file.
int PosFileGetNum(void* file, uint32_t size);
// The entry, or null for a null or refused file or an index outside it.
POS_FILE_ENT* PosFileGetEnt(void* file, uint32_t size, int index);
// Calls back for each entry whose name, after its first ".", begins with
// `name`, until the callback answers other than 0; 0, -1 null or refused
// file, -2 null callback, -3 no name or a name longer than 27 characters.
int PosFileForEach(void* file, uint32_t size, const char* name, POS_FILE_FUNC func, void* user);
