// The pause: phase 44 Story_Pause freezes play behind a darkened capture of
// the last frame and offers continue, options and quit, through the port's
// pause menu or, with the menu host off, the game's own pause window. Game
// thread only.
#pragma once

// 1 when lock 16 is off and no layout window runs.
int IsPauseEnable();

// The colour level of the paused picture under the common fade layer's
// shown alpha: 128 with the layer hidden, darker as it shows.
int PauseCaptureLevel(int shown_alpha);

// For the play phases that hand over to the change play's frame asked for
// (`change` non-0): when that change is the pause, the port's pause menu
// opens now, so that keys pressed from the moment the pause begins reach the
// menu, not play; the pause phase keeps it as the player left it. Returns
// `change`.
int PauseOpenOnRequest(int change);

// For a screen phase that runs play's frame under itself and has a course of
// its own to keep (the film menu, the tape scene): when that frame asked for
// the pause, the pause is taken at once and runs under the screen, which
// stays where it stands and goes on from there when the pause continues
// (ending it there would start it over when the pause returns to it).
// Returns 1 when the pause was taken: the screen's frame then ends with 1,
// so that the change is made.
int PauseTakeUnder(int change);

int init_Story_Pause();
int one_Story_Pause();
int end_Story_Pause();
