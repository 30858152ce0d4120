// The load queue that serves the game's file loads by number. Not in place
// yet: a request completes at once, delivering what the file-load service
// delivers for a file it cannot find (the file's size in bytes of 0).
#pragma once

typedef void (*FILE_LOAD_CALLBACK)(void* destination, void* argument);

// A load into main memory; returns the load handle.
int FileLoadReqEE(int file, void* destination, int priority, FILE_LOAD_CALLBACK callback = nullptr,
                  void* argument = nullptr);
// 1 unless a main-memory request for that file and destination is queued.
int FileLoadIsEnd2(int file, void* destination);
// Cancels such a request, waiting until the loader has let go of it; 0 when
// one was cancelled, 3 when none matched.
int FileLoadCancelWait2(int file, void* destination);
int AllFileLoadIsEnd(void);

// At priority 5 without a callback; -1 for an absent or empty file.
int LoadReq(int file, void* buffer);
int IsLoadEnd(int handle);
int IsLoadEndAll(void);
