/*
 * Keeps two static records, the story clears with their endings and the state of each extras slot,
 * and moves slots from locked to on sale to bought. Clears, soul-list bonuses and completed
 * missions put slots on sale through Open, which leaves a purchase alone. FinderSlotBuy then
 * checks state and points, marks the slot, applies the grants and takes the price. The save
 * functions hand out the address and size of the live records, so the struct layouts are also the
 * saved layouts.
 */
#include "game/outgame/finder.h"

#include <algorithm>

#include "game/ingame/ingame_wrk.h"
#include "game/ingame/soul_list.h"
#include "game/menu/doc_flag.h"
#include "game/outgame/mission.h"
#include "game/photo/photo_mode.h"

// Both ends are inclusive, and the rows cover slots 0 to 32 without a gap.
const int16_t finder_slot_group[FINDER_SLOT_GROUP_NUM][2] = {{0, 9}, {10, 23}, {24, 24}, {25, 25}, {26, 28}, {29, 32}};

// Indexed by slot number, so the rows must keep the order that finder_slot_group and the slot
// lists below rely on.
const START_MENU_BONUS start_menu_bonus[FINDER_SLOT_NUM] = {
    {0, 5000},  {0, 10000}, {0, 20000}, {0, 30000}, {1, 5000},   {1, 10000},  {1, 20000},  // costumes
    {1, 30000}, {2, 10000}, {2, 20000},
    {0, 3000},  {0, 6000},  {0, 9000},  {0, 12000}, {1, 3000},   {1, 6000},   {1, 9000},  // accessories
    {1, 12000}, {2, 3000},  {2, 6000},  {2, 9000},  {2, 12000},  {3, 3000},   {3, 9000},
    {4, 5000},  {4, 5000},                                                               // galleries
    {5, 30000}, {5, 30000}, {5, 15000},                                                  // lenses 2, 3, 5
    {5, 5000},  {5, 10000}, {5, 100000}, {5, 100000},                                    // functions 5-8
};

namespace {

constexpr int kTitleItemHard = 2;
constexpr int kTitleItemNightmare = 3;

// These three lists, slot 31 in Clear and the slots in the two FinderSlotOpenBy functions together
// name each of the 33 slots exactly once.
const int kFirstClearSlots[] = {0, 4, 8, 10, 14, 18, 22, 28, 29};
const int kSecondClearSlots[] = {1, 5, 9, 11, 15, 19};
const int kThirdClearSlots[] = {2, 6, 12, 16, 20, 23};

// What a bought camera extra grants: a camera function or a lens for
// characters 0 and 2, and its document.
struct BoughtGrant {
    int slot;
    int func;  // -1 a lens
    int lens;
    int doc;
};
// Each row is tested against its own slot, so row order is free. A row with func -1 grants its
// lens instead.
const BoughtGrant kBoughtGrants[] = {
    {29, 5, -1, 100}, {30, 6, -1, 101}, {31, 7, -1, 102}, {32, 8, -1, 103},
    {26, -1, 2, 90},  {27, -1, 3, 91},  {28, -1, 5, 94},
};

bool SlotValid(int slot) { return slot >= 0 && slot < FINDER_SLOT_NUM; }

template <size_t N>
void OpenSlots(const int (&slots)[N]) {
    for (int s : slots) GetFinderSlotWrk()->Open(s);
}

}  // namespace

// --- Clear record --------------------------------------------------------------

FINDER_STATE_WRK* GetFinderStateWrk(void) {
    static FINDER_STATE_WRK wrk{};
    return &wrk;
}

void FINDER_STATE_WRK::Init() { *this = FINDER_STATE_WRK{}; }

int FINDER_STATE_WRK::GetClearTotal() const { return clear[0] + clear[1] + clear[2] + clear[3]; }

void FINDER_STATE_WRK::AddClear(int kind) {
    if (kind < 0 || kind > 3) return;
    // The sum is made as int and clamped before it is narrowed, so a count of 99 stays at 99.
    clear[kind] = int8_t(std::clamp(int(clear[kind]) + 1, 0, CLEAR_COUNT_MAX));
}

void FINDER_STATE_WRK::SlotOpenFirstClear() {
    TitleMenuItemOpenSet(kTitleItemHard, 1);
    OpenSlots(kFirstClearSlots);
}

// The clear is counted before the total is read, so the very first one sees a total of 1. The
// lists are opened again on later clears, which is harmless because Open changes nothing on a slot
// already on sale or bought.
void FINDER_STATE_WRK::Clear(int kind) {
    AddClear(kind);
    const int total = GetClearTotal();
    SlotOpenFirstClear();
    if (kind == DIFFICULTY_HARD) TitleMenuItemOpenSet(kTitleItemNightmare, 1);
    if (kind == DIFFICULTY_NIGHTMARE) GetFinderSlotWrk()->Open(31);
    if (total >= 2) OpenSlots(kSecondClearSlots);
    if (total >= 3) OpenSlots(kThirdClearSlots);
}

bool FinderStateHasAny(void) { return GetFinderStateWrk()->GetClearTotal() > 0; }

int FinderStateSaveGet(void** out) {
    *out = GetFinderStateWrk();
    return sizeof(FINDER_STATE_WRK);
}

