/*
 * The box queries return 0 and leave their outputs unwritten, so a caller has to test the result
 * before using them.
 */
#include "game/outgame/mc_scr.h"

int SaveLoadScrMouseBox(float*, float*, float*, float*) { return 0; }
int SaveScrMouseBox(float*, float*, float*, float*) { return 0; }
float SaveLoadScrMouseStep(void) { return 110.0f; }
float SaveScrMouseStep(void) { return 110.0f; }
bool SaveLoadScrMsgIsOpen(void) { return true; }
bool SaveScrMsgIsOpen(void) { return true; }
bool SaveScrIsSlotFadedOut(void) { return true; }
