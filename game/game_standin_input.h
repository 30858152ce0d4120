// Stand-ins for what the pad layer, the menu cursors and the mouse actions
// call of game units that are not built yet: the current character's work,
// and number and message printing. Each keeps the name and signature of the
// real call and does the least its callers need; the units that own them
// replace this file.
#pragma once

#include <cstdint>

#include "game/outgame/option.h"
#include "ps2/libvu0.h"

// The current character's work: only the fields the mouse actions, the
// radios and the captions read.
struct PLYR_WRK {
    uint64_t state_flags;  // 0x400000 Spirit Glass being raised, 0x800000 raised, 0x1000000 being lowered
    uint8_t busy;          // 0 when the character is free to act
    Vu0Vector pos;         // x, y, z, 1
    Vu0Vector rot;         // radians; rot[1] is the facing angle
    uint32_t status_flags;  // 0x80: no captions
};
// ingame_wrk.plyr, or null when no character is current.
PLYR_WRK* PlyrGetCurWrk();

// Number and message printing of the 2D text printer.
void PrintNumber(int value, int x, int y, int colour, int alpha, int pri, int style);
void PrintNumber_N(int value, int digits, int x, int y, int colour, int alpha, int pri, int style, int leading);
void MsgPrintPage(int page, int message, int x, int y, int colour, int alpha, int pri, int gap_x, int gap_y,
                  int align);

