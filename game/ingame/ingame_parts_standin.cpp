/*
 * Logs the message control's start and release by name and answers the choice from a query.
 */
#include "game/ingame/ingame_parts_standin.h"

#include <cstring>

#include "game/game_standin_log.h"

#define PARTS_STANDIN(name) \
    void name() { StandinLog(#name); }

PARTS_STANDIN(EvMsgCtrlInit)
PARTS_STANDIN(EvMsgCtrlRelease)

int EvMsgChoiceGet() { return StandinQuery("EvMsgChoiceGet", 0); }





