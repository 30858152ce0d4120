// Real-time scene playback: starts a loaded scene, draws it every frame in
// place of the in-game frame (rooms, the scene's doors, furniture, objects
// and characters, effects and captions), advances its tracks, lets the
// player skip it, and at its end gives back the camera, the lights, the
// world side and the rooms the player had before. One scene plays at a
// time. Game thread only.
#pragma once

#include "game/graph3d/g3dCore.h"

struct SCENE_CTRL;

extern SCENE_CTRL* scn_play_ctrl;
// The current character's hand light as it was when the scene started.
extern G3DLIGHT PlayerLightBackup;

// 1 when the scene started; 0 while its slot is not loaded and ready.
int ScenePlayStart(int scene);
// Draws and advances one frame: 0 when nothing plays or the slot is not
// ready, else 1.
int ScenePlayMain(int caption, int skip);
// True when no scene plays or the playing one has ended.
int ScenePlayIsEnd();
// Ends the playing scene and restores the game; nothing when none plays.
void ScenePlayEnd();
// The playing slot or none.
SCENE_CTRL* ScenePlayCtrlGet();

void SceneInitAfterModelLoad(SCENE_CTRL* slot, int ignored);
void SceneDraw(SCENE_CTRL* slot, int caption);
// Hides (0) or shows (1) the map's own doors and furniture that the scene's
// models replace.
void SceneMapObjShow(SCENE_CTRL* slot, int show);
// The order characters are drawn in: slots 0..count-1 by ascending
// projected depth.
void SceneManDrawOrder(const SCENE_CTRL* slot, int* order);
