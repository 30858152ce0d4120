/*
 * Answers the light cone query from a flag callers write directly.
 */
#include "vantor/debug/vantor_debug_standin.h"

namespace VantorDebugStandin {
bool light_cone = false;
}

bool Vantor_DebugLightConeEnabled() { return VantorDebugStandin::light_cone; }
