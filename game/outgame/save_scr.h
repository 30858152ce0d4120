// The save-game screen: the load screen's twin over the save machine's work
// (mc_save_wrk); it also fades out the slot being overwritten. Game thread
// only.
#pragma once

void SaveScrCreate();
int SaveScrIsLoaded();
void SaveScrIn();
int SaveScrIsInEnd();
void SaveScrMain();
void SaveScrOut();
int SaveScrOutWait();
void SaveScrRelease();
bool SaveScrMsgIsOpen(void);
int SaveScrMouseBox(float* x, float* y, float* w, float* h);
float SaveScrMouseStep(void);
// True once the chosen slot has faded out.
bool SaveScrIsSlotFadedOut(void);
