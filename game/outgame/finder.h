// The clear record and the extras slots: how often the story was cleared on
// each difficulty, which endings were seen, and which of the 33 extras are
// locked, on sale or bought; the rules that put extras on sale, the price
// list, what a bought extra grants, the clear rank and the clear rewards.
// Both records are saved with the game. Game thread only.
#pragma once

#include <cstdint>

#include "game/common/play_time.h"

constexpr int FINDER_SLOT_NUM = 33;
constexpr int FINDER_SLOT_GROUP_NUM = 6;
constexpr int CLEAR_COUNT_MAX = 99;
constexpr int CLEAR_RANK_NUM = 5;
constexpr int CLEAR_REWARD_NUM = 10;

enum : int { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL = 1, DIFFICULTY_HARD = 2, DIFFICULTY_NIGHTMARE = 3 };

struct FINDER_STATE_WRK {
    int8_t clear[4];     // story clears per difficulty, Easy .. Nightmare, 0..99
    int32_t ending0;     // 1 once the story was cleared with ending 0
    int32_t ending1;     // 1 once the story was cleared with ending 1
    int32_t clear_save;  // set at every story clear

    void Init();  // clears the whole record
    // Counts a clear on difficulty `kind` (0..3) and opens what it opens.
    void Clear(int kind);
    // Only the count of Clear. A kind outside 0..3 counts nothing.
    void AddClear(int kind);
    int GetClearTotal() const;
    // The first-clear rule: the Hard difficulty and nine slots open.
    void SlotOpenFirstClear();
};
static_assert(sizeof(FINDER_STATE_WRK) == 16);

// The one record, all 0 on first use.
FINDER_STATE_WRK* GetFinderStateWrk(void);
// True when the total clear count is above 0.
bool FinderStateHasAny(void);
int FinderStateSaveGet(void** out);  // the clear record, 16 bytes

enum : int32_t { FINDER_SLOT_LOCKED = 0, FINDER_SLOT_OPEN = 1, FINDER_SLOT_BOUGHT = 2 };

struct FINDER_SLOT_WRK {
    int32_t slot[FINDER_SLOT_NUM];

    void Init();  // every slot locked
    // Stores the state unless it is below the slot's current one.
    void Set(int slot, int state);
    void SetForce(int slot, int state);
    void SetSub(int slot, int state, int force);
    // Slots of row `group` of finder_slot_group that hold `state`.
    int Count(int group, int state) const;
    // Puts the slot on sale unless it is bought.
    void Open(int slot);
    int Get(int slot) const;  // the state, 0 outside 0..32
};
static_assert(sizeof(FINDER_SLOT_WRK) == 132);

FINDER_SLOT_WRK* GetFinderSlotWrk();
int FinderSlotSaveGet(void** out);  // the 33 slots, 132 bytes

// {first slot, last slot}: costumes, accessories, gallery A, gallery B,
// lenses, camera functions.
extern const int16_t finder_slot_group[FINDER_SLOT_GROUP_NUM][2];

// One extra of the points shop: the preview kind (0-2 a character, 3 the
// cat, 4 gallery, 5 camera) and its price in points.
struct START_MENU_BONUS {
    int16_t kind;
    int32_t price;
};
extern const START_MENU_BONUS start_menu_bonus[FINDER_SLOT_NUM];

// The ghost-list and the mission opening rules, run when the start menu,
// its top page or the points shop is entered.
void FinderSlotOpenByCount();
void FinderSlotOpenByMission();
// Grants what every bought lens and camera-function slot carries; repeating
// it grants nothing new.
void StartMenuOptionApplyBought();
// Whether the points, taken as signed, cover the price of slot `slot` (0 for
// a slot outside the table or a negative price). The shop's choice and the
// purchase ask the same question.
int FinderSlotCanPay(int slot);
// Buys slot `slot` when it is on sale and FinderSlotCanPay: the slot is
// bought, its grant applied and the price paid. 1 when bought; a refused
// purchase changes nothing.
int FinderSlotBuy(int slot);
// Whether gallery entry 0..5 can be chosen.
int StartMenuGalleryIsOpen(int entry);

// The clear rank 0 (best) .. 5 of a play time.
extern const PLAY_TIME clear_rank_time[CLEAR_RANK_NUM];
int ClearRankGet(const PLAY_TIME* time);

// The clear rewards: {reward, message of group 91}, ended by -1.
extern const int16_t game_clear_reward_tbl[CLEAR_REWARD_NUM + 1][2];
// Whether the Hard and Nightmare difficulties were open before this clear.
extern int32_t clear_item2_opened;
extern int32_t clear_item3_opened;
void ClearRewardSetOpened(int hard_was_open, int nightmare_was_open);
int ClearRewardIsOpen(int reward);
int ClearRewardAny(int first, int last);
int ClearRewardCount(int first, int last);
