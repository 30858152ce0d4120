// Stand-in for what the ghosts call of the mission-mode work until it is
// built: the kill counter, the mission score and the highest reaction level.
#include "game/outgame/outgame_standin.h"

void FINDER_MODE_WRK::AddKill() {
    if (kills < 999) ++kills;
}

void FINDER_MODE_WRK::AddScore(int points) { score += points; }

void FINDER_MODE_WRK::SetMaxLevel(int level) {
    if (level > max_level) max_level = level;
}
