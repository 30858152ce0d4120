#include "game/effect/effect_menu_standin.h"

void EffMenuBgStart(int) {}
void EffMenuBgEnd(int) {}
void EffMenuBgDraw(float) {}
