// The capture on a real device (Mesa's software Vulkan under the test
// display): coloured rectangles drawn into the photo region are captured
// into slot 3 with their thumbnail and unpack with their colours.
#include <gtest/gtest.h>

#include "support/child.h"
#include "support/device_skip.h"

#include <cstdlib>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/photo/compress.h"
#include "game/photo/photo_make.h"
#include "game/system/sys_wrk.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

namespace PhotoSeqFake {
extern bool renderer;
}

namespace PhotoCaptureDevice {

void ExpectColour(uint32_t px, int r, int g, int b, const char* what) {
    EXPECT_NEAR(int(px & 0xFF), r, 12) << what;
    EXPECT_NEAR(int(px >> 8 & 0xFF), g, 12) << what;
    EXPECT_NEAR(int(px >> 16 & 0xFF), b, 12) << what;
}

void Scene() {
    DispSqrRect(0, 0, 640, 448, 0, 0, 0, 0, 128);
    DispSqrRect(128, 96, 320, 224, 0, 220, 30, 30, 128);   // top left: red
    DispSqrRect(320, 96, 512, 224, 0, 30, 30, 220, 128);   // top right: blue
    DispSqrRect(128, 224, 512, 352, 0, 30, 200, 40, 128);  // bottom: green
}

void CaptureKeepsColours() {
    PhotoSeqFake::renderer = true;
    Vantor_RendererSetRenderResolution(1, 1.0f);
    Vantor_RendererBeginFrame();
    Vantor_RendererEndFrame();
    ASSERT_NE(VantorRenderer::g_renderer.device.gpu, nullptr);
    // Two frames of the scene: the capture reads the last finished one.
    for (int f = 0; f < 2; ++f) {
        ++GetSysWrk()->frame_count;
        Vantor_RendererBeginFrame();
        Scene();
        if (f == 1) PhotoStepCapture(3);
        Vantor_RendererEndFrame();
    }
    int32_t method;
    std::memcpy(&method, Vantor_GetHostPointer(PHOTO_SLOT_ADDR + 3 * PHOTO_SLOT_SIZE + 4), 4);
    EXPECT_TRUE(method == 0 || method == 1) << method;
    ReqPhotoExpand(3);
    GetPhotoExpand();
    UncompressData(PHOTO_SLOT_ADDR, 255, PHOTO_EXPAND_ADDR);
    const auto* pic = reinterpret_cast<const uint32_t*>(Vantor_GetHostPointer(PHOTO_EXPAND_ADDR));
    ExpectColour(pic[20 * PHOTO_PIC_W + 50], 220, 30, 30, "top left");
    ExpectColour(pic[40 * PHOTO_PIC_W + 300], 30, 30, 220, "top right");
    ExpectColour(pic[100 * PHOTO_PIC_W + 190], 30, 200, 40, "bottom");
    const auto* thumb =
        reinterpret_cast<const uint32_t*>(Vantor_GetHostPointer(PHOTO_THUMB_ADDR + 3 * PHOTO_THUMB_SIZE));
    ExpectColour(thumb[2 * 64 + 5], 220, 30, 30, "thumbnail top left");
    ExpectColour(thumb[12 * 64 + 22], 30, 200, 40, "thumbnail bottom");
}

TEST_CHILD_ACTION("photo-capture-device", CaptureKeepsColoursInChild) {
    CaptureKeepsColours();
    return TestChild::ChecksStatus();
}

TEST(PhotoCaptureDevice, RectanglesCapturedIntoASlotUnpackWithTheirColours) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    EXPECT_TRUE(TestChild::Passed("photo-capture-device"));
}

}  // namespace PhotoCaptureDevice
