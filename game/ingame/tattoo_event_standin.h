// Stand-ins for what the tattoo event calls of units not built yet: the
// ghosts' object effects, the map sky effect, and the story screen-effect
// preset. Each keeps the name and
// signature of the real call, logs it to the stand-in log and does the least
// its callers need; the units that own them replace this file (both
// together fail the link).
#pragma once

struct ENE_WRK;
struct EFFECT_CONT;

void EneObjEffSetRate(ENE_WRK* ene, float rate);
// The sky effect: a slot of its own (none once the stand-in query
// "EffMapSkyReq" is set to 0); stopped answers the query
// "EffMapSkyIsStopped" (1 unless set).
EFFECT_CONT* EffMapSkyReq(const float* pos);
void EffMapSkyRelease(EFFECT_CONT* sky);
void EffMapSkyStop(EFFECT_CONT* sky);
int EffMapSkyIsStopped(EFFECT_CONT* sky);
