#include "game/player/plyr_pending_standin.h"



void CatViewInit() {}
void CatViewCtrl() {}
void CatViewCameraSet() {}
int PeepStateIsLook() { return 0; }

void PeepLookCtrl() {}


void CatPlyrHitCheck(float*, const float*, float) {}
void PlyrCameraPlyrPush(float*, const float*, float) {}


