#include "game/effect/effect_menu_standin.h"

void EffMenuBgStart(int) {}
void EffMenuBgEnd(int) {}
void EffMenuBgDraw(float) {}
float CandleFlameScaleWGet(int, int) { return 1.0f; }
float CandleFlameScaleHGet(int, int) { return 1.0f; }
