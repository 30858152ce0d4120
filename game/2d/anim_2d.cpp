#include "game/2d/anim_2d.h"

// Weak until the windows are in place, so that tests can open one.
__attribute__((weak)) int LayoutAnimIsAnyVisible(void) { return 0; }
