// The score panel of a shot, drawn left of the finder: the reaction level or
// the shutter-chance mark converging as the panel pulses in, the bonus icons
// sliding in one line each, then the points. Positions are offsets from the
// finder offset (x, y). Game thread only.
#pragma once

#include <cstdint>

#include "game/photo/hud_sprt.h"

struct PHOTO_WRK_288;

// The two sprites drawn for bonus 1-12 (rows 0 and 13 are empty).
extern const int16_t hud_panel_icon[14][2];

void HudPanelNumDraw(float x, float y, float a, int points);
void HudPanelLevelDraw(float x, float y, float a, int level);
void HudPanelIconDraw(float x, float y, float a, int bonus, int part);
// The strong and the weak shutter-chance marks.
void HudPanelMark1Draw(float x, float y, float a);
void HudPanelMark2Draw(float x, float y, float a);

void PhotoWrk288Draw(PHOTO_WRK_288* score, int alpha, int real, float x, float y);

// Where the panel's lines start.
constexpr float HUD_PANEL_X = 40.0f;
constexpr float HUD_PANEL_Y = 96.0f;
constexpr float HUD_PANEL_LINE = 23.0f;
