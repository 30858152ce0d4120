#include "game/2d/menu_mouse.h"

int MenuMouseStepList(int current, const Vantor_MenuBox*, float, float, int, int (*)(int)) { return current; }
