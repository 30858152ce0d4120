#include "game/effect/effect_standin.h"

#include "game/game_standin_log.h"

#define EFFECT_STANDIN(name) \
    void name() { StandinLog(#name); }

EFFECT_STANDIN(ScreenEffectParamInit)
EFFECT_STANDIN(MonotoneLoadRestore)
EFFECT_STANDIN(MonotoneSaveStore)
EFFECT_STANDIN(EffSoraDraw)

