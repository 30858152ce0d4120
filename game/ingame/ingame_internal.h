// What the play cycle's own files share: the draw skip flags of the frame
// being drawn, and whether play is a mission.
#pragma once

#include <cstdint>

extern uint32_t ingame_draw_flags;

// True while play runs a mission (the title started it in mode 2).
bool IngameIsMission();
