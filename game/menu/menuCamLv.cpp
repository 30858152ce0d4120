/*
 * Answers what the current character can raise and does the raising, so the pages need not know
 * where a level is stored. A row is a position on the page and a kind is the stat found there;
 * CamLvGetKind turns one into the other from the character and the owned specials. CamLvGet and
 * CamLvUp take the kind and pick the player's camera levels, the lens grade or an equipment byte.
 * Costs come from a fixed table.
 */
#include "game/menu/menuCamLv.h"

#include "game/photo/photo_lens.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_equip.h"
#include "game/player/plyr_param.h"

const int32_t up_cost_tbl[UP_COST_ROWS][10] = {
    {0, 10000, 15000, 20000, 0, 0, 0, 0, 0, 0},
    {1, 15000, 25000, 35000, 0, 0, 0, 15000, 25000, 35000},
    {2, 20000, 35000, 50000, 0, 0, 0, 20000, 35000, 50000},
    {3, 20000, 35000, 50000, 0, 0, 0, 20000, 35000, 50000},
    {4, 0, 0, 0, 0, 0, 0, 10000, 15000, 20000},
    {5, 15000, 25000, 35000, 0, 0, 0, 15000, 25000, 35000},
    {6, 10000, 15000, 20000, 0, 0, 0, 10000, 15000, 20000},
    {7, 10000, 15000, 20000, 0, 0, 0, 10000, 15000, 20000},
    {8, 0, 0, 0, 0, 0, 0, 15000, 25000, 35000},
    {2000, 10000, 20000, 40000, 15000, 30000, 50000, 10000, 20000, 40000},
    {2001, 10000, 20000, 40000, 15000, 30000, 50000, 10000, 20000, 40000},
    {2002, 10000, 20000, 40000, 15000, 30000, 50000, 10000, 20000, 40000},
    {2003, 10000, 15000, 20000, 20000, 40000, 60000, 10000, 15000, 20000},
    {2004, 10000, 15000, 20000, 20000, 40000, 60000, 0, 0, 0},
};

const int32_t cam_lv_base[15] = {
    1, 2, 0,  // charge
    2, 0, 1,  // finder
    1, 2, 0,  // range
    0, 0, 0,  //
    0, 0, 0,  //
};

namespace {

// Equipment bytes: ownership of the flash (character 0) and of the two
// special actions of character 1; the levels the pages raise.
constexpr int kOwnFlash = 0;
constexpr int kFlashLv = 1;
constexpr int kOwnSpecialA = 2;
constexpr int kSpecialALv = 4;
constexpr int kOwnSpecialB = 5;
constexpr int kSpecialBLv = 6;

// Ownership and level sit in separate bytes, so an owned special may still be at level 0.
bool Owns(int slot) { return PlyrGetEquipLv(slot) != 0; }

// The equipment byte holding a special kind's level for the current
// character, -1 when it is the camera grade or absent.
int SpecialLevelSlot(int kind) {
    switch (PlyrGetCurNo()) {
        case 0: return kind == 4 ? kFlashLv : -1;
        case 1: return kind == 3 ? kSpecialALv : kind == 4 ? kSpecialBLv : -1;
        default: return -1;
    }
}

// The player's own cap is below 3 for some of these bytes, which would take
// the points and give nothing: the pages raise them to 3.
void EquipLevelUp(int slot) {
    const int level = PlyrGetEquipLv(slot);
    if (level >= CAM_LV_MAX) return;
    // A result not above the old level counts as a refusal, and the byte is written directly:
    // level 2 becomes 3. The check above keeps it from passing 3.
    if (PlyrEquipLvUp(slot) <= level) plyr_equip_lv[slot] = uint8_t(level + 1);
}

}  // namespace

