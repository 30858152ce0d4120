// The screen fade: one flat colour over the whole frame whose alpha steps
// once per frame, falling in a fade-in and rising in a fade-out. It draws
// only in frames whose owner calls FadeMain. Game thread only.
#pragma once

#include <cstdint>

struct FADE_CTRL {
    uint8_t mode;   // 0 idle, 1 fading in (alpha falling), 3 fading out (alpha rising)
    uint8_t alpha;  // 0 clear .. 128 covered
    uint8_t step;   // alpha change per frame
    uint8_t r, g, b;
    uint32_t spare;
};
extern FADE_CTRL fade_ctrl;

// Idle with the screen covered in black.
void FadeCtrlInit();
// Fade-in from covered to clear over `frames` (0 clears at once).
void FadeInReq(uint8_t r, uint8_t g, uint8_t b, uint32_t frames);
// Fade-out from clear to covered, reaching 128 after `frames` steps (0 covers
// at once).
void FadeOutReq(uint8_t r, uint8_t g, uint8_t b, uint32_t frames);
// One frame's step and draw.
void FadeMain();
// 1 while idle.
int GetFadeState();
// The alpha, or 128 minus it when `complement` is not 0.
uint8_t GetFadeAlpha(int complement);
