// Screen copies on a real device (Mesa's software Vulkan under the test
// display): what was drawn comes back from the screen and from a page.
#include <gtest/gtest.h>

#include "support/child.h"
#include "support/device_skip.h"

#include <cstdlib>
#include <vector>

#include "game/2d/g2d_draw.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

namespace {

void ExpectPixel(const uint8_t* pixels, int stride, int x, int y, int r, int g, int b, const char* what) {
    const uint8_t* p = pixels + (static_cast<size_t>(y) * stride + x) * 4;
    EXPECT_NEAR(p[0], r, 2) << what << " at " << x << "," << y;
    EXPECT_NEAR(p[1], g, 2) << what << " at " << x << "," << y;
    EXPECT_NEAR(p[2], b, 2) << what << " at " << x << "," << y;
}

// The renderer keeps its device for the rest of the process, and the
// program's other cases draw without one: the case runs in a child started
// for it.
void CopyReadsBack() {
    Vantor_RendererSetRenderResolution(1, 1.0f);
    Vantor_RendererBeginFrame();
    Vantor_RendererEndFrame();
    ASSERT_NE(VantorRenderer::g_renderer.device.gpu, nullptr);

    Vantor_RendererBeginFrame();
    DispSqrRect(0, 0, 320, 448, 0, 255, 0, 0, 128);
    DispSqrRect(320, 0, 640, 448, 0, 0, 0, 255, 128);
    DispSqrRect(0, 400, 640, 448, 0, 0, 255, 0, 128);
    LocalCopyLtoL(1, 0, 0x2BC0);
    Vantor_RendererEndFrame();

    // The screen into RAM.
    constexpr uint32_t kAddress = 0x2400000;
    ASSERT_EQ(LocalCopyLtoBAdrs(0, kAddress, 0), 1);
    const auto* ram = reinterpret_cast<const uint8_t*>(Vantor_GetHostPointer(kAddress));
    ExpectPixel(ram, 640, 100, 100, 255, 0, 0, "screen");
    ExpectPixel(ram, 640, 500, 100, 0, 0, 255, "screen");
    ExpectPixel(ram, 640, 500, 430, 0, 255, 0, "screen");

    // The page holds the whole screen at half size.
    std::vector<uint8_t> half(320 * 224 * 4, 0xAB);
    EXPECT_EQ(G2dHostPageReadback(0x2BC0, half.data(), 320, 224), 1);
    ExpectPixel(half.data(), 320, 50, 50, 255, 0, 0, "page");
    ExpectPixel(half.data(), 320, 250, 50, 0, 0, 255, "page");
    ExpectPixel(half.data(), 320, 250, 215, 0, 255, 0, "page");

    // Asked for more than the page holds: cleared, its top-left filled.
    std::vector<uint8_t> full(640 * 448 * 4, 0xAB);
    EXPECT_EQ(G2dHostPageReadback(0x2BC0, full.data(), 640, 448), 1);
    ExpectPixel(full.data(), 640, 50, 50, 255, 0, 0, "page in a larger buffer");
    ExpectPixel(full.data(), 640, 500, 300, 0, 0, 0, "cleared rest");
    EXPECT_EQ(full[(300 * 640 + 500) * 4 + 3], 0);
}

TEST_CHILD_ACTION("screen-copy-device", CopyReadsBackInChild) {
    CopyReadsBack();
    return TestChild::ChecksStatus();
}

TEST(ScreenCopyDevice, ACopyReadsBackWhatWasDrawn) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    EXPECT_TRUE(TestChild::Passed("screen-copy-device"));
}

}  // namespace
