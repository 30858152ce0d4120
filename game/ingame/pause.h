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

int init_Story_Pause();
int one_Story_Pause();
int end_Story_Pause();
