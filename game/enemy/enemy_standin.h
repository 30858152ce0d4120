// Stand-ins for what in-game play calls of the ghosts until they are built:
// their start, frame, restore and release, the random ghosts and the blink
// capture. Each keeps the name and signature of the real call, logs the call
// to the stand-in log and does the least its callers need. The units that
// own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

#include "game/enemy/ene_chr_standin.h"

constexpr int ENE_WRK_MAX = 16;
// The ghost slots.
extern ENE_WRK ene_wrk[ENE_WRK_MAX];

void EnemyMainInit();
void EnemyWrkClear();
void EnemyMainLoadRestore();
void EnemyMain();
void EnemyReleaseAll();
void EneBlinkCapture();
void RandGhostWrkClear();
void RandGhostTimeSet(int time);
void RandGhostSetAll();

// What the event conditions ask of the ghosts: a ghost's slot state (0 no
// slot, 1 loading, 2 loaded, 3 active; stand-in 0), its saved id flags
// (stand-in: none set), whether an active ghost still has hit points
// (stand-in: none) and a ghost's position.
int EneGetState(uint8_t kind, short id);
int EneIdFlgCheck(uint8_t kind, unsigned short id, unsigned short bits);
int EneIsAnyAlive();
void EneGetPos(float* out, uint8_t kind, short id);

// 1 when slot n is active (state 3).
int IsActEnemy(int n);
// Ghost sounds at slow-motion pitch (on) or normal; the stand-in keeps the
// last switch in ene_snd_slow.
void EneSndSlowSet(int on);
extern int ene_snd_slow;