// --- Extras slots --------------------------------------------------------------

FINDER_SLOT_WRK* GetFinderSlotWrk() {
    static FINDER_SLOT_WRK wrk{};
    return &wrk;
}

void FINDER_SLOT_WRK::Init() { *this = FINDER_SLOT_WRK{}; }

void FINDER_SLOT_WRK::Set(int s, int state) {
    // The states are ordered 0, 1, 2, so a slot can move up here but not back; SetForce is the way
    // to lower one.
    if (SlotValid(s) && state >= slot[s]) slot[s] = state;
}

void FINDER_SLOT_WRK::SetForce(int s, int state) {
    if (SlotValid(s)) slot[s] = state;
}

void FINDER_SLOT_WRK::SetSub(int s, int state, int force) {
    if (force) SetForce(s, state);
    else Set(s, state);
}

// Group 4 spans slots 26 to 28, for example, so its result lies between 0 and 3. An unknown group
// counts as 0.
int FINDER_SLOT_WRK::Count(int group, int state) const {
    if (group < 0 || group >= FINDER_SLOT_GROUP_NUM) return 0;
    int n = 0;
    for (int s = finder_slot_group[group][0]; s <= finder_slot_group[group][1]; ++s)
        if (slot[s] == state) ++n;
    return n;
}

void FINDER_SLOT_WRK::Open(int s) {
    if (SlotValid(s) && (slot[s] == FINDER_SLOT_LOCKED || slot[s] == FINDER_SLOT_OPEN)) slot[s] = FINDER_SLOT_OPEN;
}

int FINDER_SLOT_WRK::Get(int s) const { return SlotValid(s) ? slot[s] : FINDER_SLOT_LOCKED; }

int FinderSlotSaveGet(void** out) {
    *out = GetFinderSlotWrk();
    return sizeof(FINDER_SLOT_WRK);
}

// Each bonus is tested on its own, so several reached since the last call open together.
void FinderSlotOpenByCount() {
    FINDER_SLOT_WRK* w = GetFinderSlotWrk();
    if (SoulListBonusIsReached(0)) {
        w->Open(24);
        w->Open(25);
    }
    if (SoulListBonusIsReached(1)) w->Open(30);
    if (SoulListBonusIsReached(2)) w->Open(26);
    if (SoulListBonusIsReached(3)) {
        w->Open(13);
        w->Open(17);
        w->Open(21);
    }
}

void FinderSlotOpenByMission() {
    FINDER_SLOT_WRK* w = GetFinderSlotWrk();
    if (MissionIsComplete(0)) {
        w->Open(3);
        w->Open(7);
        w->Open(27);
    }
    if (MissionIsComplete(1)) w->Open(32);
}

// Walks the whole grant table instead of taking one slot, so it can rebuild the grants from the
// slot states alone.
void StartMenuOptionApplyBought() {
    const FINDER_SLOT_WRK* w = GetFinderSlotWrk();
    LENS_WRK* lens = GetLensWrk();
    for (const BoughtGrant& g : kBoughtGrants) {
        if (w->Get(g.slot) != FINDER_SLOT_BOUGHT) continue;
        if (g.func >= 0) {
            if (!lens->HaveFunc(g.func)) lens->AddFunc(g.func);
        } else {
            for (int chr : {0, 2}) lens->AddHave(g.lens, chr);
        }
        DocFlagSet(g.doc);
    }
}

int FinderSlotCanPay(int slot) {
    if (slot < 0 || slot >= FINDER_SLOT_NUM) return 0;
    // The points pass through int32_t, so a total of 0x80000000 or more turns negative and covers
    // no price in the table. The comparison itself is made in 64 bits.
    const int64_t points = int32_t(IngameWrkGetPoint());
    const int64_t price = start_menu_bonus[slot].price;
    return price >= 0 && points >= price ? 1 : 0;
}

int FinderSlotBuy(int slot) {
    FINDER_SLOT_WRK* w = GetFinderSlotWrk();
    // Get reports a slot outside the table as locked, so a bad number is refused here before it
    // can index the price list.
    if (w->Get(slot) != FINDER_SLOT_OPEN || !FinderSlotCanPay(slot)) return 0;
    // The slot must be marked first, because StartMenuOptionApplyBought grants nothing for a slot
    // that does not yet read as bought.
    w->SetForce(slot, FINDER_SLOT_BOUGHT);
    StartMenuOptionApplyBought();
    // FinderSlotCanPay has already established that the price is not negative and the points cover
    // it, so the cast keeps its value.
    IngameWrkSubPoint(uint32_t(start_menu_bonus[slot].price));
    return 1;
}

// Entries 0 and 1 need their slot bought, not merely on sale; 2 and 3 follow the endings seen.
int StartMenuGalleryIsOpen(int entry) {
    switch (entry) {
    case 0: return GetFinderSlotWrk()->Get(24) == FINDER_SLOT_BOUGHT;
    case 1: return GetFinderSlotWrk()->Get(25) == FINDER_SLOT_BOUGHT;
    case 2: return GetFinderStateWrk()->ending0 != 0;
    case 3: return GetFinderStateWrk()->ending1 != 0;
    case 4:
    case 5: return 1;
    default: return 0;
    }
}
