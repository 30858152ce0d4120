// Stand-ins for what the play cycle calls of in-game units that are not
// built yet, grouped by the work that will bring them. Each keeps the name
// and signature of the real call, logs the call to the stand-in log and does
// the least its callers need. The units that own them replace this file
// (both together fail the link).
#pragma once

#include <cstdint>

#include "game/ingame/story_movie.h"

// Events: what the event system starts, releases and asks of the event
// units that are not built yet (event sounds, chapter title, messages and
// choices, dream-world player, event streams and effects, event ghosts,
// reward queues), and what its conditions ask of the telephone. Queries
// answer their stand-in value unless a test sets it (StandinQuerySet with the
// function's name).
void EvMsgCtrlInit();
void EvMsgCtrlRelease();
// The choice picked in the last message choice. Stand-in: 0.
int EvMsgChoiceGet();


// Event commands for messages, sounds and rewards; telephones.
