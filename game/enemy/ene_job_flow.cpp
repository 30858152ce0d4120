// Control jobs that steer the script: jumps, waits, calls, the end, timers,
// registers, messages, linked ghosts and the route jobs.
#include "game/enemy/ene_job_cont.h"

#include "game/common/utility.h"
#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_anime.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_frame.h"
#include "game/enemy/ene_link.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_route.h"
#include "game/enemy/ene_slot.h"
#include "game/enemy/random_ghost.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/sound3d.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_rand.h"

uint16_t ene_job_jump[ENE_WRK_MAX];

float EneRandFraction() { return static_cast<float>(Vantor_Rand()) / 2147483520.0f; }

int EneRandPick(int n) {
    const int v = GetRandValIByF(n);
    return v >= n ? n - 1 : v;
}

// Divided by 1.2 in double precision: 30 frames give 25, not 24.99.
float EneScaled(float frames) { return static_cast<float>(frames / (GetPALMode() ? 1.2 : 1.0)); }

// 0x00 jump.
void EJobC00(ENEALG_WRK* a) {
    uint16_t t;
    if (!EneAlgRead16(a, &t)) return;
    EneAlgDone(a);
    EneAlgJump(a, t);
}

// 0x01 wait n frames, scaled.
void EJobC01(ENEALG_WRK* a) {
    if (a->job_step != 0) return EneAlgDone(a);
    uint8_t n;
    if (!EneAlgRead8(a, &n)) return;
    const int w = static_cast<int>(EneScaled(n)) % 256;
    a->wait = w == 0 ? 1.0f : static_cast<float>(w);
    a->job_step = 1;
}

// 0x02 delayed jump: one frame's pause, then the jump.
void EJobC02(ENEALG_WRK* a) {
    if (a->job_step != 0) {
        EneAlgDone(a);
        EneAlgJump(a, ene_job_jump[a->slot_no % ENE_WRK_MAX]);
        return;
    }
    uint16_t t;
    if (!EneAlgRead16(a, &t)) return;
    ene_job_jump[a->slot_no % ENE_WRK_MAX] = t;
    a->job_step = 1;
    a->wait = 1.0f;
}

// 0x03 end of the script.
void EJobC03(ENEALG_WRK* a) {
    ENE_WRK* w = EneAlgGhost(a);
    w->act_no = 255;
    w->flags = (w->flags & ~uint64_t{0x519800}) | 0x80008;
    a->job_step = 0;
    a->wait = ENE_ALG_HALT;
}

// 0x05 cnt[0] = n, scaled.
void EJobC05(ENEALG_WRK* a) {
    uint16_t n;
    if (!EneAlgRead16(a, &n)) return;
    a->cnt[0] = EneScaled(n);
    EneAlgDone(a);
}

// 0x06 cnt[i] = n, scaled.
void EJobC06(ENEALG_WRK* a) {
    uint8_t i;
    uint16_t n;
    if (!EneAlgRead8(a, &i) || !EneAlgRead16(a, &n)) return;
    if (i < 3) a->cnt[i] = EneScaled(n);
    EneAlgDone(a);
}

// 0x09 call; a 17th nested call halts the script.
void EJobC09(ENEALG_WRK* a) {
    uint16_t t;
    if (!EneAlgRead16(a, &t)) return;
    if (a->sp < a->stack || a->sp >= a->stack + 16) return EneAlgFault(a, "call nested more than 16 deep");
    *a->sp++ = a->pc;
    EneAlgDone(a);
    EneAlgJump(a, t);
}

// 0x0A return; an empty stack goes on.
void EJobC0A(ENEALG_WRK* a) {
    if (a->sp > a->stack && a->sp <= a->stack + 16) a->pc = *--a->sp;
    EneAlgDone(a);
}

// 0x12 cnt[0] = what is left of the motion after n frames.
void EJobC12(ENEALG_WRK* a) {
    uint16_t n;
    if (!EneAlgRead16(a, &n)) return;
    const int len = EneGetAnimeLength(EneAlgGhost(a));
    a->cnt[0] = n < len ? static_cast<float>(len - n) : 0.0f;
    EneAlgDone(a);
}

// 0x1B change action at once.
void EJobC1B(ENEALG_WRK* a) {
    uint8_t act;
    if (!EneAlgRead8(a, &act)) return;
    EneActSet(EneAlgGhost(a), act);
    a->wait = 0.0f;
}

