/*
 * Accepts the request for layout drawing state and changes no register.
 */
#include "game/2d/BpDraw_standin.h"

void BpSetDrawGsRegs() {}
