// The clear rank of a play time and the rewards the game-clear results show.
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/finder.h"
#include "game/outgame/GameClear.h"

// Rows must ascend, because ClearRankGet stops at the first limit that the time does not exceed
// and returns that row's index.
const PLAY_TIME clear_rank_time[CLEAR_RANK_NUM] = {
    {3, 30, 0, 99}, {4, 0, 0, 99}, {6, 0, 0, 99}, {10, 0, 0, 99}, {15, 0, 0, 99},
};

const int16_t game_clear_reward_tbl[CLEAR_REWARD_NUM + 1][2] = {
    {0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, 9}, {5, 11}, {6, 12}, {7, 13}, {8, 14}, {9, 10}, {-1, -1},
};

int32_t clear_item2_opened = 0;
int32_t clear_item3_opened = 0;

// PlayTimeMax returns one of its two pointers, so comparing addresses shows whether the limit is
// the larger. A time of {3, 45, 0, 0} exceeds row 0 but not row 1 and gets rank 1. Null, or a time
// above the last row, gives 5.
int ClearRankGet(const PLAY_TIME* time) {
    if (time == nullptr) return CLEAR_RANK_NUM;
    for (int rank = 0; rank < CLEAR_RANK_NUM; ++rank)
        if (PlayTimeMax(&clear_rank_time[rank], time) == &clear_rank_time[rank]) return rank;
    return CLEAR_RANK_NUM;
}

// Take these values before FINDER_STATE_WRK::Clear runs, since that call itself opens both
// difficulties.
void ClearRewardSetOpened(int hard_was_open, int nightmare_was_open) {
    clear_item2_opened = hard_was_open;
    clear_item3_opened = nightmare_was_open;
}

int ClearRewardIsOpen(int reward) {
    const FINDER_STATE_WRK* w = GetFinderStateWrk();
    // The tests against 1 expect the current clear to be counted already.
    const int total = w->GetClearTotal();
    const int difficulty = IngameWrkGetDifficulty(1);
    switch (reward) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: return total == 1;
    case 5: return total == 1 && !clear_item2_opened;
    case 6: return !clear_item3_opened && difficulty == DIFFICULTY_HARD && w->clear[DIFFICULTY_HARD] == 1;
    case 7: return w->ending0 != 0 && !GameClearGetKeptFinderFlag(0);
    case 8: return w->ending1 != 0 && !GameClearGetKeptFinderFlag(1);
    case 9:
        // Clears one to three each put slots on sale, and so does a Nightmare clear, so a first
        // Nightmare clear still counts when the total is 4 or more.
        return (total >= 1 && total <= 3) ||
               (difficulty == DIFFICULTY_NIGHTMARE && w->clear[DIFFICULTY_NIGHTMARE] == 1);
    default: return 0;
    }
}

int ClearRewardCount(int first, int last) {
    int n = 0;
    for (int r = first; r <= last; ++r)
        if (r >= 0 && r < CLEAR_REWARD_NUM && ClearRewardIsOpen(r)) ++n;
    return n;
}

int ClearRewardAny(int first, int last) { return ClearRewardCount(first, last) > 0; }
