// The seven equipment levels that unlock and grade the characters' actions
// (one save block), the gauge factors they give, and the backup of the
// camera levels that the extra missions carry.
#pragma once

#include <cstdint>

constexpr int PLYR_EQUIP_NUM = 7;
extern uint8_t plyr_equip_lv[PLYR_EQUIP_NUM];

// Clears the levels and the flash wait at the start of play.
void PlyrEquipLvClear();
// Slots outside 0..6 read as 0 and are ignored by the setters.
int PlyrGetEquipLv(int slot);
void PlyrEquipObtain(int slot);
// One level up to the slot's maximum; the new level.
int PlyrEquipLvUp(int slot);
// The gauge's fill and drain factors; lv 255 is the current level.
float PlyrEquip3Rate(int lv);
float PlyrEquip4Rate(int lv);
int PlyrEquipLvSaveGet(void** out);
// Keeps the three camera levels of each character in 9 bytes of the system
// heap, and puts them back.
void PlyrEquipBackup();
void PlyrEquipRestore();
