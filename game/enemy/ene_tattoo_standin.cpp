/*
 * Each answer comes from a named query with a default: not late, idle, toggle 0.
 */
#include "game/enemy/ene_tattoo_standin.h"

#include "game/game_standin_log.h"

int TattooEvIsLate() { return StandinQuery("TattooEvIsLate", 0); }
int TattooEvIsIdle() { return StandinQuery("TattooEvIsIdle", 1); }
int TattooEvGetToggle() { return StandinQuery("TattooEvGetToggle", 0); }
