#include "game/effect/effect_menu_standin.h"

#include "game/game_standin_log.h"

void EffMenuBgStart(int) {}
void EffMenuBgEnd(int) {}
void EffMenuBgDraw(float) {}
