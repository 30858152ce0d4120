// The scene calls that act on the playing scene: each does nothing (or
// answers none) when no scene plays.
#pragma once

struct FOD_CTRL;

// Jumps the playing scene's tracks to a recorded frame.
void SceneFodSetFrame(int frame);
// The playing scene's track player or none.
FOD_CTRL* SceneFodLightPtrGet();
// The light changes of scene effects on the playing scene's lights.
void SceneChangeLightParameter(float r, float g, float b, float range, float angle, int type, int number, int kind,
                               int model);
void SceneChangeHandSpotLightParameter(float r, float g, float b, float range, float angle);

// Look-ups on the playing scene's character models (the index-th model with
// that scene model number; a negative index the first).
void SceneManModelPosGet(float* out, int number, int index);
void SceneGetModelPDeformPos(float distance, float* out, int number, int index);
void SceneManModelTexFrameSet(int number, int index, int frame);
void SceneManModelAuraSet(int number, int index, int type, int base, int amplitude, float speed1, float speed2);
