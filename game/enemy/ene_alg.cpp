/*
 * Interprets two byte-code scripts per ghost, one for actions and one for blinking. EneActSet and
 * EneBlinkSet place a cursor and a wait of one; EneAlgCtrl and EneBlinkCtrl count that wait down
 * by the ghost's frame step, then fetch opcodes and call table handlers until one leaves a
 * positive wait. Handlers move the cursor through the Skip, Read and Jump functions, which check
 * it against the file. A failed check stores ENE_ALG_HALT as the wait, which the controllers turn
 * into zero, and a script at zero stays stopped until it is set again.
 */
#include "game/enemy/ene_alg.h"

#include "game/enemy/ene_slot.h"
#include "game/file/filetable.h"
#include "game/photo/photo_mode.h"
#include "game/player/plyr_gauge.h"
#include "game/player/plyr_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

namespace {

// Low byte first, read bytewise so that p may be unaligned: 0x34, 0x12 gives 0x1234.
uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The u16 at a file offset, or false when it does not lie inside the file.
bool FileU16(int offset, uint16_t* v) {
    if (offset < 0 || offset + 2 > EneAlgFileSize()) return false;
    *v = U16At(EneAlgFile() + offset);
    return true;
}

// Offset of p in the file when `n` bytes from there lie inside it, else -1.
long Inside(const uint8_t* top, const uint8_t* p, int n) {
    // A script whose top is not the file's current start is refused, which also covers one that
    // was never set.
    if (top == nullptr || p == nullptr || top != EneAlgFile()) return -1;
    const uintptr_t at = reinterpret_cast<uintptr_t>(p), base = reinterpret_cast<uintptr_t>(top);
    // The lower bound is tested first because the unsigned difference would wrap for a pointer
    // before the file. A range that ends exactly at the file's end passes.
    if (at < base || at - base + static_cast<uintptr_t>(n) > static_cast<uintptr_t>(EneAlgFileSize())) return -1;
    return static_cast<long>(at - base);
}

// Each table starts at its range's first opcode, so 0x72 is entry 2 of the move table. Opcodes in
// the gaps give null, and EneAlgCtrl then just goes on to the next byte.
EneActJob ActJob(uint8_t op) {
    if (op < 0x48) return ene_job_cont_tbl[op];
    if (op >= 0x70 && op <= 0x7D) return ene_job_move_tbl[op - 0x70];
    if (op >= 0xA0 && op <= 0xD5) return ene_job_brnch_tbl[op - 0xA0];
    if (op >= 0xE0 && op <= 0xE7) return ene_job_eff_tbl[op - 0xE0];
    return nullptr;
}

int SlotOf(const ENE_WRK* wrk) { return static_cast<int>(wrk - ene_wrk); }

void BlinkFault(ENE_WRK* wrk, const char* why) {
    Vantor_LogPrintf("[ene] slot %d blink script halted: %s\n", SlotOf(wrk), why);
    wrk->alg.blink_step = 0;
    wrk->alg.blink_wait = ENE_ALG_HALT;
}

}  // namespace

const uint8_t* EneAlgFile() { return reinterpret_cast<const uint8_t*>(Vantor_GetHostPointer(ENE_ALG_ADDR)); }

int EneAlgFileSize() {
    const int size = GetFileSize(ENE_ALG_FILE);
    // With size 0 the offset, operand and jump checks all fail, so no script byte is read.
    if (size <= 0) return 0;
    return size < ENE_ALG_MAX ? size : ENE_ALG_MAX;
}

const uint8_t* EneAlgScript(const ENE_WRK* wrk, int act) {
    if (wrk->cmn == nullptr) return nullptr;
    const int type = U16At(wrk->cmn + 30);
    uint16_t o1, o2, o3;
    // Offsets at each level count from the start of the file, and each level needs the one before
    // it, hence the order. For kind 1, type 2, action 3: the u16 at 2 gives say 0x10, the u16 at
    // 0x14 gives say 0x40, and the u16 at 0x46 is the script's offset.
    if (!FileU16(2 * wrk->kind, &o1) || !FileU16(o1 + 2 * type, &o2) || !FileU16(o2 + 2 * act, &o3)) return nullptr;
    if (o3 >= EneAlgFileSize()) return nullptr;
    return EneAlgFile() + o3;
}

ENE_WRK* EneAlgGhost(ENEALG_WRK* alg) { return &ene_wrk[alg->slot_no % ENE_WRK_MAX]; }

