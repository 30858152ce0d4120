/*
 * Drives timed commands from a ghost's motion clock, turning them into flag bits, turns, look-at
 * changes, flashes and sounds. EneMotScrSet picks the record for a motion and variation and resets
 * the ghost's entry in ene_mot_scr_wrk. EneMotScrMain then samples the motion time and passes each
 * command to EneMotScrOp, which acts when a start or end lies between the previous sample and the
 * current one. While ENE_FLG_BIG_REACT is set, WinMain adds shutter windows chosen by the reaction
 * level.
 */
#include "game/enemy/ene_mot_scr.h"

#include "game/common/utility.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_frame.h"
#include "game/player/plyr_param.h"
#include "game/enemy/ene_job_cont.h"
#include "game/enemy/ene_link.h"
#include "game/enemy/ene_route.h"
#include "game/ingame/ingame_wrk.h"
#include "game/photo/photo_mode.h"
#include "game/player/plyr_mdl_fx.h"
#include "game/player/cat_ctrl.h"
#include "game/player/photo.h"
#include "game/player/plyr_wrk.h"
#include "game/enemy/ene_snd.h"

// Reaction level 3 uses pair index 2, for example: the first window is 36 to 40 and the second 38
// to 40, before the random offset and the scaling.
const ENE_MOT_WIN ene_mot_win_set8 = {{33, 50, 33, 50, 36, 40, 38, 50, 35, 50, 35, 50, 38, 40, 40, 50}, 0.8f};
const ENE_MOT_SET* ene_mot_scr_tbl[ENE_MOT_SET_NUM] = {};
const float ene_scr_rate[4] = {2.0f, 1.0f, 0.7f, 0.467f};
ENE_MOT_SCR_WRK ene_mot_scr_wrk[ENE_WRK_MAX];

namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;

ENE_MOT_SCR_WRK* Work(ENE_WRK* wrk) { return &ene_mot_scr_wrk[wrk->alg.slot_no % ENE_WRK_MAX]; }

int MotSet(const ENE_WRK* wrk) { return wrk->cmn != nullptr ? EneDatGet<uint16_t>(wrk->cmn, ENE_DAT_LOAD2) : 0; }

// The record of a motion and variation, or null (a motion or variation past
// the set's table has none).
const ENE_MOT_SCR* Record(const ENE_WRK* wrk, int anime, int var) {
    const int set = MotSet(wrk);
    if (set >= ENE_MOT_SET_NUM || ene_mot_scr_tbl[set] == nullptr) return nullptr;
    const ENE_MOT_SET* s = ene_mot_scr_tbl[set];
    if (anime < 0 || anime >= s->num || s->mot == nullptr) return nullptr;
    const ENE_MOT_VARS& v = s->mot[anime];
    if (var < 0 || var >= v.num || v.var == nullptr) return nullptr;
    return v.var[var];
}

// Open on the left, closed on the right: a step from 32 to 34 crosses 33 and the next step from 34
// does not, so an event fires once even if its exact time is skipped. With prev equal to cur
// nothing fires.
bool Crossed(int prev, int cur, int t) { return prev < t && t <= cur; }

float ScrRate() {
    const int d = IngameWrkGetDifficulty(title_start_flg.start_mode);
    return ene_scr_rate[d >= 0 && d < 4 ? d : 1];
}

void SetBit(ENE_WRK* wrk, int bit, bool on) {
    // The shifted one is 64 bits wide because bits 32, 33 and 41 are in use.
    wrk->flags = on ? wrk->flags | (1ull << bit) : wrk->flags & ~(1ull << bit);
}

// Code `code` on each present linked ghost.
void FlagLinked(ENE_WRK* wrk, int code) {
    for (int i = 0; i < 8; ++i) {
        if (ENE_WRK* t = EneLinkAt(wrk, i)) EneMotScrFlag(t, code);
    }
}


