// The chapter title: a picture with the chapter's name, loaded per language
// into a system-heap block, faded in over a shaded band, held and faded
// out, drawn once per frame by the in-game draw step. Game thread only.
#pragma once

#include <cstdint>

// First file of the title pictures: + language x 16 + chapter.
constexpr int EV_CHAPTER_PIC_FILE = 2674;

struct EV_CHAPTER_DISP {
    uint8_t step;     // 0 sizing, 1 loading, 2 showing, 3 releasing
    uint8_t chapter;
    uint8_t active;
    uint8_t phase;    // 0 start, 1 fade in, 2 hold, 3 fade out
    int32_t counter;
};

extern EV_CHAPTER_DISP ev_chapter_disp;

// Ignored while a title is active.
void EvChapterDispReq(uint8_t chapter);
int EvChapterDispIsActive(void);
void EvChapterDispInit();
void EvChapterDispRelease();
void EvChapterDispMain();
void EvChapterDispNop();
// The alpha (0..128) the title showed in the last frame of its showing step.
int EvChapterDispGetAlpha();

// The event system's start and release of the chapter title.
void EvChapterInit();
void EvChapterRelease();
