/*
 * Judges one shot in two passes over ene_wrk: the first works out damage, reactions and chain
 * flags, the second turns the marked targets into points and bonuses. The passes are linked by
 * kJgShot and dmg_pending on the target and by the counts in the score record, which must cover
 * the whole shot before bonuses are tested. Hit points are only read here; the damage stays
 * pending. PlyrShotJudge runs the passes, then picks haptics, sounds and whether the charge
 * restarts, while the PhotoWrk288 functions clear, request and advance the score panel's pulses.
 */
#include "game/photo/finder_judge.h"

#include <cmath>
#include <cstring>

#include "game/effect/effect_ene.h"
#include "game/effect/effect_ene_particle.h"
#include "game/effect/ingame_effect.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/ene_mahi.h"
#include "game/enemy/ene_react.h"
#include "game/enemy/ene_step.h"
#include "game/enemy/enemy.h"
#include "game/enemy/random_ghost.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/mission.h"
#include "game/photo/finder_charge.h"
#include "game/photo/photo_obj.h"
#include "game/photo/fndr_parts.h"
#include "game/player/player.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_gauge.h"
#include "game/player/plyr_param.h"
#include "game/system/haptic_cue.h"

namespace {

constexpr uint64_t kJgMahi = ENE_FLG_MAHI0 | ENE_FLG_MAHI1 | ENE_FLG_MAHI2;
constexpr uint64_t kJgCharging = 1ull << 4;
constexpr uint64_t kJgObject = 1ull << 20;
constexpr uint64_t kJgShot = 1ull << 34;
constexpr uint64_t kJgFinishNext = 1ull << 41;
constexpr uint64_t kJgChainMarks = ENE_FLG_CHANCE1 | ENE_FLG_CHANCE2 | ENE_FLG_BIG_REACT | ENE_FLG_NEXT_BIG;
constexpr uint32_t kJgImmune = 1u << 8;
constexpr uint32_t kJgNoChain = 1u << 9;
constexpr int kJgPointsMax = 99999;

// Gathered over all ghosts of one shot. Several flags can be set at once, so the readers test big
// before light; alive decides whether the charge may be kept.
struct Marks {
    bool big = false, light = false, quiet = false;
    int alive = 0;
};

bool Pal() { return PhotoIsPal() != 0; }
int Sec(float v) { return int(float(Pal() ? 25 : 30) * v); }

// The points are stored low byte first: bytes 0x2C, 0x01 give 300. Without a data record the ghost
// is worth 0.
int Base(const ENE_WRK& e) {
    if (e.cmn == nullptr) return 0;
    return int(uint16_t(e.cmn[ENE_DAT_POINTS] | (e.cmn[ENE_DAT_POINTS + 1] << 8)));
}

int Effect(const ENE_WRK& e) { return e.cmn != nullptr ? int(int8_t(e.cmn[ENE_DAT_EFF])) : -1; }

// Player 2's rate comes from her camera charge level, so level 2 gives 1.5; the others use the
// common shot rate.
float ShotRate() {
    if (PlyrGetCurNo() == 2) return 1.0f + 0.25f * float(PlyrGetCamLvCharge(2));
    return PlyrGetShotRate();
}

// Paralysis 2 and 1 and 0 after the lens: their factors and ends.
float AfterMahi(ENE_WRK& e, float factor, int lens, LENS_WRK* l) {
    // The lens's own paralysis is skipped in these three tests, so a shot does not cash in or end
    // the state it has just requested. Rates multiply, and paralysis 1 ends without adding a
    // factor.
    if (lens != 7 && (e.flags & ENE_FLG_MAHI2)) factor *= l->GetRate(7);
    if (lens != 6 && (e.flags & ENE_FLG_MAHI1)) EneMahi1End(&e, 1);
    if (lens != 5 && (e.flags & ENE_FLG_MAHI0)) {
        factor *= l->GetLevelRate(l->GetLevel(5, 255));
        EneMahi0End(&e, 1);
    }
    return factor;
}

float LensFactor(ENE_WRK& e, char kind, LENS_WRK* l) {
    if (kind == 0) {
        if (e.flags & kJgFinishNext) e.flags |= ENE_FLG_DEFEAT_NEXT;
        float f = (e.flags & ENE_FLG_MAHI2) ? l->GetRate(7) : 1.0f;
        if (e.flags & ENE_FLG_MAHI1) EneMahi1End(&e, 1);
        if (e.flags & ENE_FLG_MAHI0) {
            f *= l->GetLevelRate(l->GetLevel(5, 255));
            EneMahi0End(&e, 1);
        }
        return f;
    }
    const int lens = l->GetSelEquip(255);
    // Lenses 5 and 6 leave the pending finish alone; other lenses turn it into a defeat by this
    // shot, whatever the damage.
    if (lens != 6 && lens != 5 && (e.flags & kJgFinishNext)) e.flags |= ENE_FLG_DEFEAT_NEXT;
    float f = l->GetSelRate();
    const int secs = Sec(1.0f);
    switch (lens) {
    case 3:
        if (e.flags & (ENE_FLG_CHANCE1 | ENE_FLG_CHANCE2)) f = 1.0f;
        break;
    case 6: EneMahi1Req(&e, int16_t(secs * int(l->GetSelVal())), 0.3f); break;
    case 5:
        // A ghost holding the player has to let go before it is paralysed, so the hold time, the
        // hold flag and the player's status time are cleared first.
        if (PlyrIsHeldBy(&e)) {
            e.hold_time = 0.0f;
            e.flags &= ~ENE_FLG_HOLD;
            PlyrGetCurWrk()->status_time = 0.0f;
        }
        EneMahi0Req(&e, float(secs * int(l->GetSelVal())));
        break;
    case 7: EneMahi2Req(&e, float(secs * int(l->GetSelVal()))); break;
    case 8: f *= LENS_WRK::GetStoneRate(l->GetStoneNum(255)); break;
    case 4: e.mark_byte = 128; break;
    default: break;
    }
    return AfterMahi(e, f, lens, l);
}

void Classify(const ENE_WRK& e, Marks& m) {
    switch (e.dmg_react) {
    case 0:
    case 5: m.light = m.quiet = true; break;
    case 1:
    case 2: m.light = true; break;
    case 3:
    case 4: m.big = true; break;
    default: break;
    }
}

// One charged ghost of kind 0 or 1.
void Damage(ENE_WRK& e, char kind, Marks& m, PHOTO_WRK_288* score) {
    PLYR_WRK& w = *PlyrGetCurWrk();
    PHOTO_MODE_WRK* pm = GetPhotoModeWrk();
    LENS_WRK* l = &pm->lens;
    ++score->charged;
    // In slow step the shot only requests a step and records the reaction the ghost already had.
    // It returns before alive is raised, so PlyrShotJudge restarts the charge.
    if (w.flags & PLYR_FLG_SLOW_STEP) {
        EneSetStepReq(&e, int16_t(Pal() ? 75 : 90), 0.2f);
        Classify(e, m);
        return;
    }
    const bool real = pm->GetMode() == PHOTO_MODE_REAL;
    // Taken before LensFactor, which can end or request paralysis; the particle burst below is
    // only for ghosts that were free of it when shot.
    const uint64_t mahi_before = e.flags & kJgMahi;
    const float factor = LensFactor(e, kind, l);
    int damage = 0;
    if (factor != 0.0f) {
        const float chance = (e.flags & ENE_FLG_CHANCE2) ? 1.5f : (e.flags & ENE_FLG_CHANCE1) ? 1.25f : 1.0f;
        damage = PlyrShotDamage(pm->charge.GetNum(), pm->charge.GetNumSub(), pm->GetFilmPower(), chance, ShotRate(),
                                factor, e.dmg_divisor);
        // The strong chance alone, without a big reaction already running, arms the next big one;
        // ghosts barred from chains never get the flag.
        if (!real && !(e.dat_flags & kJgNoChain) &&
            (e.flags & (ENE_FLG_CHANCE2 | ENE_FLG_BIG_REACT)) == ENE_FLG_CHANCE2) {
            e.flags |= ENE_FLG_NEXT_BIG;
        }
        DamageDispReq(&e.disp, damage, 5);
        if (damage > 0) EneIdFlgSet(e.kind, e.id, 2);
    }
    e.dmg_pending = damage;
    w.battle_aux += uint64_t(int64_t(damage));
    PlyrGaugeAdd(float(damage) * 0.7f, &pm->slow);
    if (e.kind == 1 && damage > 0) RandGhostCntReset(&e);
    // Damage equal to the hit points already finishes the ghost, and the defeat flag does so even
    // at 0 damage.
    if (e.hp <= damage || (e.flags & ENE_FLG_DEFEAT_NEXT)) {
        ++score->finished;
        w.flags |= 1ull << 7;
        EneIdFlgSet(e.kind, e.id, 4);
    }
    if (kind == 0 && mahi_before == 0 && !real && damage >= 10) {
        ENE_DMG_PARTICLE_REQ burst{};
        std::memcpy(burst.pos, e.pos, sizeof(burst.pos));
        burst.end_pos = IgEffectParticleEndPosFinderGet();
        // One particle per full 10 damage, at most 20: 57 gives 5, 209 and 210 both give 20.
        burst.num = damage >= 210 ? 20 : damage / 10;
        burst.dist = e.dist;
        burst.mode = 1;
        EneDmgParticleEffectReq(&burst);
    }
    const int lens = l->GetSelEquip(255);
    if (kind == 0) {
        EneDmgReactSet(&e, -1);
        EneLevelByDmgReact(&e);
    } else if (!(EneIsDmgReactBig(&e) && (lens == 6 || lens == 5))) {
        EneDmgReactSet(&e, int8_t(lens));
        EneLevelByDmgReact(&e);
    }
    GetFinderModeWrk()->SetMaxLevel(int8_t(e.react_level));
    if (!real) {
        if (kind == 0) {
            EneHitEffectReq(e.alg.slot_no, e.view_pos != nullptr ? e.view_pos : e.head_pos,
                            e.dmg_react == 4 ? 1 : e.dmg_react == 3 ? 2 : 0);
        } else {
            IgEffectSubFuncPDeformClear(Effect(e));
            l->HitEffectReq(&e, lens);
        }
    }
    if (damage < e.hp && !(e.flags & ENE_FLG_DEFEAT_NEXT)) ++m.alive;
    // Has to follow EneDmgReactSet, since it reads the reaction this shot has just chosen.
    Classify(e, m);
}

void DamagePass(char kind, Marks& m, PHOTO_WRK_288* score) {
    LENS_WRK* l = GetLensWrk();
    for (ENE_WRK& e : ene_wrk) {
        if (e.state != 3) continue;
        // Stays true for a target that did not go through Damage. If such a target is in a big
        // reaction, it drops its chain marks and reaction at the end of the loop, so missing it
        // breaks the chain.
        bool tail = true;
        if (!(e.flags & ENE_FLG_IN_RANGE)) {
        } else if ((e.dat_flags & kJgImmune) || (e.flags & ENE_FLG_NO_DAMAGE)) {
            if (kind == 0) {
                e.flags |= kJgShot;
                if (e.kind == 2) e.flags |= kJgObject;
            } else if (e.kind < 2) {
                e.flags |= kJgShot;
            }
        } else {
            if (kind == 1) {
                const int lens = l->GetSelEquip(255);
                PlyrSePlay(PlyrGetCurWrk(), (lens == 5 || lens == 6 || lens == 7) ? 7 : 10, 100, 4096);
            }
            if (e.kind == 2) {
                if (kind == 0) {
                    e.flags |= kJgShot | kJgObject;
                    ++score->objects;
                }
            } else {
                e.flags |= kJgShot;
                if (e.flags & kJgCharging) {
                    Damage(e, kind, m, score);
                    tail = false;
                }
            }
        }
        if (tail && EneIsDmgReactBig(&e)) {
            e.flags &= ~kJgChainMarks;
            e.dmg_react = 0;
        }
    }
}

void PointsPass(char kind, PHOTO_WRK_288* score) {
    PHOTO_MODE_WRK* pm = GetPhotoModeWrk();
    PhotoObjClrEneSubject();
    const bool at_max = pm->charge.IsMax() != 0;
    for (ENE_WRK& e : ene_wrk) {
        // Only targets in range and marked by DamagePass count. Immune ones pass too: they earn
        // nothing but still become subjects and get their id flags.
        if ((e.flags & (ENE_FLG_IN_RANGE | kJgShot)) != (ENE_FLG_IN_RANGE | kJgShot)) continue;
        PhotoObjCheckEne(e.kind, e.id);
        const bool scores = !(e.dat_flags & kJgImmune) && !(kind == 1 && pm->lens.GetSelRate() == 0.0f);
        if (scores && e.kind < 2) {
            const int remaining = e.hp - e.dmg_pending;
            float m = 1.0f;
            if (EneIsDmgReactBig(&e) && int8_t(e.react_level) >= 2) {
                // Level 2 starts the multiplier at 1.3 and level 3 at 1.6. The level shown on the
                // panel is that of the last such ghost in the loop.
                m = 1.0f + 0.3f * float(int8_t(e.react_level) - 1);
                score->level = uint8_t(e.react_level);
            }
            const bool chance = (e.flags & (ENE_FLG_CHANCE1 | ENE_FLG_CHANCE2)) != 0;
            // Order matches the panel's icons 1 to 12. Remaining hit points are negative on
            // overkill: -30 earns the seventh bonus, -250 the eighth, -100 neither. The last four
            // use shot-wide counts, so every scoring ghost gets them.
            const bool met[12] = {
                at_max,
                at_max && chance,
                at_max && chance && remaining < 1,
                e.dist < 20.0f,
                e.finder_dist <= 20.0f,
                kind == 1 || pm->charge.GetNumSub() > 0,
                remaining >= -49 && remaining <= 0,
                remaining < -199,
                score->charged == 2,
                score->charged >= 3,
                score->finished == 2,
                score->finished >= 3,
            };
            for (int b = 0; b < 12; ++b) {
                if (!met[b]) continue;
                // Bonuses add to the multiplier instead of compounding: two ordinary ones and one
                // for three or more ghosts turn 1.0 into 1.6.
                m += (b == 9 || b == 11) ? 0.3f : 0.15f;
                ++score->bonus[b];
            }
            score->total += PlyrShotPoints(m, e.dmg_pending, Base(e), remaining);
            if (e.flags & ENE_FLG_CHANCE2) {
                ++score->strong;
            } else if (e.flags & ENE_FLG_CHANCE1) {
                ++score->weak;
            }
        } else if (scores && e.kind == 2 && EneIdFlgCheck(2, e.id, 0x8000) == 0) {
            score->total += Base(e);
        }
        EneIdFlgSet(e.kind, e.id, 1);
        EneIdFlgSet(e.kind, e.id, 0x8000);
    }
    score->points = PlyrShotFinalPoints(score->total);
    PhotoWrk288Req(score, score->points, 10);
    if (title_start_flg.start_mode != 2) IngameWrkAddPoint(uint32_t(score->points));
    // Follows the addition above so that the best score is compared with the new sum.
    IngameWrkSetBestScore(ingame_wrk.points);
    GetFinderModeWrk()->AddScore(score->points);
}

}  // namespace

