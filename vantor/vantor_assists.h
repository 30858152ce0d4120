// The unlock-everything assist: while it is on, every extra, both endings,
// every difficulty and every mission group are put in place once a frame, as
// if the game had been finished in every way, without touching the story.
// VANTOR_UNLOCK_ALL (set, not empty and not "0") switches it on at the first
// frame; the overlay's switch turns it on and off later. It is never saved.
// Game thread only.
#pragma once

// 1 while the assist is on.
int Vantor_AssistsUnlockAll(void);
// Switches it on (not 0) or off; a change is logged.
void Vantor_AssistsSetUnlockAll(int on);

// The per-frame step, run by the game frame before the phases: reads the
// environment on its first call, then, while the assist is on, runs the
// game-side step.
void Vantor_AssistsFrame(void);

// The game-side step that raises the game's records (installed by the port's
// start-up; none: the frame only keeps the switch).
void Vantor_AssistsSetApply(void (*apply)(void));
