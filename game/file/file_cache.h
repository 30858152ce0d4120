// The file cache: whole files that several modules share, kept in
// reference-counted buffers on the system heap and keyed by file number, so
// that a file asked for twice is loaded once and freed when its last user
// lets go. Loads go through the load queue; their end is learnt by polling.
//
// The file stream: the game side of the sound side's file-stream service,
// used by the movie player when a movie cannot be read directly.
#pragma once

#include <cstdint>

struct FILE_CACHE_ENT {
    int32_t loaded;
    void* buffer;
    int32_t file;  // -1: free
    int32_t references;
    int32_t size;  // GetFileSize

    // Allocates and queues the file, without the budget check; 1 when queued.
    int Load(int file);
    // 1 when it polled (a used entry not yet loaded).
    int Poll();
    // Gives up the buffer (cancelling a pending load); 1 when the entry was used.
    int Release();
    void Clear();
};

struct FILE_CACHE {
    static constexpr int kEntries = 48;
    static constexpr int32_t kBudget = 0x860000;

    FILE_CACHE_ENT ent[kEntries];

    FILE_CACHE();
    // The file's buffer with one more reference, loaded or not; none for an
    // absent or empty file, an exhausted budget, a full table or no memory.
    void* Req(int file);
    int IsLoaded(int file);
    // Once per frame: notes the loads that have ended.
    void PollAll();
    void Release(int file);
    void ReleaseAll();
    // Forgets every entry without freeing (after the heap itself was reset).
    void ClearAll();
    int32_t UsedSize();
};

extern FILE_CACHE file_cache;

void FileStreamInit(void);
int FileStreamStart(int file, int slots, int sectors);
int FileStreamRead(void* buffer, int length, int wait);
int FileStreamIsAct(void);
int FileStreamStop(void);
