// What the game asks of the developer tools.
#pragma once

// True while the developer option that shows the player's light cone is on.
bool Vantor_DebugLightConeEnabled();
