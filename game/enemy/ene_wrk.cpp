/*
 * Holds the single array of ghost slots that the header declares.
 */
#include "game/enemy/enemy.h"

ENE_WRK ene_wrk[ENE_WRK_MAX];
