// The frames of the HUD's gauges and the player's slow-time gauge.
#include <algorithm>

#include "game/photo/finder_hud_count.h"
#include "game/photo/finder_view_hud.h"

// Each row is the red, green and blue tint that HudSlowGaugeDraw gives the bar; the row number is
// the gauge state.
const uint8_t hud_slow_col[3][3] = {{128, 128, 128}, {255, 255, 255}, {64, 64, 64}};

void HudHpFrameDraw(float x, float y, float a) { HudSprtDrawOfs(HUD_SPR_HP_FRAME, x, y, a); }

void HudGageFrameDraw(float x, float y, float a) { HudSprtDrawOfs(HUD_SPR_GAGE_FRAME, x, y, a); }

// Outside camera type 2 neither the frame nor the bar is drawn. Clamping keeps the table read in
// range: state 5 uses row 2.
void HudSlowGaugeDraw(int state, float x, float y, float a, float disp) {
    if (HudGetCamType() != 2) return;
    const uint8_t* c = hud_slow_col[std::clamp(state, 0, 2)];
    HudSprtDrawOfs(HUD_SPR_SLOW_FRAME, x, y, a);
    HudSprtDrawBar(HUD_SPR_SLOW_BAR, x, y, a, disp, c[0], c[1], c[2]);
}