int CamLvGetKind(int row) {
    if (row < 0 || row > 4) return -1;
    if (row < 3) return row;
    const int chr = PlyrGetCurNo();
    if (row == 3) {
        if (chr == 0 || chr == 2) return 3;
        // A lone second special moves up to row 3 to leave no gap, but keeps kind 4, so its level
        // is still read from its own byte. Row 4 needs both specials.
        if (chr == 1) return Owns(kOwnSpecialA) ? 3 : Owns(kOwnSpecialB) ? 4 : -1;
        return -1;
    }
    if (chr == 0) return Owns(kOwnFlash) ? 4 : -1;
    if (chr == 1) return Owns(kOwnSpecialA) && Owns(kOwnSpecialB) ? 4 : -1;
    return -1;
}

int CamLvGetSpKind(int row) {
    const int chr = PlyrGetCurNo();
    // Slots are fixed here: with just the second special, row 3 gives -1 and row 4 gives 3.
    // RowSpKind closes that gap for the page.
    if (row == 3) {
        if (chr == 0 || chr == 2) return 0;
        if (chr == 1) return Owns(kOwnSpecialA) ? 2 : -1;
        return -1;
    }
    if (chr == 0) return Owns(kOwnFlash) ? 1 : -1;
    if (chr == 1) return Owns(kOwnSpecialB) ? 3 : -1;
    return -1;
}

int CamLvSpGetEquip(int row) {
    switch (PlyrGetCurNo()) {
        case 0: return row == 3 ? 1 : Owns(kOwnFlash) ? 1 : 0;
        case 1: return Owns(row == 3 ? kOwnSpecialA : kOwnSpecialB) ? 1 : 0;
        case 2: return row == 3 ? 1 : 0;
        default: return -1;
    }
}

int CamLvGet(int kind) {
    const int chr = PlyrGetCurNo();
    switch (kind) {
        case 0: return PlyrGetCamLvCharge(chr);
        case 1: return PlyrGetCamLvFinder(chr);
        case 2: return PlyrGetCamLvRange(chr);
        case 3:
        case 4: {
            if (chr < 0 || chr > 2) return -1;
            // Must split the same way as CamLvUp: kind 3 is a lens grade for characters 0 and 2
            // but an equipment byte for character 1. If they differed, a purchase would raise a
            // level the page does not read.
            if (kind == 3 && chr != 1) return MenuCamGetLensWrk()->GetGrade(chr);
            const int slot = SpecialLevelSlot(kind);
            return slot < 0 ? -1 : PlyrGetEquipLv(slot);
        }
        default: return 0;
    }
}

void CamLvUp(int kind) {
    const int chr = PlyrGetCurNo();
    switch (kind) {
        case 0: PlyrCamLvChargeUp(chr); return;
        case 1: PlyrCamLvFinderUp(chr); return;
        case 2: PlyrCamLvRangeUp(chr); return;
        case 3:
        case 4: {
            if (chr < 0 || chr > 2) return;
            if (kind == 3 && chr != 1) {
                LENS_WRK* lens = MenuCamGetLensWrk();
                if (lens->GetGrade(chr) < CAM_LV_MAX) lens->GradeUp(chr);
                return;
            }
            const int slot = SpecialLevelSlot(kind);
            if (slot >= 0) EquipLevelUp(slot);
            return;
        }
        default: return;
    }
}

int CamLvGetBase(int kind) {
    const int chr = PlyrGetCurNo();
    if (kind < 0 || kind >= CAM_LV_KIND_NUM || chr < 0 || chr > 2) return 0;
    // Three entries per kind: kind 1 with character 0 is entry 3, a base of 2.
    return cam_lv_base[kind * 3 + chr];
}

int UpCostGet(int character, int id, int level) {
    if (level < 0 || level >= CAM_LV_MAX || character < 0 || character > 2) return 0;
    // Character 1, id 2001, level 1 reads column 1 + 3 + 1 = 5, which is 30000.
    for (const auto& row : up_cost_tbl)
        if (row[0] == id) return row[1 + character * 3 + level];
    // Keeps an unknown id apart from a real cost of 0; MenuCamBuyAsk refuses a negative cost.
    return -1;
}

int CamLvGetCost(int character, int kind, int level) {
    return UpCostGet(character, kind >= 1 && kind <= 4 ? 2000 + kind : 2000, level);
}

LENS_WRK* MenuCamGetLensWrk() { return GetLensWrk(); }
