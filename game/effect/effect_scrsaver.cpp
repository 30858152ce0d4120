// The screen saver and the film-damage pieces.
#include "game/effect/effect_scrsaver.h"

#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/2d/layout_anim.h"
#include "game/2d/tim2.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_dither.h"
#include "game/effect/effect_scr.h"
#include "game/effect/effect_sub.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/ingame/ingame_wrk.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_rand.h"
#include "vantor/vantor_renderer.h"

SCRSAVER_CTRL scrsaver_ctrl;
const uint64_t eff_film_alpha_tbl[4] = {0x44, 0x48, 0x42, 0x84};
const SCRSAVER_FILE_OPS scrsaver_game_file_ops = {GetFileSize, LoadReq, IsLoadEnd};
// Starts as a copy of the game's own calls, so replaced ones can be put back by assigning that
// constant again.
SCRSAVER_FILE_OPS scrsaver_file_ops = scrsaver_game_file_ops;

namespace {

// Roughly 0 to 1, but the top is not exclusive: a random value of 2147483647 rounds to 2147483648
// as a float, and the quotient lands just above 1. Anything used as a table index has to be
// clamped.
float SsR() { return static_cast<float>(Vantor_Rand()) / 2147483520.0f; }
int SsTrunc(float v) { return static_cast<int>(v); }

constexpr float kSsPi = 3.14159265f;
// The line and dust sprites of the film texture: u, v, w, h in texels.
constexpr uint16_t kFilmLineSprt[4][4] = {{93, 57, 4, 70}, {115, 1, 3, 126}, {120, 1, 7, 126}, {99, 1, 14, 126}};
constexpr uint16_t kFilmDustSprt[9][4] = {{1, 1, 56, 54},  {59, 1, 27, 24},  {88, 1, 9, 24},
                                          {59, 27, 38, 28}, {1, 57, 30, 42},  {33, 57, 21, 29},
                                          {56, 57, 35, 29}, {33, 88, 58, 15}, {1, 105, 90, 22}};
// The half-size copy of the last frame: 320 x 224 at block 11200.
constexpr uint64_t kHalfFrameTex0 = 0x2000000224116BC0ull;
constexpr int kHalfFrameBlock = 11200;
constexpr uint64_t kNoTests = 0x30000;         // no alpha test, depth always passes
constexpr uint64_t kNoDepthWrite = 0x10A000118ull;

// Five minutes counted in frames: 7500 at 25 a second, 9000 at 30.
int IdleLimit() { return GetPALMode() ? 7500 : 9000; }

bool AnyInput() {
    bool input = false;
    for (int bit = 0; bit < 16; ++bit) input |= CheckPadNowPlaySe(1 << bit, -1, 0) != 0;
    for (int axis = 0; axis < 4; ++axis) {
        // The stick rests near 128 and needs more than 50 either way to count: 178 is still idle,
        // 179 is input.
        const int d = PadGetAnalogRaw(axis, 0) - 128;
        input |= d > 50 || d < -50;
    }
    return input;
}

void ViewBounds(float* left, float* top, float* right, float* bottom) {
    *left = 0.0f, *top = 0.0f, *right = 640.0f, *bottom = 448.0f;
    Vantor_RendererGetViewBounds(left, top, right, bottom);
}

// A film-texture sprite record over texels (u, v, w, h) placed at (x, y),
// w x h on screen.
void FilmSprite(DISP_SPRT2* out, const uint16_t* t, float v_shift, float x, float y, float w, float h,
                uint8_t alpha, int blend) {
    SPRT_DAT2 d{};
    d.tex0 = LangTexGetTex0(0);
    d.u_min = t[0], d.u_max = float(t[0] + t[2]);
    // The shift moves both edges together, so the sprite keeps its height in texels and only
    // scrolls.
    d.v_min = float(t[1]) + v_shift, d.v_max = float(t[1] + t[3]) + v_shift;
    d.sw = w, d.sh = h;
    d.x = x, d.y = y;
    d.pri = 160;
    d.alpha = alpha;
    CopySprDToSpr2(out, &d);
    out->alpha_reg = eff_film_alpha_tbl[blend & 3];
    out->tex1 = 0x161;
    // Turning and scaling happen about the middle of the sprite, so callers can change rot and
    // scale without moving it.
    out->rot_cx = out->scale_cx = x + w / 2.0f;
    out->rot_cy = out->scale_cy = y + h / 2.0f;
}

// The last frame copied to the half-size work frame and drawn back over
// the screen, shifted by (dx, dy) and scaled about its shifted centre.
void FrameCopy(float dx, float dy, float sx, float sy, uint8_t alpha, uint64_t blend) {
    // The source is the block of the frame being drawn, and the copy has to be made before the
    // sprite below samples it.
    LocalCopyLtoL(1, EffScrDrawnFrameBlock(), kHalfFrameBlock);
    DISP_SPRT2 s;
    EffScrSprite(&s, kHalfFrameTex0, 0.0f, 0.0f, 320.0f, 224.0f);
    s.x += dx, s.y += dy;
    s.scale_x = sx, s.scale_y = sy;
    // The pivot moves with the picture; left at 320, 224 it would make a scaled copy land away
    // from the requested shift.
    s.scale_cx = s.rot_cx = 320.0f + dx;
    s.scale_cy = s.rot_cy = 224.0f + dy;
    s.alpha_reg = blend;
    s.test = kNoTests;
    s.zbuf = kNoDepthWrite;
    s.alpha = alpha;
    EffDispSprD2Direct(&s);
}

// The step is cut toward zero: from 100 to 110 at 0.55 gives 105.
int16_t Mix16(int16_t from, int16_t to, float t) { return int16_t(from + SsTrunc(float(to - from) * t)); }
float MixF(int16_t from, int16_t to, float t) { return float(from) + float(to - from) * t; }

// The image's values at fraction t between `from` (a key index) and full.
void TexValues(SCRSAVER_TEX* x, int from, float t) {
    x->alpha = uint8_t(Mix16(x->alpha_key[from], x->alpha_key[1], t));
    x->blur = uint8_t(Mix16(x->blur_key[from], x->blur_key[1], t));
    // The keys hold percentages, so 100 becomes a scale of 1.0.
    x->blur_sx = MixF(x->blur_sx_key[from], x->blur_sx_key[1], t) / 100.0f;
    x->blur_sy = MixF(x->blur_sy_key[from], x->blur_sy_key[1], t) / 100.0f;
    x->scale_add = MixF(x->scale_add_key[from], x->scale_add_key[1], t) / 100.0f;
    // The threshold falls as the picture opens: 128 at t 0, 96 at 0.25 and 0 at 1, so more and
    // more texels pass the alpha test.
    x->alpha_ref = uint8_t((128 - SsTrunc(128.0f * t)) & 0xFF);
}

void NewImage(SCRSAVER_CTRL* c) {
    // Between 38 and 154 frames. The same number goes to the picture, so its own countdown and
    // tex_cnt run out together.
    c->tex_cnt = SsTrunc(116.0f * SsR() + 38.0f);
    ScreenSaverOneTexInit(&c->tex, c->tex_cnt);
}

}  // namespace

