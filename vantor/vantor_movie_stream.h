// Reads a movie straight from the host: the movie's own file in an extracted
// tree, or its byte range inside the data image. One stream per process;
// opening, reading and closing must not overlap.
#pragma once

#include <cstdint>

extern "C" {

typedef struct Vantor_MovieStreamSource {
    const char* path;  // console path as the file table builds it; may be null
    int32_t sector;    // start sector in IMG_BD.BIN (2048-byte sectors)
    int32_t size;      // size in bytes as the file table gives it
} Vantor_MovieStreamSource;

// 1 when the stream is open on the movie, 0 when the caller must use the
// console file stream instead.
int Vantor_MovieStreamOpen(const Vantor_MovieStreamSource* file);
// Fills exactly `length` bytes (zeros past the movie's end or after a failed
// read) and returns `length`; 0 for a null buffer or a length of 0 or less.
int Vantor_MovieStreamRead(void* buffer, int length);
void Vantor_MovieStreamClose(void);
int Vantor_MovieStreamIsOpen(void);

}  // extern "C"
