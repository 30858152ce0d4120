// What the game asks of the developer tools.
#pragma once

extern "C" {
// 1 while the developer option that shows the player's light cone is on.
int Vantor_DebugLightConeEnabled(void);
// Turns the light cone view on (any value but 0) or off.
void Vantor_DebugSetLightCone(int on);
}
