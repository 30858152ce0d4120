// Aiming and walking with the camera raised: the aim stick (with mouse and
// gyro) turns the body and tilts the view within limits and nudges the
// aiming point around the screen centre; the other stick walks slowly
// without turning. Game thread only.
#pragma once

// The aiming point's box around its rest position (320, 224).
constexpr float FINDER_POINT_X_MIN = 302.0f;
constexpr float FINDER_POINT_X_MAX = 338.0f;
constexpr float FINDER_POINT_Y_MIN = 209.0f;
constexpr float FINDER_POINT_Y_MAX = 239.0f;

void PlyrFinderMoveCtrl();
// Moves the aiming point by a stick offset (x right, y up from rest).
void PlyrFinderPointMove(float dx, float dy);
// The walking stick's angle; 10.0 with no direction.
float PlyrGetFinderStickAngle();
// The turn rate of one stick axis: 0 inside the dead zone of 50, else
// (offset less 50) / 78 of `rate`.
float PlyrFinderStickRate(int offset, float rate);
