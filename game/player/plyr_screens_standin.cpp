/*
 * Only logs the call; any nonzero n is logged as 1.
 */
#include "game/player/plyr_screens_standin.h"

#include "game/game_standin_log.h"

void PlyrCameraSetEc(int n) { StandinLog(n == 0 ? "PlyrCameraSetEc(0)" : "PlyrCameraSetEc(1)"); }
