// The effect jobs of the action scripts, opcodes 0xE0-0xE7: the negative
// filter, the end of the lanterns, screen fades, the tattoo event and the
// rate of a ghost's two object effects. Each is an instant job.
#pragma once

#include "game/enemy/enemy.h"

void EJobE00(ENEALG_WRK* a);  // in, hold, out: the timed negative filter
void EJobE01(ENEALG_WRK* a);  // every room's lanterns end
void EJobE02(ENEALG_WRK* a);  // u16 frames: fade in from grey
void EJobE03(ENEALG_WRK* a);  // u16 frames: fade out to grey
void EJobE04(ENEALG_WRK* a);  // the tattoo event for the first linked ghost
void EJobE05(ENEALG_WRK* a);  // the tattoo event resumes
void EJobE06(ENEALG_WRK* a);  // object effects at full rate
void EJobE07(ENEALG_WRK* a);  // object effects off