void EneAlgFault(ENEALG_WRK* alg, const char* why) {
    const ENE_WRK* w = EneAlgGhost(alg);
    Vantor_LogPrintf("[ene] slot %d action %d job 0x%02x: %s, script halted\n", alg->slot_no, w->act_no,
                     alg->job_no, why);
    // The step is cleared with the wait so that no half-finished job is resumed. EneAlgCtrl sees
    // the halt value as soon as the job returns, which is why a job must not overwrite the wait
    // after a fault.
    alg->job_step = 0;
    alg->wait = ENE_ALG_HALT;
}

bool EneAlgSkip(ENEALG_WRK* alg, int n) {
    if (Inside(alg->alg_top, alg->pc, n) < 0) {
        EneAlgFault(alg, "operand past the end of the file");
        return false;
    }
    alg->pc += n;
    return true;
}

bool EneAlgRead8(ENEALG_WRK* alg, uint8_t* v) {
    // On failure the Skip of the same length fails the same test, so it does the logging and
    // halting, and the output stays unwritten. The 16 and 32 bit readers work the same way.
    if (Inside(alg->alg_top, alg->pc, 1) < 0) return EneAlgSkip(alg, 1);
    *v = alg->pc[0];
    return EneAlgSkip(alg, 1);
}

bool EneAlgRead16(ENEALG_WRK* alg, uint16_t* v) {
    if (Inside(alg->alg_top, alg->pc, 2) < 0) return EneAlgSkip(alg, 2);
    *v = U16At(alg->pc);
    return EneAlgSkip(alg, 2);
}

bool EneAlgRead32(ENEALG_WRK* alg, uint32_t* v) {
    if (Inside(alg->alg_top, alg->pc, 4) < 0) return EneAlgSkip(alg, 4);
    *v = U16At(alg->pc) | static_cast<uint32_t>(U16At(alg->pc + 2)) << 16;
    // Low half first: bytes 0x78, 0x56, 0x34, 0x12 give 0x12345678.
    return EneAlgSkip(alg, 4);
}

// The target counts from the start of the file, not from the cursor or the script.
void EneAlgJump(ENEALG_WRK* alg, uint16_t target) {
    if (alg->alg_top == nullptr || target >= EneAlgFileSize()) {
        EneAlgFault(alg, "jump past the end of the file");
        return;
    }
    alg->pc = alg->alg_top + target;
}

bool EneBlinkSkip(ENE_WRK* wrk, int n) {
    if (Inside(wrk->alg.blink_top, wrk->alg.blink_pc, n) < 0) {
        BlinkFault(wrk, "operand past the end of the file");
        return false;
    }
    wrk->alg.blink_pc += n;
    return true;
}

bool EneBlinkRead16(ENE_WRK* wrk, uint16_t* v) {
    if (Inside(wrk->alg.blink_top, wrk->alg.blink_pc, 2) >= 0) *v = U16At(wrk->alg.blink_pc);
    return EneBlinkSkip(wrk, 2);
}

void EneBlinkJump(ENE_WRK* wrk, uint16_t target) {
    if (wrk->alg.blink_top == nullptr || target >= EneAlgFileSize()) {
        BlinkFault(wrk, "jump past the end of the file");
        return;
    }
    wrk->alg.blink_pc = wrk->alg.blink_top + target;
}

void EneActSet(ENE_WRK* wrk, uint8_t act) {
    ENEALG_WRK& a = wrk->alg;
    wrk->act_no = act;
    a.alg_top = EneAlgFile();
    // May be null when the ghost has no such script; the first fetch in EneAlgCtrl then reports
    // the fault.
    a.pc = EneAlgScript(wrk, act);
    a.job_step = 0;
    // Must be above zero: EneAlgCtrl treats a wait of zero or less as a stopped script and would
    // never start this one.
    a.wait = 1.0f;
    for (int i = 0; i < 4; ++i) wrk->circle_vec[i] = wrk->rot_spd[i] = 0.0f;
    // The complement is taken on 64 bits so that the flags above bit 31 survive.
    wrk->flags &= ~uint64_t{0x518000};
    a.sp = a.stack;
}

void EneBlinkSet(ENE_WRK* wrk) {
    ENEALG_WRK& a = wrk->alg;
    a.blink_top = EneAlgFile();
    a.blink_pc = EneAlgScript(wrk, 0);
    a.blink_step = 0;
    a.blink_wait = 1.0f;
}

