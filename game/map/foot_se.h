// Footsteps: each floor type 0-50 has its own sound bank (files 7163 + 2t
// and 7164 + 2t); at most 12 banks stay open for the floor types of the two
// resident rooms, and a step plays sound 0 of the floor's bank with a little
// random variation, with a footstep particle. Game thread only.
#pragma once

#include <cstdint>

constexpr int FOOT_SE_FILE = 7163;  // + 2 x floor type; the header follows
constexpr int FOOT_SE_TYPES = 51;
constexpr int FOOT_SE_SLOTS = 12;

extern uint64_t foot_se_exist;
extern int32_t foot_se_manage[FOOT_SE_SLOTS];

void FootSeInit();
void foot_seRelease();
void foot_seSetRoom();
// Keeps the open banks of the listed body files, releases the others and
// opens the missing ones while the sound engine has banks free.
void foot_seSetNewFiles(const int* files, int count);
// The varied volume and pitch of a step for the random values r1 and r2.
void foot_seVary(int volume, int pitch, uint32_t r1, uint32_t r2, int* out_volume, int* out_pitch);
void foot_sePlay(int file, const float* pos, int volume, int pitch);
void FootSePlayFloor(const float* pos, int number, int volume, int pitch);
void FootSePlayId(int file, const float* pos, int volume, int pitch);
