// Stand-in for what the ghosts call of the mission-mode work until it is
// built: the kill counter.
#include "game/outgame/outgame_standin.h"

void FINDER_MODE_WRK::AddKill() {
    if (kills < 999) ++kills;
}
