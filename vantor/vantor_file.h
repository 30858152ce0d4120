// Host file access over SDL I/O streams, with named regions: a name that
// stands for a byte range of a host file (a file inside a disc image). A
// region opens, sizes and reads like a loose file and is never read past its
// end. Every call first looks the name up among the regions; any other name
// is a host path. Nothing here logs: failures are the return values.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

typedef struct Vantor_File Vantor_File;

// Registers a region, or moves the one that already has this name.
void Vantor_FileMapRegion(const char* name, const char* path, uint64_t offset, uint64_t size);

// Reads exactly `size` bytes at `offset` (region-relative for a region; never
// past its end). 1 only when every byte was read; bytes read before a
// failure stay in the buffer.
int Vantor_FileReadAt(const char* name, uint64_t offset, void* buffer, size_t size);

// Bytes in the region or file; -1 when it does not open.
int64_t Vantor_FileSize(const char* name);

// Opens with an SDL mode ("rb", "wb", ...); regions always open read-only,
// positioned at their first byte. Null on failure.
Vantor_File* Vantor_FileOpen(const char* name, const char* mode);
size_t Vantor_FileRead(Vantor_File* f, void* buffer, size_t length);
size_t Vantor_FileWrite(Vantor_File* f, const void* buffer, size_t length);
// whence: 1 from the current position, 2 from the end, else from the start
// (region-relative for a region). 0 on success, -1 on failure; a region
// handle refuses to move before the region's first byte and stays put.
int Vantor_FileSeek(Vantor_File* f, int64_t offset, int whence);
int64_t Vantor_FileTell(Vantor_File* f);
int64_t Vantor_FileStreamSize(Vantor_File* f);
void Vantor_FileCloseHandle(Vantor_File* f);

}  // extern "C"
