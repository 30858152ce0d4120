// Movie stream readers for the movie player. The plain stream reads the
// movie file straight from the host when it can and otherwise through the
// sound side's sector stream. The looping reader alternates between that
// stream and an in-memory copy of the movie (the file after it), so that a
// movie on scenery restarts without waiting for the disc.
//
// Game thread only; one stream and one looping movie at a time.
#pragma once

// 1 once the stream is started (callers repeat until it is).
int MyStrStart(int file, int buffers, int sectors);
// Bytes delivered into dst: n, or 0 while a sector-stream chunk is still on
// its way.
int MyStrRead(void* dst, int n);
int MyStrStop(void);

// Records the movie and queues the load of its in-memory copy. 1.
int PssLoopSet(int file, int buffers, int sectors);
// 0 while the copy is still loading; 1 once the stream has started.
int PssLoopStart(void);
// The player's read function: the stream, or the copy after a rewind.
int PssLoopRead(void* dst, int n);
// Called at each end of the movie: switches between the stream and the
// copy (stream, copy, stream, ...).
void PssLoopRewind(void);
// Cancels the copy's load, frees it and stops the stream.
int PssLoopEnd(void);

// The same steps one by one.
void PssLoopHeadLoad(int file);
int PssLoopHeadIsLoaded(void);
void PssLoopHeadSetChunk(int n);
int PssLoopHeadRewind(void);
int PssLoopHeadRead(void* dst, int n);
void PssLoopHeadRelease(void);
