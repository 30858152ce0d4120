#include "game/ingame/story_phase_standin.h"

#include "game/game_standin_log.h"

int PlyrCameraMdlChange(int8_t, int8_t, int) {
    StandinLog("PlyrCameraMdlChange");
    return StandinQuery("PlyrCameraMdlChange", 1);
}
int CatMdlChange(int, int, int) {
    StandinLog("CatMdlChange");
    return StandinQuery("CatMdlChange", 0);
}
int PlyrCameraIsEventCat(int) { return StandinQuery("PlyrCameraIsEventCat", 0); }