void EneAlgCtrl(ENE_WRK* wrk) {
    ENEALG_WRK& a = wrk->alg;
    if (a.wait <= 0.0f) return;
    // With a frame step of 0.5, a wait of 1 runs out on the second call.
    a.wait -= wrk->frame_step;
    if (a.wait > 0.0f) return;
    for (int jobs = 0;; ++jobs) {
        // Jobs that finish at once can jump in a circle without ever waiting; this cap ends such a
        // loop instead of hanging the frame.
        if (jobs == ENE_ALG_JOBS_PER_CALL) {
            EneAlgFault(&a, "too many jobs in one frame");
        } else if (a.job_step == 0) {
            // An opcode is fetched only at step 0. A job that left another step is called again
            // under its old job_no, with no byte consumed.
            if (Inside(a.alg_top, a.pc, 1) < 0) {
                EneAlgFault(&a, "cursor outside the file");
            } else {
                a.job_no = *a.pc++;
            }
        }
        // After a fault above, job_no is still the previous opcode, so it must not be run.
        if (a.wait != ENE_ALG_HALT) {
            if (EneActJob job = ActJob(a.job_no)) job(&a);
        }
        if (a.wait == ENE_ALG_HALT) {
            // Zero makes the early return at the top hold from now on; left at 255, the wait would
            // count down and the script would resume.
            a.job_step = 0;
            a.wait = 0.0f;
            return;
        }
        if (a.wait > 0.0f) return;
    }
}

// The same loop as EneAlgCtrl over the blink fields, except that handlers get the ghost itself and
// one table covers the opcodes.
void EneBlinkCtrl(ENE_WRK* wrk) {
    ENEALG_WRK& a = wrk->alg;
    if (a.blink_wait <= 0.0f) return;
    a.blink_wait -= wrk->frame_step;
    if (a.blink_wait > 0.0f) return;
    for (int jobs = 0;; ++jobs) {
        if (jobs == ENE_ALG_JOBS_PER_CALL) {
            BlinkFault(wrk, "too many jobs in one frame");
        } else if (a.blink_step == 0) {
            if (Inside(a.blink_top, a.blink_pc, 1) < 0) {
                BlinkFault(wrk, "cursor outside the file");
            } else {
                a.blink_job_no = *a.blink_pc++;
            }
        }
        // Opcodes from 8 up and null entries do nothing, and the loop goes on to the next byte.
        if (a.blink_wait != ENE_ALG_HALT && a.blink_job_no < 8 && ene_bjob_tbl[a.blink_job_no] != nullptr) {
            ene_bjob_tbl[a.blink_job_no](wrk);
        }
        if (a.blink_wait == ENE_ALG_HALT) {
            a.blink_step = 0;
            a.blink_wait = 0.0f;
            return;
        }
        if (a.blink_wait > 0.0f) return;
    }
}

void EneActRule(ENE_WRK* wrk) {
    if (wrk->flags & ENE_FLG_ACT_END) {
        // Cleared before the new action is set, so one end of an action leads to one change.
        wrk->flags &= ~uint64_t{ENE_FLG_ACT_END};
        if (wrk->kind == 0 || wrk->kind == 1) {
            EneActSet(wrk, 2);
        } else if (wrk->kind == 2) {
            EneActSet(wrk, 1);
        }
    }
    if (!(wrk->flags & ENE_FLG_HOLD)) return;
    // A hold that starts with time 0, as on EneAttackReq's early hit path, is released on the next
    // call. For types 3, 10 and 11 the time runs down only while the target's dmg_time is used up.
    if (wrk->hold_time <= 0.0f) {
        wrk->atk_type = 0;
        wrk->flags &= ~uint64_t{ENE_FLG_HOLD};
    } else if ((wrk->atk_type == 3 || wrk->atk_type == 10 || wrk->atk_type == 11) && wrk->target != nullptr &&
               wrk->target->dmg_time <= 0.0f) {
        wrk->hold_time -= PlyrGaugeDmgRate(GetAlbumSaveDisp());
    }
}

int EneActReqById(uint8_t kind, int16_t id, uint8_t act) {
    const int slot = SearchEneWrkNo(kind, id);
    if (slot < 0) return 1;
    ENE_WRK* w = &ene_wrk[slot];
    // Returns 0 only when the ghost has a slot but is not in state 3. A ghost without a slot gives
    // 1, the same as a request that was taken.
    if (w->state != 3) return 0;
    // 255 switches to action 6 at once; other values are only left in act_req.
    if (act == 255) {
        EneActSet(w, 6);
    } else {
        w->alg.act_req = act;
    }
    return 1;
}

void EneDamageHitHook(ENE_WRK*) {}
