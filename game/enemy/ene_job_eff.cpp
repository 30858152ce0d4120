/*
 * Each job reads its operands in script order, makes one request to an effect module and calls
 * EneAlgDone in the same pass, keeping no state of its own; a failed read returns before both.
 */
#include "game/enemy/ene_job_eff.h"

#include "game/2d/fade.h"
#include "game/effect/effect_lantern.h"
#include "game/effect/effect_scr.h"
#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_eff.h"
#include "game/enemy/ene_link.h"
#include "game/ingame/tattoo_event.h"

// Indexed by opcode minus 0xE0, so 0xE4 runs entry 4; keep the order.
EneActJob ene_job_eff_tbl[8] = {EJobE00, EJobE01, EJobE02, EJobE03, EJobE04, EJobE05, EJobE06, EJobE07};

void EJobE00(ENEALG_WRK* a) {
    uint8_t in, hold, out;
    if (!EneAlgRead8(a, &in) || !EneAlgRead8(a, &hold) || !EneAlgRead8(a, &out)) return;
    CallNega2(in, hold, out);
    EneAlgDone(a);
}

void EJobE01(ENEALG_WRK* a) {
    EffLanternCut(-1);
    EneAlgDone(a);
}

void EJobE02(ENEALG_WRK* a) {
    // Passed on as read, without the EneScaled step that the control job waits use.
    uint16_t n;
    if (!EneAlgRead16(a, &n)) return;
    FadeInReq(128, 128, 128, n);
    EneAlgDone(a);
}

void EJobE03(ENEALG_WRK* a) {
    uint16_t n;
    if (!EneAlgRead16(a, &n)) return;
    FadeOutReq(128, 128, 128, n);
    EneAlgDone(a);
}

void EJobE04(ENEALG_WRK* a) {
    // Only list position 0 is tried; when it gives null, no event starts but the script still goes
    // on.
    if (ENE_WRK* linked = EneLinkAt(EneAlgGhost(a), 0)) TattooEvStart(linked);
    EneAlgDone(a);
}

void EJobE05(ENEALG_WRK* a) {
    TattooEvResume();
    EneAlgDone(a);
}

void EJobE06(ENEALG_WRK* a) {
    EneObjEffSetRate(EneAlgGhost(a), 1.0f);
    EneAlgDone(a);
}

void EJobE07(ENEALG_WRK* a) {
    EneObjEffSetRate(EneAlgGhost(a), 0.0f);
    EneAlgDone(a);
}
