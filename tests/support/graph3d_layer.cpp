#include "support/graph3d_layer.h"

#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_memory.h"

namespace TestData {

void StartGraph3d() {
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