// The randomised shutter windows of a large reaction.
void WinMain(ENE_WRK* wrk, const ENE_MOT_SCR_WRK* w) {
    static int offset = -1;
    // Drawn on the first call and then kept, so later reactions of all ghosts share the same
    // shift.
    if (offset < 0) offset = GetRandValIByF(10) % 10;
    const ENE_MOT_SCR* rec = static_cast<const ENE_MOT_SCR*>(static_cast<const void*>(wrk->mot_scr));
    if (rec == nullptr || rec->win == nullptr) {
        Work(wrk)->motion = wrk->anime_no;
        return;
    }
    const ENE_MOT_WIN& t = *rec->win;
    const int level = static_cast<int8_t>(wrk->react_level);
    const int h = level - 1 < 0 ? 0 : level - 1 > 3 ? 3 : level - 1;
    float decay = 1.0f;
    // Decay begins at level 4. At level 5 a factor of 0.8 gives 0.64, so with the other rates at 1
    // the pair 38 to 50 lasts 12 x 0.64 = 7.68, cut to 7.
    for (int i = 3; i < level; ++i) decay *= t.decay;
    const float k = decay * PlyrGetEneWinRate() * ScrRate();
    const int s1 = t.win[2 * h] + offset, s2 = t.win[8 + 2 * h] + offset;
    const float n1f = k * static_cast<float>(t.win[2 * h + 1] - t.win[2 * h]);
    const float n2f = k * static_cast<float>(t.win[8 + 2 * h + 1] - t.win[8 + 2 * h]);
    const int n1 = n1f < 2.0f ? 2 : static_cast<int>(n1f), n2 = n2f < 2.0f ? 2 : static_cast<int>(n2f);
    const int prev = w->prev_time, cur = w->cur_time;
    if (Crossed(prev, cur, s1)) {
        SetBit(wrk, 16, false);
        SetBit(wrk, 11, true);
    }
    if (Crossed(prev, cur, s1 + n1)) {
        SetBit(wrk, 11, false);
        // The two windows may overlap, so bit 16 comes back at a close only if the chance flag
        // tested here is clear.
        if (!(wrk->flags & ENE_FLG_CHANCE2)) SetBit(wrk, 16, true);
    }
    if (Crossed(prev, cur, s2)) {
        SetBit(wrk, 16, false);
        if (GetLensWrk()->GetFunc(1)) SetBit(wrk, 12, true);
    }
    if (Crossed(prev, cur, s2 + n2)) {
        SetBit(wrk, 12, false);
        if (!(wrk->flags & ENE_FLG_CHANCE1)) SetBit(wrk, 16, true);
    }
}

}  // namespace

// Codes come in on and off pairs, such as 4 and 5 for bit 11. Turning bit 12 on also needs lens
// function 1, turning it off does not. Unlisted codes change nothing.
void EneMotScrFlag(ENE_WRK* wrk, int code) {
    switch (code) {
    case 4: SetBit(wrk, 11, true); break;
    case 5: SetBit(wrk, 11, false); break;
    case 8:
        if (GetLensWrk()->GetFunc(1)) SetBit(wrk, 12, true);
        break;
    case 9: SetBit(wrk, 12, false); break;
    case 11: SetBit(wrk, 16, true); break;
    case 12: SetBit(wrk, 16, false); break;
    case 14: SetBit(wrk, 32, true); break;
    case 15: SetBit(wrk, 32, false); break;
    case 17: SetBit(wrk, 33, true); break;
    case 18: SetBit(wrk, 33, false); break;
    case 27: SetBit(wrk, 41, true); break;
    case 28: SetBit(wrk, 41, false); break;
    default: break;
    }
}

