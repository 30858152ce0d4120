// Falling parts: groups of 30 small flakes that drift down over a square
// area, swaying and tipping, fade out on the ground and fall again from the
// top; full colour inside the player's hand-light cone, half outside. Each
// group is a cell of the second generic effect list.
#pragma once

#include <cstdint>

struct FALL_FLAKE {
    float pos[4];
    float target_x, spare0, target_z, spare1;
    float acc_x, fall, acc_z, spare2;
    float tilt_x, turn_y, tilt_z, spare3;
    int16_t ground_cnt;
    int16_t fade_cnt;
    int16_t r, g, b, alpha;
};

struct FALL_PART_GROUP {
    FALL_FLAKE* flakes;  // freed with the group
    float sway_x;
    float fall_base;
    float sway_z;
    float sway_range;
    float centre[4];  // x, ground y, z, w
    int32_t count;
    int32_t active;
    float interval;
    float accum;
    int32_t ground_frames;
    int32_t id;
    int16_t drop;
    int16_t spread;
    int16_t r, g, b;
    int16_t peak;
};

constexpr int FALL_FLAKES = 30;

void EffFallPartReq(const float* pos, int id);
// Every group of the id; all of them for a negative id.
void EffFallPartCut(int id);
void EffKind1DListBExec();
// One frame of one group.
void EffFallPartStep(FALL_PART_GROUP* group);
