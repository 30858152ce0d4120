// Placeholders for the calls the ghost slots make into ghost modules that
// are not built yet: flying parts, effect attachments, the motion scripts
// and the random ghosts. Each
// keeps the name and signature of the real call, logs the call to the
// stand-in log and does the least its callers need; the issue that builds a
// module removes its placeholders here.
#pragma once

#include <cstdint>

struct ENE_WRK;
struct ENE_AURA_DAT;

// Flying parts: reserve at creation, 1 when the models are ready (stand-in
// query "EneFlyModelInitWait", 1 unless set), release.
void FlyAct(ENE_WRK* wrk);
int EneFlyModelInitWait(ENE_WRK* wrk);
void EneFlyAnmctrlRelease(ENE_WRK* wrk);
// Effect attachments.
void EneEffInit(ENE_WRK* wrk);
void EneEffRelease(ENE_WRK* wrk);
// Random ghosts: a kind-1 ghost's start position and yaw, the music stop
// and the bookkeeping of a release.
void RandGhostSetPos(ENE_WRK* wrk);
void RandGhostSetRot(ENE_WRK* wrk);
void RandGhostBgmStop();
void RandGhostEneRelease(ENE_WRK* wrk);
// The random-ghost record of a slot and its copy (here: logged only).
struct RAND_GHOST_INFO;
RAND_GHOST_INFO* RandGhostInfoOf(ENE_WRK* wrk);
void RandGhostInfoCopy(RAND_GHOST_INFO* dst, const RAND_GHOST_INFO* src);
// Flying parts: start those of a kind, erase all (here: logged).
void EneFlyActByKind(ENE_WRK* wrk, uint8_t kind);
void EraseEneFlyWork(ENE_WRK* wrk);

// The frame: random ghosts, flying parts, effect updates and the aura record
// (ene_aura_standin_record's entry of the aura table; none for -1).
void RandGhostMain();
void FlyRule();
void EneEffPosUpdate(ENE_WRK* wrk);
void EneEffAlphaUpdate(ENE_WRK* wrk);
const ENE_AURA_DAT* EneAuraDatGet(ENE_WRK* wrk, uint8_t n);
extern int ene_aura_standin_record;
