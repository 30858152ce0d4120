#include "game/effect/effect_menu_standin.h"

#define WEAK __attribute__((weak))

WEAK void SubFocus(float, float, float, float, float, float, float, float, int) {}
WEAK void EffMenuBgStart(int) {}
WEAK void EffMenuBgEnd(int) {}
WEAK void EffMenuBgDraw(float) {}
