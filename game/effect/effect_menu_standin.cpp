#include "game/effect/effect_menu_standin.h"

void SubFocus(float, float, float, float, float, float, float, float, int) {}
void EffMenuBgStart(int) {}
void EffMenuBgEnd(int) {}
void EffMenuBgDraw(float) {}
void BrightnessAdjustmentFilterDraw(float, float, float, float, float) {}