// Overwrites the buffer pointer without freeing it, so call it only while no picture file is held.
void ScreenSaverInit() {
    std::memset(&scrsaver_ctrl, 0, sizeof scrsaver_ctrl);
    scrsaver_ctrl.load_id = -1;
}

void ScreenSaverMain() {
    SCRSAVER_CTRL& c = scrsaver_ctrl;
    const int limit = IdleLimit();
    if (AnyInput())
        c.idle_cnt = 0;
    else
        c.idle_cnt += 1;
    switch (c.state) {
        case 0: {
            if (c.idle_cnt <= limit - 1) break;
            // Holding the count at the limit keeps it from growing while the allocation is being
            // retried.
            c.idle_cnt = limit;
            // The in-game work's world byte picks the pictures: the dream
            // world's file 0, the real world's file 1.
            const int file = (ingame_wrk.world & 1) ? 0 : 1;
            const int size = scrsaver_file_ops.size(file);
            void* buf = size > 0 ? EFFECT_MALLOC(size) : nullptr;
            if (buf == nullptr) break;  // tried again next frame
            // The control record owns this buffer from here until state 2 sees input and frees it.
            c.buf = buf;
            c.load_id = scrsaver_file_ops.load(file, buf);
            c.state = 1;
            break;
        }
        case 1:
            // Input does not cancel a load: it only resets the idle count, and the buffer is freed
            // on the first pass through state 2. The memory therefore stays valid while the file
            // is being read.
            if (!scrsaver_file_ops.is_loaded(c.load_id)) break;
            c.tex_wait = 0;
            NewImage(&c);
            c.dither_alpha = 67.0f;
            c.dither_cnt = 0;
            c.dither_wait = SsTrunc(120.0f * SsR()) + 120;
            // Lines and shake are shared with the film noise slot, so leftovers from it are
            // cleared before the saver plays.
            EffFilmLineInit();
            EffFilmShakeInit();
            c.state = 2;
            break;
        case 2:
            if (c.idle_cnt > limit - 1) {
                c.idle_cnt = limit;
                ScreenSaverPlayMain(&c);
            } else {
                EFFECT_FREE(c.buf);
                c.buf = nullptr;
                // Leaving state 2 also stops ScreenSaverDraw, which would otherwise use the freed
                // buffer.
                c.state = 0;
                c.load_id = -1;
            }
            break;
        default: break;
    }
}

