/*
 * Builds up the camera's charge and times the reload between shots. Gain and drain change just the
 * raw counters; Main then clamps them and derives the steps, percent, glow and flash that Draw
 * copies into a display record for the HUD functions. Counters should therefore change before Main
 * runs, or the display and IsMax show the earlier state. The second counter, sub, is capped by
 * main and drives a sound of its own. The reload is a separate countdown: an init loads it, and
 * PhotoChargerWork ticks it, sets ready and then plays one glow pulse.
 */
#include "game/photo/finder_charge.h"

#include <algorithm>

#include "game/enemy/ene_react.h"
#include "game/ingame/item.h"
#include "game/photo/finder_hud_count.h"
#include "game/player/player.h"
#include "game/player/plyr_equip.h"
#include "game/player/plyr_param.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/haptic_cue.h"
#include "game/system/sys_wrk.h"

namespace {

constexpr int kChSeStep = 9;
constexpr int kChSeFull = 10;
constexpr int kChSubBank = 7039;
constexpr int kChEquipHold = 5;
constexpr int kChEquipHoldSpeed = 6;
constexpr float kChGlowTop = 0.3f;
constexpr int kChMaxFilmItem = 68;

uint8_t film_charge_time[FILM_TYPE_NUM];

// Steps toward target, snapping once less than 0.001 would remain.
float Ease(float v, float target, float k) {
    v += k * (target - v);
    return std::fabs(target - v) < 0.001f ? target : v;
}

}  // namespace

int PhotoIsPal() { return GetSysWrk()->video_mode == VIDEO_MODE_PAL; }

const uint8_t* FilmGetChargeTime() {
    const bool pal = PhotoIsPal();
    // The table is refilled on every call, so it follows a change of video mode; callers share
    // this one array.
    for (int i = 0; i < FILM_TYPE_NUM; ++i) film_charge_time[i] = uint8_t(i == 4 ? (pal ? 50 : 60) : (pal ? 25 : 30));
    return film_charge_time;
}

int PhotoHeldFilmItem() {
    const int type = GetFilmWrk()->type;
    if (type >= FILM_TYPE_NUM) return -1;
    const int item = film_item_no[type];
    const int16_t* n = ItemGetCnt(item);
    return item <= kChMaxFilmItem && n != nullptr && *n > 0 ? item : -1;
}

// ---- the charge ----

void PHOTO_WRK_1E8::Init() {
    sub_mode = percent = main = main_steps = sub = sub_prev = sub_steps = 0;
    glow = glow_hold = full_flash = sub_rise = 0.0f;
}

void PHOTO_WRK_1E8::Reset() {
    sub_mode = 0;
    se = -1;
    glow = 0.0f;
}

void PHOTO_WRK_1E8::Add(float dist_rate, float radius_rate, float step_rate, float factor, int speed) {
    if (EneAnyDmgReactBig()) return;
    // The fraction is dropped: speed 12 at rates 0.5 and 0.8, with the other factors 1, adds 4 and
    // not 4.8. There is no upper clamp here; Main applies it.
    const int n = int(GetFrameTimeScale() * float(speed) * dist_rate * radius_rate * step_rate * factor);
    (sub_mode ? sub : main) += n;
}

void PHOTO_WRK_1E8::Drain(int) {
    if (EneAnyDmgReactBig()) return;
    const int n = int(GetFrameTimeScale() * float(PlyrGetChargeDrain())) % 256;
    int32_t& v = sub_mode ? sub : main;
    v = std::max(0, v - n);
}

