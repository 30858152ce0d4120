// Control jobs that change the ghost itself or the player: fades, motions,
// flags, sounds, attacks, release, the view point and scene requests.
#include <algorithm>
#include <cmath>

#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/enemy/ene_anime.h"
#include "game/enemy/ene_attack.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_job_cont.h"
#include "game/enemy/ene_eff.h"
#include "game/enemy/fly_ctrl.h"
#include "game/enemy/ene_link.h"
#include "game/enemy/ene_mot_scr.h"
#include "game/enemy/ene_react.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/tattoo_event.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/map_camera.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_mode.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_gauge.h"
#include "game/player/plyr_move.h"
#include "game/player/plyr_wrk.h"
#include "game/player/unit_ctl.h"
#include "game/enemy/ene_snd.h"

// Carries out script opcodes that act on a ghost or the player. A job typically fetches its
// operands with EneAlgRead8 or EneAlgRead16, changes the ghost found by EneAlgGhost and ends
// through EneAlgDone; a failed read returns before EneAlgDone and leaves the ghost as it was. The
// fades run over several calls: job_step tells the first call from later ones, cnt[0] counts down
// and wait asks for the next call. Their lengths and starting values stay in ene_job_fades,
// indexed by slot, so ghosts can fade side by side.
EneJobFades ene_job_fades;

// Row 0 serves type 36, row 1 everything else. EJobC07 picks the column: 0 for reactions 2 and 5,
// 4 for reaction 3, and 0 to 3 for reaction 4. Row 0 repeats 23 in columns 1 to 3, so the random
// choice there makes no difference.
const uint8_t dmg_anime[2][5] = {{22, 23, 23, 23, 24}, {10, 11, 12, 13, 14}};

namespace {

// The remainder keeps the index inside the per-slot fade arrays.
int Slot(ENEALG_WRK* a) { return a->slot_no % ENE_WRK_MAX; }

// A byte operand that sets or clears one flag bit.
void FlagByOperand(ENEALG_WRK* a, uint64_t bit) {
    uint8_t v;
    if (!EneAlgRead8(a, &v)) return;
    ENE_WRK* w = EneAlgGhost(a);
    w->flags = v ? w->flags | bit : w->flags & ~bit;
    EneAlgDone(a);
}

// The motion jobs 0x04, 0x2D and 0x36.
void Motion(ENEALG_WRK* a, uint8_t root, uint8_t last) {
    uint8_t motion, var, val;
    if (!EneAlgRead8(a, &motion) || !EneAlgRead8(a, &var) || !EneAlgRead8(a, &val) || !EneAlgSkip(a, 1)) return;
    ENE_WRK* w = EneAlgGhost(a);
    // This replaces the motion only after all operands are read, so the script position moves on
    // equally for each ghost.
    if (w->kind == 2 && (w->dat_flags & 0x1000000)) motion = 1;
    EneAnimeSet(w, motion, val, var, 0, 0, 0, root, last);
    EneAlgDone(a);
}

// The scene requests' locks are held by the ghost that raised them, once
// each however often it asks: the end of its scene gives back only those,
// never a lock another ghost or module holds.
void HoldSceneLock(ENE_WRK* w, uint8_t bit, int lock) {
    if (w->scene_locks & bit) return;
    w->scene_locks |= bit;
    LockTblInc(lock);
}

// The bit is the proof of ownership: without it nothing is decremented, so mode 5 of EJobC10 can
// call this for both locks whichever of modes 3 and 4 ran before, and a repeated call has no
// effect.
void GiveBackSceneLock(ENE_WRK* w, uint8_t bit, int lock) {
    if (!(w->scene_locks & bit)) return;
    w->scene_locks &= static_cast<uint8_t>(~bit);
    LockTblDec(lock);
}

// The jump target is read before the request is made, so a failed read starts no attack. A request
// that returns 0 sends the script to the target; with another result it simply goes on.
void Attack(ENEALG_WRK* a, int type, uint8_t attack) {
    uint16_t target;
    if (!EneAlgRead16(a, &target)) return;
    EneAlgDone(a);
    if (EneAttackReq(EneAlgGhost(a), static_cast<uint16_t>(type), attack) == 0) EneAlgJump(a, target);
}

// Bit 22 taken by a fade: `held` notes that it was set before.
void HoldAlpha(ENE_WRK* w, uint8_t* held) {
    *held = 0;
    if (w->flags & ENE_FLG_ALPHA_HELD) {
        *held = 1;
    } else {
        w->flags |= ENE_FLG_ALPHA_HELD;
    }
}

// Clears the bit only if the fade itself set it. If EJobC14 had set it before the fade began, held
// is 1 and it survives the end of the fade. The mask is widened before inversion to keep the upper
// flag bits.
void ReleaseAlpha(ENE_WRK* w, uint8_t held) {
    if (held != 1) w->flags &= ~uint64_t{ENE_FLG_ALPHA_HELD};
}

void TattooRestore(ENE_WRK* w) {
    // The kind is tested first, so the type is looked up only for kinds 0 and 1 that have a cmn
    // block.
    if (w->kind > 1 || w->cmn == nullptr) return;
    const int type = EneDatGet<uint16_t>(w->cmn, ENE_DAT_TYPE);
    if (type == 31 || type == 32) TattooScrEffectRestore();
}

// Slot 3 gives 8; slots from 8 up do not fit in the byte and give 0.
uint8_t SlotMask(ENEALG_WRK* a) { return a->slot_no < 8 ? static_cast<uint8_t>(1u << a->slot_no) : 0; }

}  // namespace

