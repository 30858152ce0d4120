// What the game asks about the current character's sight: how squarely and
// how close a point is in view, from the character or from the camera, and
// which ghosts lie inside the camera's viewfinder frame while the finder is
// up; whether a wall stands between the character and a point, and what
// kind of map object the character stands on. Points are four floats;
// angles given in degrees. Game thread only.
#pragma once

// The viewfinder frame: half-width and half-height around the aiming point.
constexpr float PLYR_FINDER_HALF_W = 260.0f;
constexpr float PLYR_FINDER_HALF_H = 164.0f;

// (x - |d|) / x for a yaw difference d within x = deg, else 0: from the
// character's head (or the camera in stance and in the finder).
float PlyrViewRate(float deg, const float* pt);
// The same from the camera: against the facing in the finder, else the
// camera's own target.
float PlyrCamViewRate(float deg, const float* pt);
// 1 up to near, falling to 0 at far, from the character or the camera.
float PlyrDistRate(float near, float far, const float* pt);
float PlyrCamDistRate(float near, float far, const float* pt);
// Bit 0 in view, bit 1 near enough; the distance into dist when not null.
int PlyrViewDistCheck(float near, float far, float deg, const float* pt, float* dist);
// The view rate times the distance rate.
float PlyrViewDistRate(float near, float far, float deg, const float* pt);
float PlyrViewDistRate2(float near, float far, float deg, const float* pt);
// Bit 0 some active ghost in the character's view cone, bit 1 some ghost
// at most dist away.
int PlyrEneViewCheck(float dist, float deg);

// 1 when a wall of the current room stands between the character's pos and
// pt; in stance (mode 10) the walls sight passes through count too. 1 with
// no current character.
int PlyrLineHitCheck(const float* pt);
// 1 when a wall of the current room stands between p and q (never the
// see-through ones), or the room's area line test finds a boundary between
// them; 1 with no current character.
int PlyrAreaLineHitCheck(const float* p, const float* q);
// 1 when one of the (at most two) map objects under the character is of
// this kind; during a door's opening steps the door room's height-map
// number picks them.
int PlyrOnMapObj(int kind);

// Projects pt into x, y; 1 when it lies inside the viewfinder frame (its
// border included).
int FrameInsideChk(const float* pt, float* x, float* y);
// 0 outside the camera's sight cone; else 1 when the projection lies in the
// frame, its screen distance from the frame centre into out.
int PlyrFinderTargetCheck(float deg, float dist, const float* pt, float* out);
// The player frame's finder step and the ghost marking it runs.
void PlyrFinderCtrl();
void PlyrFinderEneCheck();
