#include "game/player/plyr_pending_standin.h"


int PlyrOnMapObj(int) { return 0; }
void PlyrFinderCtrl() {}

void PeepLookCtrl() {}

void CatPlyrHitCheck(float*, const float*, float) {}
void PlyrCameraPlyrPush(float*, const float*, float) {}

void PlyrMode5Ctrl() {}
void PlyrCrawlStart() {}
void PlyrCrawlCtrl() {}
void PlyrCrawlEnd() {}

void PlyrMdlMain() {}
