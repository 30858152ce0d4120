// Stand-in for the scene playback until it is built: the playing slot,
// none unless a test sets it. The unit that owns it replaces this file (both
// together fail the link).
#pragma once

struct SCENE_CTRL;

extern SCENE_CTRL* scn_play_ctrl;
// The playing slot or none.
SCENE_CTRL* ScenePlayCtrlGet();
