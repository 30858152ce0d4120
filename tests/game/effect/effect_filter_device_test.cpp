// The screen filters on a real device (Mesa's software Vulkan under the test
// display): a known picture, the filter over it, and the picture read back.
#include <gtest/gtest.h>

#include "support/child.h"
#include "support/device_skip.h"

#include <cstdlib>
#include <vector>

#include "game/2d/g2d_draw.h"
#include "game/effect/effect.h"
#include "game/effect/effect_flash.h"
#include "game/effect/effect_scr.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/option.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace effect_filter_device_testCases {

// The centre pixel of the last presented picture.
void ExpectCentre(int r, int g, int b, int tolerance, const char* what) {
    std::vector<uint8_t> screen(640 * 448 * 4, 0);
    ASSERT_EQ(Vantor_RendererReadbackScreen(screen.data(), 640, 0, 0, 640, 448, 640, 448), 1);
    const uint8_t* p = screen.data() + (224 * 640 + 320) * 4;
    EXPECT_NEAR(p[0], r, tolerance) << what;
    EXPECT_NEAR(p[1], g, tolerance) << what;
    EXPECT_NEAR(p[2], b, tolerance) << what;
}

void Picture(uint8_t r, uint8_t g, uint8_t b) { DispSqrRect(0, 0, 640, 448, 0, r, g, b, 128); }

// The renderer keeps its device for the rest of the process, and the
// program's other cases draw without one: the cases run in a child.
void FiltersOverAKnownPicture() {
    Vantor_RendererSetRenderResolution(1, 1.0f);
    Vantor_RendererBeginFrame();
    Vantor_RendererEndFrame();
    ASSERT_NE(VantorRenderer::g_renderer.device.gpu, nullptr);
    InitEffects();

    Vantor_RendererBeginFrame();
    Picture(200, 100, 50);
    SubContrast(1, 120, 128);
    Vantor_RendererEndFrame();
    ExpectCentre(120, 100, 50, 3, "contrast 3 clamps each channel at the level");

    for (const int mix : {128, 0}) {
        Vantor_RendererBeginFrame();
        Picture(200, 100, 50);
        Vantor_RendererEndFrame();  // a frame whose size the captures take
        Vantor_RendererBeginFrame();
        Picture(200, 100, 50);
        SubNega(255, 255, 255, 128, static_cast<uint8_t>(mix));
        Vantor_RendererEndFrame();
        if (mix == 128) ExpectCentre(55, 155, 205, 3, "the negative: 255 - frame");
        else ExpectCentre(200, 100, 50, 3, "mix 0: the picture unchanged");
    }

    const uint8_t brightness = GetOptionWrk()->brightness;
    GetOptionWrk()->brightness = 6;
    ingame_wrk.world = 0;
    Vantor_RendererBeginFrame();
    Picture(200, 200, 200);
    BrightnessAdjustmentFilterDraw(1.0f, 0, 0, 640, 448);
    Vantor_RendererEndFrame();
    GetOptionWrk()->brightness = brightness;
    ExpectCentre(133, 133, 133, 3, "brightness 6 darkens by 43/128");

    // The blur shows the picture before this one: red under the blue.
    Vantor_RendererBeginFrame();
    Picture(255, 0, 0);
    RunBlur(nullptr);
    Vantor_RendererEndFrame();
    EffectOthBufCopy();
    Vantor_RendererBeginFrame();
    Picture(255, 0, 0);
    RunBlur(nullptr);
    EffectOthBufCopy();
    Vantor_RendererEndFrame();
    Vantor_RendererBeginFrame();
    Picture(0, 0, 255);
    EFFECT_CONT* s = SetEffects(3, EFF_REQ_ONE_FRAME, 1, 128, 1000, 1800, 320.0f, 224.0f);
    ASSERT_NE(s, nullptr);
    SetBlur(s);
    Vantor_RendererEndFrame();
    ExpectCentre(255, 0, 0, 4, "blur 1000 / 1800 at alpha 128: the red frame before, unmoved");
}

TEST_CHILD_ACTION("effect-filter-device", FiltersOverAKnownPictureInChild) {
    FiltersOverAKnownPicture();
    return TestChild::ChecksStatus();
}

TEST(EffectFilterDevice, FiltersOverAKnownPicture) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    EXPECT_TRUE(TestChild::Passed("effect-filter-device"));
}

}  // namespace effect_filter_device_testCases