int EneMotScrSet(ENE_WRK* wrk, uint8_t anime, uint8_t var) {
    wrk->anime_no = anime;
    wrk->anime_var = var;
    wrk->mot_scr = nullptr;
    wrk->mscr_spd = wrk->mscr_ang = 0.0f;
    const int set = MotSet(wrk);
    if (set >= ENE_MOT_SET_NUM || ene_mot_scr_tbl[set] == nullptr) return 0;
    // Times and counts restart at -1 so that the first sample, a step from -1 to 0, crosses a
    // command whose start is 0.
    ENE_MOT_SCR_WRK* w = Work(wrk);
    *w = ENE_MOT_SCR_WRK{anime, -1, -1, -1, -1};
    // Cleared before the record is looked up, so a motion without a record does not inherit open
    // windows either.
    wrk->flags &= ~(ENE_FLG_CHANCE1 | ENE_FLG_CHANCE2 | ENE_FLG_NO_DAMAGE | (1ull << 32));
    const ENE_MOT_SCR* rec = Record(wrk, anime, var);
    if (rec == nullptr) return 0;
    if (ene_watch_tbl[set] != nullptr) {
        wrk->watch = reinterpret_cast<const uint8_t*>(ene_watch_tbl[set]);
        EneMdlCtrlSet(wrk, rec->mdl_ctrl, rec->ang[0] * kDegToRad, rec->ang[1] * kDegToRad);
    }
    wrk->mot_scr = reinterpret_cast<const uint8_t*>(rec);
    return 1;
}

// Stops the commands from the next EneMotScrMain on; flag bits already set stay as they are.
void EneMotScrClear(ENE_WRK* wrk) { wrk->mot_scr = nullptr; }

int EneMotScrAttrGet(ENE_WRK* wrk, uint16_t anime, uint16_t var) {
    const ENE_MOT_SCR* rec = Record(wrk, anime, var);
    return rec != nullptr ? rec->attr : 0;
}

void EneMotScrOp(ENE_WRK* wrk, const ENE_MOT_CMD* cmd, ENE_MOT_SCR_WRK* w) {
    const int prev = w->prev_time, cur = w->cur_time;
    const float f = ScrRate();
    // Only the length is scaled, never the start: a command from 10 to 30 at a difficulty rate of
    // 2.0 and a player rate of 1 ends at 10 + 40 = 50.
    const int e = cmd->start + static_cast<int>(f * PlyrGetEneWinRate() * static_cast<float>(cmd->end - cmd->start));
    const bool at_start = Crossed(prev, cur, cmd->start);
    const int p1 = cmd->p[0];
    switch (cmd->type) {
    // These types do nothing as commands, though 14, 15, 17 and 18 still work as follow-up codes
    // given in p1.
    case 0: case 14: case 15: case 17: case 18:
        return;
    case 1:
    case 6:
        if (at_start) EneMotScrFlag(wrk, cmd->type == 1 ? 4 : 8);
        if (Crossed(prev, cur, e)) {
            SetBit(wrk, cmd->type == 1 ? 11 : 12, false);
            // p1 is a follow-up code, run after the window has shut; 11 would set bit 16 then.
            if (p1 != 0) EneMotScrFlag(wrk, p1);
        }
        return;
    case 2:
        // Measured in samples at which the time changed, not in motion time. The count keeps
        // rising when the motion loops, so this window can lie beyond the motion's length.
        if (Crossed(w->prev_count, w->count, cmd->start)) SetBit(wrk, 11, true);
        if (Crossed(w->prev_count, w->count, e)) {
            SetBit(wrk, 11, false);
            if (p1 != 0) EneMotScrFlag(wrk, p1);
        }
        return;
    case 3:
    case 7:
        if (at_start) FlagLinked(wrk, cmd->type == 3 ? 4 : 8);
        if (Crossed(prev, cur, e)) {
            FlagLinked(wrk, cmd->type == 3 ? 5 : 9);
            if (p1 != 0) FlagLinked(wrk, p1);
        }
        return;
    case 10:
    case 26: {
        const int bit = cmd->type == 10 ? 16 : 41;
        if (at_start) SetBit(wrk, bit, true);
        if (Crossed(prev, cur, cmd->end)) SetBit(wrk, bit, false);
        return;
    }
    case 13:
    case 16: {
        const int bit = cmd->type == 13 ? 32 : 33;
        if (at_start) {
            SetBit(wrk, bit, true);
            // p1 is in steps of 0.2, so 5 gives a speed of 1.0; p[1] is in degrees.
            wrk->mscr_spd = p1 * 0.2f;
            wrk->mscr_ang = cmd->p[1] * kDegToRad;
            const int entry = cmd->p[2];
            if (wrk->dat != nullptr && entry >= 0 && entry < ENE_DAT_ATK_NUM) {
                wrk->atk_dmg = EneDatGet<int32_t>(wrk->dat, ENE_DAT_ATK + 4 * entry);
            }
        }
        if (Crossed(prev, cur, cmd->end)) {
            SetBit(wrk, bit, false);
            wrk->mscr_spd = wrk->mscr_ang = 0.0f;
        }
        return;
    }
    default:
        break;
    }
    if (!at_start || cmd->type > 26) return;
    switch (cmd->type) {
    // p1 is sign-extended to 32 bits, so -32768 covers bits 15 to 31.
    case 19: wrk->dat_flags |= static_cast<uint32_t>(static_cast<int32_t>(p1)); break;
    case 20: wrk->dat_flags &= ~static_cast<uint32_t>(static_cast<int32_t>(p1)); break;
    case 21: EneMdlCtrlSet(wrk, static_cast<uint8_t>(p1), cmd->p[1] * kDegToRad, cmd->p[2] * kDegToRad); break;
    case 22: EneTurnReq(wrk, static_cast<uint8_t>(p1)); break;
    case 23:
        if (PlyrIsFinderView(ingame_wrk.plyr) && wrk->mdl_fx != nullptr) wrk->mdl_fx->Req(p1, cmd->p[1], cmd->p[2], 128, 1);
        break;
    case 24: EneSePlay(wrk, p1); break;
    case 25: {
        const int r = static_cast<int>(EneRandFraction() * 100.0f);
        // The chances add up: with p = {3, 50, 4, 30, 5, 10}, r below 50 plays 3, below 80 plays
        // 4, below 90 plays 5, and the rest is silence.
        const int a = cmd->p[1], b = a + cmd->p[3], c = b + cmd->p[5];
        if (r < a) {
            EneSePlay(wrk, p1);
        } else if (r < b) {
            EneSePlay(wrk, cmd->p[2]);
        } else if (r < c) {
            EneSePlay(wrk, cmd->p[4]);
        }
        break;
    }
    default: EneMotScrFlag(wrk, cmd->type); break;
    }
}

