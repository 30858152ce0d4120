// Three small screen services: the screen flash (one flat colour over the
// screen, fading out, rising or held), the monochrome switch, and the
// brightness filter of the game's options.
#pragma once

#include <cstdint>

// Mode 0 holds the colour at its alpha, 1 fades it out, 2 raises it; the
// length in frames, the frame count, the colour and its alpha.
struct SCREEN_FLASH {
    int32_t mode;
    int32_t length;
    int32_t count;
    uint8_t r, g, b, alpha;
};
extern SCREEN_FLASH screen_flash;

// Replaces the flash: the length is divided by 1.2 and truncated in PAL
// mode. ScreenFlashReq(0, 0, 0, 0, 0, 0) switches it off.
void ScreenFlashReq(uint8_t alpha, int frames, uint8_t r, uint8_t g, uint8_t b, int mode);
void ScreenFlashWhite(int frames);
void ScreenFlashBlack(int frames);
void ScreenFadeToWhite(int frames);
void ScreenFadeToBlack(int frames);
void ScreenFlashWhiteShort();
// Advances and draws the flash; the mode after the step.
int ScreenFlashDraw();

// Switches monochrome drawing; with `relight` the rooms' lighting is baked
// again when the switch changes.
void EffectMonochromeSet(int on, int relight);

// Darkens or brightens the rectangle by the options' brightness level
// (0-11) in the current world; `strength` (limited to 1) scales it, 0 or
// less draws nothing.
void BrightnessAdjustmentFilterDraw(float strength, int x, int y, int width, int height);
