// Parts deform on a real device (Mesa's software Vulkan under the test
// display): a picture with a steep red ramp across the screen centre drawn
// every frame, a grid over the centre, and the picture read back.
#include <gtest/gtest.h>

#include "support/child.h"
#include "support/device_skip.h"

#include <cstdlib>
#include <vector>

#include "game/2d/g2d_draw.h"
#include "game/effect/effect.h"
#include "game/effect/effect_pdeform.h"
#include "game/graph3d/gra3d.h"
#include "support/system_heap.h"
#include "tests/game/effect/ene_effect_fixture.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace effect_pdeform_device_testCases {

int RedAt(const std::vector<uint8_t>& screen, int x, int y) { return screen[(y * 640 + x) * 4]; }

std::vector<uint8_t> ReadScreen() {
    std::vector<uint8_t> screen(640 * 448 * 4, 0);
    EXPECT_EQ(Vantor_RendererReadbackScreen(screen.data(), 640, 0, 0, 640, 448, 640, 448), 1);
    return screen;
}

// Grey outside x 256..384; inside, 4-pixel bars whose red rises by 8 a bar
// (red = 2 (x - 256)).
void RampPicture() {
    DispSqrRect(0, 0, 640, 448, 0, 64, 64, 64, 128);
    for (int x = 256; x < 384; x += 4)
        DispSqrRect(float(x), 0, float(x + 4), 448, 0, uint8_t(2 * (x - 256)), 0, 0, 128);
}

// One frame of the picture and a deform of `kind` (8 x 8 units, 20 units in
// front of the camera: 128 pixels wide at the centre); the screen.
std::vector<uint8_t> FrameWith(int kind) {
    static float point[4] = {0.0f, 0.0f, 20.0f, 1.0f};
    static float strength = 100.0f;
    std::vector<uint8_t> screen;
    for (int frame = 0; frame < 2; ++frame) {
        Vantor_RendererBeginFrame();
        RampPicture();
        EffectObjInitEF();
        EFFECT_CONT* s = CallPartsDeform3_2(kind, 0.25f, 0.25f, point, &strength);
        EXPECT_NE(s, nullptr);
        if (s != nullptr) {
            s->dat_b[5] = 1;  // drawn over the flat picture without a depth test
            SetPartsDeform(s);
            ResetEffects(s);
        }
        Vantor_RendererEndFrame();
        screen = ReadScreen();
    }
    return screen;
}

// The renderer keeps its device for the rest of the process, and the
// program's other cases draw without one: the cases run in a child.
void GridsOverAKnownPicture() {
    Vantor_RendererSetRenderResolution(1, 1.0f);
    Vantor_RendererBeginFrame();
    Vantor_RendererEndFrame();
    ASSERT_NE(VantorRenderer::g_renderer.device.gpu, nullptr);
    TestSystemHeapEnsure();
    InitEffects();
    EneEffectFixture::LookAlongZ(gra3dGetCamera());

    // Motion 9 moves nothing: the picture under the grid is unchanged.
    const std::vector<uint8_t> still = FrameWith(9);
    for (const int x : {270, 300, 320, 340, 370}) EXPECT_NEAR(RedAt(still, x, 224), 2 * (x / 4 * 4 - 256), 10) << x;

    // Motion 7 pulls the picture in towards the centre: 20 pixels right of
    // it shows what lay about 30 pixels out (the vertex 32 pixels out is
    // drawn 20.7 pixels out).
    const std::vector<uint8_t> pulled = FrameWith(7);
    EXPECT_GT(RedAt(pulled, 340, 224), 2 * (340 - 256) + 12) << "a colour from farther out";
    EXPECT_NEAR(RedAt(pulled, 320, 224), 2 * (320 - 256), 10) << "the centre stays";
    EXPECT_EQ(RedAt(pulled, 500, 224), 64) << "beyond the grid the picture is unchanged";
}

TEST_CHILD_ACTION("effect-pdeform-device", GridsOverAKnownPictureInChild) {
    GridsOverAKnownPicture();
    return TestChild::ChecksStatus();
}

TEST(EffectPdeformDevice, GridsOverAKnownPicture) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    EXPECT_TRUE(TestChild::Passed("effect-pdeform-device"));
}

}  // namespace effect_pdeform_device_testCases
