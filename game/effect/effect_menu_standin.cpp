/*
 * Logs the init, start and camera-restore calls and keeps no more than a cleared or started
 * record; stepping and drawing do nothing and leave no log entry.
 */
#include "game/effect/effect_menu_standin.h"

#include "game/game_standin_log.h"

void EffFlipPanelInit(EFF_FLIP_PANEL* panel) {
    StandinLog("EffFlipPanelInit");
    if (panel) *panel = {};
}
void EffFlipPanelStart(EFF_FLIP_PANEL* panel, int, int, int, int) {
    StandinLog("EffFlipPanelStart");
    if (panel) panel->started = 1;
}
void EffFlipPanelStep(EFF_FLIP_PANEL*) {}
void EffFlipPanelDraw(EFF_FLIP_PANEL*, uint64_t, int, int, int, int, uint32_t, int) {}
void EffFlipPanelCamRestore(EFF_FLIP_PANEL*) { StandinLog("EffFlipPanelCamRestore"); }
