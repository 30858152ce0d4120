/*
 * Draws the camera's on-screen counts, its frame and the ring-shaped charge gauge, and sends the
 * texture pages they use. What appears depends on the camera type and on whether the finder view
 * has any alpha, both asked for afresh on each call. The ring is built from two shared steps:
 * HudChargeMarkAngle turns a step number into an angle, and HudChargeMarkDraw places a rotated
 * sprite there. Positions are screen pixels shifted by the caller's x and y, with the finder
 * centred on 320, 224.
 */
#include "game/photo/finder_hud_count.h"

#include <algorithm>
#include <cmath>

#include "game/2d/layout_anim.h"
#include "game/photo/finder_view_hud.h"
#include "game/photo/hud_sprt.h"
#include "game/photo/photo_mode.h"
#include "game/player/plyr_param.h"
#include "game/player/player.h"
#include "game/player/plyr_action.h"

namespace {

constexpr float kBright = 1.0f;
constexpr float kDim = 32.0f / 128.0f;
constexpr float kPiF = 3.14159265358979f;
// Where the charge's percent ends (right-aligned) from the finder centre:
// just outside the finder circle's lower left.
constexpr float kPercentDx = -110.0f, kPercentDy = 112.0f;

// A two-digit count: tens and units.
void Count2(float x0, float x1, float y, float a, int n) {
    // Counts above 99 show as 99 and negative ones as 00; a 7 is drawn as 07.
    n = std::clamp(n, 0, 99);
    HudSprtDraw(HUD_SPR_DIGIT + n / 10, x0, y, a);
    HudSprtDraw(HUD_SPR_DIGIT + n % 10, x1, y, a);
}

}  // namespace

int HudGetCamType() {
    // The camera test comes first, so 1 means that it failed and the flash test passed.
    if (PlyrCamAble()) return 2;
    if (PlyrFlashAble()) return 1;
    return 0;
}

int HudIsViewOn() { return GetPhotoModeWrk()->GetViewAlpha() != 0; }

void HudTexSend(int) {
    static const int kPages[] = {32, 19, 21, 13, 14, 16, 18, 20, 29, 31, 35, 25, 26, 30, 24, 12, 22, 23, 27, 28};
    // These pages are sent just while the view shows; 33 and 34 go out either way.
    if (HudIsViewOn())
        for (int page : kPages) LangTexSend(page);
    LangTexSend(33);
    LangTexSend(34);
}

void HudFinderCountDraw(float x, float y, float scale, int film_type, int film_num, int ready, int flash_num,
                        int flash_ready) {
    float s = x + 471.0f;
    if (HudGetCamType() == 1) {
        for (int n : {72, 70, 71}) HudSprtDrawOfs(n, x, y, scale);
        HudSprtDraw(HUD_SPR_FLASH, x + 556.0f, y + 400.0f,
                    scale * (flash_ready && flash_num > 0 ? kBright : kDim));
        HudSprtDraw(HUD_SPR_TIMES, x + 571.0f, y + 406.0f, scale);
        Count2(x + 583.0f, x + 593.0f, y + 401.0f, scale, flash_num);
        // The film block starts 30 pixels further left here, making room for the flash count on
        // its right.
        s = x + 441.0f;
    } else {
        for (int n : {69, 67, 68}) HudSprtDrawOfs(n, x, y, scale);
    }
    const int t = std::clamp(film_type, 0, 4);
    HudSprtDraw(HUD_SPR_FILM + t, s, y + 400.0f, scale * (ready && film_num > 0 ? kBright : kDim));
    HudSprtDraw(HUD_SPR_FILM_LABEL, s + 31.0f, y + 402.0f, scale);
    HudSprtDraw(HUD_SPR_FILM_NAME + t, s + 62.0f, y + 402.0f, scale);
    HudSprtDraw(HUD_SPR_TIMES, s + 79.0f, y + 406.0f, scale);
    Count2(s + 91.0f, s + 101.0f, y + 401.0f, scale, film_num);
}

