/*
 * Number font calls that do nothing; those with results return 0.
 */
#include "game/2d/B2dNum_standin.h"

int B2dNumSetFont(int, const char*, const char*) { return 0; }
void B2dNumSetTex() {}
int B2dNumDraw(int, int, int, int, int) { return 0; }
