// The album card screens' buffer for the bytes of album files: one block
// from the system heap, taken over a frame and given back when the screen
// ends. Game thread only.
#pragma once

constexpr int ALBUM_MEM_SIZE = 0x100000;

// Records the size; no block yet.
void AlbumMemInit(int size, const char* source, int line);
// 1 once the block is there, 0 on the frame it is taken, -1 when the heap
// could not give it.
int AlbumMemMain();
void* GetAlbumMemAddr();
void AlbumMemFree(const char* source, int line);