void ScreenSaverOneTexInit(SCRSAVER_TEX* x, int frames) {
    if (x == nullptr) return;
    // Keys not set below stay 0, which leaves scale_add at 0 throughout.
    std::memset(x, 0, sizeof *x);
    x->left = x->total = frames;
    x->scale = 2.2f + SsR();
    x->base_x = int16_t(SsTrunc(590.0f * SsR()));
    x->base_y = int16_t(SsTrunc(398.0f * SsR()));
    x->x = x->base_x, x->y = x->base_y;
    // The three weights share out the picture's frames in ScreenSaverOneTexStep. Fade-in is 57 to
    // 98, fade-out 24 to 45, and the hold weight of 0 means the fade-out follows directly.
    x->in_w = SsTrunc(41.0f * SsR()) + 57;
    x->hold_w = 0;
    x->out_w = SsTrunc(21.0f * SsR()) + 24;
    x->alpha_key[0] = int16_t(SsTrunc(64.0f * SsR()));
    x->alpha_key[1] = int16_t(SsTrunc(32.0f * SsR()) + 96);
    x->alpha_key[2] = int16_t(SsTrunc(32.0f * SsR()));
    x->blur_key[0] = int16_t(SsTrunc(10.0f * SsR()));
    x->blur_key[1] = int16_t(SsTrunc(30.0f * SsR()) + 10);
    x->blur_key[2] = int16_t(SsTrunc(20.0f * SsR()));
    for (int k = 0; k < 3; ++k) x->blur_sx_key[k] = 100;
    x->blur_sy_key[0] = int16_t(SsTrunc(10.0f * SsR()) + 100);
    x->blur_sy_key[1] = int16_t(SsTrunc(10.0f * SsR()) + 110);
    x->blur_sy_key[2] = int16_t(SsTrunc(10.0f * SsR()) + 100);
    // An alpha of 0 keeps ScreenSaverDraw from showing the picture before its first step has set
    // real values.
    x->alpha = 0;
    x->alpha_ref = 128;
    x->blur = 0;
    x->blur_sx = x->blur_sy = 1.0f;
}

