/*
 * Runs the save-game screen through the shared slot screen code, using one file-local record tied
 * to mc_save_wrk.
 */
#include "game/outgame/save_scr.h"

#include "game/outgame/save_slot_scr.h"

namespace {
SAVE_SLOT_SCR save_scr{true, &mc_save_wrk, nullptr, -1, 0, {}};
}  // namespace

void SaveScrCreate() { SaveSlotScrCreate(save_scr); }
int SaveScrIsLoaded() { return SaveSlotScrIsLoaded(save_scr); }
void SaveScrIn() { SaveSlotScrIn(save_scr); }
int SaveScrIsInEnd() { return SaveSlotScrIsInEnd(save_scr); }
void SaveScrMain() { SaveSlotScrMain(save_scr); }
// Nothing to start: SaveScrOutWait itself asks the layout to play its out animation.
void SaveScrOut() {}
int SaveScrOutWait() { return SaveSlotScrOutWait(save_scr); }
void SaveScrRelease() { SaveSlotScrRelease(save_scr); }
bool SaveScrMsgIsOpen(void) { return SaveSlotScrMsgIsOpen(save_scr); }
int SaveScrMouseBox(float* x, float* y, float* w, float* h) { return SaveSlotScrMouseBox(save_scr, x, y, w, h); }
float SaveScrMouseStep(void) { return static_cast<float>(SAVE_SLOT_SCR_PITCH); }
bool SaveScrIsSlotFadedOut(void) {
    // In the overwrite step UpdateAlphas takes 16 off per frame, so a full 128 reaches 0 in eight
    // frames. Alphas are also 0 right after SaveScrIn.
    return save_scr.alpha[save_scr.wrk->selected < MC_PLAY_SLOT_NUM ? save_scr.wrk->selected : 0] == 0;
}
