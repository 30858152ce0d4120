// The load-game screen: the five game slots of card 0 side by side with
// their pictures and details, a cursor, arrows and a message window. It only
// mirrors the load machine's work (mc_load_wrk) each frame; the machine
// reads the pad and the card. Game thread only.
#pragma once

void SaveLoadScrCreate();
int SaveLoadScrIsLoaded();
void SaveLoadScrIn();
int SaveLoadScrIsInEnd();
void SaveLoadScrMain();
int SaveLoadScrOutWait();
void SaveLoadScrRelease();
// True when there is no message window or it is open: the machine takes
// input only then.
bool SaveLoadScrMsgIsOpen(void);
// The slot row's hit box (the cursor frame as last drawn); 0 when not drawn.
int SaveLoadScrMouseBox(float* x, float* y, float* w, float* h);
// The horizontal pitch between slots.
float SaveLoadScrMouseStep(void);