// Scales the weights to the picture's length: weights 60 and 30 over 90 frames fade in for 60 and
// out for 30, so frames 30 and 75 both stand at half. Division cuts downward, so the parts may add
// up to less than the total; over 100 frames they are 66 and 33, and the last frame, 99, still
// ends at exactly 0.
void ScreenSaverOneTexStep(SCRSAVER_TEX* x) {
    if (x == nullptr) return;
    const int T = x->total, d = T - x->left;
    const int W = x->in_w + x->hold_w + x->out_w;
    if (W <= 0) return;
    const int t_in = x->in_w * T / W, t_hold = x->hold_w * T / W, t_out = x->out_w * T / W;
    if (d < t_in) {
        // Reaching this branch means t_in is above 0, so the division is sound even for very short
        // pictures.
        TexValues(x, 0, x->in_w != 0 ? float(d) / float(t_in) : 0.0f);
    } else if (d < t_in + t_hold) {
        TexValues(x, 0, 1.0f);
        x->alpha_ref = 0;
    } else {
        const float t = x->out_w != 0 && t_out != 0 ? 1.0f - float(d - t_in - t_hold) / float(t_out) : 0.0f;
        TexValues(x, 2, t);
    }
}

// Rises by 7 a frame from 67 to 102 at frame 5, holds, then falls the same way: frame 27 gives 88
// and frame 30 is back at 67.
float ScreenSaverDitherAlphaGet(int k) {
    if (k < 5) return 67.0f + 35.0f * float(k) / 5.0f;
    if (k < 25) return 102.0f;
    if (k < 30) return 67.0f + 35.0f * float(30 - k) / 5.0f;
    return 67.0f;
}

void ScreenSaverPlayMain(SCRSAVER_CTRL* c) {
    if (c == nullptr) return;
    SCRSAVER_TEX& x = c->tex;
    if (x.left > 0) {
        // The jitter is added to the fixed base each time, up to 4 across and 2 down, so the
        // picture trembles without drifting away.
        x.x = int16_t(x.base_x + SsTrunc(4.0f * SsR()));
        x.y = int16_t(x.base_y + SsTrunc(2.0f * SsR()));
        ScreenSaverOneTexStep(&x);
        x.left -= 1;
    }
    if (c->tex_cnt > 0) {
        // The gap before the next picture is 16 to 153 frames, counted down in the branch below.
        if (--c->tex_cnt == 0) c->tex_wait = SsTrunc(137.0f * SsR() + 16.0f);
    } else {
        if (c->tex_wait > 0) c->tex_wait -= 1;
        if (c->tex_wait <= 0) NewImage(c);
    }
    if (c->dither_cnt == 0) {
        c->dither_alpha = 67.0f;
        if (c->dither_wait > 0) c->dither_wait -= 1;
        // The pulse begins in this same frame: the next block takes the count to 29 and asks for
        // frame 1 of the curve, which is 74.
        if (c->dither_wait <= 0) c->dither_cnt = 30;
    }
    if (c->dither_cnt > 0) {
        if (--c->dither_cnt == 0) c->dither_wait = SsTrunc(120.0f * SsR()) + 120;
        c->dither_alpha = ScreenSaverDitherAlphaGet(30 - c->dither_cnt);
    }
    // Repeats every three frames: one sets the count to 2, the next shows alpha 30, the third
    // returns to 0. Since flash_wait is put back to 0, a new round starts at once.
    if (c->flash_cnt > 0) {
        c->flash_cnt -= 1;
        c->flash_alpha = c->flash_cnt != 0 ? uint8_t((2 - c->flash_cnt) * 30) : 0;
    } else if (--c->flash_wait < 1) {
        c->flash_cnt = 2;
        c->flash_wait = 0;
    }
}

