/*
 * Gives the effect calls bodies that log their own name and do nothing else, except that the flare
 * position call also writes fixed values through its non-null pointers.
 */
#include "game/effect/effect_standin.h"

#include "game/game_standin_log.h"

#define EFFECT_STANDIN(name) \
    void name() { StandinLog(#name); }

EFFECT_STANDIN(EffSoraDraw)

void IgEffectHandLightFlarePosRot(GameModel*, float* pos, float* pitch, float* yaw) {
    StandinLog("IgEffectHandLightFlarePosRot");
    if (pos != nullptr) {
        pos[0] = pos[1] = pos[2] = 0.0f;
        pos[3] = 1.0f;
    }
    if (pitch != nullptr) *pitch = 0.0f;
    if (yaw != nullptr) *yaw = 0.0f;
}

void EffRenzFlareDraw(float, float, const float*, const float*, int) { StandinLog("EffRenzFlareDraw"); }
