/*
 * The calls meet in one record reached through Get(): they raise its counters, the light call also
 * keeps its arguments, and the talk query answers with whatever was stored there beforehand.
 */
#include "game/player/plyr_chr_standin.h"

#include <cstring>

#include "game/game_standin_log.h"
#include "game/graph3d/gra3dLight.h"

namespace PlyrChrStandin {

State& Get() {
    static State s;
    return s;
}

}  // namespace PlyrChrStandin

void PlyrCameraSetLight(int light, int room, const float* pos) {
    PlyrChrStandin::State& s = PlyrChrStandin::Get();
    ++s.setLightCalls;
    s.lastLight = light;
    s.lastRoom = room;
    // A null position leaves the previous one standing, so lastPos can be older than lastLight and
    // lastRoom.
    if (pos != nullptr) std::memcpy(s.lastPos, pos, sizeof(s.lastPos));
}

GRA3DEMULATIONLIGHTDATACREATIONDATA* PlyrCameraGetLightWrk() {
    static GRA3DEMULATIONLIGHTDATACREATIONDATA record{};
    return &record;
}

int PlyrCameraIsSpeaking(int) { return PlyrChrStandin::Get().speaking; }
void PlyrCameraSetEcSub(int) {
    StandinLog("PlyrCameraSetEcSub");
    ++PlyrChrStandin::Get().ecSubs;
}
void PlyrCameraDraw(PLYR_CAMERA_WRK*) {
    StandinLog("PlyrCameraDraw");
    ++PlyrChrStandin::Get().cameraDraws;
}
void CatDraw(CAT_WRK*) { ++PlyrChrStandin::Get().catDraws; }
