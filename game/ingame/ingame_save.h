// Saved records of in-game play: items, events, doors, furniture and areas.
// The blocks of items, the soul list, doors, furniture and areas are declared
// with their modules.
// The event system's own blocks and its hooks around packing and unpacking a
// play file are declared with it; the blocks of modules not in place yet are
// zero-filled records of the saved sizes.
#pragma once

#include "game/ingame/ev_change.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_ghost.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_open.h"
#include "game/ingame/ev_queue.h"
#include "game/ingame/ev_se.h"
#include "game/ingame/DoorStat.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/item.h"
#include "game/ingame/map_area.h"
#include "game/ingame/soul_list.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/story_night.h"
#include "game/ingame/telephone.h"

