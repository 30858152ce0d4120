// TRI2 textures: runs of ready-made GS image transfers carried inside SGD
// files. A file is a 16-byte header (qword count N at byte 12; the file takes
// (N + 1) x 16 bytes) followed by images, each a 96-byte sceGsLoadImage record
// and its pixel data. Game thread only.
#pragma once

#include <cstdint>

#include "ps2/libgraph.h"

struct SGDTRI2FILEHEADER {
    uint32_t unused[2];
    uint32_t transferCode;  // 0x11000000 once sent
    uint16_t qwords;        // N
    uint16_t tag;           // 0x5000 in rebuilt files
};
static_assert(sizeof(SGDTRI2FILEHEADER) == 16);

// Which GS blocks a run of files covers.
struct TRI2SIZEDATA {
    uint32_t endBlock;
    uint32_t lowBase;
    uint32_t topSize;
    uint32_t topBase;
    int32_t pageCount;
};

// 1 when `count` files from `first` lie in `bytes` and every image they
// carry (header and the pixel data its transfer reads) lies in its file.
int gra3dCheckTRI2Run(const void* first, uint64_t bytes, int count);

// Sends a run of files (mode 1 at every call): each file goes to the packet
// chain; unless the host already holds the set, its images are written into
// GS memory and the upload is recorded with the mesh bridge.
void gra3dLoadTRI2FileToVRAM(int count, SGDTRI2FILEHEADER* first, int mode);
void gra3dHostLoadTRI2(int count, SGDTRI2FILEHEADER* first);
void gra3dHostForEachTRI2Image(int count, SGDTRI2FILEHEADER* first, void (*visit)(sceGsLoadImage* image, void* context),
                               void* context);
// out := in with the images of one file measured in (out may be in).
void gra3dGetTRI2SizeData(TRI2SIZEDATA* out, const TRI2SIZEDATA* in, const SGDTRI2FILEHEADER* file);
// Rebuilds files of whole 32-bit pages from GS memory at out; returns how
// many were written (63 pages at most each).
int gra3dGenerateTRI2FileFromVRAM(SGDTRI2FILEHEADER* out, const TRI2SIZEDATA* size);
// Pages (32 blocks each) that a span of blocks needs, rounded up.
int gra3dCalcVRAMPageSize(uint32_t blocks);
