// What the card machines ask of the load-game and save-game screens. The
// screens themselves are not in place yet: no slot is drawn, no message
// window stands open (so the machines act at once), and no highlight fades.
#pragma once

// The first slot's hit box in the 640x448 frame; 0 when it is not drawn.
int SaveLoadScrMouseBox(float* x, float* y, float* w, float* h);
int SaveScrMouseBox(float* x, float* y, float* w, float* h);
// The horizontal pitch between slots.
float SaveLoadScrMouseStep(void);
float SaveScrMouseStep(void);
// True while the screen's message window is open, or when it has none.
bool SaveLoadScrMsgIsOpen(void);
bool SaveScrMsgIsOpen(void);
// True once the selected save slot's highlight has faded out.
bool SaveScrIsSlotFadedOut(void);
