#include "game/ingame/tattoo_event_standin.h"

#include "game/effect/effect.h"
#include "game/effect/effect_modules_standin.h"
#include "game/game_standin_log.h"

namespace {
EFFECT_CONT tattoo_standin_sky;
}  // namespace

void EneObjEffSetRate(ENE_WRK*, float rate) { StandinLog(rate > 0.0f ? "EneObjEffSetRate on" : "EneObjEffSetRate off"); }

EFFECT_CONT* EffMapSkyReq(const float*) {
    return StandinQuery("EffMapSkyReq", 1) != 0 ? &tattoo_standin_sky : nullptr;
}
void EffMapSkyRelease(EFFECT_CONT*) { StandinLog("EffMapSkyRelease"); }
void EffMapSkyStop(EFFECT_CONT*) { StandinLog("EffMapSkyStop"); }
int EffMapSkyIsStopped(EFFECT_CONT*) { return StandinQuery("EffMapSkyIsStopped", 1); }
