#include "game/effect/effect_standin.h"

#include "game/game_standin_log.h"

#define EFFECT_STANDIN(name) \
    void name() { StandinLog(#name); }

EFFECT_STANDIN(EffSoraDraw)

