// Stand-in for the developer option that shows the player's light cone,
// until the developer tools build it: off unless a test switches it on.
#pragma once

#include "vantor/debug/vantor_debug.h"

namespace VantorDebugStandin {
extern bool light_cone;
}
