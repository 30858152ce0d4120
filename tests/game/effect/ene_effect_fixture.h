// Shared by the ghost damage effect tests: the screen filter fixture with a
// camera at the origin looking along +z (320 pixels of screen per unit of
// x / z, the screen centre at GS 2048, 2048, the clip box |x|, |0.7 y| <= z),
// the system heap, the ghost effect module started (with the effects) and
// released after each case, and a recording mesh bridge.
#pragma once

#include <cstring>

#include "game/effect/effect_ene.h"
#include "game/effect/effect_ene_large_hit.h"
#include "game/effect/effect_ene_particle.h"
#include "game/graph3d/gra3d.h"
#include "support/mesh_recorder.h"
#include "support/system_heap.h"
#include "tests/game/effect/screen_filter_fixture.h"

namespace EneEffectFixture {

using namespace ScreenFilterFixture;

inline void LookAlongZ(GRA3DCAMERA* cam) {
    std::memset(cam->worldScreen, 0, sizeof cam->worldScreen);
    cam->worldScreen[0][0] = 320.0f;
    cam->worldScreen[1][1] = 320.0f;
    cam->worldScreen[2][0] = 2048.0f;
    cam->worldScreen[2][1] = 2048.0f;
    cam->worldScreen[2][3] = 1.0f;
    cam->worldScreen[3][2] = 16384.0f;
    std::memset(cam->worldClip, 0, sizeof cam->worldClip);
    cam->worldClip[0][0] = 1.0f;
    cam->worldClip[1][1] = 320.0f / 224.0f;
    cam->worldClip[2][3] = 1.0f;
    std::memset(cam->coord, 0, sizeof cam->coord);
    cam->coord[0][0] = cam->coord[1][1] = 1.0f;
    cam->coord[2][2] = 1.0f;
    cam->coord[3][3] = 1.0f;
    const float target[4] = {0.0f, 0.0f, 10.0f, 1.0f};
    std::memcpy(cam->target, target, sizeof target);
}

class EneEffectTest : public ScreenFilterTest {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        ScreenFilterTest::SetUp();
        cam = gra3dGetCamera();
        saved = *cam;
        LookAlongZ(cam);
        eff_wrk.monochrome = 0;
    }
    void TearDown() override {
        EffectEneReleaseAll();
        *cam = saved;
        eff_wrk.monochrome = 0;
        ScreenFilterTest::TearDown();
    }
    // The effect quads handed to the bridge so far, and one of them.
    size_t Quads() const { return bridge.effect_quads.size(); }
    const TestData::MeshRecorder::EffectQuad& Quad(size_t i) const { return bridge.effect_quads[i]; }
    GRA3DCAMERA* cam = nullptr;
    GRA3DCAMERA saved{};
    TestData::MeshRecorder bridge;
};

}  // namespace EneEffectFixture
