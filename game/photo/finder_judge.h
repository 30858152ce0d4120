// The judgement of a shot: which ghosts it photographed, their damage,
// paralysis and lens effects, whether a chain of shutter-chance shots goes
// on, the points with their bonus marks, and the score panel's work.
// Game thread only.
#pragma once

#include "game/photo/photo_mode.h"

// Film power by film type (0 in real-camera mode).
// Damage of one ghost: ceil((main + sub + 1) x power x chance x rate x
// factor / defence) in single precision, kept as a signed 16-bit value.
int PlyrShotDamage(int main_steps, int sub_steps, int power, float chance, float shot_rate, float factor,
                   float defence);
// Points of one ghost: m x (damage x base x 5 / 1000 + base) when the
// remaining hit points are below 1, else m x damage x base x 5 / 1000,
// rounded up.
int PlyrShotPoints(float m, int damage, int base, int remaining);
// The total capped at 99,999 (compared unsigned).
int PlyrShotFinalPoints(int total);

void PlyrShotJudge(char kind);

void PhotoWrk288Init(PHOTO_WRK_288* w);
void PhotoWrk288Main(PHOTO_WRK_288* w);
void PhotoWrk288Req(PHOTO_WRK_288* w, int points, int delay);
