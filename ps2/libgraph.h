// The console graphics library as the game still calls it: the GS register
// records it builds (TEX0, image transfers, display and draw environments),
// image uploads and downloads into the emulated GS local memory, and the
// vertical-blank heartbeat. Drawing itself goes through the renderer, so the
// display and draw-environment calls carry no meaning on the host.
#pragma once

#include <cstdint>

#include "vantor/renderer/gs_registers.h"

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
