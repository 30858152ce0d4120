// Stand-ins for the special cameras until they are built: the rail camera,
// the stance camera and the approach camera with its request and cross-fade
// switch. Each keeps the name and signature of the real call and only
// records the calls in MapCameraStandin for tests; the units that own them
// replace this file (both together fail the link).
#pragma once

#include <cstdint>

// Rail camera: start (room, zone type 100 and above), one frame, forget.
void CamRailStart(int room, int type);
void CamRailMain();
void CamRailOff();
// Stance camera: one frame.
void CamStanceMain();

// Approach, damage and death cameras: only the request and the cross-fade
// switch of their record.
struct APPROACH_CAMERA {
    int32_t req;
    int32_t cross_fade;
};
extern APPROACH_CAMERA app_camera;
void PlyrApproachCameraCtrl(int continuing);
void EndPlyrApproachCameraCtrl();
void ApproachCameraCrossFadeSW(int on);
int GetApproachCameraCrossFade();

namespace MapCameraStandin {

struct State {
    int railStarts = 0;
    int railRoom = -1;
    int railType = -1;
    int railMains = 0;
    int railOffs = 0;
    int stanceMains = 0;
    int approachRuns = 0;
    int approachContinuing = -1;
};
State& Get();

}  // namespace MapCameraStandin
