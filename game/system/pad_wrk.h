// The game's per-port pad record, its key configuration and the button tests
// menus use. The frame's pad read fills the record from the emulated pad;
// until that is in place the record simply stays at rest and the key
// configuration is that of button type 0.
#pragma once

#include <cstdint>

struct PAD_WRK {
    int32_t port;
    int32_t slot;
    uint8_t dma_buf[256];  // the pad's transfer buffer, not read by the game
    uint16_t held;
    uint16_t held_prev;
    uint16_t pressed;
    uint16_t repeat;
    uint16_t repeat_timer;
    uint16_t hold_frames[16];
    uint16_t hold_frames_prev[16];
    uint8_t act_direct[6];
    int32_t small_motor_frames;
    int32_t large_motor_frames;
    int32_t large_motor_level;
    uint8_t act_align[6];
    int32_t connected;
    int32_t stick_as_dpad;
    uint8_t setup_phase;
    uint8_t pad_id;
    uint8_t pressure[12];
    uint8_t analog[4];
    uint16_t dir_frames[2];
    uint16_t dir_frames_prev[2];
    float stick_angle[2];
    float stick_angle_prev[2];
    uint8_t stick_dir[2];
    uint8_t stick_dir_prev[2];
};

// Console button-word bits, active-high.
enum : uint16_t {
    PAD_L2 = 0x0001, PAD_R2 = 0x0002, PAD_L1 = 0x0004, PAD_R1 = 0x0008,
    PAD_TRIANGLE = 0x0010, PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040, PAD_SQUARE = 0x0080,
    PAD_SELECT = 0x0100, PAD_L3 = 0x0200, PAD_R3 = 0x0400, PAD_START = 0x0800,
    PAD_UP = 0x1000, PAD_RIGHT = 0x2000, PAD_DOWN = 0x4000, PAD_LEFT = 0x8000,
};

extern PAD_WRK pad_wrk[2];

enum { PAD_KEY_NUM = 26 };

// Button masks of the game's actions; 0 confirm and 1 cancel in menus.
extern uint32_t pad_key[PAD_KEY_NUM];

// 1 when a button of mask went down this frame (Rpt: or repeats), after
// playing sound unless it is -1; 0 otherwise.
int CheckPadTrgPlaySe(uint32_t mask, int sound, int port);
int CheckPadRptPlaySe(uint32_t mask, int sound, int port);
