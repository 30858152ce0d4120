// The camera HUD's flat looks: a prepared HUD sprite whose record has no
// picture is drawn as its look's shape (hud_sprt.h) in the sprite's
// rectangle, with the sprite's flips, scaling, rotation, depth, blend and
// alpha, in the look's colour scaled by the sprite's colour. Everything
// goes through the flat quads of the 2D layer. Game thread only.
#pragma once

struct DISP_SPRT;
struct HUD_LOOK;

void HudFlatDraw(const DISP_SPRT& sprite, const HUD_LOOK& look);
