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
// This frame's root move of the running motion (x, y, z, 0), before it is
// turned by the ghost's rotation: the model's root move for `root_mode`
// with x negated; 0 without a model or once the motion has stayed at its
// end for more than a frame. The route jobs, which run before the update
// moves the ghost, measure their step with it.
void EneRootMoveGet(const ENE_WRK* wrk, float* out);
// The ghost the health gauge follows, or null.
ENE_WRK* EneGetGaugeTarget();