// 0x1D bring in the linked ghosts that have no slot.
void EJobC1D(ENEALG_WRK* a) {
    ENE_WRK* w = EneAlgGhost(a);
    for (int i = 0; i < 8; ++i) {
        const int id = EneLinkId(w, i);
        if (id < 0 || EneGetWrk(w->kind, static_cast<short>(id)) != nullptr) continue;
        EneLoadStart(w->kind, static_cast<short>(id));
        ENE_WRK* loaded = EneGetWrk(w->kind, static_cast<short>(id));
        if (w->kind == 1 && loaded != nullptr) RandGhostInfoCopy(RandGhostInfoOf(loaded), RandGhostInfoOf(w));
    }
    EneAlgDone(a);
}

namespace {
void DatFlags(ENEALG_WRK* a, bool set, bool linked) {
    uint32_t mask;
    if (!EneAlgRead32(a, &mask)) return;
    ENE_WRK* w = EneAlgGhost(a);
    for (int i = linked ? 0 : 8; i < 9; ++i) {
        ENE_WRK* t = i < 8 ? EneLinkAt(w, i) : (linked ? nullptr : w);
        if (t == nullptr) continue;
        t->dat_flags = set ? t->dat_flags | mask : t->dat_flags & ~mask;
    }
    EneAlgDone(a);
}
}  // namespace
void EJobC1E(ENEALG_WRK* a) { DatFlags(a, false, false); }
void EJobC1F(ENEALG_WRK* a) { DatFlags(a, true, false); }
void EJobC21(ENEALG_WRK* a) { DatFlags(a, false, true); }
void EJobC22(ENEALG_WRK* a) { DatFlags(a, true, true); }

namespace {
// Picks among the active linked ghosts until `want` of them match or there is
// no candidate, at most `picks` times; `match` tells a ghost that already
// carries the wanted value, `take` skips ghosts altogether, `give` hands the
// value to the chosen one.
template <typename Match, typename Take, typename Give>
void SpreadToLinked(ENE_WRK* w, int want, int picks, Match match, Take take, Give give) {
    for (int done = 0; done < picks; ++done) {
        ENE_WRK* cand[8];
        int n = 0, have = 0;
        for (int i = 0; i < 8; ++i) {
            ENE_WRK* t = EneLinkAt(w, i);
            if (t == nullptr || !EneIsActive(t) || !take(t)) continue;
            if (match(t)) {
                ++have;
            } else {
                cand[n++] = t;
            }
        }
        if (have >= want || n == 0) return;
        give(cand[EneRandPick(n)]);
    }
}

}  // namespace

// 0x20 start act on n linked ghosts.
void EJobC20(ENEALG_WRK* a) {
    uint8_t n, act;
    if (!EneAlgRead8(a, &n) || !EneAlgRead8(a, &act)) return;
    const int count = static_cast<int8_t>(n);
    SpreadToLinked(
        EneAlgGhost(a), count, count, [&](ENE_WRK* t) { return t->act_no == act; }, [](ENE_WRK*) { return true; },
        [&](ENE_WRK* t) { EneActSet(t, act); });
    EneAlgDone(a);
}

// 0x23 write a message byte.
void EJobC23(ENEALG_WRK* a) {
    uint8_t who, i, v;
    if (!EneAlgRead8(a, &who) || !EneAlgRead8(a, &i) || !EneAlgRead8(a, &v)) return;
    EneAlgDone(a);
    if (i >= 10) return;
    ENE_WRK* w = EneAlgGhost(a);
    if (who == 255) {
        a->mail[i] = v;
        return;
    }
    for (int p = 0; p < 8; ++p) {
        if (who != 254 && who != p) continue;
        ENE_WRK* t = EneLinkAt(w, p);
        if (t != nullptr && EneIsActive(t) && t->hp != 0) t->alg.mail[i] = v;
    }
}

// 0x24 spread a message byte at random.
void EJobC24(ENEALG_WRK* a) {
    uint8_t want, picks, i, v;
    if (!EneAlgRead8(a, &want) || !EneAlgRead8(a, &picks) || !EneAlgRead8(a, &i) || !EneAlgRead8(a, &v)) return;
    EneAlgDone(a);
    if (i >= 10) return;
    SpreadToLinked(
        EneAlgGhost(a), want, static_cast<int8_t>(picks), [&](ENE_WRK* t) { return t->alg.mail[i] == v; },
        [](ENE_WRK* t) { return t->act_no != 4; }, [&](ENE_WRK* t) { t->alg.mail[i] = v; });
}

