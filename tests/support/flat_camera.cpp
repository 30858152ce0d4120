/*
 * Overwrites the game's camera with an identity screen matrix at the origin and restores the saved
 * copy on destruction.
 */
#include "support/flat_camera.h"

#include <cstring>

namespace TestData {

FlatCamera::FlatCamera(float dx, float dy) : saved_(*gra3dGetCamera()) {
    GRA3DCAMERA* cam = gra3dGetCamera();
    std::memset(cam->worldScreen, 0, sizeof cam->worldScreen);
    for (int i = 0; i < 4; ++i) cam->worldScreen[i][i] = 1.0f;
    // This must follow the clearing above, which would wipe the offsets in row 3.
    Offset(dx, dy);
    float* p = gra3dcamGetPosition();
    p[0] = p[1] = p[2] = 0.0f;
}

FlatCamera::~FlatCamera() { *gra3dGetCamera() = saved_; }

void FlatCamera::Offset(float dx, float dy) {
    GRA3DCAMERA* cam = gra3dGetCamera();
    cam->worldScreen[3][0] = 2048.0f + dx;
    cam->worldScreen[3][1] = 2048.0f + dy;
}

}  // namespace TestData