void EJobC04(ENEALG_WRK* a) { Motion(a, 255, 1); }
void EJobC2D(ENEALG_WRK* a) { Motion(a, 255, 0); }
void EJobC36(ENEALG_WRK* a) { Motion(a, 0, 1); }

// Chooses a motion from dmg_anime by the last damage reaction. The job is marked done first, so
// reactions without a motion leave through the default case with the script moving on and yaw_lock
// untouched.
void EJobC07(ENEALG_WRK* a) {
    ENE_WRK* w = EneAlgGhost(a);
    EneAlgDone(a);
    const uint8_t* row = dmg_anime[w->cmn != nullptr && EneDatGet<uint16_t>(w->cmn, ENE_DAT_TYPE) == 36 ? 0 : 1];
    int entry;
    switch (w->dmg_react) {
    case 2:
    case 5:
        entry = 0;
        break;
    case 3:
        entry = 4;
        break;
    case 4: {
        // With no dat block the pick is 0, which leads to the same column as reactions 2 and 5.
        const int pick = w->dat != nullptr ? w->dat[ENE_DAT_DMG_MOT] : 0;
        if (pick == 0) {
            entry = 0;
        } else if (pick == 1) {
            entry = 1;
        } else if (pick == 2) {
            // An even split: a fraction of 0.4 gives 40 and column 1, while 0.5 gives 50 and
            // column 2.
            entry = static_cast<int>(EneRandFraction() * 98 + 1) <= 49 ? 1 : 2;
        } else {
            const int r = static_cast<int>(EneRandFraction() * 100);
            // Near thirds: 0 to 32 take column 1, 33 to 65 column 2 and the rest column 3.
            entry = r <= 32 ? 1 : r <= 65 ? 2 : 3;
        }
        break;
    }
    default:
        return;
    }
    w->yaw_lock = 1;
    EneAnimeSet(w, row[entry], 0, 0, 0, 0, 0, 255, 1);
}

void EJobC08(ENEALG_WRK* a) { FlagByOperand(a, 1ull << 35); }

// Same path as EJobC29, but with the type fixed at 3 instead of read from the script.
void EJobC0B(ENEALG_WRK* a) {
    uint8_t attack;
    if (EneAlgRead8(a, &attack)) Attack(a, 3, attack);
}

// The result of the request is ignored, as this opcode has no jump target.
void EJobC0C(ENEALG_WRK* a) {
    EneAttackReq(EneAlgGhost(a), 1, 12);
    EneAlgDone(a);
}

void EJobC0D(ENEALG_WRK* a) { FlagByOperand(a, 1ull << 23); }

