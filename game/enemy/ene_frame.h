// One game frame of all ghost slots: loads finish, release requests are
// carried out, and every active ghost takes its damage, runs its scripts,
// moves by its motion, fades by distance, counts its paralysis down and
// keeps its linked ghosts together; then the camera displays, the ghost
// sounds and the flying parts. Drawing is separate (ene_draw.h). Game
// thread only.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

void EnemyMain();
// Step 9 of the update alone: the motion's flags and end count.
void EneAnimeFlagUpdate(ENE_WRK* wrk);
// The speed step alone: the temporary rate counts down and frame_step is
// recomputed.
void EneStepUpdate(ENE_WRK* wrk);
int EneGetAnimeTime(ENE_WRK* wrk);
int EneGetAnimeLength(ENE_WRK* wrk);
// The yaw the running motion has turned the model by (0 without a model).
float EneGetMotionYaw(ENE_WRK* wrk);
// The ghost the health gauge follows, or null.
ENE_WRK* EneGetGaugeTarget();
