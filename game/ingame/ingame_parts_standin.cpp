#include "game/ingame/ingame_parts_standin.h"

#include <cstring>

#include "game/game_standin_log.h"

#define PARTS_STANDIN(name) \
    void name() { StandinLog(#name); }

PARTS_STANDIN(EvMsgCtrlInit)
PARTS_STANDIN(EvMsgCtrlRelease)

int EvMsgChoiceGet() { return StandinQuery("EvMsgChoiceGet", 0); }
int TelStatusCheck(uint8_t) { return StandinQuery("TelStatusCheck", 0); }
int TelTalkIsExec() { return StandinQuery("TelTalkIsExec", 0); }

void TelRingRaiseArea(int) { StandinLog("TelRingRaiseArea"); }
void TelRingLowerArea(int) { StandinLog("TelRingLowerArea"); }




PARTS_STANDIN(TelInit)
PARTS_STANDIN(TelTalkClear)
PARTS_STANDIN(TelLoadRestore)
PARTS_STANDIN(TelMain)
PARTS_STANDIN(TelTalkMain)
