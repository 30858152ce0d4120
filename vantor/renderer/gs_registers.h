// The GS register records the GS back end reads: TEX0 values that name
// textures, and the image transfer packets (BITBLTBUF, TRXPOS, TRXREG, TRXDIR
// with their GIF tags) that write and read GS local memory.
#pragma once

#include <cstdint>

// GS register values, 64 bits each, in the GS's own bit layout.
struct sceGsTex0 {
    uint64_t TBP0 : 14;
    uint64_t TBW : 6;
    uint64_t PSM : 6;
    uint64_t TW : 4;
    uint64_t TH : 4;
    uint64_t TCC : 1;
    uint64_t TFX : 2;
    uint64_t CBP : 14;
    uint64_t CPSM : 4;
    uint64_t CSM : 1;
    uint64_t CSA : 5;
    uint64_t CLD : 3;
};
static_assert(sizeof(sceGsTex0) == 8);

struct sceGsBitbltbuf {
    uint64_t SBP : 14;
    uint64_t pad14 : 2;
    uint64_t SBW : 6;
    uint64_t pad22 : 2;
    uint64_t SPSM : 6;
    uint64_t pad30 : 2;
    uint64_t DBP : 14;
    uint64_t pad46 : 2;
    uint64_t DBW : 6;
    uint64_t pad54 : 2;
    uint64_t DPSM : 6;
    uint64_t pad62 : 2;
};
static_assert(sizeof(sceGsBitbltbuf) == 8);

struct sceGsTrxpos {
    uint64_t SSAX : 11;
    uint64_t pad11 : 5;
    uint64_t SSAY : 11;
    uint64_t pad27 : 5;
    uint64_t DSAX : 11;
    uint64_t pad43 : 5;
    uint64_t DSAY : 11;
    uint64_t DIR : 2;
    uint64_t pad61 : 3;
};
static_assert(sizeof(sceGsTrxpos) == 8);

struct sceGsTrxreg {
    uint64_t RRW : 12;
    uint64_t pad12 : 20;
    uint64_t RRH : 12;
    uint64_t pad44 : 20;
};
static_assert(sizeof(sceGsTrxreg) == 8);

struct sceGsTrxdir {
    uint64_t XDIR : 2;
    uint64_t pad2 : 62;
};
static_assert(sizeof(sceGsTrxdir) == 8);

struct sceGifTag {
    uint64_t NLOOP : 15;
    uint64_t EOP : 1;
    uint64_t pad16 : 16;
    uint64_t id : 14;
    uint64_t PRE : 1;
    uint64_t PRIM : 11;
    uint64_t FLG : 2;
    uint64_t NREG : 4;
    uint64_t REGS;
};
static_assert(sizeof(sceGifTag) == 16);

// The image-upload packet (96 bytes): a GIF tag, the BITBLTBUF, TRXPOS,
// TRXREG and TRXDIR register pairs, and the image GIF tag.
struct alignas(16) sceGsLoadImage {
    sceGifTag giftag0;
    sceGsBitbltbuf bitbltbuf;
    uint64_t bitbltbufaddr;
    sceGsTrxpos trxpos;
    uint64_t trxposaddr;
    sceGsTrxreg trxreg;
    uint64_t trxregaddr;
    sceGsTrxdir trxdir;
    uint64_t trxdiraddr;
    sceGifTag giftag1;
};
static_assert(sizeof(sceGsLoadImage) == 96);

// The image-download packet (112 bytes); the host reads only the register
// pairs.
struct alignas(16) sceGsStoreImage {
    uint32_t vifcode[4];
    sceGifTag giftag;
    sceGsBitbltbuf bitbltbuf;
    uint64_t bitbltbufaddr;
    sceGsTrxpos trxpos;
    uint64_t trxposaddr;
    sceGsTrxreg trxreg;
    uint64_t trxregaddr;
    uint64_t finish;
    uint64_t finishaddr;
    sceGsTrxdir trxdir;
    uint64_t trxdiraddr;
};
static_assert(sizeof(sceGsStoreImage) == 112);
