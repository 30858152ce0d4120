// Shared by the effect benchmarks: stand-in textures for a renderer without
// a device, and a camera at the origin looking along +z (320 pixels of
// screen per unit of x / z, the screen centre at GS 2048, 2048).
#pragma once

#include <cstring>

#include "game/graph3d/gra3d.h"
#include "vantor/renderer/renderer_internal.h"

namespace EffectBenchScene {

inline SDL_GPUTexture* FakeTexture(uint32_t, uint32_t) {
    static int textures[16];
    static int made = 0;
    return reinterpret_cast<SDL_GPUTexture*>(&textures[made++ % 16]);
}

inline void LookAlongZ(GRA3DCAMERA* cam) {
    std::memset(cam->worldScreen, 0, sizeof cam->worldScreen);
    cam->worldScreen[0][0] = cam->worldScreen[1][1] = 320.0f;
    cam->worldScreen[2][0] = cam->worldScreen[2][1] = 2048.0f;
    cam->worldScreen[2][3] = 1.0f;
    cam->worldScreen[3][2] = 16384.0f;
    std::memset(cam->worldClip, 0, sizeof cam->worldClip);
    cam->worldClip[0][0] = 1.0f;
    cam->worldClip[1][1] = 320.0f / 224.0f;
    cam->worldClip[2][3] = 1.0f;
    std::memset(cam->coord, 0, sizeof cam->coord);
    cam->coord[0][0] = cam->coord[1][1] = cam->coord[2][2] = cam->coord[3][3] = 1.0f;
    cam->target[2] = 10.0f;
    cam->target[3] = 1.0f;
    cam->fov = 0.8f;
}

}  // namespace EffectBenchScene
