// Branch jobs on the ghost's own state, the job timers, the byte registers,
// the outside request, the player's state, the candle, the tattoo event and
// chance; and the branch table itself.
#include "game/enemy/ene_job_brnch.h"

#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_job_cont.h"
#include "game/enemy/ene_react.h"
#include "game/ingame/tattoo_event.h"
#include "game/map/map_camera.h"
#include "game/map/map_camera_approach.h"
#include "game/player/player.h"
#include "game/player/plyr_dmg.h"
#include "game/player/candle_ctrl.h"
#include "game/player/plyr_wrk.h"
#include "game/system/sys_wrk.h"

EneActJob ene_job_brnch_tbl[54] = {
    EJobB00, EJobB01, EJobB02, EJobB03, EJobB04, EJobB05, EJobB06, EJobB07,  // 0xA0
    EJobB06, EJobB09, EJobB0A, EJobB0B, EJobB0C, EJobB0D, EJobB0E, EJobB0F,  // 0xA8
    EJobB10, EJobB11, EJobB12, EJobB13, EJobB14, EJobB15, EJobB16, EJobB17,  // 0xB0
    EJobB18, EJobB19, EJobB1A, EJobB1B, EJobB1C, EJobB1D, EJobB1E, EJobB1F,  // 0xB8
    EJobB20, EJobB21, EJobB22, EJobB23, EJobB24, EJobB25, EJobB26, EJobB27,  // 0xC0
    EJobB28, EJobB29, EJobB2A, EJobB2B, EJobB2C, EJobB2D, EJobB2E, EJobB2F,  // 0xC8
    EJobB30, EJobB31, EJobB32, EJobB33, EJobB34, nullptr,                    // 0xD0
};

namespace {

constexpr uint64_t kBrPhotographed = 1ull << 34;
constexpr uint64_t kBrOnFinder = 1ull << 9;

// Reads the target of a job without further operands and branches.
void BrOnly(ENEALG_WRK* a, bool (*test)(ENEALG_WRK*)) {
    uint16_t t;
    if (!EneAlgRead16(a, &t)) return;
    EneBranch(a, test(a), t);
}

// Reads a byte and the target and branches on the byte.
void BrByte(ENEALG_WRK* a, bool (*test)(ENEALG_WRK*, uint8_t)) {
    uint8_t v;
    uint16_t t;
    if (!EneAlgRead8(a, &v) || !EneAlgRead16(a, &t)) return;
    EneBranch(a, test(a, v), t);
}

// A countdown polled once per pass: true at or below 0, else one less.
bool BrCountdown(float* cnt) {
    if (*cnt <= 0.0f) return true;
    *cnt -= 1.0f;
    return false;
}

ENE_WRK* BrGhost(ENEALG_WRK* a) { return EneAlgGhost(a); }

}  // namespace

void EneBranch(ENEALG_WRK* a, bool jump, uint16_t target) {
    EneAlgDone(a);
    if (jump) EneAlgJump(a, target);
}

int EneRandPercent() { return static_cast<int>(EneRandFraction() * 98.0f + 1.0f); }

int EneBarPercent(const ENE_WRK* w) {
    if (w->hp_max == 0) return 0;
    const int bars = EneHpRateCeil(w);
    return (w->hp - (bars - 1) * w->hp_max) * 100 / w->hp_max;
}

// 0xA2 hit points at or below p percent.
void EJobB02(ENEALG_WRK* a) {
    BrByte(a, [](ENEALG_WRK* a, uint8_t p) { return p * BrGhost(a)->hp_max / 100 >= BrGhost(a)->hp; });
}

// 0xA3 hit points at or above p percent.
void EJobB03(ENEALG_WRK* a) {
    BrByte(a, [](ENEALG_WRK* a, uint8_t p) { return BrGhost(a)->hp >= p * BrGhost(a)->hp_max / 100; });
}

// 0xA6 and 0xA8 always.
void EJobB06(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK*) { return true; });
}

// 0xA7 the motion reached its end this frame.
void EJobB07(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK* a) { return (BrGhost(a)->flags & ENE_FLG_ANIME_END) != 0; });
}

// 0xA9 the hold time is spent.
void EJobB09(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK* a) { return BrGhost(a)->hold_time <= 0.0f; });
}