void ScreenSaverDraw() {
    SCRSAVER_CTRL& c = scrsaver_ctrl;
    if (c.state != 2) return;
    // The picture has to be sent before GetTex0RegPK's result is used to draw from it.
    PK4SendVram(c.buf, 0, -1, -1);
    int b = 128;
    const SCRSAVER_TEX& x = c.tex;
    if (x.left > 0 && x.alpha != 0) {
        const SPRT_DAT image{GetTex0RegPK(c.buf, 0, 0), 0, 0, 256, 256, 0, 0, 160, 128, 0, 1};
        const int colour[4] = {128, 128, 128, x.alpha};
        const float scale = x.scale + x.scale_add;
        // The stored position is the centre, so half of the 256 texel size is taken off to get the
        // corner.
        EffDispSprCentreScale(scale, scale, 0, &image, x.alpha_ref, float(x.x - 128), float(x.y - 128), colour, 160,
                              0x48);
        // The blur of the displayed frame about the screen centre, unturned.
        if (x.blur != 0) SubBlur(x.blur_sx, x.blur_sy, 180.0f, 320.0f, 224.0f, 3, x.blur, 1);
        // From here b tells how far the picture has opened: 128 is closed or absent, 0 fully open.
        if (x.alpha_ref < 128) b = x.alpha_ref;
    }
    // Only the low eight bits remain, so the alpha cycles instead of climbing: b 128 gives 64, 127
    // gives 164, and 126 gives 264, which becomes 8.
    const uint8_t n = uint8_t((64 + 100 * (128 - b)) & 0xFF);
    EffFilmNoiseDraw(0.089f, 0.007f, n, n);
    // Grain grows steeply as the picture opens: with a base of 67 it is 67 at b 128 and 6767 at b
    // 64.
    const float grain = c.dither_alpha * (1.0f + 1.5625f * float(128 - b));
    if (grain > 0.0f) {
        // A temporary slot on the stack only carries the settings to SetDither3.
        EFFECT_CONT slot{};
        slot.eff_type = 2;
        slot.req_flags = EFF_REQ_ONE_FRAME;
        slot.dat_b[2] = 8;
        slot.dat_b[3] = 44;
        slot.dat_b[4] = 15;
        slot.dat_f[0] = grain;
        slot.dat_f[1] = 8.0f;
        SetDither3(&slot);
    }
    // Between pictures the chance of 0 starts no new jerk, but the call is still needed so that
    // one already running can finish.
    EffFilmShakeDraw(c.tex_cnt > 0 ? 0.014f : 0.0f);
    if (c.flash_alpha != 0) FrameCopy(0.0f, 0.0f, 1.0f, 1.0f, c.flash_alpha, 0x48);
}

void EffFilmLineInit() { std::memset(scrsaver_ctrl.line, 0, sizeof scrsaver_ctrl.line); }

void EffFilmShakeInit() {
    SCRSAVER_CTRL& c = scrsaver_ctrl;
    c.shake_cnt = 0;
    c.shake_dx = c.shake_dy = 0;
    c.shake_sx = c.shake_sy = 0.0f;
    c.shake_alpha = 0;
}

void EffFilmLineStep(float chance, EFF_FILM_LINE* l) {
    if (l == nullptr) return;
    // A dead line gets one roll per step and does not move in the frame it appears. The life drawn
    // here may be 0, in which case it stays dead and rolls again.
    if (l->life < 1) {
        if (SsR() >= chance) return;
        l->life = SsTrunc(153.0f * SsR());
        l->x = 640.0f * SsR();
        l->y = 224.0f * SsR() + 224.0f;
        l->speed = 3.15f * SsR() - 2.0f;
        l->dy = 2.52f * SsR() - 1.69f;
        // r can reach just above 1: the fifth value would name no sprite.
        const int s = SsTrunc(4.0f * SsR());
        l->sprt = uint8_t(s > 3 ? 3 : s);
        return;
    }
    l->life -= 1;
    // The speed is multiplied by a fresh 8 to 12 each step, so a line of speed 1 moves unevenly by
    // 8 to 12 pixels.
    l->x += (0.4f * SsR() + 0.8f) * l->speed * 10.0f;
    l->y += l->dy;
    // Lines may wander a whole screen width past either side before they end.
    if (l->x < -640.0f || l->x > 1280.0f || l->y < 0.0f || l->y > 448.0f) l->life = 0;
}

