// Stand-ins for the player services of the room scene; see the header.
#include "game/player/plyr_map_standin.h"


namespace PlyrMapStandin {

State& Get() {
    static State state;
    return state;
}

}  // namespace PlyrMapStandin

using PlyrMapStandin::Get;


PLYR_CAMERA_WRK* GetPlyrCameraWrk(int i) { return i == 0 || i == 1 ? &Get().companions[i] : nullptr; }

int PlyrCameraIsDrawn(PLYR_CAMERA_WRK* work, int) {
    for (int i = 0; i < 2; ++i)
        if (work == &Get().companions[i]) return Get().companionShown[i];
    return 0;
}

void PlyrCameraMapObjDraw(MAP_PUT*, uint32_t) { ++Get().mapObjDraws; }



int PlyrMdlLightIsOn() { return PlyrMapStandin::Get().modelLight; }
void CameraSetFromRotPair() { ++Get().peepViews; }
void PeepStateClear() { ++Get().peepClears; }

