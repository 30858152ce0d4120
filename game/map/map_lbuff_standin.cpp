/*
 * Answers 0 to both wall queries without reading an argument or writing pos.
 */
#include "game/map/map_lbuff_standin.h"

int MapLBuffWallPushOut(float, int, float*) { return 0; }
int MapLBuffLineCheck(int, int, const float*, const float*) { return 0; }