void HudFlashCountDraw(float x, float y, float scale, int flash_num, int flash_ready) {
    // Covers the case where the finder view is hidden.
    if (HudIsViewOn() || HudGetCamType() != 1) return;
    for (int n : {13, 12, 14, 16, 15, 17}) HudSprtDrawOfs(n, x, y, scale);
    HudSprtDraw(HUD_SPR_FLASH, x + 511.0f, y + 404.0f, scale * (flash_ready && flash_num > 0 ? kBright : kDim));
    HudSprtDraw(HUD_SPR_TIMES, x + 526.0f, y + 410.0f, scale);
    Count2(x + 538.0f, x + 548.0f, y + 405.0f, scale, flash_num);
}

void HudFinderFrameDraw(float x, float y, float a, int real) {
    if (real) {
        for (int n = 120; n <= 139; ++n) HudSprtDrawOfs(n, x, y, a);
        return;
    }
    for (int n = 48; n <= 57; ++n) HudSprtDrawOfs(n, x, y, a);
    for (int n : {41, 39, 40}) HudSprtDrawOfs(n, x, y, a);
    LENS_WRK* lens = GetLensWrk();
    if (lens->GetFunc(4)) HudSprtDrawOfs(58, x, y, a);
    if (lens->GetFunc(1)) HudSprtDrawOfs(60, x, y, a);
}

float HudChargeMarkAngle(int layout, int steps, int i) {
    if (steps <= 0) return 0.0f;
    if (layout == 1) {
        // One extra slot is reserved and left empty at the bottom: 5 steps give a gap of 60 and
        // angles 120, 60, 0, -60 and -120, skipping 180.
        const float gap = 360.0f / float(steps + 1);
        return 180.0f - gap - gap * float(i);
    }
    const float gap = 360.0f / float(steps);
    return (layout == 2 ? 90.0f : 0.0f) - gap * float(i);
}

void HudChargeMarkDraw(int index, float x, float y, float radius, float deg, float a) {
    const float scale = PlyrGetFinderScale(255, 255);
    const float r = radius * scale, t = deg * kPiF / 180.0f;
    // Angle 0 is the top and 90 the right, so the falling angles of successive marks run
    // anticlockwise. The radius and the sprite share the finder scale, which keeps marks on the
    // circle when it changes size.
    HudSprtDrawCenter(index, 320.0f + x + r * std::sin(t), 224.0f + y - r * std::cos(t), a, scale, deg, 1);
}

void HudChargeGaugeDraw(float x, float y, float a, const PHOTO_CHARGE_DISP* d) {
    if (a <= 0.0f || d == nullptr || d->max <= 0) return;
    const auto at = [&](int index, float radius, float deg, float alpha) {
        HudChargeMarkDraw(index, x, y, radius, deg, alpha);
    };
    for (int i = 0; i < d->max; ++i) {
        const float deg = HudChargeMarkAngle(d->layout, d->max, i);
        at(HUD_SPR_CHARGE_INNER, 123.0f, deg, a);
        at(HUD_SPR_CHARGE_STEP, 131.0f, deg, a * 0.5f);
        if (i < d->num) {
            at(HUD_SPR_CHARGE_FILL, 125.0f, deg, a);
        } else if (i == d->num && d->frac > 0.0f) {
            at(HUD_SPR_CHARGE_FILL, 125.0f, deg, a * d->frac);
            // The glow fades in over the last twentieth of a step: a frac of 0.975 gives half of
            // a.
            if (d->frac > 0.95f) at(HUD_SPR_CHARGE_GLOW, 140.0f, deg, a * (d->frac - 0.95f) * 20.0f);
        }
    }
    HudNumberDraw(320.0f + x + kPercentDx, 224.0f + y + kPercentDy, a, d->percent, 0);
}
