// Finder mode: raising and lowering the camera with their animations,
// cancelling it, the first-person camera every frame, and the automatic and
// timed turns of the view toward a ghost. The state lives in the current
// character's record (finder bits, view angles, aiming point, eye height).
// Game thread only.
#pragma once

#include <cstdint>

struct PLYR_WRK;

// Raising the camera, by the pose it is raised in: standing, crouched in a
// low zone, beside the cat, in a hold of kind 4, in a hold of kind 1. The
// lowering of each is the animation after it; the finder comes up, and goes
// down, once the animation has ended.
constexpr int PLYR_FINDER_ANIME_NUM = 5;
extern const uint8_t plyr_finder_anime[PLYR_FINDER_ANIME_NUM];
enum : int { PLYR_FINDER_STAND, PLYR_FINDER_LOW, PLYR_FINDER_CAT, PLYR_FINDER_HOLD4, PLYR_FINDER_HOLD1 };

// Per-character eye height offsets added to the joints' middle.
extern const float finder_eye_ofs[3];

void PlyrFinderStartCheck();
void PlyrFinderModeStart();
void PlyrFinderStartEnd();
void PlyrFinderEndCheck();
void PlyrFinderModeEnd();
void PlyrFinderEndEnd();
void PlyrFinderModeCancel();
int PlyrIsFinderModeOff();
// 1 in the finder, 2 entering or leaving, 0 off.
int PlyrGetFinderState();

// On entry with camera function 3: a velocity turn toward the one ghost in
// reach.
void PlyrFinderAutoTurn();
// Toward a ghost slot (outside 0..15: the nearest ghost within 200): at
// once for 0 frames, else a timed turn over that many frames.
void FinderViewTurnToEne(int frames, int slot);
void FinderViewSetTurnTime(float frames);
void FinderViewTurnStart();
void FinderViewTurnReq();
void FinderViewTurnCtrl();
void FinderViewTurnMain();
void FinderViewCameraCtrl();
void FinderViewHook0(PLYR_WRK* a, PLYR_WRK* b);
void FinderViewHook1(PLYR_WRK* a, PLYR_WRK* b);
// The field of view for a zoom and the charge's display rate.
float FinderViewFov(float zoom, float disp_rate);