void EffFilmLineDraw(const EFF_FILM_LINE* l, uint8_t alpha, int blend) {
    if (l == nullptr || l->life <= 0) return;
    float left, top, right, bottom;
    ViewBounds(&left, &top, &right, &bottom);
    const uint16_t* t = kFilmLineSprt[l->sprt & 3];
    DISP_SPRT2 s;
    // The line's y scrolls the texture and is not a screen position; the strip itself covers the
    // view's full height plus 16 on both ends. Its x is stretched from 640 to the view: with
    // bounds of -80 and 720, x 0 lands at -80.
    FilmSprite(&s, t, l->y, left + (right - left) / 640.0f * l->x, top - 16.0f, float(t[2]), bottom - top + 32.0f,
               alpha, blend);
    // The rows repeat within the sprite: region repeat in v, mask h, offset v.
    s.clamp = (3ull << 2) | (uint64_t(t[3]) << 24) | (uint64_t(t[1]) << 34);
    // A new tilt of up to 2 degrees either way on each draw makes the line tremble.
    s.rot = 4.0f * SsR() - 2.0f;
    DispSprD2(&s);
}

void EffFilmDustDraw(float chance, uint8_t alpha, int blend) {
    float left, top, right, bottom;
    ViewBounds(&left, &top, &right, &bottom);
    for (const uint16_t* t : kFilmDustSprt) {
        // Each of the nine specks rolls on its own and keeps nothing between frames; at a chance
        // of 0.089 about 0.8 appear per call.
        if (SsR() >= chance) continue;
        const float px = left + (right - left) * SsR(), py = top + (bottom - top) * SsR();
        DISP_SPRT2 s;
        // The random point is the speck's centre, while FilmSprite wants its corner.
        FilmSprite(&s, t, 0.0f, px - t[2] / 2.0f, py - t[3] / 2.0f, float(t[2]), float(t[3]), alpha, blend);
        s.scale_x = 0.72f + 1.88f * SsR();
        s.scale_y = 0.72f + 1.88f * SsR();
        s.rot = 360.0f * SsR();
        DispSprD2(&s);
    }
}

void EffFilmNoiseDraw(float dust_chance, float line_chance, uint8_t dust_alpha, uint8_t line_alpha) {
    // While photo_seq is not 0 the lines stand still but are still drawn. Each call steps the
    // shared lines, even with a line alpha of 0.
    if (eff_wrk.photo_seq == 0)
        for (EFF_FILM_LINE& l : scrsaver_ctrl.line) EffFilmLineStep(line_chance, &l);
    // Both kinds of sprite sample this texture, so it is sent before either is drawn.
    LangTexSend(0);
    if (dust_alpha != 0) EffFilmDustDraw(dust_chance, dust_alpha, 0);
    if (line_alpha != 0)
        for (const EFF_FILM_LINE& l : scrsaver_ctrl.line) EffFilmLineDraw(&l, line_alpha, 0);
}

// A jerk runs over four calls after the one that starts it, along half a sine wave. Count 4 gives
// a sine near 0 and draws nothing; count 3 gives about 0.71, so a stretch of 1.71, a shift of -60
// and alpha 127; count 2 peaks at a stretch of 2, -85 and 180.
void EffFilmShakeDraw(float chance) {
    SCRSAVER_CTRL& c = scrsaver_ctrl;
    if (c.shake_cnt < 1) {
        if (SsR() < chance) {
            c.shake_cnt = 4;
            c.shake_dx = c.shake_dy = 0;
            c.shake_sx = c.shake_sy = 1.0f;
            c.shake_alpha = 0;
        }
        return;
    }
    const float s = Vu0Sinf(float(c.shake_cnt) * kSsPi / 4.0f);
    c.shake_sx = 1.0f;
    c.shake_sy = 1.0f + s;
    c.shake_dx = 0;
    c.shake_dy = int16_t(SsTrunc(-85.0f * s));
    c.shake_alpha = uint8_t(SsTrunc(180.0f * s));
    c.shake_cnt -= 1;
    // The count is already lowered here, so the last step, from 1 to 0, is not drawn and the
    // picture shows in two frames.
    if (c.shake_cnt > 0 && c.shake_alpha != 0)
        FrameCopy(c.shake_dx, c.shake_dy, c.shake_sx, c.shake_sy, c.shake_alpha, 0x48);
}

void EffFilmFrameCopyDraw(float x, float y, float scale_x, float scale_y, uint8_t alpha, int blend) {
    FrameCopy(x, y, scale_x, scale_y, alpha, eff_film_alpha_tbl[blend & 3]);
}
