// The event commands for messages, choices, items, documents, memos, menus
// and the single-flag locks; the reward queue commands.
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_queue.h"
#include "game/ingame/map_area.h"
#include "game/ingame/telephone.h"

uint8_t EvCmdResearchPermit(EV_EXE_CTRL* c) {
    EvQueueAdd(c->args[0], c->args[1]);
    return 1;
}

uint8_t EvCmdResearchStart(EV_EXE_CTRL* c) {
    if (c->step == 0) {
        SetEventWaitFlg(1);
        EvQueueStart(c->args[0]);
        c->step = 1;
        return 0;
    }
    if (EvQueueMain() >= 0) return 0;
    SetEventWaitFlg(0);
    return 1;
}

uint8_t EvCmdTelStart(EV_EXE_CTRL* c) {
    TelStart(c->args[1], c->args[2]);
    return 1;
}

uint8_t EvCmdTelStop(EV_EXE_CTRL*) {
    TelStop();
    return 1;
}

uint8_t EvCmdTelVolOff(EV_EXE_CTRL*) {
    TelRingSetArea(-1);
    return 1;
}

uint8_t EvCmdTelVolOn(EV_EXE_CTRL*) {
    TelRingSetArea(MapAreaNoGet());
    return 1;
}

uint8_t EvCmdTelTalkStart(EV_EXE_CTRL* c) {
    TelTalkStart(c->args[1]);
    return 1;
}

uint8_t EvCmdTelTalkStop(EV_EXE_CTRL*) {
    TelTalkClear();
    return 1;
}
