// The console graphics library as the game still calls it: the GS register
// records it builds (TEX0, image transfers, display and draw environments),
// image uploads and downloads into the emulated GS local memory, and the
// vertical-blank heartbeat. Drawing itself goes through the renderer, so the
// display and draw-environment calls carry no meaning on the host.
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

// Display and draw environments: register values with their register
// numbers, kept only because the game fills and passes them.
struct sceGsDispEnv {
    uint64_t pmode;
    uint64_t smode2;
    uint64_t dispfb;
    uint64_t display;
    uint64_t bgcolor;
};

struct alignas(16) sceGsDrawEnv1 {
    uint64_t frame1, frame1addr;
    uint64_t zbuf1, zbuf1addr;
    uint64_t xyoffset1, xyoffset1addr;
    uint64_t scissor1, scissor1addr;
    uint64_t prmodecont, prmodecontaddr;
    uint64_t colclamp, colclampaddr;
    uint64_t dthe, dtheaddr;
    uint64_t test1, test1addr;
};

struct alignas(16) sceGsClear {
    uint64_t testa, testaaddr;
    uint64_t prim, primaddr;
    uint64_t rgbaq, rgbaqaddr;
    uint64_t xyz2a, xyz2aaddr;
    uint64_t xyz2b, xyz2baddr;
    uint64_t testb, testbaddr;
};

struct alignas(16) sceGsDBuff {
    sceGsDispEnv disp[2];
    sceGifTag giftag0;
    sceGsDrawEnv1 draw0;
    sceGsDrawEnv1 draw1;
    sceGsClear clear0;
    sceGsClear clear1;
};

struct alignas(16) sceGsDBuffDc {
    sceGsDispEnv disp[2];
    sceGifTag giftag0;
    sceGsDrawEnv1 draw01;
    sceGsDrawEnv1 draw02;
    sceGsClear clear0;
    sceGifTag giftag1;
    sceGsDrawEnv1 draw11;
    sceGsDrawEnv1 draw12;
    sceGsClear clear1;
};

// ALPHA_1 register pair.
struct alignas(16) sceGsAlphaEnv {
    uint64_t alpha1;
    uint64_t alpha1addr;
};
static_assert(sizeof(sceGsAlphaEnv) == 16);

enum : int {
    SCE_GS_PSMCT32 = 0,
    SCE_GS_PSMCT24 = 1,
    SCE_GS_PSMCT16 = 2,
    SCE_GS_PSMCT16S = 10,
    SCE_GS_PSMT8 = 19,
    SCE_GS_PSMT4 = 20,
    SCE_GS_PSMT8H = 27,
    SCE_GS_PSMT4HL = 36,
    SCE_GS_PSMT4HH = 44,
    SCE_GS_PSMZ32 = 48,
    SCE_GS_PSMZ24 = 49,
    SCE_GS_PSMZ16 = 50,
    SCE_GS_PSMZ16S = 58,
};

enum : int { SCE_GS_NOINTERLACE = 0, SCE_GS_INTERLACE = 1 };
enum : int { SCE_GS_NTSC = 2, SCE_GS_PAL = 3 };
enum : int { SCE_GS_FRAME = 0, SCE_GS_FIELD = 1 };

typedef int (*sceGsVSyncCallback)(int);

extern "C" {

// Sets the field period from the output mode: PAL (3) 20 ms, anything else
// 16.666666 ms.
void sceGsResetGraph(short mode, short inter, short omode, short ffmode);
void sceGsResetPath(void);
// Waits for the next field by host time; returns 1.
int sceGsSyncV(int mode);
int sceGsSyncPath(int mode, unsigned short timeout);
// Installs the vblank handler (called with 0 on the "gs-vblank" thread after
// every field) and starts that thread on first use. Returns the previous
// handler.
sceGsVSyncCallback sceGsSyncVCallback(sceGsVSyncCallback func);

void sceGsSetDefDBuff(sceGsDBuff* db, short psm, short w, short h, short ztest, short zpsm, short clear);
int sceGsSetDefDBuffDc(sceGsDBuffDc* db, short psm, short w, short h, short ztest, short zpsm, short clear);
int sceGsSwapDBuff(sceGsDBuff* db, int id);
int sceGsSwapDBuffDc(sceGsDBuffDc* db, int id);
int sceGsPutDrawEnv(sceGifTag* giftag);

int sceGsSetDefLoadImage(sceGsLoadImage* lp, short dbp, short dbw, short dpsm, short x, short y, short w, short h);
int sceGsExecLoadImage(sceGsLoadImage* lp, const void* srcaddr);
int sceGsSetDefStoreImage(sceGsStoreImage* sp, short sbp, short sbw, short spsm, short x, short y, short w,
                          short h);
int sceGsExecStoreImage(sceGsStoreImage* sp, void* dstaddr);

int sceGsSetDefAlphaEnv(sceGsAlphaEnv* ap, short pabe);
void sceGsSetHalfOffset(sceGsDrawEnv1* draw, short centerx, short centery, short halfoff);

}  // extern "C"
