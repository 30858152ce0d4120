/*
 * Sorts each photograph into a damage reaction and answers questions about the ghosts in ene_wrk.
 * Two flags carry a large recoil from one shot to the next: ENE_FLG_NEXT_BIG makes the next
 * eligible shot start one, and ENE_FLG_BIG_REACT marks it as running until a shot without a
 * shutter chance ends it. EneLevelByDmgReact reads dmg_react, so it belongs after EneDmgReactSet.
 */
#include "game/enemy/ene_react.h"

#include <cmath>

#include "game/enemy/ene_step.h"
#include "game/photo/photo_mode.h"
#include "game/system/sys_wrk.h"

namespace {

bool Living(const ENE_WRK& e) { return e.state == 3 && e.hp != 0; }

void SlowDown(ENE_WRK* wrk, int8_t lens) {
    // 100 to 120 is the ratio of 50 to 60 Hz, which keeps the slowdown equally long on PAL.
    if (lens == 0 || lens == 1) EneSetStepReq(wrk, GetPALMode() ? 100 : 120, 0.7f);
}

void Large(ENE_WRK* wrk) {
    wrk->dmg_react = 3;
    wrk->flags &= ~ENE_FLG_NEXT_BIG;
    wrk->flags |= ENE_FLG_BIG_REACT;
}

}  // namespace

void EneDmgReactSet(ENE_WRK* wrk, int8_t lens) {
    wrk->flags |= ENE_FLG_HIT;
    const bool real = GetPhotoModeWrk()->GetMode() == PHOTO_MODE_REAL;
    // Lens numbers from 128 up arrive as negative int8_t values; they skip the selection rate test
    // but not the photo mode test.
    if (static_cast<uint8_t>(lens) >= 128) {
        if (real) {
            wrk->dmg_react = 0;
            return;
        }
    } else if (GetLensWrk()->GetSelRate() == 0.0f || real) {
        wrk->dmg_react = 0;
        return;
    }
    // Lens 4 starts a large recoil by itself, unless data flag 0x200 forbids it or one is already
    // running or due.
    if (lens == 4 && !(wrk->dat_flags & 0x200) && !(wrk->flags & (ENE_FLG_BIG_REACT | ENE_FLG_NEXT_BIG))) {
        Large(wrk);
        return;
    }
    // The cap is tested before the running recoil, so a capped ghost gets the small recoil even
    // then.
    if (wrk->flags & ENE_FLG_REACT_CAP) {
        wrk->dmg_react = 2;
        return;
    }
    const bool chance = (wrk->flags & (ENE_FLG_CHANCE1 | ENE_FLG_CHANCE2)) != 0;
    if (wrk->flags & ENE_FLG_BIG_REACT) {
        if (chance) {
            SlowDown(wrk, lens);
            wrk->dmg_react = 4;
            wrk->flags &= ~ENE_FLG_NEXT_BIG;
        } else {
            wrk->dmg_react = 5;
            wrk->flags &= ~(ENE_FLG_CHANCE1 | ENE_FLG_CHANCE2 | ENE_FLG_BIG_REACT);
        }
        return;
    }
    if (wrk->flags & ENE_FLG_NEXT_BIG) {
        SlowDown(wrk, lens);
        Large(wrk);
        return;
    }
    wrk->dmg_react = chance ? 2 : 0;
}

// Counts the length of a chain: reactions 3, 4, 4 give levels 1, 2, 3. Call it once per reaction,
// since each call at 4 or 5 adds one.
void EneLevelByDmgReact(ENE_WRK* wrk) {
    if (wrk->dmg_react < 4) {
        wrk->react_level = 1;
    } else {
        ++wrk->react_level;
    }
}

bool EneIsDmgReactBig(const ENE_WRK* wrk) { return wrk->dmg_react >= 3 && wrk->dmg_react <= 5; }

bool EneAnyDmgReactBig() {
    for (const ENE_WRK& e : ene_wrk) {
        if (Living(e) && EneIsDmgReactBig(&e)) return true;
    }
    return false;
}

int ShutterChanceChk() {
    for (const ENE_WRK& e : ene_wrk) {
        if (!Living(e) || (e.dat_flags & 0x100)) continue;
        const uint64_t f = e.flags_prev;
        if (f & (ENE_FLG_NO_DAMAGE | ENE_FLG_WARP)) continue;
        // The second level is tested first, but an earlier slot offering level 1 still wins over a
        // later one offering level 2.
        if ((f & ENE_FLG_IN_RANGE) && (f & ENE_FLG_CHANCE2)) return 2;
        if ((f & ENE_FLG_IN_RANGE) && (f & ENE_FLG_CHANCE1)) return 1;
    }
    return 0;
}

int EneHpRateCeil(const ENE_WRK* wrk) {
    if (wrk->hp_max == 0) return 0;
    // 150 points of 100 give 2; a single point still gives 1.
    return static_cast<int>(std::ceil(static_cast<float>(wrk->hp) / static_cast<float>(wrk->hp_max)));
}

int EneIsAnyAlive() {
    for (const ENE_WRK& e : ene_wrk) {
        if (Living(e)) return 1;
    }
    return 0;
}

int EneGetMinLevel() {
    int8_t level = 3;
    for (const ENE_WRK& e : ene_wrk) {
        if (!Living(e)) continue;
        // Ghosts other than kind 1, or without a selection record, count as level 1; with no
        // living ghost the result stays 3.
        int8_t l = 1;
        if (e.kind == 1 && e.rg_info.sel != nullptr) l = static_cast<int8_t>(e.rg_info.sel->level);
        if (l < level) level = l;
    }
    return level;
}

void EneFlagReq(uint8_t type, uint8_t skip) {
    if (type == 0) {
        for (ENE_WRK& e : ene_wrk) {
            // Slots are not checked for state here, and a ghost hidden without the mark (type 2)
            // stays hidden.
            if (e.flags & ENE_FLG_HIDE_MARK) e.flags &= ~(ENE_FLG_HIDE | ENE_FLG_HIDE_MARK);
        }
        return;
    }
    if (type > 3) return;
    const uint64_t bits = (type & 1 ? uint64_t(ENE_FLG_HIDE_MARK) : 0) | (type & 2 ? uint64_t(ENE_FLG_HIDE) : 0);
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        if (ene_wrk[i].state != 3 || (i < 8 && ((skip >> i) & 1))) continue;
        ene_wrk[i].flags |= bits;
    }
}