int PlyrShotDamage(int main_steps, int sub_steps, int power, float chance, float shot_rate, float factor,
                   float defence) {
    // The added 1 lets an uncharged shot still do damage. Three main steps, power 50, chance 1.25
    // and the other factors at 1 give 4 * 50 * 1.25 = 250. Fractions round up; defence divides and
    // must not be 0.
    const float v = float(main_steps + sub_steps + 1) * float(power) * chance * shot_rate * factor / defence;
    return int(int16_t(int(std::ceil(v))));
}

int PlyrShotPoints(float m, int damage, int base, int remaining) {
    const double md = double(m);
    // A finished ghost adds its base points before the multiplier. With m 1.5, damage 200 and base
    // 100, the damage part is 100, so a finish pays 300 and a surviving ghost 150.
    const double v = remaining < 1 ? md * (double(damage) * base * 5 / 1000 + base)
                                   : md * double(int32_t(uint32_t(damage) * uint32_t(base))) * 5 / 1000;
    return int(std::ceil(v));
}

// The unsigned comparison sends a negative total to the cap as well as one above 99999.
int PlyrShotFinalPoints(int total) { return uint32_t(total) > uint32_t(kJgPointsMax) ? kJgPointsMax : total; }

// The score counts only ever add up here, so PhotoWrk288Init has to clear the record between shots
// or earlier bonuses and points are counted again.
void PlyrShotJudge(char kind) {
    PLYR_WRK& w = *PlyrGetCurWrk();
    PHOTO_MODE_WRK* pm = GetPhotoModeWrk();
    PHOTO_WRK_288* score = &pm->w288;
    w.flags &= ~(1ull << 7);
    Marks m;
    DamagePass(kind, m, score);
    w.shot_wait = 0;
    if (!(w.flags & PLYR_FLG_SLOW_STEP)) {
        PointsPass(kind, score);
        if (kind == 0) Vantor_HapticCue(7, m.big ? 1.0f : m.light ? 0.7f : 0.4f);
    } else if (kind == 0) {
        Vantor_HapticCue(7, m.big ? 1.0f : m.light ? 0.7f : 0.4f);
    }
    // The charge survives only when some ghost is in a big reaction and at least one charged ghost
    // outlived this shot; otherwise it restarts from empty.
    if (!EneAnyDmgReactBig() || m.alive == 0) {
        pm->charge.Init();
        pm->SetSub220Rate();
        pm->charge.sub_mode = 0;
    }
    if (pm->GetMode() == PHOTO_MODE_REAL) {
        PhotoModeSePlay(2, 100, 4096);
    } else if (kind == 0) {
        PhotoModeSePlay(m.big ? 4 : m.light ? 3 : 2, 100, 4096);
        if (m.quiet) PhotoChargerSetSe0Wait(&pm->reload, 2);
    }
    if (score->objects > 0) PhotoChargerSetSe7Wait(&pm->reload, 2);
}

void PhotoWrk288Init(PHOTO_WRK_288* w) {
    std::memset(static_cast<void*>(w), 0, sizeof *w);
}

void PhotoWrk288Main(PHOTO_WRK_288* w) {
    // Set before Work so that the pulse sees it in the same step; it holds only while a reaction
    // level of 2 or more is still being played out.
    w->panel.keep = (w->level >= 2 && EneAnyDmgReactBig()) ? 1 : 0;
    w->panel.Work();
    for (auto& icon : w->icon) icon.Work();
}

void PhotoWrk288Req(PHOTO_WRK_288* w, int points, int delay) {
    w->shown = points;
    w->panel.Req(Pal() ? 5 : 6, 40, delay);
    int d = delay;
    for (int b = 0; b < 12; ++b) {
        if (w->bonus[b] == 0) continue;
        // Each earned row starts 3 later and its stay shrinks by as much, so the two sum to 40:
        // from delay 10 the rows get 30 and 10, 27 and 13, 24 and 16. The points take the next
        // slot.
        w->icon[b].Req(Pal() ? 5 : 6, 40 - d, d);
        d += 3;
    }
    if (w->total != 0) w->icon[12].Req(Pal() ? 5 : 6, 40 - d, d);
}
