// The items the characters carry and the rules for gaining, losing and using
// them.
#include "game/ingame/item.h"

#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_mode.h"
#include "game/player/candle_ctrl.h"
#include "game/player/plyr_param.h"
#include "game/player/plyr_dmg.h"
#include "game/player/player.h"
#include "game/sound/snd_ctrl.h"
#include "vantor/vantor_log.h"

int16_t plyr_item_cnt[3][ITEM_NUM];

namespace {

constexpr int kItemLockUse = 20;
constexpr int kItemCandleOil = 17;
constexpr uint32_t kItemHealSe = (6811u << 16) | 6;

bool ItemValid(int item) { return item >= 0 && item < ITEM_NUM; }

// A current character outside 0..2 falls back to 0, so the result can index the counts without a
// further check.
int ItemCurChar() {
    const int c = PlyrGetCurNo();
    return c >= 0 && c < 3 ? c : 0;
}

int ItemMax(int item) { return item_dat[item].max; }

}  // namespace

void AllPlyrItemInit() { std::memset(plyr_item_cnt, 0, sizeof plyr_item_cnt); }

void AllPlyrItemNewGame() {
    for (auto& chr : plyr_item_cnt)
        for (int i = 0; i < ITEM_NUM; ++i)
            if (item_dat[i].kind != ITEM_KIND_SHARED) chr[i] = 0;
}

void AllPlyrItemEnd() {}

int16_t* ItemGetCnt(int item) { return ItemValid(item) ? &plyr_item_cnt[ItemCurChar()][item] : nullptr; }

int ItemSetNum(int item, int n, int all) {
    if (!ItemValid(item)) return 0;
    // Limited as an int before narrowing, so an n of 70000 becomes the maximum rather than a
    // wrapped 16-bit number. The return value compares against the original n and so tells whether
    // it was cut.
    const int16_t v = static_cast<int16_t>(n < 0 ? 0 : n > ItemMax(item) ? ItemMax(item) : n);
    if (all != 0 || item_dat[item].kind == ITEM_KIND_SHARED) {
        for (auto& chr : plyr_item_cnt) chr[item] = v;
    } else {
        plyr_item_cnt[ItemCurChar()][item] = v;
    }
    return v == n ? 1 : 0;
}

int ItemUsePossible(int item, int n) {
    // A number past the table counts as an item held zero times: asking for 0 passes, asking for 1
    // fails. Negative numbers fail whatever n is.
    if (item >= ITEM_NUM) return n <= 0 ? 1 : 0;
    if (item < 0) return 0;
    return *ItemGetCnt(item) >= n ? 1 : 0;
}

int ItemCanUse(int item, int n) { return IsLockTblOn(kItemLockUse) ? 0 : ItemUsePossible(item, n); }

int ItemGetPossible(int item, int n) {
    if (!ItemValid(item)) return 0;
    return *ItemGetCnt(item) + n <= ItemMax(item) ? 1 : 0;
}

int ItemGet(int item, int n) {
    if (!ItemValid(item)) return 0;
    int16_t* cnt = ItemGetCnt(item);
    const int max = ItemMax(item);
    // A full stock is refused with 0, which callers can tell from the -1 of a partial gain: with a
    // maximum of 10, holding 8 and gaining 5 stores 10 and returns -1.
    if (*cnt >= max) return 0;
    const int sum = *cnt + n;
    if (sum < 0) {
        *cnt = 0;
        return -1;
    }
    if (sum > max) {
        *cnt = static_cast<int16_t>(max);
        return -1;
    }
    *cnt = static_cast<int16_t>(sum);
    return 1;
}

int ItemLost(int item, int n) {
    if (!ItemValid(item)) return 0;
    int16_t* cnt = ItemGetCnt(item);
    if (*cnt <= 0) return 0;
    const int diff = *cnt - n;
    const int max = ItemMax(item);
    // Holding 2 and losing 5 stores 0 and returns -1, while holding none has already returned 0.
    if (diff < 0) {
        *cnt = 0;
        return -1;
    }
    // A negative n raises the count, so the upper limit is needed here as well.
    if (diff > max) {
        *cnt = static_cast<int16_t>(max);
        return -1;
    }
    *cnt = static_cast<int16_t>(diff);
    return 1;
}

namespace {

int ItemUseHeal(int item, int n) {
    PLYR_WRK* wrk = PlyrGetCurWrk();
    // Multiplied before dividing, since value / 100 alone would be 0 for anything below 100
    // percent. The fraction is dropped: 30 percent of 255 gives 76.
    const int hp = PlyrMdlGetHpMax(ItemCurChar(), 255) * item_dat[item].value / 100;
    int used = 0;
    while (used < n) {
        // The order matters: PlyrAddHp comes last because it is the step that changes health, so
        // nothing is healed without an item and a character. When it returns 0 the loop ends
        // before the item is taken, and the lock is checked again for each item.
        if (IsLockTblOn(kItemLockUse) || *ItemGetCnt(item) <= 0 || wrk == nullptr || PlyrAddHp(wrk, hp) == 0) break;
        ItemLost(item, 1);
        ++used;
    }
    if (used > 0) SndSePlay(kItemHealSe, 100, 4096, 0, nullptr, 0);
    // Asked for 3 with 2 used gives -1; the sound plays once however many were used.
    return used == 0 ? 0 : used == n ? 1 : -1;
}

int UseByKind(int item, int n) {
    switch (item_dat[item].kind) {
    case ITEM_KIND_FILM:
        // Neither looks at n nor lowers the count itself.
        FilmSetByItem(GetFilmWrk(), item);
        return 1;
    case ITEM_KIND_HEAL:
        return ItemUseHeal(item, n);
    case ITEM_KIND_SPECIAL:
        if (item == kItemCandleOil) {
            CandleControl* candle = GetCandleControl();
            // An unlit candle is lit before its power is filled; one already lit keeps its state
            // and only gets the power.
            if (candle->lit == 0) candle->SetLit(1);
            candle->SetPower(100.0f);
        }
        // Every special item is taken from the stock here, so the result is -1 when n is more than
        // is held, even though the effect has already happened.
        return ItemLost(item, n);
    default:
        return 0;
    }
}

}  // namespace

int ItemUse(int item, int n) {
    // Validity is tested before the count is read, because ItemGetCnt returns null for an invalid
    // number.
    if (IsLockTblOn(kItemLockUse) || !ItemValid(item) || *ItemGetCnt(item) <= 0) return 0;
    const int used = UseByKind(item, n);
    if (used != 0) Vantor_LogPrintf("item: item %d used, %d held\n", item, *ItemGetCnt(item));
    return used;
}

// Gives the numbering of the world field in ITEM_DAT: world 0 becomes 1, world 1 becomes 2, and
// any other value 3, both worlds.
int ItemGetWorldKind(int world) { return world == 0 ? 1 : world == 1 ? 2 : 3; }

int ItemTblIsValid(int table) { return table >= 0 && table < ITEM_TBL_NUM ? 1 : 0; }

int ItemTblReset(int table, int difficulty) {
    if (difficulty < 0 || difficulty > 3 || !ItemTblIsValid(table)) return 0;
    // Both indexes were checked above. The counts are replaced, not added to, and a pair with an
    // invalid item number is skipped by ItemSetNum.
    for (const auto& pair : item_tbl[difficulty][table]) ItemSetNum(pair[0], pair[1], 1);
    return 1;
}

int ItemSaveGet(void** out) {
    *out = plyr_item_cnt;
    return sizeof plyr_item_cnt;
}