// 0xAA countdown on cnt[0].
void EJobB0A(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK* a) { return BrCountdown(&a->cnt[0]); });
}

// 0xAB countdown on cnt[i]; a timer outside 0-2 never jumps.
void EJobB0B(ENEALG_WRK* a) {
    BrByte(a, [](ENEALG_WRK* a, uint8_t i) { return i < 3 && BrCountdown(&a->cnt[i]); });
}

// 0xAC by the damage reaction.
void EJobB0C(ENEALG_WRK* a) {
    uint16_t t[4];
    for (uint16_t& v : t) {
        if (!EneAlgRead16(a, &v)) return;
    }
    if (!EneAlgSkip(a, 2)) return;
    switch (BrGhost(a)->dmg_react) {
        case 0: case 1: return EneBranch(a, true, t[0]);
        case 2: return EneBranch(a, true, t[1]);
        case 5: return EneBranch(a, true, t[2]);
        case 3: case 4: return EneBranch(a, true, t[3]);
        default: return EneBranch(a, false, 0);
    }
}

// 0xAF the hold is over or the player is held by another slot.
void EJobB0F(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK* a) {
        const PLYR_WRK* pl = PlyrGetCurWrk();
        return BrGhost(a)->hold_time <= 0.0f || (pl != nullptr && pl->hold_ene != a->slot_no);
    });
}

// 0xB0 chance of about p in 98.
void EJobB10(ENEALG_WRK* a) {
    BrByte(a, [](ENEALG_WRK*, uint8_t p) { return p >= EneRandPercent(); });
}

// 0xB1 the opposite chance.
void EJobB11(ENEALG_WRK* a) {
    BrByte(a, [](ENEALG_WRK*, uint8_t p) { return EneRandPercent() >= p; });
}

// 0xB2 release the pinned camera and jump.
void EJobB12(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK*) {
        MapCamCutFinCamera();
        return true;
    });
}

// 0xB3 the battle has lasted more than s seconds.
void EJobB13(ENEALG_WRK* a) {
    uint16_t s, t;
    if (!EneAlgRead16(a, &s) || !EneAlgRead16(a, &t)) return;
    const PLYR_WRK* pl = PlyrGetCurWrk();
    const uint64_t frames = uint64_t{s} * (GetPALMode() ? 25u : 30u);
    EneBranch(a, pl != nullptr && frames < pl->battle_cnt, t);
}

// 0xB4 the player has dealt more than n damage in this battle.
void EJobB14(ENEALG_WRK* a) {
    uint16_t n, t;
    if (!EneAlgRead16(a, &n) || !EneAlgRead16(a, &t)) return;
    const PLYR_WRK* pl = PlyrGetCurWrk();
    EneBranch(a, pl != nullptr && uint64_t{n} < pl->battle_aux, t);
}

// 0xBB photographed by the current shot; pauses one frame either way.
void EJobB1B(ENEALG_WRK* a) {
    uint16_t t;
    if (!EneAlgRead16(a, &t)) return;
    EneBranch(a, (BrGhost(a)->flags & kBrPhotographed) != 0, t);
    if (a->wait != ENE_ALG_HALT) a->wait = 1.0f;
}

// 0xBC a kind-2 ghost's time is up: by its motion's end when its duration
// is negative, else by the countdown on cnt[0].
void EJobB1C(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK* a) {
        const ENE_WRK* w = BrGhost(a);
        if (w->kind != 2 || w->dat2 == nullptr) return false;
        if (EneDatGet<int16_t>(w->dat2, ENE_DAT2_TIME) < 0) return (w->flags & ENE_FLG_ANIME_END) != 0;
        return BrCountdown(&a->cnt[0]);
    });
}

// 0xBE the outside request, consumed whatever its value.
void EJobB1E(ENEALG_WRK* a) {
    uint16_t t1, t2;
    if (!EneAlgRead16(a, &t1) || !EneAlgRead16(a, &t2)) return;
    const uint8_t req = a->act_req;
    a->act_req = 0;
    if (req == 1 || req == 0xF0) return EneBranch(a, true, t1);
    EneBranch(a, req == 2, t2);
}

