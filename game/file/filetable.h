// The game's file table "MURA3.FHD" (cddat): for every file number its size,
// compressed flag and stored size, start sector in "IMG_BD.BIN", extension
// label, directory and name. The table is kept as the whole file in memory;
// every element is checked against the file count and the table's bytes
// before it is read, so a file number outside 0..count-1 or a short or
// hostile table answers like a missing file, never out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>

// Header of "MURA3.FHD"; all words little-endian, offsets in bytes from the
// start of the file (0 = no such table).
struct CDDAT_HEADER {
    uint32_t magic;  // 0x46484400
    uint32_t reserved4;
    uint32_t reserved8;
    uint32_t file_num;
    uint32_t size_table;
    uint32_t ext_label_table;
    uint32_t cmp_size_table;  // bit 0 compressed, bits 1-31 stored size
    uint32_t name_table;      // 8 bytes per file: directory offset, name offset
    uint32_t sector_table;
    uint32_t image_flag;  // 0: start sectors read 0; sizes asked of the sound side
    uint32_t reserved40;
    uint32_t reserved44;
};

enum { CDDAT_HEADER_BYTES = 48, CDDAT_MAGIC = 0x46484400 };

// Copies the root path (at most 199 characters) and installs the table of
// `size` bytes (the whole file; it must stay alive and unchanged), then lets
// the font packs prepare themselves. A table shorter than its header is not
// installed.
void cddatInit(const char* root, const void* table, size_t size);
// Installs a table without touching the root path; null uninstalls.
void cddatSetHeader(const void* table, size_t size);

// The file count; 0 without a table.
int GetFileNum(void);
// Size rounded up to a multiple of 16, or -1 when the file does not exist
// (also when the rounded size would not fit an int: sizes are never negative).
int GetFileSize(int n);
// 2048-byte sectors of the rounded size; 0 when the file does not exist.
int GetFileSectorSize(int n);
// Stored size (compressed-size word >> 1), not rounded; 0 without that table.
int GetFileCmpSize(int n);
// Bit 0 of the compressed-size word; 0 without that table.
int cddatIsCmpFile(int n);
// First sector in IMG_BD.BIN; 0 when the image flag is 0 or without that table.
int GetFileStartSector(int n);
// The extension label byte; 0 without that table.
int GetFileExtLabel(int n);
// First file number whose name equals `name` exactly; -1 when none.
int cddatSearchFileName(const char* name);
// Root path + directory + name in a shared 256-byte buffer; "error" without
// a name table.
const char* GetFileName(int n);
// The same text into a caller's buffer of at least 256 bytes.
void GetFileNameBuffer(int n, char* buffer);

extern "C" {
// Directory + name, cut to size - 1 characters; an empty text without a
// table, a name table or for n outside 0..count-1; nothing for size <= 0.
void Vantor_CdFilePath(int n, char* buffer, int size);
}
