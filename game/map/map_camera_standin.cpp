// Stand-ins for the special cameras; see the header.
#include "game/map/map_camera_standin.h"

// Static storage, so req and cross_fade both start at 0.
APPROACH_CAMERA app_camera;

namespace MapCameraStandin {

// Built on the first call, so it is ready even for code that runs during static initialisation.
// Counts add up until a caller overwrites the state.
State& Get() {
    static State state;
    return state;
}

}  // namespace MapCameraStandin

using MapCameraStandin::Get;

void CamRailStart(int room, int type) {
    ++Get().railStarts;
    Get().railRoom = room;
    Get().railType = type;
}
void CamRailMain() { ++Get().railMains; }
void CamRailOff() { ++Get().railOffs; }
void CamStanceMain() { ++Get().stanceMains; }

void PlyrApproachCameraCtrl(int continuing) {
    ++Get().approachRuns;
    Get().approachContinuing = continuing;
}
// Clears only the request; cross_fade keeps its last value.
void EndPlyrApproachCameraCtrl() { app_camera.req = 0; }
void ApproachCameraCrossFadeSW(int on) { app_camera.cross_fade = on; }
int GetApproachCameraCrossFade() { return app_camera.cross_fade; }
