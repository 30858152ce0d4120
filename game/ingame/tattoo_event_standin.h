// Stand-ins for what the tattoo event calls of units not built yet: the
// ghosts' object effects, the map sky effect, and the story screen-effect
// preset. Each keeps the name and
// signature of the real call, logs it to the stand-in log and does the least
// its callers need; the units that own them replace this file (both
// together fail the link).
#pragma once

#include "game/effect/eff_map_sky.h"

struct ENE_WRK;
struct EFFECT_CONT;

void EneObjEffSetRate(ENE_WRK* ene, float rate);
// The story screen-effect preset (0-11) in force.
int EffectGetScreenEffectNo();
void EffectSetScreenEffectNo(unsigned int no);
