/*
 * Holds the pointer to the playing slot, null at first, and hands it out.
 */
#include "game/ingame/scene_play_standin.h"

SCENE_CTRL* scn_play_ctrl = nullptr;

SCENE_CTRL* ScenePlayCtrlGet() { return scn_play_ctrl; }
