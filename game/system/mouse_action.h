// The Spirit Glass mouse actions: the game mouse's five actions reach the
// game as console pad buttons through its own key configuration, in normal
// play and the camera view. Game thread only.
#pragma once

extern "C" {

// Once per frame from the pad read of port 0: console buttons to add to the
// held mask.
int Vantor_MouseActionPadBits(void);
// 1 when this frame's film direction is `direction` (0 previous, 1 next).
int Vantor_MouseActionFilmTrg(int direction);

}  // extern "C"
