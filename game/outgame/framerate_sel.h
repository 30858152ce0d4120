// The video-mode choice opened from the title menu: progressive 480p, PAL
// 50 Hz or NTSC 60 Hz. A new mode is switched on at once for a trial of
// fifteen seconds and returns to the confirmed one unless decided. Runs as
// phase 6 (the screen) with its child 18 (the choice). Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/B2dCtl.h"

// Video-mode codes by cursor position: 480p, PAL, NTSC.
extern const uint8_t framerate_mode_tbl[3];
extern int16_t framerate_timer;  // frames left of the trial, 0 when none runs
extern int32_t framerate_mode;   // the confirmed mode

int init_FrameRateSel_Main();
void pre_FrameRateSel_Main();
int one_FrameRateSel_Main();
void after_FrameRateSel_Main();
int end_FrameRateSel_Main();

int init_Title_FrameRate_Sel();
int one_Title_FrameRate_Sel();
int end_Title_FrameRate_Sel();

void FrameRateSelDummy();

int FrameRateSelDrawCursor(const B2D_HOOK_ARGS* args);
int FrameRateSelDrawTimer(const B2D_HOOK_ARGS* args);
int FrameRateSelDrawMessage(const B2D_HOOK_ARGS* args);
