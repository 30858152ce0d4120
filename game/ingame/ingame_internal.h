// What the play cycle's own files share: the draw skip flags of the frame
// being drawn.
#pragma once

#include <cstdint>

extern uint32_t ingame_draw_flags;
