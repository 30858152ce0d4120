/*
 * Shows a title picture over a band, fading in, holding and fading out. A request only marks the
 * shared record active; EvChapterDispMain, called once per frame, then loads the picture, waits
 * for it, draws it and frees it. The record's step selects that stage and its phase the part of
 * the fade. EvChapterDispInit forgets the heap block without freeing it, so a block in use has to
 * go through EvChapterDispRelease.
 */
#include "game/ingame/ev_chapter.h"

#include <cmath>
#include <numbers>

#include "game/2d/g2d_draw.h"
#include "game/2d/tim2.h"
#include "game/effect/effect_data.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/system/heap.h"
#include "game/system/sys_wrk.h"

EV_CHAPTER_DISP ev_chapter_disp;

namespace {

constexpr int kFadeInFrames = 10;
constexpr int kHoldFrames = 90;
constexpr int kFadeOutFrames = 30;
constexpr int kBandTex = 68;
constexpr int kPicBlock = 11200;
constexpr int kClutBlock = 11460;
constexpr uint64_t kSprTex0 = 0x200598866932abc0ull;
constexpr uint64_t kAlpha = 0x44;
constexpr uint64_t kTex1 = 0x161;
constexpr uint64_t kTest = 0x30003;
constexpr uint64_t kZbuf = 0x10a000118ull;

void* chapter_buf = nullptr;
int chapter_load = -1;
int chapter_alpha = 0;

// Clearing the record also clears active, which lets the next request through.
void ChapterFree() {
    if (chapter_buf != nullptr) heapCtrlFree(GetSystemHeapWrkP(), chapter_buf);
    chapter_buf = nullptr;
    chapter_load = -1;
    chapter_alpha = 0;
    ev_chapter_disp = EV_CHAPTER_DISP{};
}

// A quarter sine wave scaled to 128: with 10 frames, counter 1 gives 20 and counter 9 gives 126.
int ChapterSine(int counter, int frames) {
    return int(std::sin(float(counter) * float(std::numbers::pi / 2) / float(frames)) * 128.0f);
}

// The alpha of this frame; moves the fade along.
int ChapterAlphaStep(EV_CHAPTER_DISP& d) {
    switch (d.phase) {
    case 0:
        d.phase = 1;
        d.counter = 1;
        return 0;
    case 1: {
        const int a = ChapterSine(d.counter, kFadeInFrames);
        if (d.counter++ >= kFadeInFrames - 1) {
            d.phase = 2;
            d.counter = 0;
        }
        return a;
    }
    case 2:
        if (++d.counter >= kHoldFrames) {
            d.counter = kFadeOutFrames;
            d.phase = 3;
        }
        return 128;
    default: {
        const int a = ChapterSine(d.counter, kFadeOutFrames);
        // The last alpha is still drawn in this frame; the block is freed in the next one.
        if (d.counter-- <= 1) d.step = 3;
        return a;
    }
    }
}

// w and h measure the texture area, while sw is the width on screen. Only the width can be
// stretched.
void ChapterSprite(uint64_t tex0, float u, float v, float w, float h, float sw, float x, float y, int alpha) {
    const SPRT_DAT2 data{tex0, u, v, u + w, v + h, sw, h, x, y, 0, uint8_t(alpha)};
    DISP_SPRT2 s;
    CopySprDToSpr2(&s, &data);
    s.alpha_reg = kAlpha;
    s.tex1 = kTex1;
    s.clamp = 0;
    s.test = kTest;
    s.zbuf = kZbuf;
    DispSprD2(&s);
}

void ChapterDraw(int alpha) {
    // The band: the lower half of the band texture stretched over the
    // screen's width, under the title.
    const SPRT_DAT& band = effdat[kBandTex];
    const int half = band.h / 2;
    if (half > 0) ChapterSprite(band.tex0, band.u, band.v + half, band.w, half, 640, 0, float(448 - half), alpha);
    MakeTim2Direct(chapter_buf, 0, kPicBlock);
    MakeClutDirect(chapter_buf, 0, kClutBlock);
    ChapterSprite(kSprTex0, 1, 1, 254, 153, 254, 0, 295, alpha);
    ChapterSprite(kSprTex0, 1, 156, 254, 71, 254, 254, 377, alpha);
}

}  // namespace

void EvChapterDispReq(uint8_t chapter) {
    if (ev_chapter_disp.active) return;
    ev_chapter_disp.step = 0;
    ev_chapter_disp.phase = 0;
    ev_chapter_disp.counter = 0;
    ev_chapter_disp.active = 1;
    ev_chapter_disp.chapter = chapter;
}

int EvChapterDispIsActive(void) { return ev_chapter_disp.active != 0; }

void EvChapterDispInit() {
    chapter_buf = nullptr;
    chapter_load = -1;
    chapter_alpha = 0;
    ev_chapter_disp = EV_CHAPTER_DISP{};
}

void EvChapterDispRelease() { ChapterFree(); }

void EvChapterDispNop() {}

int EvChapterDispGetAlpha() { return chapter_alpha; }

void EvChapterDispMain() {
    EV_CHAPTER_DISP& d = ev_chapter_disp;
    if (!d.active) return;
    switch (d.step) {
    case 0: {
        // Each language has 16 files: language 1, chapter 3 is file 2674 + 16 + 3 = 2693.
        const int file = EV_CHAPTER_PIC_FILE + GetSysWrk()->GetLanguage() * 16 + d.chapter;
        const int size = GetFileSize(file);
        // Without a size or a block the step stays 0, so the title remains active and tries again
        // next frame.
        if (size <= 0) return;
        chapter_buf = heapCtrlMalloc(GetSystemHeapWrkP(), size);
        if (chapter_buf == nullptr) return;
        chapter_load = LoadReq(file, chapter_buf);
        if (chapter_load == -1) {  // refused: again next frame
            heapCtrlFree(GetSystemHeapWrkP(), chapter_buf);
            chapter_buf = nullptr;
            return;
        }
        d.step = 1;
        return;
    }
    case 1:
        if (IsLoadEnd(chapter_load)) d.step = 2;
        return;
    case 2: {
        chapter_alpha = ChapterAlphaStep(d);
        if (chapter_alpha > 0) ChapterDraw(chapter_alpha);
        return;
    }
    default:
        ChapterFree();
        return;
    }
}

void EvChapterInit() { EvChapterDispInit(); }
void EvChapterRelease() { EvChapterDispRelease(); }
