// Saved records of the ghosts: the id-flag tables, and the random-ghost
// areas, which stay a zero-filled record of the saved size until the random
// ghosts are in place.
#pragma once

#include "game/enemy/ene_id_flg.h"

int RandGhostSaveGet(void** out);  // random-ghost areas, 480 bytes
