#include "game/player/plyr_pending_standin.h"

void PlyrActionCtrl() {}
void PlyrDoorCtrl() {}
void PlyrEquipLvClear() {}
float PlyrEquip3Rate(int) { return 1.0f; }
float PlyrEquip4Rate(int) { return 1.0f; }
int PlyrIsFlashRecoil() { return 0; }
int PlyrFlashInput() { return 0; }
void PlyrFlashRelease() {}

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
