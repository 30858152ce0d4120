/*
 * Turns the integer answer of StandinQuery into a bool result.
 */
#include "game/photo/photo_hud_standin.h"

#include "game/game_standin_log.h"

bool PlyrIsFinderModeOff() { return StandinQuery("PlyrIsFinderModeOff", 1) != 0; }
