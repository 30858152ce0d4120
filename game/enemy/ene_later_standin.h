// Placeholders for the calls the ghost slots make into ghost modules that
// are not built yet: flying parts, ghost sounds, effect attachments, the
// motion scripts and the random ghosts. Each
// keeps the name and signature of the real call, logs the call to the
// stand-in log and does the least its callers need; the issue that builds a
// module removes its placeholders here.
#pragma once

#include <cstdint>

struct ENE_WRK;

// Flying parts: reserve at creation, 1 when the models are ready (stand-in
// query "EneFlyModelInitWait", 1 unless set), release.
void FlyAct(ENE_WRK* wrk);
int EneFlyModelInitWait(ENE_WRK* wrk);
void EneFlyAnmctrlRelease(ENE_WRK* wrk);
// Ghost sounds: reset at the in-game start, start with the ghost, and the
// slot's part of a release (looping sounds faded, bank released, sound
// state 0).
void EneSndInit();
void EneSndStart(ENE_WRK* wrk);
void EneSndSlotRelease(ENE_WRK* wrk);
// Effect attachments.
void EneEffInit(ENE_WRK* wrk);
void EneEffRelease(ENE_WRK* wrk);
// Clear the motion script (here: mot_scr = null).
void EneMotScrClear(ENE_WRK* wrk);
// Select the motion script of a motion (here: 0, none found).
int EneMotScrSet(ENE_WRK* wrk, uint8_t anime, uint8_t var);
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
// Ghost sounds: one sound of the ghost's bank, or one of eight bytes' worth
// of random choices (here: logged).
void EneSePlay(ENE_WRK* wrk, int n);
void EneSePlayRand(ENE_WRK* wrk, const uint8_t* bytes8);
// Flying parts: start those of a kind, erase all (here: logged).
void EneFlyActByKind(ENE_WRK* wrk, uint8_t kind);
void EraseEneFlyWork(ENE_WRK* wrk);
// A motion script record's attribute (here: 0).
int EneMotScrAttrGet(ENE_WRK* wrk, uint16_t anime, uint16_t var);

// The frame: random ghosts, ghost sounds, flying parts, motion scripts and look-at, effect updates and the
// aura record (null: none).
void RandGhostMain();
void EneSndMain();
void FlyRule();
void EneMotScrMain(ENE_WRK* wrk);
void EneMdlWatchUpdate(ENE_WRK* wrk);
void EneEffPosUpdate(ENE_WRK* wrk);
void EneEffAlphaUpdate(ENE_WRK* wrk);
const uint8_t* EneAuraDatGet(ENE_WRK* wrk, uint8_t n);
