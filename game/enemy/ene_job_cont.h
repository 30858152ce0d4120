// The control jobs of the action script (opcodes 0x00-0x47) and the helpers
// they share: scaled frame counts, random fractions and picks, and the
// per-slot values kept between the passes of multi-frame jobs.
#pragma once

#include <cstdint>

#include "game/enemy/ene_alg.h"

extern uint16_t ene_job_jump[ENE_WRK_MAX];

// Frames counted at 30 a second, divided by the frame time scale.
float EneScaled(float frames);
// Vantor_Rand() / 2147483520.0: 0 to just above 1.
float EneRandFraction();
// GetRandValIByF(n) kept to 0..n-1.
int EneRandPick(int n);

// Flow, timers, registers, messages, linked ghosts and routes.
void EJobC00(ENEALG_WRK* a);
void EJobC01(ENEALG_WRK* a);
void EJobC02(ENEALG_WRK* a);
void EJobC03(ENEALG_WRK* a);
void EJobC05(ENEALG_WRK* a);
void EJobC06(ENEALG_WRK* a);
void EJobC09(ENEALG_WRK* a);
void EJobC0A(ENEALG_WRK* a);
void EJobC12(ENEALG_WRK* a);
void EJobC1B(ENEALG_WRK* a);
void EJobC1D(ENEALG_WRK* a);
void EJobC1E(ENEALG_WRK* a);
void EJobC1F(ENEALG_WRK* a);
void EJobC20(ENEALG_WRK* a);
void EJobC21(ENEALG_WRK* a);
void EJobC22(ENEALG_WRK* a);
void EJobC23(ENEALG_WRK* a);
void EJobC24(ENEALG_WRK* a);
void EJobC27(ENEALG_WRK* a);
void EJobC2A(ENEALG_WRK* a);
void EJobC2B(ENEALG_WRK* a);
void EJobC2C(ENEALG_WRK* a);
void EJobC40(ENEALG_WRK* a);
void EJobC42(ENEALG_WRK* a);
void EJobC43(ENEALG_WRK* a);
void EJobC44(ENEALG_WRK* a);
