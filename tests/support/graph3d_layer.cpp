/*
 * Readies the 3D layer in a fixed order, ending with gra3dInit; the camera overload runs that
 * whole start before it places and applies the camera.
 */
#include "support/graph3d_layer.h"

#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/gamemain.h"
#include "game/system/sys_wrk.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_memory.h"

namespace TestData {

namespace {
// The full 640 x 448 screen, as the game's graphics start leaves it.
sceGsDrawEnv1 s_drawenv = {0, 0x4C, 0, 0x4E, 0, 0x18, 0x01BF0000027F0000ull, 0x40, 0, 0, 0, 0, 0, 0, 0, 0};
}  // namespace

void StartGraph3d() {
    // An environment already set is kept; the fallback is static because pdrawenv1 goes on
    // pointing at it.
    if (!pdrawenv1) pdrawenv1 = &s_drawenv;
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    InitGsRegCache();
    gra3dInit(Vantor_GetHostPointer(0x8E0000), 0x10000);
}

void StartGraph3d(float x, float y, float z) {
    StartGraph3d();
    gra3dcamSetPosition(x, y, z);
    gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 1);
    gra3dApplyCamera(nullptr, 1, 1);
}

}  // namespace TestData
