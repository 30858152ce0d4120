#include "game/photo/finder_hud_panel.h"

#include <algorithm>

#include "game/photo/finder_view_hud.h"
#include "game/photo/hud_sprt.h"
#include "game/photo/photo_mode.h"

namespace {

constexpr int kBonusNum = 12;
constexpr int kPulseNum = 12;  // the points' pulse follows the twelve icons
// Where the level and the marks sit above the lines, and where the points
// end (right-aligned).
constexpr float kMarkDy = -36.0f;
constexpr float kNumDx = 120.0f;

float PanelPulseOf(const CPulseVariable<0>& p) { return float(p.value) / 127.0f; }

// One line of the panel: it slides in from the left while its pulse rises
// (no stay, no delay left), else upward; `draw` gets the position of each
// of its two copies.
template <typename Draw>
void PanelLine(const CPulseVariable<0>& p, float x, float y, Draw draw) {
    const float q = PanelPulseOf(p), rest = 1.0f - q;
    if (p.stay == 0 && p.delay == 0 && p.step > 0) {
        draw(x - 12.0f * rest, y, 0);
        draw(x - 3.0f * rest, y, 1);
    } else {
        draw(x, y - 8.0f * rest, 0);
        draw(x, y - 4.0f * rest, 1);
    }
}

}  // namespace

const int16_t hud_panel_icon[14][2] = {{-1, -1},   {170, 170}, {171, 171}, {172, 172}, {173, 173},
                                       {174, 174}, {175, 175}, {176, 176}, {177, 177}, {178, 178},
                                       {179, 179}, {180, 180}, {181, 181}, {-1, -1}};

void HudPanelNumDraw(float x, float y, float a, int points) {
    HudNumberDraw(x + HUD_PANEL_X + kNumDx, y + HUD_PANEL_Y, a, points, 0);
}

void HudPanelLevelDraw(float x, float y, float a, int level) {
    HudSprtDraw(HUD_SPR_PANEL_LEVEL, x + HUD_PANEL_X, y + HUD_PANEL_Y + kMarkDy, a);
    HudNumberDraw(x + HUD_PANEL_X + kNumDx, y + HUD_PANEL_Y + kMarkDy, a, level, 0);
}

void HudPanelIconDraw(float x, float y, float a, int bonus, int part) {
    if (bonus < 1 || bonus > kBonusNum) return;
    const int index = hud_panel_icon[bonus][part & 1];
    if (index < 0) return;
    // The first copy trails as a glow, the second is the icon.
    HudSprtDraw(index, x + HUD_PANEL_X, y + HUD_PANEL_Y, a, part == 0 ? 1 : 0);
}

void HudPanelMark1Draw(float x, float y, float a) {
    HudSprtDraw(HUD_SPR_PANEL_MARK1, x + HUD_PANEL_X, y + HUD_PANEL_Y + kMarkDy, a);
}

void HudPanelMark2Draw(float x, float y, float a) {
    HudSprtDraw(HUD_SPR_PANEL_MARK2, x + HUD_PANEL_X, y + HUD_PANEL_Y + kMarkDy, a);
}

void PhotoWrk288Draw(PHOTO_WRK_288* w, int alpha, int real, float x, float y) {
    const float p = PanelPulseOf(w->panel);
    if (!real && p > 0.0f) {
        const float s = float(alpha) * p / 128.0f * 0.25f;
        const float dx = 6.0f * (1.0f - p), dy = 4.4f * (1.0f - p);
        for (int c = 0; c < 4; ++c) {
            const float px = x + ((c & 1) ? -dx : dx), py = y + ((c & 2) ? -dy : dy);
            if (w->level >= 2) HudPanelLevelDraw(px, py, s, w->level);
            else if (w->strong > 0) HudPanelMark1Draw(px, py, s);
            else HudPanelMark2Draw(px, py, s);
        }
    }
    float line = y;
    for (int i = 1; i <= kBonusNum; ++i) {
        const CPulseVariable<0>& icon = w->icon[i - 1];
        const float q = PanelPulseOf(icon);
        if (w->bonus[i - 1] == 0 || q <= 0.0f) continue;
        const float s = float(alpha) * q / 128.0f * 0.5f;
        PanelLine(icon, x, line, [&](float px, float py, int part) { HudPanelIconDraw(px, py, s, i, part); });
        line += HUD_PANEL_LINE;
    }
    const CPulseVariable<0>& num = w->icon[kPulseNum];
    const float q = PanelPulseOf(num);
    if (w->shown > 0 && q > 0.0f) {
        const float s = float(alpha) * q / 128.0f * 0.5f;
        PanelLine(num, x, line, [&](float px, float py, int) { HudPanelNumDraw(px, py, s, w->shown); });
    }
}
