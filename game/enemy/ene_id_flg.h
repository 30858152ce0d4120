// The saved per-ghost flag words, one u16 per record of each kind's table:
// 0x1 photographed, 0x2 damaged by a photograph, 0x4 defeated by one, 0x8
// released without defeat, 0x10 set by a job, 0x8000 photographed at least
// once. Bits 12-15 survive a ghost's start. Ids outside a kind's table and
// kinds above 2 are refused.
#pragma once

#include <cstdint>

#include "game/enemy/ene_dat.h"

enum : uint16_t {
    ENE_ID_PHOTO = 0x1,
    ENE_ID_DAMAGED = 0x2,
    ENE_ID_DEFEATED = 0x4,
    ENE_ID_RELEASED = 0x8,
    ENE_ID_JOB = 0x10,
    ENE_ID_KEEP = 0xF000,  // bits that survive a start
    ENE_ID_FIRST_PHOTO = 0x8000,
};

extern uint16_t ene_id_flg0[ENE_DAT_NUM0];
extern uint16_t ene_id_flg1[ENE_DAT_NUM1];
extern uint16_t ene_id_flg2[ENE_DAT_NUM2];

// The word AND mask; 0 when refused.
int EneIdFlgCheck(uint8_t kind, unsigned short id, unsigned short mask);
void EneIdFlgSet(uint8_t kind, unsigned short id, unsigned short mask);
// Clears bits 0-11.
void EneIdFlgReset(uint8_t kind, unsigned short id);
// Clears the three tables.
void EnemyWrkClear();

// Save-block getters: the table and its size (780, 224, 462 bytes).
int EneIdFlgSaveGet0(void** out);
int EneIdFlgSaveGet1(void** out);
int EneIdFlgSaveGet2(void** out);
