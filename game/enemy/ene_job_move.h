// The movement jobs of the action script (opcodes 0x70-0x7D) and what they
// keep between calls; the route step is shared with the route branch.
#pragma once

#include <cstdint>

#include "game/enemy/ene_alg.h"

// alpha_fac kept while a warp hides the ghost, per slot.
extern uint8_t ene_warp_alpha[ENE_WRK_MAX];
// The goal chosen by 0x7B, per slot.
extern float ene_goal_pos[ENE_WRK_MAX][4];
// The ramp counter of the circling job: one for all ghosts.
extern int ene_circle_cnt;

// One frame toward a route node: tracking off, the height eased by this
// frame's root step, the turn aimed at the node. Returns the distance left
// after the step (horizontal, or in three dimensions).
float EneRouteStepToward(ENE_WRK* wrk, const float* node, bool three_d);
// The turn speed while walking a route: 4 degrees a frame.
void EneRouteTurnSpeed(ENE_WRK* wrk);

void EJobM00(ENEALG_WRK* a);
void EJobM01(ENEALG_WRK* a);
void EJobM02(ENEALG_WRK* a);
void EJobM03(ENEALG_WRK* a);
void EJobM04(ENEALG_WRK* a);
void EJobM05(ENEALG_WRK* a);
void EJobM06(ENEALG_WRK* a);
void EJobM07(ENEALG_WRK* a);
void EJobM08(ENEALG_WRK* a);
void EJobM09(ENEALG_WRK* a);
void EJobM0A(ENEALG_WRK* a);
void EJobM0B(ENEALG_WRK* a);
void EJobM0C(ENEALG_WRK* a);
void EJobM0D(ENEALG_WRK* a);
