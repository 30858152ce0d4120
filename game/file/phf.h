// "phf" packages: named files bundled in one file read by number (room
// object packs, the position files of a room, layout packages).
//
// Little-endian: the NUL-terminated magic "phf" (8 bytes), the entry count
// (i32) at 8, the data base (i32, from the package's start) at 12, then one
// 32-byte entry per file: a NUL-terminated name of at most 23 characters,
// the data offset (i32, from the data base) and the data size (i32). Entries
// need not be ordered and may share data; the first of equal names wins.
//
// Packages come from game data, so every operation is given the package's
// size and reads nothing outside it: a package whose entry table does not fit
// is no package, and an entry whose name has no NUL or whose data does not
// lie inside the package is passed over by the lookups. No alignment is
// required. Game thread or any thread; nothing is kept.
#pragma once

#include <cstdint>

constexpr int PHF_NAME_MAX = 24;  // with the NUL

// 1 when the package is present, carries the magic and its entry table lies
// inside its size; else 0.
int PhfCheck(const void* package, uint32_t size);
// The entry count; 0 for anything that is no package.
int PhfGetFileNum(const void* package, uint32_t size);
// The data of entry `index`, or none (index outside 0..count-1, or an entry
// that does not lie inside the package).
void* PhfGetFileData(void* package, uint32_t size, int index);
// The entry record (its name first) of entry `index`, or none.
const char* PhfGetFileHead(void* package, uint32_t size, int index);
// The data size of entry `index`; 0 when there is no such entry.
int PhfGetFileSize(const void* package, uint32_t size, int index);
// The first entry inside the package whose name equals `name` exactly: its
// data, its size (0 when none), its record.
void* PhfFindFileData(void* package, uint32_t size, const char* name);
int PhfFindFileSize(const void* package, uint32_t size, const char* name);
const char* PhfFindFileHead(void* package, uint32_t size, const char* name);
// The index of that entry, or -1.
int PhfFindFileIndex(const void* package, uint32_t size, const char* name);
