// The game's pad layer. Once per frame it selects the key configuration,
// reads both ports through the console pad library and derives held, newly
// pressed and key-repeat masks, hold counters, pressures, the analog bytes and
// an eight-way direction per stick; port 0 also merges the mouse actions. It
// brings each pad into analog pressure mode with a small setup machine and
// runs the two vibration motors from frame timers. Game thread only.
#pragma once

#include <cstdint>

struct PAD_WRK {
    int32_t port;
    int32_t slot;
    uint8_t dma_buf[256];  // the pad's transfer buffer, not read by the game
    uint16_t held;
    uint16_t held_prev;
    uint16_t pressed;
    uint16_t repeat;  // pressed, plus all of held on a repeat frame
    uint16_t repeat_timer;
    uint16_t hold_frames[16];  // game button order
    uint16_t hold_frames_prev[16];
    uint8_t act_direct[6];       // byte 0 bit 0 small motor, bit 7 send pending; byte 1 large level
    int32_t small_motor_frames;  // -1: until changed
    int32_t large_motor_frames;
    int32_t large_motor_level;
    uint8_t act_align[6];
    int32_t connected;
    int32_t stick_as_dpad;  // menus: the left stick also sets the directions
    uint8_t setup_phase;
    uint8_t pad_id;
    uint8_t pressure[12];  // game button order 0..11
    uint8_t analog[4];     // right X, right Y, left X, left Y
    uint16_t dir_frames[2];  // left, right stick
    uint16_t dir_frames_prev[2];
    float stick_angle[2];
    float stick_angle_prev[2];
    uint8_t stick_dir[2];  // 0 up .. 7 up-left clockwise, 255 centred
    uint8_t stick_dir_prev[2];
};

// Console button-word bits, active-high.
enum : uint16_t {
    PAD_L2 = 0x0001, PAD_R2 = 0x0002, PAD_L1 = 0x0004, PAD_R1 = 0x0008,
    PAD_TRIANGLE = 0x0010, PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040, PAD_SQUARE = 0x0080,
    PAD_SELECT = 0x0100, PAD_L3 = 0x0200, PAD_R3 = 0x0400, PAD_START = 0x0800,
    PAD_UP = 0x1000, PAD_RIGHT = 0x2000, PAD_DOWN = 0x4000, PAD_LEFT = 0x8000,
};

constexpr int PAD_KEY_TYPES = 3;
constexpr int PAD_KEY_ACTIONS = 26;

extern PAD_WRK pad_wrk[2];
extern int32_t pad_lock[2];
// Button masks of the game's actions per button-layout type, and the row of
// the selected type.
extern const uint32_t pad_key_cfg[PAD_KEY_TYPES][PAD_KEY_ACTIONS];
extern uint32_t pad_key[PAD_KEY_ACTIONS];

// Game button order: RIGHT LEFT UP DOWN TRIANGLE CIRCLE CROSS SQUARE L1 R1 L2
// R2 L3 R3 START SELECT.
uint16_t PadGetSceButton(int index);

void PadInitAll();
void PadOpenAll();
void PadFrameUpdate();
void PadKeyUpdate();
void PadReadAll();
uint32_t PadKeyGetConfig(int type, int action);

// 1 when a bit of mask is newly pressed (repeated, held) on an unlocked port;
// plays `sound` unless it is -1. The first two tell the menu mouse which
// buttons the game is polling.
int CheckPadTrgPlaySe(int mask, int sound, int port);
int CheckPadRptPlaySe(int mask, int sound, int port);
int CheckPadNowPlaySe(int mask, int sound, int port);

// Port queries; their neutral value while the port is locked.
int PadGetCount(int button, int port);
int PadGetPressure(int index, int port);
int PadGetAnalogRaw(int index, int port);
int PadGetStickWord(int stick, int previous, int port);
float PadGetStickFloat(int stick, int previous, int port);
int PadGetStickByte(int stick, int previous, int port);
int PadIsPressMode(int port);
int PadIsStable(int port);

// A negative port means both.
void PadLockSet(int port);
void PadLockReset(int port);
int IsPadLocked(int port);