// Fades the ghost and its aura to nothing. The first call already takes one step: with T = 4 and a
// starting alpha of 128, successive calls give 96, 64, 32 and then 0. The aura is scaled from
// pdeform_prm, not from its present value.
void EJobC0E(ENEALG_WRK* a) {
    ENE_WRK* w = EneAlgGhost(a);
    const int s = Slot(a);
    float t;
    if (a->job_step == 0) {
        uint16_t n;
        if (!EneAlgRead16(a, &n)) return;
        const float T = EneScaled(n);
        ene_job_fades.out_time[s] = T;
        a->cnt[0] = T;
        ene_job_fades.out_alpha[s] = w->alpha_fac;
        HoldAlpha(w, &ene_job_fades.out_held[s]);
        a->job_step = 1;
        t = T - 1.0f;
    } else {
        t = a->cnt[0] - 1.0f;
    }
    const float T = ene_job_fades.out_time[s];
    // A length of zero makes t negative on the first call, so the job goes straight to the final
    // values and never divides by T.
    if (t > 0.0f) {
        a->cnt[0] = t;
        w->alpha_fac = static_cast<uint8_t>(static_cast<int>(t * ene_job_fades.out_alpha[s] / T));
        for (int k = 0; k < 2; ++k) w->eff_alpha_in[k] = w->pdeform_prm[k] * t / T;
        a->wait = 1.0f;
        return;
    }
    a->cnt[0] = 0.0f;
    w->alpha_fac = 0;
    w->eff_alpha_in[0] = w->eff_alpha_in[1] = 0.0f;
    ReleaseAlpha(w, ene_job_fades.out_held[s]);
    EneAlgDone(a);
}

// Moves alpha_fac from its present value to the operand and raises the aura to pdeform_prm. With T
// = 4, start 0 and target 128 the calls give 32, 64, 96 and 128. A target below the start works
// too, since the difference is signed.
void EJobC0F(ENEALG_WRK* a) {
    ENE_WRK* w = EneAlgGhost(a);
    const int s = Slot(a);
    float t;
    if (a->job_step == 0) {
        uint16_t n, alpha;
        if (!EneAlgRead16(a, &n) || !EneAlgRead16(a, &alpha)) return;
        ene_job_fades.in_alpha[s] = alpha;
        ene_job_fades.in_start[s] = w->alpha_fac;
        // Ghosts of kind 2 with this flag use a length of 1 in place of the script's; the operand
        // has been read all the same.
        const float len = w->kind == 2 && (w->dat_flags & 0x4000000) ? 1.0f : n;
        const float T = EneScaled(len);
        ene_job_fades.in_time[s] = T;
        a->cnt[0] = T;
        HoldAlpha(w, &ene_job_fades.in_held[s]);
        a->job_step = 1;
        a->wait = 1.0f;
        t = T;
    } else {
        t = a->cnt[0];
    }
    const float T = ene_job_fades.in_time[s], A = ene_job_fades.in_alpha[s], start = ene_job_fades.in_start[s];
    t -= 1.0f;
    if (t > 0.0f) {
        a->cnt[0] = t;
        w->alpha_fac = static_cast<uint8_t>(static_cast<int>((1.0f - t / T) * (A - start) + start));
        for (int k = 0; k < 2; ++k) w->eff_alpha_in[k] = w->pdeform_prm[k] - t * w->pdeform_prm[k] / T;
        a->wait = 1.0f;
        return;
    }
    // The end values are written outright, so rounding in the steps cannot leave the ghost short
    // of its target.
    a->cnt[0] = 0.0f;
    for (int k = 0; k < 2; ++k) w->eff_alpha_in[k] = w->pdeform_prm[k];
    w->alpha_fac = static_cast<uint8_t>(static_cast<int>(A));
    ReleaseAlpha(w, ene_job_fades.in_held[s]);
    EneAlgDone(a);
}

