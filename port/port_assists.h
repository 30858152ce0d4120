// The game side of the unlock-everything assist (vantor/vantor_assists.h):
// what one frame raises while the assist is on.
#pragma once

namespace PortAssists {
// Every step only raises values, so a second frame changes nothing.
void Apply();
}  // namespace PortAssists
