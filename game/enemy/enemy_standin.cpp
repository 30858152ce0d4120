#include "game/enemy/enemy_standin.h"

#include "game/game_standin_log.h"
#include "game/game_standin_system.h"

#define ENEMY_STANDIN(name) \
    void name() { StandinLog(#name); }

ENE_WRK ene_wrk[ENE_WRK_MAX];

ENEMY_STANDIN(EnemyMainInit)
ENEMY_STANDIN(EnemyWrkClear)
ENEMY_STANDIN(EnemyMainLoadRestore)
ENEMY_STANDIN(EnemyMain)
ENEMY_STANDIN(EnemyReleaseAll)
ENEMY_STANDIN(EneBlinkCapture)
ENEMY_STANDIN(RandGhostWrkClear)
ENEMY_STANDIN(RandGhostSetAll)

void RandGhostTimeSet(int) { StandinLog("RandGhostTimeSet"); }

void ENE_SPE_OBJ_TBL::Start() { StandinLog("ENE_SPE_OBJ_TBL::Start"); }
void ENE_SPE_OBJ_TBL::Main() { StandinLog("ENE_SPE_OBJ_TBL::Main"); }

int EneGetState(uint8_t, short) { return StandinQuery("EneGetState", 0); }
int EneIdFlgCheck(uint8_t, unsigned short, unsigned short) { return StandinQuery("EneIdFlgCheck", 0); }
int EneIsAnyAlive() { return StandinQuery("EneIsAnyAlive", 0); }
void EneGetPos(float*, uint8_t, short) { StandinLog("EneGetPos"); }

int IsActEnemy(int n) { return n >= 0 && n < ENE_WRK_MAX && ene_wrk[n].state == 3 ? 1 : 0; }
int ene_snd_slow = 0;
void EneSndSlowSet(int on) { ene_snd_slow = on; }
