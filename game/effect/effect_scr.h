// The screen filters other than the deform and the noise: blur (type 3)
// with its fan and its run, focus (5) and its depth marker (1), contrast
// (11, 12, 13), negative (10), fade frame (7), black filter (9), overlap
// (6, the cross-fade from the previous picture) and the film noise and
// shake slot (17); with the start and the per-frame initialisation of every
// screen filter and the blur's copy of the previous picture.
#pragma once

#include <cstdint>

struct DISP_SPRT2;
struct EFFECT_CONT;

// A run of the blur or the focus: state 0 in, 1 hold, 2 out, 3 idle, the
// frames counted in the state and the three lengths.
struct EFF_SCR_RUN {
    int state;
    int count;
    int in, hold, out;
};
struct EFF_BLUR {
    EFF_SCR_RUN run;
    uint32_t alpha;
    float scale, angle, pivot_x, pivot_y;
};
struct EFF_FOCUS {
    EFF_SCR_RUN run;
    int strength;
};
extern EFF_BLUR eff_blur;
extern EFF_FOCUS eff_focus;

// The overlap: its fade alpha, the camera position of the previous frame
// and two flags (ran this frame, ran the previous frame).
extern float overlap_alp;
extern float overlap_cx, overlap_cy, overlap_cz;
extern uint16_t overlap_passflg[2];

// The GS block of the frame being drawn (0 on even frame counts, 4480 on
// odd ones), and the TEX0 that samples it or the displayed frame.
int EffScrDrawnFrameBlock();
uint64_t EffScrCurrentFrameTex0();
uint64_t EffScrDisplayedFrameTex0();
// Frees the slot when it is a one-frame request.
void EffScrFreeOneFrame(EFFECT_CONT* slot);
// The quarter-sine ramp of a timed filter by phase: in sin(90 degrees x
// count / in), hold sin(1.5707961), out sin(90 + 90 x count / out)
// degrees; 0 for a ramp without length and for any other phase.
float EffScrSineRamp(int phase, float count, float in, float out);
// A full-screen sprite record: the texture rectangle of `tex0`, the screen
// 640 x 448 at (-0.5, -0.5), priority 160, colour 128 grey at alpha 128,
// the usual blend, bilinear.
void EffScrSprite(DISP_SPRT2* out, uint64_t tex0, float u0, float v0, float u1, float v1);

// Start (every filter idle, the noise texture built, the flash off), the
// per-frame initialisation, and the release (nothing).
void InitEffectScr();
void InitEffectScrEF();
void EffectScrRelease();
// Builds the blur fan's fixed geometry.
void EffBlurFanInit();

// Slot handlers. Each frees a one-frame slot at the end of its call, drawn
// or not; SetFocus only when it drew.
void SetForcusDepth(EFFECT_CONT* slot);
void SetBlur(EFFECT_CONT* slot);
void RunBlur(EFFECT_CONT* slot);
void SetFocus(EFFECT_CONT* slot);
void RunFocus(EFFECT_CONT* slot);
void SetContrast2(EFFECT_CONT* slot);
void SetContrast3(EFFECT_CONT* slot);
void SetNega(EFFECT_CONT* slot);
void SetFadeFrame(EFFECT_CONT* slot);
void SetBlackFilter(EFFECT_CONT* slot);
void SetOverRap(EFFECT_CONT* slot);
void EffFilmNoiseShake(EFFECT_CONT* slot);

// Direct calls. SubBlur's source 0 is the previous picture's quarter-size
// copy, 1 the displayed frame; kind 2 greys to 120, 3 to 136.
void SubBlur(float scale_x, float scale_y, float angle, float pivot_x, float pivot_y, int kind, uint8_t alpha,
             int source);
// Starts the blur run (nothing calls it).
void CallBlur2(int in, int hold, int out, uint8_t alpha, float scale, float angle, float pivot_x, float pivot_y);
// The soft focus over a rectangle of the current frame; nothing for a
// strength of 0 or less.
void SubFocus(float tex_left, float tex_top, float tex_right, float tex_bottom, float width, float height, float x,
              float y, int strength);
// 0: the frame added to itself; otherwise the frame clamped at the level.
void SubContrast(int untextured, uint8_t level, uint8_t alpha);
// The negative (r, g, b) - frame at `alpha`, mixed with the picture: mix
// 128 shows the negative, 0 the picture.
void SubNega(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, uint8_t mix);
// A timed negative of level 64 at alpha 196.
void CallNega2(int in, int hold, int out);
void SubFadeFrame(uint8_t alpha, unsigned unused);
// Saves the blur's quarter-size copy of this frame into console memory.
void EffectOthBufCopy();
