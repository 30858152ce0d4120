// The charge display's step pips, its full-charge flash and the second
// character's hold-charge gauge.
#include <algorithm>

#include "game/photo/finder_hud_count.h"
#include "game/photo/finder_view_hud.h"
#include "game/player/plyr_param.h"

namespace {

constexpr float kPipRadius = 108.0f;
constexpr float kPipDim = 0.25f;

}  // namespace

const int hud_level_radius[4] = {114, 116, 118, 119};

// Pips past the current count stay visible at a quarter of the opacity, so the maximum can be read
// too.
void HudChargeStepsDraw(float x, float y, float a, const PHOTO_CHARGE_DISP* d) {
    if (a <= 0.0f || d == nullptr || d->max <= 0) return;
    for (int i = 0; i < d->max; ++i)
        HudChargeMarkDraw(HUD_SPR_CHARGE_PIP, x, y, kPipRadius, HudChargeMarkAngle(d->layout, d->max, i),
                          i < d->num ? a : a * kPipDim);
}

void HudChargeFullDraw(float x, float y, float a, float flash, float battle) {
    if (a <= 0.0f || flash <= 0.0f || battle <= 0.0f) return;
    const float scale = PlyrGetFinderScale(255, 255);
    // The sprite grows as it fades: about 1.04 times the finder scale at a flash of 11/12, nearing
    // 1.5 times at 0.
    HudSprtDrawCenter(HUD_SPR_CHARGE_FULL, 320.0f + x, 224.0f + y, a * flash, scale * (1.5f - 0.5f * flash), 0.0f,
                      1);
}

void HudCharge2Draw(float x, float y, float a, const PHOTO_CHARGE_DISP* d) {
    if (a <= 0.0f || d == nullptr || d->max <= 0 || d->rise <= 0.0f) return;
    // The clamp keeps an out-of-range level inside the four radii.
    const float radius = float(hud_level_radius[std::clamp(d->level, 0, 3)]);
    const float shown = a * std::min(d->rise, 1.0f);
    for (int i = 0; i < d->max; ++i) {
        const float deg = HudChargeMarkAngle(d->layout, d->max, i);
        HudChargeMarkDraw(HUD_SPR_CHARGE2_MARK, x, y, radius, deg, shown * 0.5f);
        // With num2 at 2 and sub_frac at 0.5, marks 0 and 1 are filled fully, mark 2 at half
        // strength, and later ones show just the half-bright backing drawn above.
        if (i < d->num2) HudChargeMarkDraw(HUD_SPR_CHARGE2_FILL, x, y, radius, deg, shown);
        else if (i == d->num2 && d->sub_frac > 0.0f)
            HudChargeMarkDraw(HUD_SPR_CHARGE2_FILL, x, y, radius, deg, shown * d->sub_frac);
    }
}