void PHOTO_WRK_1E8::Main(int max_units) {
    const int steps_before = main_steps, sub_steps_before = sub_steps;
    // With this lens function on and the gauge above zero, main is held full, and so is sub if
    // character 1 is in sub mode.
    if (GetLensWrk()->GetFunc(8) && GetPhotoModeWrk180()->gauge > 0.0f) {
        main = max_units;
        sub = PlyrGetCurNo() == 1 && sub_mode ? main : 0;
    } else {
        main = std::min(main, max_units);
        sub = std::min(sub, main);
    }
    main_steps = main / PLYR_CHARGE_UNIT;
    sub_steps = sub / PLYR_CHARGE_UNIT;
    // Both counters are measured against the same maximum, so a full main plus a half-full sub
    // gives 150. The 64-bit sum and product avoid overflow.
    percent = max_units > 0 ? int((int64_t(main) + sub) * 100 / max_units) : 0;

    const float target = ShutterChanceChk() != 0 ? kChGlowTop : 0.0f;
    // The glow rises quickly, then holds for one call before it sinks more slowly. The equality
    // test below can succeed because Ease snaps to the target.
    if (glow < target) {
        glow = Ease(glow, target, 0.35f);
        glow_hold = 1.0f;
    } else if (glow == target) {
        glow_hold = 1.0f;
    } else if (glow_hold > 0.0f) {
        glow_hold -= 1.0f;
    } else {
        glow = Ease(glow, target, 0.2f);
    }

    if (main_steps > steps_before) PhotoModeSePlay(percent % 100 == 0 ? kChSeFull : kChSeStep, 100, 4096);
    // Plays when sub catches up with main. The strict test on the previous value keeps it silent
    // while the two stay level, and when both are zero.
    if (sub_prev < main && main <= sub) SndSePlay((uint32_t(kChSubBank) << 16) | kChSeFull, 100, 4096, 0, nullptr, 0);
    sub_prev = sub;
    fade.Work();
    if ((main_steps > steps_before || sub_steps > sub_steps_before) && percent == 100) {
        full_flash = 11.0f / 12.0f;
    } else {
        full_flash = std::max(0.0f, full_flash - 1.0f / 12.0f);
    }
    sub_rise = sub_mode ? std::min(1.0f, sub_rise + 0.2f) : 0.0f;
}

// Falls from 1 at distance 20 to 0.5 at full range: with a range of 120, distance 70 gives 0.75.
// Anything closer than 20 jumps to 1.2, and a target out of range still earns 0.5.
float PHOTO_WRK_1E8::DistRate(float d, int ch, int level) {
    const float range = PlyrGetShotRange(ch, level);
    if (d < 20.0f) return 1.2f;
    if (d <= range) return 0.5f + 0.5f * (1.0f - (d - 20.0f) / (range - 20.0f));
    return 0.5f;
}

// Gives 1.2 at the centre, 1.0 halfway out, and 0.8 at the edge and beyond.
float PHOTO_WRK_1E8::RadiusRate(float r, int ch, int level) {
    const float radius = PlyrGetFinderRadius(ch, level);
    return r <= radius ? 0.8f + 0.4f * (1.0f - r / radius) : 0.8f;
}

float PHOTO_WRK_1E8::StepRate(int, int max_units) const {
    const int pct = max_units > 0 ? int(int64_t(main) * 100 / max_units) : 0;
    // Each band covers 20 percent of main; a full charge would give 5, so it is capped to the last
    // band, 4.
    return PlyrGetChargeStepRate(std::min(pct / 20, 4));
}

int PHOTO_WRK_1E8::GetMaxNum(int ch, int level) { return PlyrGetChargeMax(ch, level); }
int PHOTO_WRK_1E8::GetMax(int ch, int level) { return GetMaxNum(ch, level) * PLYR_CHARGE_UNIT; }
float PHOTO_WRK_1E8::GetRange(int ch, int level) { return PlyrGetShotRange(ch, level); }
int PHOTO_WRK_1E8::GetSpeed(int ch, int level) { return PlyrGetChargeSpeed(ch, level); }
int PHOTO_WRK_1E8::GetSpeedEquip(int level) { return PlyrGetChargeSpeedEquip(level); }
int PHOTO_WRK_1E8::IsMax() const { return main_steps == GetMaxNum(255, 255); }

void PHOTO_WRK_1E8::FadeIn() { fade.delta = static_cast<signed char>(PhotoIsPal() ? 16 : 20); }
void PHOTO_WRK_1E8::FadeOut() { fade.delta = static_cast<signed char>(PhotoIsPal() ? -16 : -20); }

void PHOTO_WRK_1E8::SeMain() {
    if (PlyrGetCurNo() != 1 || PlyrGetEquipLv(kChEquipHold) == 0) return;
    const PLYR_WRK* w = PlyrGetCurWrk();
    const int max_units = GetMax(255, 255);
    if (w != nullptr && (w->flags & PLYR_FLG_FINDER) && sub > 0 && GetPhotoModeWrk180()->gauge > 0.0f &&
        max_units > 0) {
        const int p = int(int64_t(sub) * 100 / max_units);
        // At p = 50 this is (25 x 127 + 6350) / 100 = 95, with a pitch of 6096; a full sub reaches
        // volume 127.
        const int volume = (p / 2 * 127 + 6350) / 100;
        const int pitch = 4096 + 40 * p;
        if (se >= 0 && SndSeIsPlaying(se)) {
            SndSeFadePitch(se, pitch, 10);
            SndSeVolFade(se, volume, 10);
        } else {
            se = SndSePlay((uint32_t(kChSubBank) << 16) | kChSeStep, volume, pitch, 10, nullptr, 0);
            if (se < 0) se = -1;
        }
        return;
    }
    SeStop();
}

