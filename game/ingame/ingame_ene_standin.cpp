/*
 * Answers the ghost lookup from one query, whatever area, kind and id are passed.
 */
#include "game/ingame/ingame_ene_standin.h"

#include "game/game_standin_log.h"

int EvGhostTblExist(int, uint8_t, int) { return StandinQuery("EvGhostTblExist", 0); }
