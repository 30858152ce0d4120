// The map sky effect: a slot of its own at a position, released, stopped,
// and asked whether it has stopped. Until the effect is built these are
// played by stand-ins (the stand-in queries "EffMapSkyReq", 0 for no slot,
// and "EffMapSkyIsStopped", 1 unless set).
#pragma once

struct EFFECT_CONT;

EFFECT_CONT* EffMapSkyReq(const float* pos);
void EffMapSkyRelease(EFFECT_CONT* sky);
void EffMapSkyStop(EFFECT_CONT* sky);
int EffMapSkyIsStopped(EFFECT_CONT* sky);