void PHOTO_WRK_1E8::SeStop() {
    if (se >= 0) SndSeFadeStop(se, 10);
    se = -1;
}

void PHOTO_WRK_1E8::Draw(float x, float y, int alpha) {
    static PHOTO_CHARGE_DISP disp;
    const int max_steps = GetMaxNum(255, 255);
    const float a = float(alpha) / 128.0f * float(fade.value) / 60.0f;
    disp = {};
    disp.max = max_steps;
    disp.num = main_steps;
    disp.num2 = sub_steps;
    disp.shutter = ShutterChanceChk();
    disp.level = PlyrGetCamLvCharge(255);
    disp.frac = float(main % PLYR_CHARGE_UNIT) / float(PLYR_CHARGE_UNIT);
    disp.percent = percent;
    disp.sub_frac = float(sub % PLYR_CHARGE_UNIT) / float(PLYR_CHARGE_UNIT);
    disp.glow = glow;
    disp.rise = sub_rise;
    HudChargeStepsDraw(x, y, a, &disp);
    HudChargeGaugeDraw(x, y, a, &disp);
    HudChargeFullDraw(x, y, a, full_flash, GetPhotoModeWrk180()->gauge);
    if (PlyrGetCurNo() == 1) HudCharge2Draw(x, y, a, &disp);
}

// ---- the reload ----

void PhotoChargerInit(PHOTO_CHARGER* c, int frames) {
    c->time = int16_t(frames);
    c->ready = 0;
    c->hold = 0;
    c->glow = 50;
    c->glow_step = 0;
    c->glow_top = 0;
    c->bottom_wait = 0;
    // A countdown already running is kept, so a second init does not restart the wait. From a
    // count of 0, frames must be above 0, or PhotoChargerWork never sets ready.
    if (c->count == 0) c->count = c->time;
    c->se0_wait = c->se7_wait = 0;
}

void PhotoChargerSetup(PHOTO_CHARGER* c) {
    const int type = std::min<int>(GetFilmWrk()->type, FILM_TYPE_NUM - 1);
    PhotoChargerInit(c, int(float(FilmGetChargeTime()[type]) * PlyrGetChargeScale()));
}

void PhotoChargerWork(PHOTO_CHARGER* c, int real) {
    // Tested before the decrement, so this sound comes six calls ahead of ready.
    if (real && c->count == 7) PhotoModeSePlay(18, 100, 4096);
    if (c->se0_wait > 0 && --c->se0_wait == 0) PhotoModeSePlay(0, 100, 4096);
    if (c->se7_wait > 0 && --c->se7_wait == 0) PhotoModeSePlay(7, 100, 4096);
    if (c->count > 0) {
        if (--c->count != 0) return;
        c->ready = 1;
        c->hold = std::max<int16_t>(c->hold, 1);
        // From a glow of 50 this is 77 / 15 = 5 a call, or 6 in PAL mode. A step of zero means
        // idle, so the next line raises it to 1 to start the pulse.
        c->glow_step = int8_t((127 - c->glow) / (PhotoIsPal() ? 12 : 15));
        if (c->glow_step == 0) c->glow_step = 1;
        return;
    }
    // The ready glow: up to 127, hold, back down to 50, then stop.
    if (c->glow_step > 0) {
        c->glow = int8_t(std::min(127, c->glow + c->glow_step));
        if (c->glow == 127) {
            c->glow_top = 1;
            c->glow_step = int8_t(-c->glow_step);
        }
    } else if (c->glow_step < 0) {
        if (c->hold > 0) {
            --c->hold;
            return;
        }
        c->glow = int8_t(std::max(50, c->glow + c->glow_step));
        if (c->glow == 50) {
            c->glow_step = 0;
            c->glow_top = 0;
        }
    }
}

int PhotoChargerIsReady(PHOTO_CHARGER* c) { return c->ready == 1; }
void PhotoChargerSetSe0Wait(PHOTO_CHARGER* c, int frames) { c->se0_wait = int16_t(frames); }
void PhotoChargerSetSe7Wait(PHOTO_CHARGER* c, int frames) { c->se7_wait = int16_t(frames); }

void PHOTO_MODE_WRK::SetSub220Rate() {
    if (mode == PHOTO_MODE_REAL) {
        // Real mode has a fixed reload, whatever film is loaded and whatever the character's
        // scale.
        PhotoChargerInit(&reload, PhotoIsPal() ? 8 : 10);
    } else {
        PhotoChargerSetup(&reload);
    }
}