// Handles the stages of a scene. Modes 3 and 4 each take a lock through HoldSceneLock and pass the
// ghost's slot mask to EneFlagReq; mode 5 gives back whichever locks this ghost holds and sets
// state 4. An unknown mode is consumed without effect.
void EJobC10(ENEALG_WRK* a) {
    uint8_t mode;
    if (!EneAlgRead8(a, &mode)) return;
    EneAlgDone(a);
    ENE_WRK* w = EneAlgGhost(a);
    PLYR_WRK* P = ingame_wrk.plyr;
    switch (mode) {
    case 1:
        TattooRestore(w);
        w->step_time = 0;
        w->step_rate = 1.0f;
        break;
    case 2:
        EneFlagReq(0, 0);
        w->state = 4;
        break;
    case 3:
        TattooRestore(w);
        if (P != nullptr && (P->flags & PLYR_FLG_SLOW)) PlyrGaugeSlowEnd(GetAlbumSaveDisp());
        HoldSceneLock(w, ENE_SCENE_LOCK3, 3);
        PlyrTurnFlagClear();
        EneFlagReq(1, SlotMask(a));
        break;
    case 4: {
        w->step_time = 0;
        w->step_rate = 1.0f;
        float rot[4] = {0, 0, 0, 0};
        // Takes the pitch and yaw from the head toward the present camera position. The new camera
        // is then put 32 units from the head along that direction, so the view closes in without
        // changing sides.
        UnitGetTrgtRot(w->head_pos, gra3dcamGetPosition(), rot, 0);
        // (0, 0, 32) turned by pitch then yaw.
        const float cx = std::cos(rot[0]), sx = std::sin(rot[0]), cy = std::cos(rot[1]), sy = std::sin(rot[1]);
        // Pitch splits the 32 units into height and floor distance, and yaw then splits the floor
        // part into x and z. With pitch 0 and yaw 90 degrees the camera stands at the head plus
        // (32, 0, 0).
        const float z = 32.0f * cx, y = -32.0f * sx;
        float cam[4] = {w->head_pos[0] + z * sy, w->head_pos[1] + y, w->head_pos[2] + z * cy, 1.0f};
        MapCamSetFinCamera(cam, w->head_pos);
        PlyrFinderModeCancel();
        SetPlyrAnime(0, 0, 255, 255, 0, 0.0f);
        EneFlagReq(2, SlotMask(a));
        HoldSceneLock(w, ENE_SCENE_LOCK6, 6);
        break;
    }
    case 5:
        EneFlagReq(0, 0);
        ReqFinderInOverRap(5);
        GiveBackSceneLock(w, ENE_SCENE_LOCK3, 3);
        GiveBackSceneLock(w, ENE_SCENE_LOCK6, 6);
        w->state = 4;
        break;
    default:
        break;
    }
}

// Fades out over a length that must already be in cnt[0], as there is no operand. The first call
// only records the length and starting alpha. Unlike EJobC0E it leaves ENE_FLG_ALPHA_HELD alone.
void EJobC11(ENEALG_WRK* a) {
    ENE_WRK* w = EneAlgGhost(a);
    const int s = Slot(a);
    if (a->job_step == 0) {
        ene_job_fades.time[s] = a->cnt[0];
        ene_job_fades.alpha[s] = w->alpha_fac;
        a->job_step = 1;
        a->wait = 1.0f;
        return;
    }
    const float t = a->cnt[0];
    if (t > 0.0f) {
        const float r = ene_job_fades.time[s] > 0.0f ? t / ene_job_fades.time[s] : 0.0f;
        w->alpha_fac = static_cast<uint8_t>(static_cast<int>(ene_job_fades.alpha[s] * r));
        // The aura stays full for the first half and falls to zero over the second. At r = 0.25
        // the values are 34 and 22 after truncation; at r = 0.5 both formulas meet at 69 and 45.
        if (r >= 0.5f) {
            w->eff_alpha_in[0] = 69.0f, w->eff_alpha_in[1] = 45.0f;
        } else {
            w->eff_alpha_in[0] = static_cast<float>(static_cast<int>(2 * r * 69));
            w->eff_alpha_in[1] = static_cast<float>(static_cast<int>(2 * r * 45));
        }
        a->wait = 1.0f;
        a->cnt[0] = t - 1.0f;
        return;
    }
    w->alpha_fac = 0;
    w->eff_alpha_in[0] = w->eff_alpha_in[1] = 0.0f;
    EneAlgDone(a);
}

