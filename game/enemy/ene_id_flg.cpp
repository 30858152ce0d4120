/*
 * Keeps one flag word per ghost record in three tables, one for each kind. Word finds the entry
 * for the check, set and reset calls, and the save getters expose the whole tables.
 */
#include "game/enemy/ene_id_flg.h"

#include <cstring>

uint16_t ene_id_flg0[ENE_DAT_NUM0];
uint16_t ene_id_flg1[ENE_DAT_NUM1];
uint16_t ene_id_flg2[ENE_DAT_NUM2];

namespace {

// The one range check for kind and id; null makes a check return 0 and a set or reset do nothing.
uint16_t* Word(uint8_t kind, unsigned short id) {
    switch (kind) {
        case 0: return id < ENE_DAT_NUM0 ? &ene_id_flg0[id] : nullptr;
        case 1: return id < ENE_DAT_NUM1 ? &ene_id_flg1[id] : nullptr;
        case 2: return id < ENE_DAT_NUM2 ? &ene_id_flg2[id] : nullptr;
        default: return nullptr;
    }
}

}  // namespace

int EneIdFlgCheck(uint8_t kind, unsigned short id, unsigned short mask) {
    const uint16_t* w = Word(kind, id);
    return w != nullptr ? (*w & mask) : 0;
}

void EneIdFlgSet(uint8_t kind, unsigned short id, unsigned short mask) {
    if (uint16_t* w = Word(kind, id)) *w |= mask;
}

void EneIdFlgReset(uint8_t kind, unsigned short id) {
    // For example, 0x8007 becomes 0x8000.
    if (uint16_t* w = Word(kind, id)) *w &= ENE_ID_KEEP;
}

void EnemyWrkClear() {
    std::memset(ene_id_flg0, 0, sizeof ene_id_flg0);
    std::memset(ene_id_flg1, 0, sizeof ene_id_flg1);
    std::memset(ene_id_flg2, 0, sizeof ene_id_flg2);
}

// Hands out the live table, not a copy, so writing through the pointer changes the flags.
int EneIdFlgSaveGet0(void** out) {
    *out = ene_id_flg0;
    return sizeof ene_id_flg0;
}

int EneIdFlgSaveGet1(void** out) {
    *out = ene_id_flg1;
    return sizeof ene_id_flg1;
}

int EneIdFlgSaveGet2(void** out) {
    *out = ene_id_flg2;
    return sizeof ene_id_flg2;
}
