// The renderer's settings through its entry points, before any device
// exists: every setter clamps and stores.
#include "vantor/vantor_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/child.h"
#include "vantor/vantor_pacing.h"

namespace {

TEST(RendererSettings, StartValuesAreTheSettingsDefaults) {
    // The settings live behind free functions with no object to create anew, so start values can
    // be seen only where no setter has run before.
    TEST_CASE_APART();
    // Both start at -1, which none of the expected values equals, so a getter that writes nothing
    // cannot pass.
    int mode = -1;
    float value = -1;
    Vantor_RendererGetRenderResolution(&mode, &value);
    EXPECT_EQ(mode, 0);
    EXPECT_FLOAT_EQ(value, 1.0f);
    Vantor_RendererGetAspectMode(&mode, &value);
    EXPECT_EQ(mode, 0);
    // The custom ratio has a value, 16:9, even while the automatic mode does not use it.
    EXPECT_FLOAT_EQ(value, 1.7777778f);
    int w = 0, h = 0;
    Vantor_RendererGetWindowedSize(&w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 896);
    EXPECT_EQ(Vantor_RendererGetUpscaleFilter(), 1);
    EXPECT_EQ(Vantor_RendererGetMsaaSamples(), 1);
    EXPECT_EQ(Vantor_RendererGetAnisotropyMax(), 16);
    EXPECT_EQ(Vantor_RendererGetShadowFilter(), 1);
    EXPECT_FLOAT_EQ(Vantor_RendererGetHdrPaperWhite(), 200.0f);
    EXPECT_EQ(Vantor_RendererGetFilmGrain(), 2);
    EXPECT_FLOAT_EQ(Vantor_RendererGetCameraMotion(), -1.0f);
    float left, top, right, bottom;
    // The aspect mode is automatic, but there is no window to take a shape from, so the view is
    // the bare 640 by 448 picture.
    Vantor_RendererGetViewBounds(&left, &top, &right, &bottom);
    EXPECT_FLOAT_EQ(left, 0.0f);
    EXPECT_FLOAT_EQ(right, 640.0f);
    EXPECT_FLOAT_EQ(bottom, 448.0f);
    // Passing no outputs at all must be harmless.
    Vantor_RendererGetViewBounds(nullptr, nullptr, nullptr, nullptr);
}

TEST(RendererSettings, SettersClamp) {
    // No setting is put back afterwards. The test writes a setting before reading it, so it needs
    // no start values, only that no device exists.
    Vantor_RendererSetMsaaSamples(3);
    EXPECT_EQ(Vantor_RendererGetMsaaSamples(), 1);
    Vantor_RendererSetMsaaSamples(16);
    EXPECT_EQ(Vantor_RendererGetMsaaSamples(), 8);
    EXPECT_EQ(Vantor_RendererGetMsaaActiveSamples(), 1);  // nothing granted without a device

    Vantor_RendererSetAnisotropy(12);
    EXPECT_EQ(Vantor_RendererGetAnisotropy(), 8);
    Vantor_RendererSetAnisotropy(0);
    EXPECT_EQ(Vantor_RendererGetAnisotropy(), 1);

    // Mode and scale are judged separately: the unknown mode 7 becomes 0, and the scale is still
    // clamped and stored, not reset to 1.
    Vantor_RendererSetRenderResolution(7, 0.1f);
    int mode;
    float scale;
    Vantor_RendererGetRenderResolution(&mode, &scale);
    EXPECT_EQ(mode, 0);
    EXPECT_FLOAT_EQ(scale, 0.25f);

    // The ratio 1.5 is kept although mode 9 was replaced by automatic, so it is there if mode 5 is
    // chosen later.
    Vantor_RendererSetAspectMode(9, 1.5f);
    float ratio;
    Vantor_RendererGetAspectMode(&mode, &ratio);
    EXPECT_EQ(mode, 0);
    EXPECT_FLOAT_EQ(ratio, 1.5f);
    Vantor_RendererSetAspectMode(5, 10.0f);
    Vantor_RendererGetAspectMode(&mode, &ratio);
    EXPECT_EQ(mode, 5);
    EXPECT_FLOAT_EQ(ratio, 5.0f);

    Vantor_RendererSetHdrPaperWhite(20.0f);
    EXPECT_FLOAT_EQ(Vantor_RendererGetHdrPaperWhite(), 50.0f);
    Vantor_RendererSetHdrPeak(50.0f);
    EXPECT_FLOAT_EQ(Vantor_RendererGetHdrPeak(), 100.0f);
    // The amount is held to at most 1 and the knee to at least 0.5, each by its own limit.
    Vantor_RendererSetHdrExpansion(2.0f, 0.1f);
    float amount, knee;
    Vantor_RendererGetHdrExpansion(&amount, &knee);
    EXPECT_FLOAT_EQ(amount, 1.0f);
    EXPECT_FLOAT_EQ(knee, 0.5f);
    Vantor_RendererSetHdrMode(7);
    EXPECT_EQ(Vantor_RendererGetHdrMode(), 0);
    Vantor_RendererSetHdrMode(3);
    EXPECT_EQ(Vantor_RendererGetHdrMode(), 3);
    // The mode is a wish and the active flag is the outcome. Mode 3 is stored, but HDR cannot be
    // on without a swapchain.
    EXPECT_EQ(Vantor_RendererGetHdrActive(), 0);

    // The four values have limits of their own: the same input 3 ends as 2 in the second and as
    // 2.5 in the third.
    Vantor_RendererSetGrade(0.0f, 3.0f, 3.0f, -1.0f);
    float g[4];
    Vantor_RendererGetGrade(&g[0], &g[1], &g[2], &g[3]);
    EXPECT_FLOAT_EQ(g[0], 0.25f);
    EXPECT_FLOAT_EQ(g[1], 2.0f);
    EXPECT_FLOAT_EQ(g[2], 2.5f);
    EXPECT_FLOAT_EQ(g[3], 0.0f);
    // NaN lands on the lower limit, as in ClampSetting. Were it stored, it would spread through
    // all colour arithmetic that uses it.
    Vantor_RendererSetGrade(NAN, 1.0f, 1.0f, 1.0f);
    Vantor_RendererGetGrade(&g[0], nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(g[0], 0.25f);

    Vantor_RendererSetWindowMode(2);
    EXPECT_EQ(Vantor_RendererGetWindowMode(), 0);
    // Toggling starts from the stored mode, which the line above has just forced to 0, and it
    // changes that mode even when there is no window yet.
    Vantor_RendererToggleFullscreen();
    EXPECT_EQ(Vantor_RendererGetWindowMode(), 1);
    Vantor_RendererSetLightingMode(3);
    EXPECT_EQ(Vantor_RendererGetLightingMode(), 0);
    // The fallback for a bad value need not be the start value: the shadow filter starts at 1, yet
    // 2 turns it to 0. The upscale filter falls back to 1.
    Vantor_RendererSetShadowFilter(2);
    EXPECT_EQ(Vantor_RendererGetShadowFilter(), 0);
    Vantor_RendererSetUpscaleFilter(-4);
    EXPECT_EQ(Vantor_RendererGetUpscaleFilter(), 1);
    Vantor_RendererSetBackend(4);
    EXPECT_EQ(Vantor_RendererGetBackend(), 0);
    // An index out of range gets the label of the automatic choice, so a menu has text to show for
    // it.
    EXPECT_STREQ(Vantor_RendererGetBackendLabel(-1), "Auto");
    EXPECT_STREQ(Vantor_RendererGetBackendLabel(2), "Vulkan");
    EXPECT_EQ(Vantor_RendererBackendIsAvailable(0), 1);
    EXPECT_EQ(Vantor_RendererBackendIsAvailable(7), 0);
    // Without a device there is nothing to compare the request with, so no restart is reported.
    EXPECT_EQ(Vantor_RendererGetBackendStatus(), 0);

    Vantor_RendererSetDebugViewFlags(0x3FF);
    EXPECT_EQ(Vantor_RendererGetDebugViewFlags(), 0x3FFu);
    // Ten flag bits exist and higher ones are dropped: 0xFC01 & 0x3FF leaves 0x001.
    Vantor_RendererSetDebugViewFlags(0xFC01);
    EXPECT_EQ(Vantor_RendererGetDebugViewFlags(), 0x001u);
}

TEST(RendererSettings, EffectAndPresentSettingsClamp) {
    // A bad film grain value returns to 2, the start value, and not to the nearest valid number.
    Vantor_RendererSetFilmGrain(-1);
    EXPECT_EQ(Vantor_RendererGetFilmGrain(), 2);
    Vantor_RendererSetFilmGrain(1);
    EXPECT_EQ(Vantor_RendererGetFilmGrain(), 1);
    Vantor_RendererSetAlphaSharpen(4.0f);
    EXPECT_FLOAT_EQ(Vantor_RendererGetAlphaSharpen(), 1.0f);
    Vantor_RendererSetAlphaCutoff(-1.0f);
    EXPECT_FLOAT_EQ(Vantor_RendererGetAlphaCutoff(), 0.0f);
    // Each argument is limited separately: the switch becomes 0 or 1, the next three stay within 0
    // to 1, and the scale does not go below 0.25.
    Vantor_RendererSetFinderMask(7, -1.0f, 0.5f, 2.0f, 0.1f);
    int32_t on;
    float blur, darken, tint, scale;
    Vantor_RendererGetFinderMask(&on, &blur, &darken, &tint, &scale);
    EXPECT_EQ(on, 1);
    EXPECT_FLOAT_EQ(blur, 0.0f);
    EXPECT_FLOAT_EQ(darken, 0.5f);
    EXPECT_FLOAT_EQ(tint, 1.0f);
    EXPECT_FLOAT_EQ(scale, 0.25f);

    Vantor_RendererSetExtraPresents(5);
    EXPECT_EQ(Vantor_RendererGetExtraPresents(), 3);
    // Extra presents need vertical blanks to go into, and one belongs to the frame itself. A wait
    // of 2 therefore leaves room for 1, a wait of 1 for none, and a wait of 8 would leave 7 but is
    // capped at 3.
    Vantor_ResolveVBlankWait(2);
    EXPECT_EQ(Vantor_RendererGetMaxExtraPresents(), 1);
    Vantor_ResolveVBlankWait(1);
    EXPECT_EQ(Vantor_RendererGetMaxExtraPresents(), 0);
    Vantor_ResolveVBlankWait(8);
    EXPECT_EQ(Vantor_RendererGetMaxExtraPresents(), 3);
    // Switches take any nonzero number as on and store it as 1.
    Vantor_RendererSetPresentInterpolation(9);
    EXPECT_EQ(Vantor_RendererGetPresentInterpolation(), 1);
    Vantor_RendererSetGeometryInterpolation(0);
    EXPECT_EQ(Vantor_RendererGetGeometryInterpolation(), 0);
    EXPECT_FLOAT_EQ(Vantor_RendererGetGeometryCoverage(), -1.0f);

    Vantor_RendererSetResidentMeshes(5);
    EXPECT_EQ(Vantor_RendererGetResidentMeshes(), 1);
    Vantor_RendererSetResidentTextures(0);
    EXPECT_EQ(Vantor_RendererGetResidentTextures(), 0);
}

}  // namespace