void EJobC13(ENEALG_WRK* a) { FlagByOperand(a, ENE_FLG_WARP); }
// This is the bit the fades in EJobC0E and EJobC0F borrow, so setting it beforehand keeps it set
// once they finish.
void EJobC14(ENEALG_WRK* a) { FlagByOperand(a, ENE_FLG_ALPHA_HELD); }

void EJobC15(ENEALG_WRK* a) {
    uint8_t v;
    if (!EneAlgRead8(a, &v)) return;
    EneAlgGhost(a)->alpha_fac = v;
    EneAlgDone(a);
}

void EJobC16(ENEALG_WRK* a) {
    uint8_t v;
    if (!EneAlgRead8(a, &v)) return;
    EneAlgGhost(a)->blink_prm[0] = v;
    EneAlgDone(a);
}

void EJobC17(ENEALG_WRK* a) {
    uint8_t n;
    if (!EneAlgRead8(a, &n)) return;
    EneSePlay(EneAlgGhost(a), n);
    EneAlgDone(a);
}

void EJobC18(ENEALG_WRK* a) {
    uint8_t k;
    if (!EneAlgRead8(a, &k)) return;
    EneFlyActByKind(EneAlgGhost(a), k);
    EneAlgDone(a);
}

void EJobC19(ENEALG_WRK* a) {
    EraseEneFlyWork(EneAlgGhost(a));
    EneAlgDone(a);
}

void EJobC1A(ENEALG_WRK* a) {
    uint8_t p;
    if (!EneAlgRead8(a, &p)) return;
    ENE_WRK* w = EneAlgGhost(a);
    // Operands other than 1, 2 and 3, zero included, select the head.
    w->view_pos = p == 1 ? w->body_pos : p == 2 ? w->joint19_pos : p == 3 ? w->joint7_pos : w->head_pos;
    EneAlgDone(a);
}

void EJobC1C(ENEALG_WRK* a) {
    EneAlgGhost(a)->state = 4;
    EneAlgDone(a);
}

void EJobC26(ENEALG_WRK* a) { FlagByOperand(a, ENE_FLG_NO_DAMAGE); }

// Both operands are consumed and the job is done before the player is looked up, so the script
// goes on even when there is no player.
void EJobC28(ENEALG_WRK* a) {
    uint8_t s;
    uint16_t n;
    if (!EneAlgRead8(a, &s) || !EneAlgRead16(a, &n)) return;
    EneAlgDone(a);
    PLYR_WRK* P = ingame_wrk.plyr;
    if (P == nullptr) return;
    P->status = s;
    // The count is read as signed before scaling: 0xFFFF means -1, not 65535.
    P->status_time = EneScaled(static_cast<int16_t>(n));
    if (s == 5) TegataFadeIn(1);
}

void EJobC29(ENEALG_WRK* a) {
    uint8_t type, attack;
    if (EneAlgRead8(a, &type) && EneAlgRead8(a, &attack)) Attack(a, type, attack);
}

void EJobC2E(ENEALG_WRK* a) {
    uint8_t m;
    if (!EneAlgRead8(a, &m)) return;
    EneMdlCtrlSet(EneAlgGhost(a), m, 0.0f, 0.0f);
    EneAlgDone(a);
}

void EJobC2F(ENEALG_WRK* a) {
    ENE_WRK* w = EneAlgGhost(a);
    // Without a player turn_pt keeps its former value.
    if (ingame_wrk.plyr != nullptr) std::copy(ingame_wrk.plyr->pos, ingame_wrk.plyr->pos + 4, w->turn_pt);
    EneAlgDone(a);
}

void EJobC30(ENEALG_WRK* a) {
    uint16_t v;
    if (!EneAlgRead16(a, &v)) return;
    EneAlgGhost(a)->wait_time = v;
    EneAlgDone(a);
}

// Keeps the yaw in rot_save, the field EJobM08 copies back into rot[1].
void EJobC31(ENEALG_WRK* a) {
    a->rot_save = EneAlgGhost(a)->rot[1];
    EneAlgDone(a);
}