void EneMotScrMain(ENE_WRK* wrk) {
    if (GetLensWrk()->GetFunc(8) && wrk->kind != 2) wrk->flags |= ENE_FLG_CHANCE2;
    const ENE_MOT_SCR* rec = reinterpret_cast<const ENE_MOT_SCR*>(wrk->mot_scr);
    if (rec == nullptr) return;
    ENE_MOT_SCR_WRK* w = Work(wrk);
    w->cur_time = static_cast<int16_t>(EneGetAnimeTime(wrk));
    if (w->cur_time != w->prev_time) ++w->count;
    // Time running backwards means the motion looped; from -1 the commands at its beginning can
    // fire again.
    if (w->cur_time < w->prev_time) w->prev_time = -1;
    for (const ENE_MOT_CMD* c = rec->cmd; c != nullptr && c->type != ENE_MOT_CMD_END; ++c) EneMotScrOp(wrk, c, w);
    // Runs after the commands, so in a shared frame its bits override theirs.
    if (wrk->flags & ENE_FLG_BIG_REACT) WinMain(wrk, w);
    w->prev_time = w->cur_time;
    w->prev_count = w->count;
}

// Starts a motion partway in. Commands starting at 0 run as for a step from -1 to 0, those
// starting later but up to `frame` are skipped, and the clock then continues from `frame`. Without
// a record nothing more happens.
void EneMotScrSetFrame(ENE_WRK* wrk, uint8_t anime, uint8_t var, int16_t frame) {
    if (!EneMotScrSet(wrk, anime, var)) return;
    ENE_MOT_SCR_WRK* w = Work(wrk);
    const ENE_MOT_SCR* rec = reinterpret_cast<const ENE_MOT_SCR*>(wrk->mot_scr);
    w->prev_time = -1, w->cur_time = 0;
    for (const ENE_MOT_CMD* c = rec->cmd; c != nullptr && c->type != ENE_MOT_CMD_END; ++c) {
        if (c->start == 0) EneMotScrOp(wrk, c, w);
    }
    w->prev_time = w->cur_time = frame;
}
