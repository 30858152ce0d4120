#include "game/2d/BpDraw.h"

void BpSetDrawGsRegs() {}
