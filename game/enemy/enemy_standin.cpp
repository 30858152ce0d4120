/*
 * Logs the name of each ghost call and does nothing else, so play code can make these calls while
 * no ghost work is done.
 */
#include "game/enemy/enemy_standin.h"

#include "game/game_standin_log.h"
#include "game/game_standin_system.h"

#define ENEMY_STANDIN(name) \
    void name() { StandinLog(#name); }

ENEMY_STANDIN(RandGhostWrkClear)
ENEMY_STANDIN(RandGhostSetAll)

void RandGhostTimeSet(int) { StandinLog("RandGhostTimeSet"); }
void RandGhostTimeReset() { StandinLog("RandGhostTimeReset"); }

void ENE_SPE_OBJ_TBL::Start() { StandinLog("ENE_SPE_OBJ_TBL::Start"); }
void ENE_SPE_OBJ_TBL::Main() { StandinLog("ENE_SPE_OBJ_TBL::Main"); }
