/*
 * Empty bodies: the calls return at once, leaving pos unchanged.
 */
#include "game/player/plyr_pending_standin.h"



void CatViewInit() {}
void CatViewCtrl() {}
void CatViewCameraSet() {}



void CatPlyrHitCheck(float*, const float*, float) {}