namespace {
// The aura fades 0x32 (out) and 0x33 (in).
void AuraFade(ENEALG_WRK* a, float* times, bool in) {
    ENE_WRK* w = EneAlgGhost(a);
    const int s = Slot(a);
    if (a->job_step == 0) {
        uint16_t n;
        if (!EneAlgRead16(a, &n)) return;
        const float T = EneScaled(n);
        a->cnt[0] = T;
        times[s] = T;
        a->job_step = 1;
        a->wait = 1.0f;
        return;
    }
    const float t = a->cnt[0], T = times[s];
    if (t > 0.0f) {
        a->cnt[0] = t - 1.0f;
        for (int k = 0; k < 2; ++k) {
            const float part = (t - 1.0f) * w->pdeform_prm[k] / T;
            w->eff_alpha_in[k] = in ? w->pdeform_prm[k] - part : static_cast<float>(static_cast<int>(part) % 256);
        }
        a->wait = 1.0f;
        return;
    }
    a->cnt[0] = 0.0f;
    for (int k = 0; k < 2; ++k) w->eff_alpha_in[k] = in ? w->pdeform_prm[k] : 0.0f;
    EneAlgDone(a);
}
}  // namespace

void EJobC32(ENEALG_WRK* a) { AuraFade(a, ene_job_fades.rate_out_time, false); }
void EJobC33(ENEALG_WRK* a) { AuraFade(a, ene_job_fades.rate_in_time, true); }

void EJobC34(ENEALG_WRK* a) {
    uint8_t v;
    if (!EneAlgRead8(a, &v)) return;
    // Percent, except that 255 means exactly 1: 50 gives 0.5 and 200 gives 2, while 255 would
    // otherwise give 2.55.
    const float m = v == 0 ? 0.0f : v == 255 ? 1.0f : v / 100.0f;
    ENE_WRK* w = EneAlgGhost(a);
    w->eff_alpha_mul[0] = w->eff_alpha_mul[1] = m;
    EneAlgDone(a);
}

void EJobC35(ENEALG_WRK* a) {
    EneAlgGhost(a)->hold_time = 0.0f;
    EneAlgDone(a);
}

// Sets the ghost's bit 38 and the player's battle_val together from one operand. EJobC3D writes
// battle_val as well, so the later of the two decides its value.
void EJobC37(ENEALG_WRK* a) {
    uint8_t v;
    if (!EneAlgRead8(a, &v)) return;
    ENE_WRK* w = EneAlgGhost(a);
    w->flags = v ? w->flags | (1ull << 38) : w->flags & ~(1ull << 38);
    if (ingame_wrk.plyr != nullptr) ingame_wrk.plyr->battle_val = v ? 2 : 0;
    EneAlgDone(a);
}

void EJobC38(ENEALG_WRK* a) {
    // The address has to be taken before EneAlgSkip steps over the eight bytes; EneSePlayRand
    // needs their start.
    const uint8_t* bytes = a->pc;
    if (!EneAlgSkip(a, 8)) return;
    EneSePlayRand(EneAlgGhost(a), bytes);
    EneAlgDone(a);
}

void EJobC39(ENEALG_WRK* a) {
    uint16_t v;
    if (!EneAlgRead16(a, &v)) return;
    // The operand is in hundredths, so 150 gives a divisor of 1.5.
    EneAlgGhost(a)->dmg_divisor = v / 100.0f;
    EneAlgDone(a);
}

void EJobC3A(ENEALG_WRK* a) { FlagByOperand(a, 1ull << 39); }

// Sets mark_byte by damage reaction and plays a matching sound. mark_byte doubles as the ghost's
// own sound number when say is not zero; 255 stands for no mark and is left without any sound.
void EJobC3B(ENEALG_WRK* a) {
    uint8_t say;
    if (!EneAlgRead8(a, &say)) return;
    EneAlgDone(a);
    ENE_WRK* w = EneAlgGhost(a);
    int sound;
    switch (w->dmg_react) {
    case 3:
        // Gives 1 or 2; the remainder keeps a fraction of exactly 1 from producing 3.
        w->mark_byte = static_cast<uint8_t>(1 + static_cast<int>(EneRandFraction() * 2) % 2);
        sound = 12;
        break;
    case 4:
        // Alternates between 1 and 2, and any other earlier value, such as 0 or 255, becomes 1.
        w->mark_byte = w->mark_byte == 1 ? 2 : 1;
        sound = 12;
        break;
    case 2:
        w->mark_byte = 0;
        sound = 1;
        break;
    default:
        w->mark_byte = 255;
        return;
    }
    PhotoModeSePlay(sound, 100, 4096);
    if (say != 0 && w->mark_byte < 128) EneSePlay(w, w->mark_byte);
}

