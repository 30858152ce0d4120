// The ghost aura and the large hit on a real device (Mesa's software Vulkan
// under the test display): a picture half black and half grey, the effect
// over it, and the picture read back.
#include <gtest/gtest.h>

#include "support/child.h"
#include "support/device_skip.h"

#include <cstdlib>
#include <vector>

#include "game/2d/g2d_draw.h"
#include "game/effect/effect.h"
#include "game/effect/effect_ene.h"
#include "game/effect/effect_ene_aura.h"
#include "game/effect/effect_ene_large_hit.h"
#include "game/effect/effect_scr.h"
#include "game/graph3d/gra3d.h"
#include "support/system_heap.h"
#include "tests/game/effect/ene_effect_fixture.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace effect_ene_device_testCases {

struct Pixel {
    int r, g, b;
};
Pixel At(const std::vector<uint8_t>& screen, int x, int y) {
    const uint8_t* p = screen.data() + (y * 640 + x) * 4;
    return {p[0], p[1], p[2]};
}
std::vector<uint8_t> Screen() {
    std::vector<uint8_t> screen(640 * 448 * 4, 0);
    EXPECT_EQ(Vantor_RendererReadbackScreen(screen.data(), 640, 0, 0, 640, 448, 640, 448), 1);
    return screen;
}
// Left half black, right half grey.
void Picture() {
    DispSqrRect(0, 0, 320, 448, 0, 0, 0, 0, 128);
    DispSqrRect(320, 0, 640, 448, 0, 128, 128, 128, 128);
}

// The renderer keeps its device for the rest of the process, and the
// program's other cases draw without one: the cases run in a child.
void AuraAndLargeHitOverAKnownPicture() {
    Vantor_RendererSetRenderResolution(1, 1.0f);
    Vantor_RendererBeginFrame();
    Vantor_RendererEndFrame();
    ASSERT_NE(VantorRenderer::g_renderer.device.gpu, nullptr);
    TestSystemHeapEnsure();
    InitEffects();
    EneEffectFixture::LookAlongZ(gra3dGetCamera());

    // Record 1 around a white quad in the middle: its first frame has no
    // work frame yet; from the second the copies lie over the background
    // without touching it outside the quad.
    for (int frame = 0; frame < 3; ++frame) {
        Vantor_RendererBeginFrame();
        Picture();
        EneAuraFrameBegin();
        DispSqrRect(280, 184, 360, 264, 0, 255, 255, 255, 128);
        EneAuraFrameEnd(&ene_aura_dat[1]);
        EneAuraDraw(&ene_aura_dat[1], 128, float(frame) * 2.0f);
        Vantor_RendererEndFrame();
        if (frame == 0) continue;
        const std::vector<uint8_t> s = Screen();
        for (const auto& [x, y] : {std::pair{100, 100}, std::pair{270, 224}, std::pair{300, 300}}) {
            const Pixel p = At(s, x, y);
            EXPECT_LE(p.r + p.g + p.b, 3) << "black at " << x << ", " << y << " in frame " << frame;
        }
        for (const auto& [x, y] : {std::pair{540, 100}, std::pair{370, 224}, std::pair{340, 300}}) {
            const Pixel p = At(s, x, y);
            EXPECT_NEAR(p.r, 128, 3) << "grey at " << x << ", " << y << " in frame " << frame;
            EXPECT_NEAR(p.b, 128, 3);
        }
        const Pixel centre = At(s, 320, 224);
        EXPECT_GT(centre.r, 200) << "the ghost shows through its copies in frame " << frame;
    }

    // After a frame of the picture, large hit 21 adds its tinted copy of the
    // screen over its fan (about 130 pixels either side of the centre under
    // this camera): nothing to the black half, light to the grey half.
    for (int frame = 0; frame < 3; ++frame) {
        Vantor_RendererBeginFrame();
        Picture();
        RunBlur(nullptr);
        if (frame == 1) {
            ASSERT_EQ(EneDmgLargeHitReq(21), 1);
        }
        EneDmgLargeHitMain();
        Vantor_RendererEndFrame();
    }
    const std::vector<uint8_t> s = Screen();
    const Pixel black = At(s, 250, 224), grey = At(s, 400, 224), outside = At(s, 600, 224);
    EXPECT_LE(black.r + black.g + black.b, 3) << "the black half stays black";
    EXPECT_GT(grey.b, 128 + 10) << "the grey half brightens";
    EXPECT_GT(grey.b, grey.r) << "towards the tint's blue";
    EXPECT_NEAR(outside.b, 128, 3) << "beyond the fan the picture is unchanged";
}

TEST_CHILD_ACTION("effect-ene-device", AuraAndLargeHitOverAKnownPictureInChild) {
    AuraAndLargeHitOverAKnownPicture();
    return TestChild::ChecksStatus();
}

TEST(EffectEneDevice, AuraAndLargeHitOverAKnownPicture) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    EXPECT_TRUE(TestChild::Passed("effect-ene-device"));
}

}  // namespace effect_ene_device_testCases
