// Stand-ins for the player services of the room scene; see the header.
#include "game/player/plyr_map_standin.h"

#include <cmath>

#include "game/common/utility.h"
#include "game/map/map_hit.h"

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



int PlyrLineHitCheck(const float*, const float* to) {
    const float* b = Get().blocked;
    return b != nullptr && b[0] == to[0] && b[1] == to[1] && b[2] == to[2] ? 1 : 0;
}

int PlyrMdlLightIsOn() { return PlyrMapStandin::Get().modelLight; }
void CameraSetFromRotPair() { ++Get().peepViews; }
void PeepStateClear() { ++Get().peepClears; }

int PlyrAreaLineHitCheck(const float* from, const float* to) {
    if (!Get().wallOn) return 0;
    const float c[4] = {Get().wall[0][0], 0.0f, Get().wall[0][1], 1.0f};
    const float d[4] = {Get().wall[1][0], 0.0f, Get().wall[1][1], 1.0f};
    float cross[4];
    return CamSegCrossXZ(cross, from, to, c, d);
}

