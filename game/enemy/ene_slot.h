// Finding ghosts in the slots: a slot matches when it is used (state not 0)
// with the same kind and id; slots are scanned 0 to 15 and the first match
// wins.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

int SearchEneWrkNo(uint8_t kind, short id);  // slot number, or -1
ENE_WRK* EneGetWrk(uint8_t kind, short id);  // or null
int EneGetState(uint8_t kind, short id);     // the slot's state, 0 when absent
int EneGetPos(float* out, uint8_t kind, short id);  // 1 with pos copied, else 0
bool IsActEnemy(int slot);                   // that slot's state is 3
int GetEneWrkBuffer();                       // the first free slot, or -1
