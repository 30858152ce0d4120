/*
 * Passes calls from code that has no scene slot at hand on to the scene that is playing. Each
 * function asks ScenePlayCtrlGet for the slot anew and hands it, or the track player inside it, to
 * the function that does the work. Without a playing scene the call has no effect.
 */
#include "game/ingame/scene_playing.h"

#include "game/ingame/scene.h"
#include "game/ingame/scene_play.h"

void SceneFodSetFrame(int frame) {
    if (SCENE_CTRL* s = ScenePlayCtrlGet()) FodSetFrame(&s->fod, frame);
}

FOD_CTRL* SceneFodLightPtrGet() {
    SCENE_CTRL* s = ScenePlayCtrlGet();
    return s != nullptr ? &s->fod : nullptr;
}

void SceneChangeLightParameter(float r, float g, float b, float range, float angle, int type, int number, int kind,
                               int model) {
    if (SCENE_CTRL* s = ScenePlayCtrlGet()) FodChangeLightParameter(&s->fod, r, g, b, range, angle, type, number, kind, model);
}

void SceneChangeHandSpotLightParameter(float r, float g, float b, float range, float angle) {
    if (SCENE_CTRL* s = ScenePlayCtrlGet()) FodChangeHandSpotLightParameter(&s->fod, r, g, b, range, angle);
}

// The inner call is the overload that takes a slot, not a recursion. Without a playing scene out
// is not written, so the caller must set it beforehand.
void SceneManModelPosGet(float* out, int number, int index) {
    if (SCENE_CTRL* s = ScenePlayCtrlGet()) SceneManModelPosGet(s, out, number, index);
}

void SceneGetModelPDeformPos(float distance, float* out, int number, int index) {
    if (SCENE_CTRL* s = ScenePlayCtrlGet()) SceneGetModelPDeformPos(s, distance, out, number, index);
}

void SceneManModelTexFrameSet(int number, int index, int frame) {
    if (SCENE_CTRL* s = ScenePlayCtrlGet()) SceneManModelTexFrameSet(s, number, index, frame);
}

void SceneManModelAuraSet(int number, int index, int type, int base, int amplitude, float speed1, float speed2) {
    if (SCENE_CTRL* s = ScenePlayCtrlGet()) SceneManModelAuraSet(s, number, index, type, base, amplitude, speed1, speed2);
}