// 0xBF the player is not held by this ghost; ends the approach camera.
void EJobB1F(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK* a) {
        if (PlyrIsHeldBy(BrGhost(a))) return false;
        EndPlyrApproachCameraCtrl();
        return true;
    });
}

// 0xC0 compare a register; a register outside 0-1 never jumps.
void EJobB20(ENEALG_WRK* a) {
    uint8_t ge, i, v;
    uint16_t t;
    if (!EneAlgRead8(a, &ge) || !EneAlgRead8(a, &i) || !EneAlgRead8(a, &v) || !EneAlgRead16(a, &t)) return;
    bool jump = false;
    if (i < 2) jump = ge != 0 ? a->reg[i] >= v : v >= a->reg[i];
    EneBranch(a, jump, t);
}

namespace {
bool BrPlayerMoveFlags(uint64_t mask) {
    const PLYR_WRK* pl = PlyrGetCurWrk();
    return pl != nullptr && (pl->move_flags & mask) != 0;
}
}  // namespace

// 0xC2 the player moves with the camera raised.
void EJobB22(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK*) { return BrPlayerMoveFlags(0xE); });
}

// 0xC3 bit 0 of the player's action flags.
void EJobB23(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK*) { return BrPlayerMoveFlags(0x1); });
}

// 0xC6 - 0xC9 hit-point bars and the percentage left in the current bar;
// both are 0 for a ghost without a maximum.
void EJobB26(ENEALG_WRK* a) {
    BrByte(a, [](ENEALG_WRK* a, uint8_t v) { return v >= EneHpRateCeil(BrGhost(a)); });
}

void EJobB27(ENEALG_WRK* a) {
    BrByte(a, [](ENEALG_WRK* a, uint8_t v) { return EneHpRateCeil(BrGhost(a)) >= v; });
}

void EJobB28(ENEALG_WRK* a) {
    BrByte(a, [](ENEALG_WRK* a, uint8_t p) { return p >= EneBarPercent(BrGhost(a)); });
}

void EJobB29(ENEALG_WRK* a) {
    BrByte(a, [](ENEALG_WRK* a, uint8_t p) { return EneBarPercent(BrGhost(a)) >= p; });
}

// 0xCA the candle is out (lit 0) or burning.
void EJobB2A(ENEALG_WRK* a) {
    BrByte(a, [](ENEALG_WRK*, uint8_t lit) {
        CandleControl* c = GetCandleControl();
        if (c == nullptr) return false;
        const bool out = c->IsOut() != 0;
        return lit == 0 ? out : !out;
    });
}

// 0xCB motion flag 1 of the model.
void EJobB2B(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK* a) { return (BrGhost(a)->flags & ENE_FLG_ANIME_FLAG1) != 0; });
}

// 0xCD the player is in finder mode.
void EJobB2D(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK*) {
        const PLYR_WRK* pl = PlyrGetCurWrk();
        return pl != nullptr && (pl->flags & PLYR_FLG_FINDER) != 0;
    });
}

// 0xCE the player's status is s.
void EJobB2E(ENEALG_WRK* a) {
    BrByte(a, [](ENEALG_WRK*, uint8_t s) { return PlyrGetCurWrk() != nullptr && PlyrStatusIs(s) != 0; });
}

// 0xCF the alpha factor is v.
void EJobB2F(ENEALG_WRK* a) {
    BrByte(a, [](ENEALG_WRK* a, uint8_t v) { return BrGhost(a)->alpha_fac == v; });
}

// 0xD1 on screen inside the finder frame.
void EJobB31(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK* a) { return (BrGhost(a)->flags & kBrOnFinder) != 0; });
}

// 0xD2 the player is dying.
void EJobB32(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK*) {
        const PLYR_WRK* pl = PlyrGetCurWrk();
        return pl != nullptr && pl->mode == PLYR_MODE_DEATH;
    });
}

// 0xD3 the tattoo event is in its late steps.
void EJobB33(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK*) { return TattooEvIsLate() != 0; });
}

// 0xD4 no tattoo event runs.
void EJobB34(ENEALG_WRK* a) {
    BrOnly(a, [](ENEALG_WRK*) { return TattooEvIsIdle() != 0; });
}
