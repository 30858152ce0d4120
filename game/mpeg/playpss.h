// The movie player: full-screen movies and movies mapped onto scenery. It
// reads the movie in 16 KiB chunks through the caller's read function,
// demultiplexes them, keeps the movie's sound flowing to the IOP and each
// frame asks for the next picture, which goes straight to the renderer's
// movie hand-off. The console upload packets it still builds carry no
// pixels while the movie is live.
//
// Game thread only; one movie at a time (all player state is process-wide).
#pragma once

#include "ps2/libmpeg.h"

#include <cstdint>

// What the caller supplies for one movie.
struct playPssRsrcs {
    uint8_t* mpegBuff;  // work area for sceMpegCreate
    int32_t mpegBuffSize;
    sceIpuRGB32* rgb32;  // 1,120 macroblocks full screen, (w/16)*(h/16) for a texture
    uint32_t* tags;      // upload packet buffer
    uint8_t* demuxBuff;  // demultiplex ring
    int32_t demuxBuffSize;
    // Sound: played only when audioBuff, iopBuff, zeroBuff and iopZeroBuff
    // are all set.
    uint8_t* audioBuff;
    int32_t audioBuffSize;
    uint32_t iopBuff;  // IOP addresses
    int32_t iopBuffSize;
    uint8_t* zeroBuff;  // 2,048 bytes, cleared by the player
    uint32_t iopZeroBuff;
    uint8_t* readBuff;  // 16,384 bytes
    int32_t volume;     // percent
    int32_t core;       // sound core of the block transfer
};

struct PLAY_PSS_MPEG_INFO {
    int32_t width;
    int32_t height;
};

// Reads up to `size` bytes into `buffer`; 0 when nothing is available now.
typedef int (*playPssReadFn)(void* buffer, int size);

enum : int32_t {
    PLAY_PSS_READ_SIZE = 16384,
    PLAY_PSS_FULL_MACROBLOCKS = 1120,
};

void playPssInit(void);
void playPssStartNoWait(playPssReadFn read, playPssRsrcs* rsrcs);
// Starts and fills the rings before the first picture.
void playPssStart(playPssReadFn read, playPssRsrcs* rsrcs);
// One read-and-demultiplex step: 1 when the demultiplexer took nothing or
// the read function gave nothing.
int playPssIsReady(void);
// One frame: 0 playing, 1 finished (stream end or error), 2 stopped.
int playPssMain(playPssRsrcs* rsrcs, int gs_addr);
// One frame of a movie texture of w x h; *size gets the texture packet's
// size in bytes (0 when no frame step ran).
int playPssSetTexPacket(playPssRsrcs* rsrcs, int gs_addr, int* size, int w, int h);
void playPssStop(void);
void playPssPause(void);
void playPssRestart(void);
int playPssIsPause(void);
void playPssEnd(void);
void playPssGetMpegInfo(PLAY_PSS_MPEG_INFO* info);
int playPssAlreadySendImage(void);
void playPssSetNtsc2Pal(int flag, int gs_addr);

// Upload packets of a w x h picture at (x, y) in GS memory at `gs_addr`;
// both mark that address as the live movie. The full-screen packet is a DMA
// chain (returns its end); the texture packet a VIF packet (returns its size
// in bytes: 64 + 96 per macroblock).
uint32_t* setLoadImageTags(uint32_t* packet, sceIpuRGB32* macroblocks, int x, int y, int w, int h, int gs_addr);
int setLoadTexTags(uint32_t* packet, sceIpuRGB32* macroblocks, int x, int y, int w, int h, int gs_addr);
// Performs the image uploads of a full-screen packet, unless a movie is live.
void loadImage(uint32_t* packet);
