/*
 * Keeps the timed values behind a ghost's gauge and the finder's centre point, chance pulse and
 * two health bars. The finder records share one path: an init or setter changes flags or targets,
 * a work call eases the shown values, and a draw call only reads them. Rates are per call, so each
 * work function belongs in the frame once. The Bit and PhotoGage4bc setters fetch the camera's own
 * record instead of taking one.
 */
#include "game/photo/photo_gauge.h"

#include <algorithm>

#include "game/system/sys_wrk.h"

void EneGaugeInit(ENE_GAUGE* gauge) {
    *gauge = ENE_GAUGE{};
    gauge->max = 100.0f;
    gauge->scale = 1.0f;
    // Both hold times last 3.5 seconds, at 50 and 60 frames a second; drop stays 0 here, so the
    // value keeps still until a drop is set.
    gauge->hold_time = GetPALMode() ? 175 : 210;
}

void EneGaugeWork(ENE_GAUGE* gauge) {
    if (gauge->hold > 0) {
        --gauge->hold;
        return;
    }
    gauge->value = std::max(gauge->value - gauge->drop, 0.0f);
}

float EneGaugeGetRate(const ENE_GAUGE* gauge) {
    return gauge->max != 0.0f ? gauge->value / gauge->max * 100.0f : 0.0f;
}

#include <cmath>

#include "game/enemy/ene_frame.h"
#include "game/enemy/ene_react.h"
#include "game/ingame/ingame_wrk.h"
#include "game/photo/finder_view_hud.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"

// Indexed by row, then point state, then red, green, blue and strength; rows 0 and 1 colour the
// two changing glows, row 2 the rings.
const uint8_t photo180_col_tbl[3][6][4] = {
    {{0, 0, 0, 0}, {220, 160, 60, 128}, {69, 136, 167, 90}, {69, 136, 167, 90}, {255, 50, 82, 90}, {0, 0, 0, 0}},
    {{0, 0, 0, 0}, {255, 179, 103, 64}, {69, 136, 167, 128}, {69, 136, 167, 128}, {207, 72, 43, 103}, {0, 0, 0, 0}},
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {69, 136, 167, 100}, {69, 136, 167, 100}, {255, 50, 82, 90}, {0, 0, 0, 0}},
};

namespace {

constexpr float kGaugePi = 3.14159265358979f;
constexpr int kSeChance = 13;

void Bit(int bit, int on) {
    uint8_t& f = GetPhotoModeWrk180()->flags;
    f = on ? uint8_t(f | (1u << bit)) : uint8_t(f & ~(1u << bit));
}

float WrapDeg(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}


}  // namespace

void PhotoWrk180Init(PHOTO_WRK_180* w) {
    *w = PHOTO_WRK_180{};
    w->loop.value = 0;
    w->loop.delta = 2;
}
void PhotoWrk180SetBit0(int on) { Bit(0, on); }
void PhotoWrk180SetBit1(int on) { Bit(1, on); }
void PhotoWrk180SetBit2(int on) { Bit(2, on); }
void PhotoWrk180SetBit4(int on) { Bit(4, on); }
void PhotoWrk180SetBit5(int on) { Bit(5, on); }

// The first match wins, so the order of the tests is the priority: flags 0x06 give 2, because bit
// 1 is tested before bit 2. State 3 is not returned, and its table column equals that of state 2.
int PhotoWrk180State(const PHOTO_WRK_180* w) {
    const uint8_t f = w->flags;
    if (f & 0x20) return 5;
    if (f & 0x10) return 4;
    if (f & 0x08) return 1;
    if (f & 0x03) return 2;
    if (f & 0x04) return 1;
    return 0;
}

void PhotoWrk180Main(PHOTO_WRK_180* w) {
    const int state = PhotoWrk180State(w);
    w->loop.LoopWork();
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 4; ++c) w->col[row][c].Fade(photo180_col_tbl[row][state][c], 0);
    const PLYR_WRK* p = PlyrGetCurWrk();
    const bool battle = p != nullptr && (p->flags & PLYR_FLG_BATTLE) != 0;
    w->gauge = std::clamp(w->gauge + (battle ? 0.2f : -0.2f), 0.0f, 1.0f);
}

void PhotoWrk180Draw(float x, float y, PHOTO_WRK_180* w, int alpha, int finder) {
    (void)finder;
    const auto rgb = [&](int row, int c) { return static_cast<uint8_t>(w->col[row][c].value); };
    HudPointGlowDraw(x, y, float(alpha) * 77.0f / 128.0f / 128.0f, 167, 136, 69);
    HudPointGlowDraw(x, y, float(alpha) * float(w->col[1][3].value) / 128.0f / 128.0f, rgb(1, 0), rgb(1, 1),
                     rgb(1, 2));
    HudPointGlowDraw(x, y, float(alpha) * float(w->col[0][3].value) / 128.0f / 128.0f, rgb(0, 0), rgb(0, 1),
                     rgb(0, 2));
    HudPointRingsDraw(x, y, float(alpha) * float(w->col[2][3].value) / 128.0f / 128.0f, 0.16f,
                      float(w->loop.value) / 100.0f, rgb(2, 0), rgb(2, 1), rgb(2, 2));
}

void PhotoWrk274Init(PHOTO_WRK_274* w) {
    *w = PHOTO_WRK_274{};
    w->angle2 = 20.0f;
}

