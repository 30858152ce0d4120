// Motion scripts: timed commands attached to a ghost motion (shutter-chance
// windows, undamageable and attack windows, turns, flashes, sounds, look-at)
// and the randomised shutter windows of a large damage reaction, from static
// tables by motion set; and the model's look-at. Game thread only.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

struct CHAR_WATCH_PRM;

// One command: type, start, end and six parameters; type 29 ends a list.
struct ENE_MOT_CMD {
    int16_t type, start, end;
    int16_t p[6];
};
constexpr int16_t ENE_MOT_CMD_END = 29;

// Shutter windows of a large reaction: four level-1 (start, end) pairs by
// reaction level index, four level-2 pairs, and the decay factor.
struct ENE_MOT_WIN {
    int32_t win[16];
    float decay;
};

struct ENE_MOT_SCR {
    const ENE_MOT_CMD* cmd;
    const ENE_MOT_WIN* win;  // or null
    uint16_t attr;           // bit 1: the blink sway holds at 90 degrees
    uint8_t mdl_ctrl;
    uint8_t unused;
    int16_t ang[2];  // look-at angles in degrees
};

// A set's table: per motion, the records by variation (null: none).
struct ENE_MOT_VARS {
    int num;
    const ENE_MOT_SCR* const* var;
};
struct ENE_MOT_SET {
    int num;
    const ENE_MOT_VARS* mot;
};

constexpr int ENE_MOT_SET_NUM = 32;
// By motion set (record u16 22); tables the program does not carry are null.
extern const ENE_MOT_SET* ene_mot_scr_tbl[ENE_MOT_SET_NUM];
extern const CHAR_WATCH_PRM* ene_watch_tbl[ENE_MOT_SET_NUM];
extern const CHAR_WATCH_PRM ene_watch_dflt[3];
extern const float ene_scr_rate[4];
extern const ENE_MOT_WIN ene_mot_win_set8;

struct ENE_MOT_SCR_WRK {
    int16_t motion, prev_time, cur_time, count, prev_count;
};
extern ENE_MOT_SCR_WRK ene_mot_scr_wrk[ENE_WRK_MAX];

int EneMotScrSet(ENE_WRK* wrk, uint8_t anime, uint8_t var);
void EneMotScrMain(ENE_WRK* wrk);
void EneMotScrOp(ENE_WRK* wrk, const ENE_MOT_CMD* cmd, ENE_MOT_SCR_WRK* work);
void EneMotScrFlag(ENE_WRK* wrk, int code);
int EneMotScrAttrGet(ENE_WRK* wrk, uint16_t anime, uint16_t var);
void EneMotScrClear(ENE_WRK* wrk);
void EneMotScrSetFrame(ENE_WRK* wrk, uint8_t anime, uint8_t var, int16_t frame);

// The look-at mode and angles of a ghost whose model has a look-at
// controller; the controller holds still in mode 0 and follows in 1-4.
void EneMdlCtrlSet(ENE_WRK* wrk, uint8_t mode, float ang_x, float ang_y);
void EneMdlWatchUpdate(ENE_WRK* wrk);
