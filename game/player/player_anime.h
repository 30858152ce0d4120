// Normal control of the current character and the animation it plays each
// frame: standing, walking in five gaits, stopping on the right foot,
// turning, idle variants and the direction-object animations, with the
// blend frames, start phase and blend mode of every new animation; the head
// turn by the right stick; and the queries about the current animation.
#pragma once

#include <cstdint>

void PlyrNormalCtrl();
void PlyrMode11Start();
int PlyrMode11Ctrl();
void PlyrAnimeCtrl();
// blend, phase, sync 255: chosen here; speed 0: the model's default.
void SetPlyrAnime(int anime, int blend, int phase, int sync, int option, float speed);
int PlyrDirAnimeNo();
int PlyrAnimeEventNo();
void PlyrLookCtrl();
void PlyrIdleTimeSet();
int PlyrGetInputCount();

int PlyrAnimeIsIdle(int n);
int CheckPlyrAnimeEnd(int n);
// 1 while animation n plays on in a loop that never ends, having gone round
// it once (a held pose): a wait for its end goes on from there.
int CheckPlyrAnimeHeld(int n);
// The current animation's loop goes round for ever from now on: a struggle
// that ends after its passes goes on (nothing without a model).
void PlyrAnimeKeepLooping();
// Animation end bookkeeping of the player frame.
void PlyrAnimeEndCheck();
int PlyrGetAnimeFrame();
int PlyrAnimeInfo();
int CheckPlayerNeckSW();
// Clears the move requests when the control-type option has changed.
void PlyrCtrlOptCheck();

// What the current character's model reports; neutral without a model.
// The walk step is -1 when the model reports none.
int PlyrMdlWalkStep();
int PlyrMdlAnimeFlag(int n);
int PlyrMdlAnimeLength(int anime);
float PlyrMdlMotionYaw();
float PlyrMdlAnimeTime();
