// Finder mode: raising and lowering the camera with their animations,
// cancelling it, the first-person camera every frame, and the automatic and
// timed turns of the view toward a ghost. The state lives in the current
// character's record (finder bits, view angles, aiming point, eye height).
// Game thread only.
#pragma once

struct PLYR_WRK;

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