void PhotoWrk274Work(PHOTO_WRK_274* w) {
    w->angle1 = WrapDeg(w->angle1 + 10.0f);
    w->angle2 = WrapDeg(w->angle2 - 12.0f);
    if (ShutterChanceChk() == 2) {
        // Sounds on chance frames 0, 15, 30 and so on; clearing the count when the chance ends
        // makes the next one sound at once.
        if (w->count % 15 == 0) PhotoModeSePlay(kSeChance, 100, 4096);
        ++w->count;
        // A chance that returns during the fade-out goes on from the current alpha, so the pulse
        // does not jump. It climbs to 128, then swings between 64 and 128 in steps of 32.
        if (w->state == 0 || w->state == 3) w->state = 1;
        if (w->state == 1) {
            w->alpha += 32;
            if (w->alpha >= 128) {
                w->alpha = 128;
                w->state = 2;
            }
        } else if (w->state == 2) {
            w->alpha -= 32;
            if (w->alpha <= 64) {
                w->alpha = 64;
                w->state = 1;
            }
        }
        return;
    }
    w->count = 0;
    if (w->state == 1 || w->state == 2) w->state = 3;
    if (w->state == 3) {
        w->alpha -= 5;
        if (w->alpha <= 0) {
            w->alpha = 0;
            w->state = 0;
        }
    }
}

void PhotoWrk274Draw(PHOTO_WRK_274* w, int alpha, float x, float y) {
    const float a = float(w->alpha) * float(alpha) / 128.0f / 128.0f;
    HudWrk274Draw(x, y, a, w->angle1, w->angle2);
}

void HudHpSet(HUD_HP_WRK* w, float rate) {
    // An unchanged rate must leave here, or a caller that sets it every frame would keep
    // restarting the lag hold.
    if (rate == w->target) return;
    w->lag_hold = 35;
    // Only a bar at rest gets the short hold; a new hit during a slide lets it run on.
    if (w->shown == w->target) w->bar_hold = 2;
    w->target = rate;
}

void HudHpSetNow(HUD_HP_WRK* w, float rate) {
    w->shown = w->lag = w->target = rate;
    w->lag_hold = w->bar_hold = 0;
}

void HudHpWork(HUD_HP_WRK* w) {
    // A fall from 1.0 to 0.5 waits 2 frames and slides for about 13, while the lag bar waits 35
    // and slides for about 25.
    if (w->shown > w->target) {
        if (w->bar_hold > 0) --w->bar_hold;
        else w->shown = std::max(w->shown - 0.04f, w->target);
    } else if (w->shown < w->target) {
        w->shown = std::min(w->shown + 0.02f, w->target);
    }
    if (w->lag > w->target) {
        if (w->lag_hold > 0) --w->lag_hold;
        else w->lag = std::max(w->lag - 0.02f, w->target);
    }
    if (w->lag < w->shown) w->lag = w->shown;
    const PLYR_WRK* p = PlyrGetCurWrk();
    // At a fifth of full health or less the angle gains a tenth of pi a frame, one full pulse in
    // 20 frames; otherwise, and at 0 health, it returns to 0, which HudHpDraw shows as steady full
    // brightness.
    if (p != nullptr && p->hp > 0 && p->hp <= p->hp_max / 5) w->pulse += kGaugePi / 10.0f;
    else w->pulse = 0.0f;
}

void HudHpDraw(float x, float y, HUD_HP_WRK* w, int alpha) {
    if (ingame_wrk.world == 1) return;
    HudHpGaugeDraw(x, y, float(alpha) / 128.0f, w->shown, w->lag, 0.75f + 0.25f * std::cos(w->pulse));
}

void PhotoGage4bcSet(float rate) {
    PHOTO_WRK_4BC* w = GetPhotoModeWrk4bc();
    if (rate == w->target) return;
    // Jumps to the old target first, so an unfinished slide is cut short and the new fall starts
    // from the last value set.
    w->shown = w->target;
    w->lag_hold = 35;
    w->bar_hold = 5;
    w->target = rate;
}

void PhotoGage4bcSetNow(float rate) {
    PHOTO_WRK_4BC* w = GetPhotoModeWrk4bc();
    w->shown = w->lag = w->target = rate;
    w->lag_hold = w->bar_hold = 0;
}

void PhotoGage4bcSnap(PHOTO_WRK_4BC* w) { w->shown = w->lag = w->target; }

void PhotoGage4bcWork(PHOTO_WRK_4BC* w) {
    if (w->shown > w->target) {
        if (w->bar_hold > 0) --w->bar_hold;
        else w->shown = std::max(w->shown - 0.05f, w->target);
    } else {
        w->shown = w->target;
    }
    if (w->lag > w->target) {
        if (w->lag_hold > 0) --w->lag_hold;
        else w->lag = std::max(w->lag - 0.05f, w->target);
    } else {
        w->lag = w->target;
    }
}

void PhotoGage4bcDraw(PHOTO_WRK_4BC* w, int alpha, float x, float y) {
    if (EneGetGaugeTarget() == nullptr) return;
    HudDrawGage4bc(x, y, float(alpha) / 128.0f, FloatWrap(w->shown, 1.0f), FloatWrap(w->lag, 1.0f));
}
