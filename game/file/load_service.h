// The file-load service: delivers one game file, or the rest of one after an
// interruption, into emulated main memory or sound memory. A loose file of
// the data folder (an extracted tree) wins over the data image "IMG_BD.BIN";
// compressed files arrive decoded; a file found nowhere arrives as 0 bytes
// and is logged, so that the game never stalls on a missing file.
//
// Called synchronously on the load queue's thread.
#pragma once

#include <cstdint>

extern "C" {

typedef struct Vantor_FileLoadRequest {
    uint64_t destination;  // main memory: console address or host pointer; sound memory: byte address
    int32_t bytes;         // of the stored form, from the offset on (negative counts as 0)
    int32_t sector;        // data-image sector where those bytes begin
    const char* plain_name;       // loose uncompressed file, relative to the data folder; "" or null: none
    const char* compressed_name;  // loose, already decoded copy of a compressed file; "" or null: none
    int32_t table_size;  // the file's size from the file table, rounded up to 16 (decoded size)
    int32_t offset;      // bytes delivered before an interruption
    int32_t total;       // the whole stored size
    int32_t compressed;
    int32_t sound_memory;
    int32_t file;  // for the log
} Vantor_FileLoadRequest;

// The bytes to count as served: the stored bytes asked for (also for a file
// found nowhere, which is delivered as 0 bytes), the whole stored size for a
// decoded loose copy, and 0 for no request or a sound-memory range outside
// sound memory.
int Vantor_FileLoadServe(const Vantor_FileLoadRequest* request);

// The same lookup into a host buffer (destination and sound-memory fields are
// not used). 1 on success with the bytes as the service would count them
// stored through size_out; 0 and size 0 on failure, with nothing filled or
// logged.
int Vantor_FileLoadReadData(const Vantor_FileLoadRequest* request, void* buffer, int* size_out);

}  // extern "C"
