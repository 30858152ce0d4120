/*
 * Handlers for the blink opcodes, called by EneBlinkCtrl through the table at the end. A handler
 * either leaves a positive wait, which ends the frame's run, or calls BlinkDone, after which the
 * next opcode runs in the same call.
 */
#include <cmath>

#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_mot_scr.h"

namespace {

void BlinkDone(ENE_WRK* w) {
    w->alg.blink_step = 0;
    w->alg.blink_wait = 0.0f;
}

// Wait n frames (not scaled); 0 waits for ever.
void BJobL00(ENE_WRK* w) {
    ENEALG_WRK& a = w->alg;
    switch (a.blink_step) {
    case 0: {
        if (a.blink_pc == nullptr || !EneBlinkSkip(w, 1)) return;
        // The skip has already moved the cursor past the operand, so it now lies one byte back.
        const uint8_t n = a.blink_pc[-1];
        if (n > 0) {
            a.blink_step = 1;
            a.blink_wait = n;
        } else {
            a.blink_step = 2;
            a.blink_wait = 1.0f;
        }
        return;
    }
    // Renews the wait on each call and keeps the step, so only EneBlinkSet gets the script out of
    // here.
    case 2:
        a.blink_wait = 1.0f;
        return;
    default:
        BlinkDone(w);
    }
}

void BJobL01(ENE_WRK* w) {
    uint16_t t = 0;
    if (!EneBlinkRead16(w, &t)) return;
    // Done comes before the jump: a failed jump stores the halt value in the wait, and clearing
    // the wait afterwards would lose it.
    BlinkDone(w);
    EneBlinkJump(w, t);
}

void BJobL02(ENE_WRK* w) {
    if (EneBlinkSkip(w, 4)) BlinkDone(w);
}

void JumpOnFlag(ENE_WRK* w, uint64_t bit) {
    uint16_t t = 0;
    // The target is read even if the flag is clear, so that the cursor moves past it.
    if (!EneBlinkRead16(w, &t)) return;
    BlinkDone(w);
    if (w->flags & bit) EneBlinkJump(w, t);
}

void BJobL03(ENE_WRK* w) { JumpOnFlag(w, ENE_FLG_ALPHA_HELD); }
void BJobL04(ENE_WRK* w) { JumpOnFlag(w, 1ull << 23); }

// Sway: the blink alpha follows a sine of the phase.
void BJobL05(ENE_WRK* w) {
    const int phase = w->blink_phase;
    const float s = std::sin(static_cast<float>(phase) * 3.14159265f / 180.0f);
    // Base plus amplitude times sine: base 64 and amplitude 32 at phase 90 give 96.
    w->blink_prm[0] = static_cast<uint8_t>(w->blink_prm[1] + static_cast<int>(w->blink_prm[2] * s));
    const int step = static_cast<int>(w->blink_prm[3] * w->frame_step) % 256;
    const int next = (phase + step) % 360;
    // With this attribute bit the phase may not cross 90: at phase 80 a step of 20 would reach
    // 100, so it stays at 80.
    const bool hold = (EneMotScrAttrGet(w, w->anime_no, w->anime_var) & 2) && phase <= 90 && next > 90;
    if (!hold) w->blink_phase = static_cast<int16_t>(next);
    BlinkDone(w);
}

void BJobL06(ENE_WRK* w) { BlinkDone(w); }

}  // namespace

EneBlinkJob ene_bjob_tbl[8] = {BJobL00, BJobL01, BJobL02, BJobL03, BJobL04, BJobL05, BJobL06, nullptr};
