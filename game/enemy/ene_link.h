// The linked ghosts of a ghost: the slots of the eight ids its data record
// lists (-1 none), found by the ghost's own kind. Kind-2 ghosts have none.
#pragma once

#include "game/enemy/enemy.h"

// The linked id at list position pos (0-7), or -1 (also for kind 2).
int EneLinkId(const ENE_WRK* wrk, int pos);
// The slot of the ghost at list position pos, or null when it has none.
ENE_WRK* EneLinkAt(const ENE_WRK* wrk, int pos);
inline bool EneIsActive(const ENE_WRK* wrk) { return wrk->state == 3; }