// 0x27 cnt[0] from the kind-2 record's duration.
void EJobC27(ENEALG_WRK* a) {
    uint16_t n;
    if (!EneAlgRead16(a, &n)) return;
    ENE_WRK* w = EneAlgGhost(a);
    if (w->kind == 2 && w->dat2 != nullptr) {
        const int d = EneDatGet<int16_t>(w->dat2, ENE_DAT2_TIME);
        if (d >= 0) a->cnt[0] = d - n > 0 ? EneScaled(static_cast<float>(d - n)) : 0.0f;
    }
    EneAlgDone(a);
}

// 0x2A and 0x2B registers.
namespace {
void Register(ENEALG_WRK* a, bool add) {
    uint8_t i, v;
    if (!EneAlgRead8(a, &i) || !EneAlgRead8(a, &v)) return;
    if (i < 2) a->reg[i] = static_cast<uint8_t>(add ? a->reg[i] + v : v);
    EneAlgDone(a);
}
}  // namespace
void EJobC2A(ENEALG_WRK* a) { Register(a, false); }
void EJobC2B(ENEALG_WRK* a) { Register(a, true); }

// 0x2C cnt[i] = base plus a random part of range, scaled.
void EJobC2C(ENEALG_WRK* a) {
    uint8_t i;
    uint16_t base, range;
    if (!EneAlgRead8(a, &i) || !EneAlgRead16(a, &base) || !EneAlgRead16(a, &range)) return;
    uint16_t t = base;
    if (range != 0) t = static_cast<uint16_t>(t + static_cast<int>(EneRandFraction() * range));
    if (i < 3) a->cnt[i] = EneScaled(t);
    EneAlgDone(a);
}

// 0x40 cnt[0] = b + a x a random value in lo..hi, scaled.
void EJobC40(ENEALG_WRK* al) {
    uint16_t a, b, lo, hi;
    if (!EneAlgRead16(al, &a) || !EneAlgRead16(al, &b) || !EneAlgRead16(al, &lo) || !EneAlgRead16(al, &hi)) return;
    const int l = static_cast<int16_t>(lo), h = static_cast<int16_t>(hi);
    const int r = l + static_cast<int>(EneRandFraction() * static_cast<float>(h - l));
    al->cnt[0] = EneScaled(static_cast<float>(static_cast<int16_t>(b) + static_cast<int16_t>(a) * r));
    EneAlgDone(al);
}

// 0x42 route action of the current node.
void EJobC42(ENEALG_WRK* a) {
    static SND_3D_SET place[ENE_WRK_MAX];
    uint16_t target;
    if (!EneAlgRead16(a, &target)) return;
    EneAlgDone(a);
    ENE_WRK* w = EneAlgGhost(a);
    const uint32_t code = EneAlgGetCur(w);
    if (!(code & 0x1000)) return;
    const ENE_ALG_ACT* act = EneAlgActGet(static_cast<int>(code & 0xFF));
    if (act == nullptr) return;
    w->rot[1] = act->angle;
    EneAnimeSet(w, static_cast<uint8_t>(act->a), 0, 0, 0, 0, 0, 255, 1);
    if (act->b != 0) {
        a->cnt[1] = EneScaled(static_cast<float>(act->b * (GetPALMode() ? 25 : 30)));
    } else {
        EneAlgJump(a, target);
    }
    if (act->se > 0) {
        SND_3D_SET& s = place[a->slot_no % ENE_WRK_MAX];
        s = SND_3D_SET{w->pos, nullptr, nullptr};
        w->keep_se = SndSePlay(static_cast<uint32_t>(act->se), 100, 4096, 5, &s, 0);
        w->keep_se_anime = static_cast<uint32_t>(act->a);
    }
}

// 0x43 next route node.
void EJobC43(ENEALG_WRK* a) {
    EneAlgNext(EneAlgGhost(a));
    EneAlgDone(a);
}

// 0x44 random message value 0-2, or 0-1 when no other such ghost differs.
void EJobC44(ENEALG_WRK* a) {
    uint8_t i;
    if (!EneAlgRead8(a, &i)) return;
    EneAlgDone(a);
    if (i >= 10) return;
    int fit = 0, not2 = 0;
    for (int s = 0; s < ENE_WRK_MAX; ++s) {
        const ENE_WRK& o = ene_wrk[s];
        if (s == a->slot_no || o.kind == 2 || !EneIsActive(&o) || o.hp == 0 || o.cmn == nullptr) continue;
        const int mdl = EneDatGet<uint16_t>(o.cmn, ENE_DAT_MDL);
        if (mdl != 24 && mdl != 31 && mdl != 32) continue;
        ++fit;
        if (o.alg.mail[i] != 2) ++not2;
    }
    a->mail[i] = static_cast<uint8_t>(EneRandFraction() * (fit > 0 && not2 > 0 ? 3.0f : 2.0f));
}

