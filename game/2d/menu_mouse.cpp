#include "game/2d/menu_mouse.h"

int MenuMouseStepList(int current, const Vantor_MenuBox*, float, float, int, int (*)(int)) { return current; }

void MenuMouseAskedPad(int) {}
void MenuMouseCsrClaim(CSR_ITEM*) {}
void MenuMouseCsrApply(CSR_ITEM*, CSR_VIEW*, CSR_VIEW*) {}
void MenuMouseGridClaim(CSR_GRID*) {}
int MenuMouseGridApply(CSR_GRID*, int*) { return 0; }
void MenuMousePoll() {}
