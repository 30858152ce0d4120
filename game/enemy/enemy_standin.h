// Stand-ins for what in-game play calls of the ghosts until they are built:
// their start, frame, restore and release, the random ghosts and the blink
// capture. Each keeps the name and signature of the real call, logs the call
// to the stand-in log and does the least its callers need. The units that
// own them replace this file (both together fail the link).
#pragma once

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
