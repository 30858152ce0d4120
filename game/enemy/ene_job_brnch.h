// The branch jobs of the action script (opcodes 0xA0-0xD4): each tests one
// condition and jumps to its target when it holds, else the script goes on
// after the operands; the next opcode runs in the same pass (0xBB pauses one
// frame). The hold (0xAE) keeps its targets, angles and time per slot.
#pragma once

#include <cstdint>

#include "game/enemy/ene_alg.h"

extern uint16_t ene_hold_jump_end[ENE_WRK_MAX];
extern uint16_t ene_hold_jump_free[ENE_WRK_MAX];
// The rotation toward the hold point (yaw at [1]); [3] the player's yaw when
// the hold began.
extern float ene_hold_rot[ENE_WRK_MAX][4];
extern float ene_hold_time[ENE_WRK_MAX];

// Ends a branch job: the next opcode runs at once, from the target when
// `jump` holds.
void EneBranch(ENEALG_WRK* a, bool jump, uint16_t target);
// A percentage of the jobs' chance tests: 1 to 98 (99 in rare cases).
int EneRandPercent();
// The percentage left in the current hit-point bar (0 when hp_max is 0).
int EneBarPercent(const ENE_WRK* wrk);

// Ghost state, timers, registers, the outside request, the player, the
// candle, the tattoo event and chance.
void EJobB02(ENEALG_WRK* a);
void EJobB03(ENEALG_WRK* a);
void EJobB06(ENEALG_WRK* a);
void EJobB07(ENEALG_WRK* a);
void EJobB09(ENEALG_WRK* a);
void EJobB0A(ENEALG_WRK* a);
void EJobB0B(ENEALG_WRK* a);
void EJobB0C(ENEALG_WRK* a);
void EJobB0F(ENEALG_WRK* a);
void EJobB10(ENEALG_WRK* a);
void EJobB11(ENEALG_WRK* a);
void EJobB12(ENEALG_WRK* a);
void EJobB13(ENEALG_WRK* a);
void EJobB14(ENEALG_WRK* a);
void EJobB1B(ENEALG_WRK* a);
void EJobB1C(ENEALG_WRK* a);
void EJobB1E(ENEALG_WRK* a);
void EJobB1F(ENEALG_WRK* a);
void EJobB20(ENEALG_WRK* a);
void EJobB22(ENEALG_WRK* a);
void EJobB23(ENEALG_WRK* a);
void EJobB26(ENEALG_WRK* a);
void EJobB27(ENEALG_WRK* a);
void EJobB28(ENEALG_WRK* a);
void EJobB29(ENEALG_WRK* a);
void EJobB2A(ENEALG_WRK* a);
void EJobB2B(ENEALG_WRK* a);
void EJobB2D(ENEALG_WRK* a);
void EJobB2E(ENEALG_WRK* a);
void EJobB2F(ENEALG_WRK* a);
void EJobB31(ENEALG_WRK* a);
void EJobB32(ENEALG_WRK* a);
void EJobB33(ENEALG_WRK* a);
void EJobB34(ENEALG_WRK* a);

// Distance, angle, sight, hearing, linked ghosts, the route, reach, touch
// and the hold.
void EJobB00(ENEALG_WRK* a);
void EJobB01(ENEALG_WRK* a);
void EJobB04(ENEALG_WRK* a);
void EJobB05(ENEALG_WRK* a);
void EJobB0D(ENEALG_WRK* a);
void EJobB0E(ENEALG_WRK* a);
void EJobB15(ENEALG_WRK* a);
void EJobB16(ENEALG_WRK* a);
void EJobB17(ENEALG_WRK* a);
void EJobB18(ENEALG_WRK* a);
void EJobB19(ENEALG_WRK* a);
void EJobB1A(ENEALG_WRK* a);
void EJobB1D(ENEALG_WRK* a);
void EJobB21(ENEALG_WRK* a);
void EJobB24(ENEALG_WRK* a);
void EJobB25(ENEALG_WRK* a);
void EJobB2C(ENEALG_WRK* a);
void EJobB30(ENEALG_WRK* a);