void EJobC3C(ENEALG_WRK* a) {
    EneAlgGhost(a)->flags &= ~(1ull << 34);
    EneAlgDone(a);
}

void EJobC3D(ENEALG_WRK* a) {
    uint8_t v;
    if (!EneAlgRead8(a, &v)) return;
    if (ingame_wrk.plyr != nullptr) ingame_wrk.plyr->battle_val = v;
    EneAlgDone(a);
}

// One step of a fade out that the script repeats itself. Alpha drops by pa percent of pb in whole
// numbers: pa 10 and pb 128 take off 12 per call, stopping at 0 so the byte cannot wrap.
void EJobC3E(ENEALG_WRK* a) {
    uint8_t pa, pb;
    if (!EneAlgRead8(a, &pa) || !EneAlgRead8(a, &pb)) return;
    ENE_WRK* w = EneAlgGhost(a);
    w->alpha_fac = static_cast<uint8_t>(std::max(0, w->alpha_fac - pa * pb / 100));
    for (int k = 0; k < 2; ++k) {
        const float v = w->eff_alpha_in[k] - pa * w->pdeform_prm[0] / 100.0f;
        w->eff_alpha_in[k] = v <= 0.0f ? 0.0f : v;
    }
    EneAlgDone(a);
}

// The step up that matches EJobC3E, with pb also the ceiling: from 120, pa 10 and pb 128 give 132,
// held to 128. An alpha already above pb comes down to pb in one call.
void EJobC3F(ENEALG_WRK* a) {
    uint8_t pa, pb;
    if (!EneAlgRead8(a, &pa) || !EneAlgRead8(a, &pb)) return;
    ENE_WRK* w = EneAlgGhost(a);
    w->alpha_fac = static_cast<uint8_t>(std::min<int>(pb, w->alpha_fac + pa * pb / 100));
    for (int k = 0; k < 2; ++k) {
        w->eff_alpha_in[k] = std::min(w->pdeform_prm[k], w->eff_alpha_in[k] + pa * w->pdeform_prm[k] / 100.0f);
    }
    EneAlgDone(a);
}

void EJobC41(ENEALG_WRK* a) {
    FinderViewTurnToEne(1, a->slot_no);
    EneAlgDone(a);
}

// Gives one motion to the active linked ghosts. An f of 0 passes 1 as the last argument, as
// EJobC04 does, and other values pass 0 like EJobC2D. The kind 2 replacement made in Motion does
// not apply here.
void EJobC45(ENEALG_WRK* a) {
    uint8_t f, motion, var, val;
    if (!EneAlgRead8(a, &f) || !EneAlgRead8(a, &motion) || !EneAlgRead8(a, &var) || !EneAlgRead8(a, &val) ||
        !EneAlgSkip(a, 1)) {
        return;
    }
    ENE_WRK* w = EneAlgGhost(a);
    for (int i = 0; i < ENE_LINK_NUM; ++i) {
        ENE_WRK* t = EneLinkAt(w, i);
        if (t != nullptr && EneIsActive(t)) EneAnimeSet(t, motion, val, var, 0, 0, 0, 255, f == 0 ? 1 : 0);
    }
    EneAlgDone(a);
}

void EJobC46(ENEALG_WRK* a) {
    PlyrFinderModeCancel();
    EneAlgDone(a);
}

void EJobC47(ENEALG_WRK* a) {
    uint8_t v;
    if (!EneAlgRead8(a, &v)) return;
    // Keeps the value within 0 to 127; 200 becomes 72.
    EneAlgGhost(a)->alpha_finder = v % 128;
    EneAlgDone(a);
}
