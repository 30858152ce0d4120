/*
 * Lets the ghost life cycle run its full course while doing next to nothing: most calls only log
 * their name and leave the slot's data alone. Only the model wait, the random-ghost record and the
 * aura lookup hand something back to the caller.
 */
#include "game/enemy/ene_later_standin.h"

#include "game/effect/effect_ene_aura.h"
#include "game/enemy/enemy.h"
#include "game/game_standin_log.h"

void FlyAct(ENE_WRK*) { StandinLog("FlyAct"); }
// enemyIsReadyData and EnemyStart hold a ghost in state 1 while this answers 0.
int EneFlyModelInitWait(ENE_WRK*) { return StandinQuery("EneFlyModelInitWait", 1); }
void EneFlyAnmctrlRelease(ENE_WRK*) { StandinLog("EneFlyAnmctrlRelease"); }
void EneEffInit(ENE_WRK*) { StandinLog("EneEffInit"); }
void EneEffRelease(ENE_WRK*) { StandinLog("EneEffRelease"); }



void RandGhostSetPos(ENE_WRK*) { StandinLog("RandGhostSetPos"); }
void RandGhostSetRot(ENE_WRK*) { StandinLog("RandGhostSetRot"); }
void RandGhostBgmStop() { StandinLog("RandGhostBgmStop"); }
void RandGhostEneRelease(ENE_WRK*) { StandinLog("RandGhostEneRelease"); }

// The slot's own address under another type, fit to be passed on but not to be read as a record.
RAND_GHOST_INFO* RandGhostInfoOf(ENE_WRK* wrk) { return reinterpret_cast<RAND_GHOST_INFO*>(wrk); }
void RandGhostInfoCopy(RAND_GHOST_INFO*, const RAND_GHOST_INFO*) { StandinLog("RandGhostInfoCopy"); }
void EneFlyActByKind(ENE_WRK*, uint8_t) { StandinLog("EneFlyActByKind"); }
void EraseEneFlyWork(ENE_WRK*) { StandinLog("EraseEneFlyWork"); }

void RandGhostMain() { StandinLog("RandGhostMain"); }
void FlyRule() { StandinLog("FlyRule"); }
void EneEffPosUpdate(ENE_WRK*) {}
void EneEffAlphaUpdate(ENE_WRK*) {}
int ene_aura_standin_record = -1;
// The number asked for is ignored; an index past the table gives null just as -1 does.
const ENE_AURA_DAT* EneAuraDatGet(ENE_WRK*, uint8_t) {
    const int n = ene_aura_standin_record;
    return n >= 0 && n < ENE_AURA_DAT_NUM ? &ene_aura_dat[n] : nullptr;
}
