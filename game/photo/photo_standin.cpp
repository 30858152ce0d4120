/*
 * Both queries go through StandinQuery under their own names, with 0 as the default answer.
 */
#include "game/photo/photo_standin.h"

#include "game/game_standin_log.h"

int PhotoModeFuncIsOn(int) { return StandinQuery("PhotoModeFuncIsOn", 0); }
int PhotoModeLensIsEquip(int) { return StandinQuery("PhotoModeLensIsEquip", 0); }
