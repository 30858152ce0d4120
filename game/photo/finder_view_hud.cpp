/*
 * Draws the finder's marks, gauges, lenses, stones and numbers as sprites. Setters copy a record
 * into a DISP_SPRT and apply place, colour, alpha and blend; the draw calls then pass it to
 * HudSprtPut, which logs it, drops what cannot be seen and picks the picture or the flat look.
 * Positions are absolute, added to the record's own place, or centred, depending on the setter.
 * The log behind g_log is shared by all draws and is filled only while it is open.
 */
#include "game/photo/finder_view_hud.h"

#include <algorithm>
#include <cmath>

#include "game/2d/g2d_draw.h"
#include "game/photo/finder_hud_flat.h"
#include "game/photo/hud_sprt.h"

namespace {

// Null while the log is closed; otherwise it points at the static list inside Open.
std::vector<HUD_SPRT_CALL>* g_log = nullptr;

bool ValidIndex(int index) { return index >= 0 && index < HUD_SPRT_NUM; }

uint8_t AlphaOf(const SPRT_DAT& d, float a) {
    // Clamped before the cast, since a float outside the byte range has no defined conversion. A
    // record alpha of 128 gives 64 at 0.5 and 255 at 3.
    const float v = float(d.alpha) * a;
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

namespace FinderHudLog {

void Open() {
    static std::vector<HUD_SPRT_CALL> calls;
    // Opening again starts an empty log, even if the last one was not closed.
    calls.clear();
    g_log = &calls;
}
void Close() {
    // Emptied as well as detached, so a reference obtained earlier from Calls also becomes empty.
    if (g_log) g_log->clear();
    g_log = nullptr;
}
const std::vector<HUD_SPRT_CALL>& Calls() {
    // Gives callers an empty list while the log is closed, so they need no null test.
    static const std::vector<HUD_SPRT_CALL> none;
    return g_log ? *g_log : none;
}

}  // namespace FinderHudLog

const uint64_t hud_sprt_alphar[4] = {68, 72, 66, 132};

// The mask keeps the index inside the table: blend 5 uses entry 1.
void HudSprtSetBlend(DISP_SPRT* sprite, int blend) { sprite->alpha_reg = hud_sprt_alphar[blend & 3]; }

namespace {

void SetFrom(DISP_SPRT* out, const SPRT_DAT& d, float x, float y, float a, int blend, uint8_t r, uint8_t g,
             uint8_t b) {
    // Must come first, because the copy fills the sprite from the record and the lines below
    // override parts of it.
    CopySprDToSpr(out, &d);
    out->r = r;
    out->g = g;
    out->b = b;
    out->alpha = AlphaOf(d, a);
    HudSprtSetBlend(out, blend);
    out->x = x;
    out->y = y;
}

void CenterFrom(DISP_SPRT* out, const SPRT_DAT& d, float cx, float cy, float a, float scale, float rot, int blend,
                uint8_t r, uint8_t g, uint8_t b) {
    // Steps back by half the record's size: a 64 by 32 sprite centred on 320, 224 starts at 288,
    // 208. Scaling and rotation use the same centre, so the sprite stays in place as it grows or
    // turns.
    SetFrom(out, d, cx - float(d.w) / 2.0f, cy - float(d.h) / 2.0f, a, blend, r, g, b);
    out->scale_x = out->scale_y = scale;
    out->scale_cx = out->rot_cx = cx;
    out->scale_cy = out->rot_cy = cy;
    out->rot = rot;
}

}  // namespace

void HudSprtSet(DISP_SPRT* out, int index, float x, float y, float a, int blend, uint8_t r, uint8_t g, uint8_t b) {
    // An index outside the table falls back to record 0.
    SetFrom(out, hud_sprt[ValidIndex(index) ? index : 0], x, y, a, blend, r, g, b);
}

void HudSprtPut(DISP_SPRT* sprite, int index) {
    // Logged before the visibility test, so the log also holds sprites that are never drawn.
    if (g_log) {
        g_log->push_back({index, sprite->x, sprite->y, sprite->alpha, sprite->scale_x, sprite->rot, sprite->r,
                          sprite->g, sprite->b});
    }
    if (sprite->w == 0 || sprite->h == 0 || sprite->alpha == 0) return;
    // A record without a picture shows its flat look.
    if (sprite->tex0 == 0) {
        // Here an invalid index draws nothing, as there is no look to choose.
        if (ValidIndex(index)) HudFlatDraw(*sprite, hud_look[index]);
        return;
    }
    DispSprD(sprite);
}

void HudSprtDraw(int index, float x, float y, float a, int blend, uint8_t r, uint8_t g, uint8_t b) {
    DISP_SPRT s;
    HudSprtSet(&s, index, x, y, a, blend, r, g, b);
    HudSprtPut(&s, index);
}

void HudSprtSetOfs(DISP_SPRT* out, int index, float x, float y, float a, int blend, uint8_t r, uint8_t g,
                   uint8_t b) {
    const SPRT_DAT& d = hud_sprt[ValidIndex(index) ? index : 0];
    // x and y shift the sprite from the place stored in its record, so 0, 0 draws it exactly
    // there.
    HudSprtSet(out, index, float(d.x) + x, float(d.y) + y, a, blend, r, g, b);
}

void HudSprtDrawOfs(int index, float x, float y, float a, int blend, uint8_t r, uint8_t g, uint8_t b) {
    DISP_SPRT s;
    HudSprtSetOfs(&s, index, x, y, a, blend, r, g, b);
    HudSprtPut(&s, index);
}

void HudSprtSetCenter(DISP_SPRT* out, int index, float cx, float cy, float a, float scale, float rot, int blend,
                      uint8_t r, uint8_t g, uint8_t b) {
    CenterFrom(out, hud_sprt[ValidIndex(index) ? index : 0], cx, cy, a, scale, rot, blend, r, g, b);
}

void HudSprtDrawCenterRec(const SPRT_DAT& rec, int log_index, float cx, float cy, float a, float scale, float rot,
                          int blend) {
    DISP_SPRT s;
    CenterFrom(&s, rec, cx, cy, a, scale, rot, blend, 128, 128, 128);
    // The record supplies the sprite itself; log_index serves only the log and the flat look.
    HudSprtPut(&s, log_index);
}

void HudSprtDrawCenter(int index, float cx, float cy, float a, float scale, float rot, int blend, uint8_t r,
                       uint8_t g, uint8_t b) {
    DISP_SPRT s;
    HudSprtSetCenter(&s, index, cx, cy, a, scale, rot, blend, r, g, b);
    HudSprtPut(&s, index);
}

void HudSprtDrawMirror4(int index, float cx, float cy, float a, float scale, int blend, uint8_t r, uint8_t g,
                        uint8_t b) {
    const SPRT_DAT& d = hud_sprt[ValidIndex(index) ? index : 0];
    for (uint32_t q = 0; q < 4; ++q) {
        DISP_SPRT s;
        // Bit 1 of q picks the right half and bit 0 the lower half. With a 32 by 32 picture at
        // 320, 224, quarter 0 starts at 288, 192 and quarter 3 at 320, 224.
        const float x = (q & 2) ? cx : cx - float(d.w);
        const float y = (q & 1) ? cy : cy - float(d.h);
        HudSprtSet(&s, index, x, y, a, blend, r, g, b);
        s.flip = q;
        s.scale_x = s.scale_y = scale;
        // All four quarters scale about the shared centre, so they stay joined at any scale.
        s.scale_cx = cx;
        s.scale_cy = cy;
        HudSprtPut(&s, index);
    }
}

void HudNumberDraw(float x, float y, float scale, int value, int font, uint8_t r, uint8_t g, uint8_t b) {
    (void)font;
    // Negative values show as 0, and the upper limit is the largest number that fits the eight
    // digits allowed below.
    value = std::clamp(value, 0, 99999999);
    const float w = float(hud_sprt[HUD_SPR_DIGIT].w);
    int pos = 0;
    do {
        // Draws from the last digit leftward, with x as the right edge: 305 at x 100 with digits
        // 10 wide puts 5 at 90, 0 at 80 and 3 at 70. The loop tests at its end, so 0 still shows
        // one digit. The scale argument is passed on as the alpha factor and does not change the
        // size.
        HudSprtDraw(HUD_SPR_DIGIT + value % 10, x - w * float(pos + 1), y, scale, 0, r, g, b);
        value /= 10;
        ++pos;
    } while (value > 0 && pos < 8);
}

void HudEneMarkDraw(float x, float y, float a, float scale, int real) {
    HudSprtDrawCenter(real ? HUD_SPR_MARK_REAL : HUD_SPR_MARK, x, y, a, scale, 0.0f, 1);
}

void HudEneMarkCenterDraw(float x, float y, float a, int real) {
    // Takes a position relative to the screen centre, unlike HudEneMarkDraw, which takes it as
    // given.
    HudSprtDrawCenter(real ? HUD_SPR_MARK_REAL : HUD_SPR_MARK_CENTER, x + 320.0f, y + 224.0f, a, 1.0f, 0.0f, 1);
}

void HudDamageNumDraw(float x, float y, float a, int damage) {
    if (a <= 0.0f) return;
    HudNumberDraw(x, y, a, damage, 0, 255, 200, 120);
}

// Indexed by lens number; the draws read the first three bytes of a row as red, green and blue.
const uint8_t hud_lens_col[9][4] = {{242, 178, 101, 128}, {6, 67, 255, 128},  {242, 20, 52, 128},
                                    {74, 188, 130, 128},  {253, 109, 51, 128}, {158, 210, 78, 128},
                                    {242, 20, 155, 128},  {0, 149, 208, 128},  {111, 57, 255, 128}};
const uint8_t hud_lens_mark_col[9][4] = {{198, 164, 94, 128}, {52, 87, 237, 128},  {219, 62, 43, 128},
                                         {21, 159, 78, 128},  {255, 129, 58, 128}, {178, 217, 71, 128},
                                         {242, 20, 185, 128}, {0, 145, 188, 128},  {144, 57, 255, 128}};

namespace {

// Where the lens slots and the stones sit around the finder.
constexpr float kLensX = 520.0f, kLensY = 120.0f, kSlotGap = 34.0f;
constexpr float kStoneX = 470.0f, kStoneY = 330.0f, kStoneGap = 18.0f;

bool LensValid(int lens) { return lens >= 0 && lens < 9; }

}  // namespace

void HudLensSlotsDraw(float x, float y, float a, int slots, int anim, float progress) {
    // The slide is measured in slots: anim 1 at progress 0.25 puts slot 0 at 128.5 instead of 120,
    // and anim 2 moves it the other way.
    const float turn = anim == 2 ? -progress : anim == 1 ? progress : 0.0f;
    for (int s = 0; s < slots; ++s)
        HudSprtDrawCenter(HUD_SPR_LENS_SLOT, x + kLensX, y + kLensY + kSlotGap * (float(s) + turn), a, 1.0f, 0.0f);
}

void HudLensSlotLensDraw(float x, float y, float a, int slot, int lens, int selected) {
    if (!LensValid(lens)) return;
    const uint8_t* c = hud_lens_col[lens];
    // A lens that is not selected is drawn at half alpha.
    HudSprtDrawCenter(HUD_SPR_LENS, x + kLensX, y + kLensY + kSlotGap * float(slot), a * (selected ? 1.0f : 0.5f), 0.6f,
                      0.0f, 0, c[0], c[1], c[2]);
}

void HudLensDraw(float x, float y, float a, int lens, float glow) {
    if (!LensValid(lens)) return;
    const uint8_t* c = hud_lens_col[lens];
    HudSprtDrawCenter(HUD_SPR_LENS, x + kLensX - 40.0f, y + kLensY, a, 1.0f, 0.0f, 0, c[0], c[1], c[2]);
    // The glow goes over the lens in the same colour, and its alpha falls with both a and glow.
    if (glow > 0.0f)
        HudSprtDrawCenter(HUD_SPR_LENS_GLOW, x + kLensX - 40.0f, y + kLensY, a * glow, 1.0f, 0.0f, 1, c[0], c[1], c[2]);
}

void HudLensMarkDraw(float x, float y, float a, int lens) {
    if (!LensValid(lens) || a <= 0.0f) return;
    const uint8_t* c = hud_lens_mark_col[lens];
    HudSprtDrawCenter(HUD_SPR_LENS_MARK, x + kLensX - 40.0f, y + kLensY + 30.0f, a, 1.0f, 0.0f, 0, c[0], c[1], c[2]);
}

void HudStoneSocketsDraw(float x, float y, float a, int max) {
    // At most seven sockets are drawn, however large max is.
    for (int i = 0; i < std::min(max, 7); ++i)
        HudSprtDrawCenter(HUD_SPR_STONE_SOCKET, x + kStoneX + kStoneGap * float(i), y + kStoneY, a, 1.0f, 0.0f);
}

void HudStoneDraw(float x, float y, float a, int i, float fill, int state, float value, float angle) {
    // An empty stone in state 0 is skipped; the other states can show a stone even when fill is 0.
    if (state == 0 && fill <= 0.0f) return;
    // States 1 and 4 follow value, state 0 follows fill, and the other states from 2 up show the
    // stone in full.
    const float shown = state == 1 ? value : state == 4 ? value : std::max(fill, state >= 2 ? 1.0f : 0.0f);
    HudSprtDrawCenter(HUD_SPR_STONE, x + kStoneX + kStoneGap * float(i), y + kStoneY, a * std::clamp(shown, 0.0f, 1.0f),
                      1.0f, angle);
}

namespace {

constexpr float kCx = 320.0f, kCy = 224.0f;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

}  // namespace

void HudSprtDrawBar(int index, float x, float y, float a, float fill, uint8_t r, uint8_t g, uint8_t b) {
    DISP_SPRT s;
    HudSprtSetOfs(&s, index, x, y, a, 0, r, g, b);
    // Shortens the sprite from the right: width 200 at fill 0.25 becomes 50. A width that rounds
    // down to 0 is dropped by HudSprtPut.
    s.w = static_cast<uint32_t>(float(s.w) * std::clamp(fill, 0.0f, 1.0f));
    HudSprtPut(&s, index);
}

void HudPointGlowDraw(float x, float y, float a, uint8_t r, uint8_t g, uint8_t b) {
    if (a <= 0.0f) return;
    HudSprtDrawMirror4(HUD_SPR_GLOW, x + kCx, y + kCy, a, 1.0f, 1, r, g, b);
}

void HudPointRingsDraw(float x, float y, float a, float radius, float phase, uint8_t r, uint8_t g, uint8_t b) {
    if (a <= 0.0f) return;
    for (int i = 0; i < 4; ++i) {
        // Spaces the four rings a quarter cycle apart: phase 0.5 gives 0.5, 0.75, 0 and 0.25.
        const float t = std::fmod(phase + float(i) * 0.25f, 1.0f);
        // A ring fades as it grows, so it is invisible by the time it starts again. With radius 1
        // and t 0.5 it has six times its size and half the alpha.
        HudSprtDrawCenter(HUD_SPR_RING, x + kCx, y + kCy, a * (1.0f - t), 1.0f + radius * 10.0f * t, 0.0f, 1, r, g, b);
    }
}

void HudWrk274Draw(float x, float y, float a, float angle1, float angle2) {
    if (a <= 0.0f) return;
    // Two copies of one picture, the second a fifth larger and turned by its own angle.
    HudSprtDrawCenter(HUD_SPR_CHANCE, x + kCx, y + kCy, a, 1.0f, angle1, 1);
    HudSprtDrawCenter(HUD_SPR_CHANCE, x + kCx, y + kCy, a, 1.2f, angle2, 1);
}

void HudHpGaugeDraw(float x, float y, float a, float bar, float lag, float bright) {
    // Brightness 1 gives 128, and values near 2 and above stop at 255.
    const uint8_t v = Byte(128.0f * bright);
    // Drawn first, so the current bar covers it and only the part just lost shows.
    HudSprtDrawBar(HUD_SPR_HP_LAG, x, y, a, lag, 128, 40, 40);
    HudSprtDrawBar(HUD_SPR_HP_BAR, x, y, a, bar, v, v, v);
}

void HudDrawGage4bc(float x, float y, float a, float shown, float lag) {
    // The sign is dropped, so -0.4 fills the gauge as far as 0.4 does.
    HudSprtDrawBar(HUD_SPR_GAGE4BC, x, y, a, std::fabs(lag), 128, 40, 40);
    HudSprtDrawBar(HUD_SPR_GAGE4BC, x, y, a, std::fabs(shown), 128, 128, 128);
}

void HudFilamentDraw(float x, float y, float core, float whole, int kind) {
    const uint8_t r = kind == 1 ? 255 : 128, g = kind == 1 ? 90 : 160, b = kind == 1 ? 60 : 255;
    // Alpha stops at 1 while the size goes on growing: a whole of 1.5 is drawn at full alpha and
    // 2.5 times the size.
    HudSprtDrawCenter(HUD_SPR_FILAMENT, x + 560.0f, y + 60.0f, std::min(whole, 1.0f), 1.0f + whole, 0.0f, 1, r, g, b);
    // The core goes on top in the default colour, starting at half size.
    HudSprtDrawCenter(HUD_SPR_FILAMENT, x + 560.0f, y + 60.0f, std::min(core, 1.0f), 0.5f + core, 0.0f, 1);
}

void HudFilament2Draw(float x, float y, float whole) {
    HudSprtDrawCenter(HUD_SPR_FILAMENT2, x + 560.0f, y + 60.0f, std::min(whole, 1.0f), 1.0f + whole, 0.0f, 1);
}
