// The camera HUD's drawing: the sprite primitives every HUD picture goes
// through (a record of hud_sprt, a colour, an alpha factor, a blend and a
// position) and the draw functions of the finder and of the HUD outside it.
// Every draw takes the screen offset (the finder centre minus (320, 224),
// or (0, 0) outside the finder) and an alpha or scale. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/photo/hud_sprt.h"

struct DISP_SPRT;

// One sprite the HUD drew: its record, top-left position, alpha, scale,
// rotation (degrees) and colour. Kept while a log is open, for tests and the
// developer tools.
struct HUD_SPRT_CALL {
    int index;
    float x, y;
    int alpha;
    float scale;
    float rot;
    uint8_t r, g, b;
};
namespace FinderHudLog {
void Open();
void Close();
const std::vector<HUD_SPRT_CALL>& Calls();
}  // namespace FinderHudLog

// Blends by the blend argument: GS alpha register values 68, 72, 66, 132.
extern const uint64_t hud_sprt_alphar[4];

// The Set forms only prepare `out`; the Draw forms prepare and draw.
// Alpha: the record's alpha times `a`, within 0..255.
void HudSprtSet(DISP_SPRT* out, int index, float x, float y, float a, int blend = 0, uint8_t r = 128,
                uint8_t g = 128, uint8_t b = 128);
void HudSprtDraw(int index, float x, float y, float a, int blend = 0, uint8_t r = 128, uint8_t g = 128,
                 uint8_t b = 128);
// Placed at the record's own position plus (x, y).
void HudSprtSetOfs(DISP_SPRT* out, int index, float x, float y, float a, int blend = 0, uint8_t r = 128,
                   uint8_t g = 128, uint8_t b = 128);
void HudSprtDrawOfs(int index, float x, float y, float a, int blend = 0, uint8_t r = 128, uint8_t g = 128,
                    uint8_t b = 128);
// Centred on (cx, cy), scaled and turned by `rot` degrees.
void HudSprtSetCenter(DISP_SPRT* out, int index, float cx, float cy, float a, float scale, float rot,
                      int blend = 0, uint8_t r = 128, uint8_t g = 128, uint8_t b = 128);
void HudSprtDrawCenter(int index, float cx, float cy, float a, float scale, float rot, int blend = 0,
                       uint8_t r = 128, uint8_t g = 128, uint8_t b = 128);
// The record four times, mirrored into the four quarters around (cx, cy).
void HudSprtDrawMirror4(int index, float cx, float cy, float a, float scale, int blend = 0, uint8_t r = 128,
                        uint8_t g = 128, uint8_t b = 128);
void HudSprtSetBlend(DISP_SPRT* sprite, int blend);
// A bar: the record at its own position plus (x, y), its width cut to
// `fill` (0..1) of the record.
void HudSprtDrawBar(int index, float x, float y, float a, float fill, uint8_t r = 128, uint8_t g = 128,
                    uint8_t b = 128);
// A record of another table, centred, scaled and turned; logged under
// `log_index`.
struct SPRT_DAT;
void HudSprtDrawCenterRec(const SPRT_DAT& rec, int log_index, float cx, float cy, float a, float scale, float rot,
                          int blend = 0);
// Draws a prepared sprite (and logs it); one whose record has no picture
// shows its flat look (hud_sprt.h).
void HudSprtPut(DISP_SPRT* sprite, int index);

// A right-aligned number of up to 8 digits ending at x, leading zeros left
// out; font 0 the HUD digits.
void HudNumberDraw(float x, float y, float scale, int value, int font, uint8_t r = 128, uint8_t g = 128,
                   uint8_t b = 128);

// A ghost marker at a screen position; the marker at the finder centre.
void HudEneMarkDraw(float x, float y, float a, float scale, int real);
void HudEneMarkCenterDraw(float x, float y, float a, int real);
// A ghost's damage number at a screen position.
void HudDamageNumDraw(float x, float y, float a, int damage);

// Lens colours by lens number; the lens slots, the lens in a slot, the
// selected lens with its usable glow, the lens label; the stone sockets up
// to the maximum and one stone with its fill, display state and angle.
extern const uint8_t hud_lens_col[9][4];
extern const uint8_t hud_lens_mark_col[9][4];
void HudLensSlotsDraw(float x, float y, float a, int slots, int anim, float progress);
void HudLensSlotLensDraw(float x, float y, float a, int slot, int lens, int selected);
void HudLensDraw(float x, float y, float a, int lens, float glow);
void HudLensMarkDraw(float x, float y, float a, int lens);
void HudStoneSocketsDraw(float x, float y, float a, int max);
void HudStoneDraw(float x, float y, float a, int i, float fill, int state, float value, float angle);

// The finder-centre glow (mirrored four ways) and its rings; the chance
// pulse; the health bar with its lag and brightness; the ghost health gauge
// of camera function 4; the filament glow (core and whole sizes, kind 1
// battle, 2 sensing) and the second character's own glow.
void HudPointGlowDraw(float x, float y, float a, uint8_t r, uint8_t g, uint8_t b);
void HudPointRingsDraw(float x, float y, float a, float radius, float phase, uint8_t r, uint8_t g, uint8_t b);
void HudWrk274Draw(float x, float y, float a, float angle1, float angle2);
void HudHpGaugeDraw(float x, float y, float a, float bar, float lag, float bright);
void HudDrawGage4bc(float x, float y, float a, float shown, float lag);
void HudFilamentDraw(float x, float y, float core, float whole, int kind);
void HudFilament2Draw(float x, float y, float whole);

// The frames of the health bar and of the filament gauge outside the
// finder.
void HudHpFrameDraw(float x, float y, float a);
void HudGageFrameDraw(float x, float y, float a);
// The player's slow-time gauge: drawn only while the camera may be used
// (camera type 2); its bar shows `disp` (0..1) in the colour of `state`
// (0 ready, 1 slow motion, 2 too low to start).
extern const uint8_t hud_slow_col[3][3];
void HudSlowGaugeDraw(int state, float x, float y, float a, float disp);
