/*
 * Runs the load-game screen by passing one file-local record, tied to mc_load_wrk, to the shared
 * slot screen code. All state lives in that record, so the functions here only forward.
 */
#include "game/outgame/save_load_scr.h"

#include "game/outgame/save_slot_scr.h"

namespace {
// The null layout and window -1 mean nothing is created yet; the shared code tests for both.
SAVE_SLOT_SCR load_scr{false, &mc_load_wrk, nullptr, -1, 0, {}};
}  // namespace

void SaveLoadScrCreate() { SaveSlotScrCreate(load_scr); }
int SaveLoadScrIsLoaded() { return SaveSlotScrIsLoaded(load_scr); }
void SaveLoadScrIn() { SaveSlotScrIn(load_scr); }
int SaveLoadScrIsInEnd() { return SaveSlotScrIsInEnd(load_scr); }
void SaveLoadScrMain() { SaveSlotScrMain(load_scr); }
int SaveLoadScrOutWait() { return SaveSlotScrOutWait(load_scr); }
void SaveLoadScrRelease() { SaveSlotScrRelease(load_scr); }
bool SaveLoadScrMsgIsOpen(void) { return SaveSlotScrMsgIsOpen(load_scr); }
int SaveLoadScrMouseBox(float* x, float* y, float* w, float* h) { return SaveSlotScrMouseBox(load_scr, x, y, w, h); }
float SaveLoadScrMouseStep(void) { return static_cast<float>(SAVE_SLOT_SCR_PITCH); }
