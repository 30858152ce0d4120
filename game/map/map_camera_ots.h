// What the over-the-shoulder camera reads of the game each frame: the
// current player and the right stick. Game thread only.
#pragma once

#include <cstdint>

struct MAP_CAM_OTS_PLAYER {
    const void* id;   // the player's work: tells one player from another
    float pos[4];
    float facing;     // radians
    int32_t mode;     // 0 normal, 1-4 damage, 5 ladder, ... 11 idle animation
    uint64_t flags;
    uint8_t peep;     // bits 0 and 1: peeping
    float move[2];    // this frame's movement, x and z
    uint32_t act_flags;
};

// The current player; 0 (and *out cleared) without one.
int MapCamOtsGetPlayer(MAP_CAM_OTS_PLAYER* out);
// The right stick's raw bytes, 128 neutral; y below 128 is pushed up.
void MapCamOtsGetRightStick(uint8_t* x, uint8_t* y);
