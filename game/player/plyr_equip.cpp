/*
 * Holds the equipment levels, turns two of them into gauge factors, and copies the camera levels
 * of the characters to the system heap and back. The level array is itself the save block, since
 * PlyrEquipLvSaveGet hands out its address. The backup is used up by the restore, so each
 * PlyrEquipRestore needs a PlyrEquipBackup before it.
 */
#include "game/player/plyr_equip.h"

#include "game/player/player.h"
#include "game/player/plyr_action.h"
#include "game/system/heap.h"
#include "vantor/vantor_log.h"

uint8_t plyr_equip_lv[PLYR_EQUIP_NUM];

namespace {

// The eighth byte is used by no slot.
constexpr uint8_t kMax[PLYR_EQUIP_NUM + 1] = {1, 3, 1, 3, 0, 3, 1, 3};
constexpr float kRate3[4] = {0.7f, 0.8f, 0.9f, 1.0f};
constexpr float kRate4[4] = {1.0f, 0.95f, 0.9f, 0.85f};
// Three bytes for each character; this has to grow with PLYR_WRK_NUM, or the copy loop writes past
// the block.
constexpr int kBackupSize = 9;

uint8_t* plyr_equip_save = nullptr;

bool SlotOk(int slot) {
    if (slot >= 0 && slot < PLYR_EQUIP_NUM) return true;
    Vantor_LogPrintf("<<warning>> player: equipment slot %d out of range, ignored\n", slot);
    return false;
}

float Rate(const float* table, int lv, int slot) {
    if (lv == 255) lv = plyr_equip_lv[slot];
    // A level outside 0..3 reads as level 0. With slot 3 at level 2, a request of 255 gives 0.9.
    return table[lv >= 0 && lv < 4 ? lv : 0];
}

}  // namespace

void PlyrEquipLvClear() {
    for (uint8_t& lv : plyr_equip_lv) lv = 0;
    plyr_flash_wait = 0.0f;
}

int PlyrGetEquipLv(int slot) { return slot >= 0 && slot < PLYR_EQUIP_NUM ? plyr_equip_lv[slot] : 0; }

void PlyrEquipObtain(int slot) {
    if (SlotOk(slot)) plyr_equip_lv[slot] = 1;
}

int PlyrEquipLvUp(int slot) {
    if (!SlotOk(slot)) return 0;
    // Computed as an int and then capped: slot 1 at level 3 reaches 4 and is stored as 3 again.
    const int lv = plyr_equip_lv[slot] + 1;
    plyr_equip_lv[slot] = uint8_t(lv < kMax[slot] ? lv : kMax[slot]);
    return plyr_equip_lv[slot];
}

float PlyrEquip3Rate(int lv) { return Rate(kRate3, lv, 3); }
float PlyrEquip4Rate(int lv) { return Rate(kRate4, lv, 4); }

int PlyrEquipLvSaveGet(void** out) {
    *out = plyr_equip_lv;
    return PLYR_EQUIP_NUM;
}

void PlyrEquipBackup() {
    HEAP_WRK* heap = GetSystemHeapWrkP();
    uint8_t* b = heap != nullptr ? static_cast<uint8_t*>(heapCtrlMalloc(heap, kBackupSize)) : nullptr;
    if (b == nullptr) {
        Vantor_LogPrintf("<<warning>> player: no heap for the equipment backup, none kept\n");
        return;
    }
    // The old block is freed only after the new one was obtained, so a failed allocation leaves an
    // earlier backup in place.
    if (plyr_equip_save != nullptr) heapCtrlFree(heap, plyr_equip_save);
    for (int c = 0; c < PLYR_WRK_NUM; ++c) {
        b[c * 3] = plyr_wrk[c].cam_lv_charge;
        b[c * 3 + 1] = plyr_wrk[c].cam_lv_range;
        b[c * 3 + 2] = plyr_wrk[c].cam_lv_finder;
    }
    plyr_equip_save = b;
}

void PlyrEquipRestore() {
    if (plyr_equip_save == nullptr) return;
    const uint8_t* b = plyr_equip_save;
    for (int c = 0; c < PLYR_WRK_NUM; ++c) {
        plyr_wrk[c].cam_lv_charge = b[c * 3];
        plyr_wrk[c].cam_lv_range = b[c * 3 + 1];
        plyr_wrk[c].cam_lv_finder = b[c * 3 + 2];
    }
    heapCtrlFree(GetSystemHeapWrkP(), plyr_equip_save);
    // Without this a second restore would read and free the same block again.
    plyr_equip_save = nullptr;
}
