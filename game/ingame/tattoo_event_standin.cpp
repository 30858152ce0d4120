/*
 * Logs whether the rate is positive and leaves the ghost untouched.
 */
#include "game/ingame/tattoo_event_standin.h"

#include "game/game_standin_log.h"

void EneObjEffSetRate(ENE_WRK*, float rate) { StandinLog(rate > 0.0f ? "EneObjEffSetRate on" : "EneObjEffSetRate off"); }
