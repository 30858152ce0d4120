// The game-clear phase.
#include "game/ingame/story_game_clear.h"

#include "game/2d/BpCtl.h"
#include "game/common/cap_ctl.h"
#include "game/outgame/GameClear.h"

namespace {

CGameClear* game_clear = nullptr;

}  // namespace

int init_Story_GameClear() {
    // A null pointer makes this delete do nothing, so init works with or without an object from an
    // earlier run.
    delete game_clear;
    game_clear = new CGameClear();
    return 1;
}

int one_Story_GameClear() {
    GetCmnFadeLayer()->Update();
    if (game_clear == nullptr) return 1;
    // A nonzero Run ends the phase at once, so BpCtlMain is called only on frames where the
    // sequence goes on.
    if (game_clear->Run() != 0) return 1;
    BpCtlMain();
    return 0;
}

int end_Story_GameClear() {
    delete game_clear;
    game_clear = nullptr;
    return 1;
}
