// The control jobs of the action script (opcodes 0x00-0x47) and the helpers
// they share: scaled frame counts, random fractions and picks, and the
// per-slot values kept between the passes of multi-frame jobs.
#pragma once

#include <cstdint>

#include "game/enemy/ene_alg.h"

extern uint16_t ene_job_jump[ENE_WRK_MAX];

// What the fades keep between their passes, per slot.
struct EneJobFades {
    float time[ENE_WRK_MAX];  // 0x11: length and starting alpha
    float alpha[ENE_WRK_MAX];
    float out_time[ENE_WRK_MAX];  // 0x0E
    float out_alpha[ENE_WRK_MAX];
    uint8_t out_held[ENE_WRK_MAX];
    float in_time[ENE_WRK_MAX];  // 0x0F
    float in_start[ENE_WRK_MAX];
    float in_alpha[ENE_WRK_MAX];
    uint8_t in_held[ENE_WRK_MAX];
    float rate_out_time[ENE_WRK_MAX];  // 0x32
    float rate_in_time[ENE_WRK_MAX];   // 0x33
};
extern EneJobFades ene_job_fades;
// Damage motions of 0x07: row 0 for enemy type 36, row 1 for the others.
extern const uint8_t dmg_anime[2][5];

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

// Fades, motions, flags, sounds, attacks, release and scene requests.
void EJobC04(ENEALG_WRK* a);
void EJobC07(ENEALG_WRK* a);
void EJobC08(ENEALG_WRK* a);
void EJobC0B(ENEALG_WRK* a);
void EJobC0C(ENEALG_WRK* a);
void EJobC0D(ENEALG_WRK* a);
void EJobC0E(ENEALG_WRK* a);
void EJobC0F(ENEALG_WRK* a);
void EJobC10(ENEALG_WRK* a);
void EJobC11(ENEALG_WRK* a);
void EJobC13(ENEALG_WRK* a);
void EJobC14(ENEALG_WRK* a);
void EJobC15(ENEALG_WRK* a);
void EJobC16(ENEALG_WRK* a);
void EJobC17(ENEALG_WRK* a);
void EJobC18(ENEALG_WRK* a);
void EJobC19(ENEALG_WRK* a);
void EJobC1A(ENEALG_WRK* a);
void EJobC1C(ENEALG_WRK* a);
void EJobC26(ENEALG_WRK* a);
void EJobC28(ENEALG_WRK* a);
void EJobC29(ENEALG_WRK* a);
void EJobC2D(ENEALG_WRK* a);
void EJobC2E(ENEALG_WRK* a);
void EJobC2F(ENEALG_WRK* a);
void EJobC30(ENEALG_WRK* a);
void EJobC31(ENEALG_WRK* a);
void EJobC32(ENEALG_WRK* a);
void EJobC33(ENEALG_WRK* a);
void EJobC34(ENEALG_WRK* a);
void EJobC35(ENEALG_WRK* a);
void EJobC36(ENEALG_WRK* a);
void EJobC37(ENEALG_WRK* a);
void EJobC38(ENEALG_WRK* a);
void EJobC39(ENEALG_WRK* a);
void EJobC3A(ENEALG_WRK* a);
void EJobC3B(ENEALG_WRK* a);
void EJobC3C(ENEALG_WRK* a);
void EJobC3D(ENEALG_WRK* a);
void EJobC3E(ENEALG_WRK* a);
void EJobC3F(ENEALG_WRK* a);
void EJobC41(ENEALG_WRK* a);
void EJobC45(ENEALG_WRK* a);
void EJobC46(ENEALG_WRK* a);
void EJobC47(ENEALG_WRK* a);
