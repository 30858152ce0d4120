// The capture on a real device (Mesa's software Vulkan under the test
// display): coloured rectangles drawn into the photo region are captured
// into slot 3 with their thumbnail and unpack with their colours; so are
// they when the develop screen shows them frozen from the flash's copy of
// the frame.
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

// The develop panel draws the frozen frame brightened and then again at
// half strength over it: a colour keeps its one strong channel.
void ExpectStrong(uint32_t px, int channel, const char* what) {
    for (int c = 0; c < 3; ++c) {
        const int v = int(px >> (8 * c) & 0xFF);
        if (c == channel) EXPECT_GT(v, 150) << what << " channel " << c;
        else EXPECT_LT(v, 80) << what << " channel " << c;
    }
}

void Scene() {
    DispSqrRect(0, 0, 640, 448, 0, 0, 0, 0, 128);
    DispSqrRect(128, 96, 320, 224, 0, 220, 30, 30, 128);   // top left: red
    DispSqrRect(320, 96, 512, 224, 0, 30, 30, 220, 128);   // top right: blue
    DispSqrRect(128, 224, 512, 352, 0, 30, 200, 40, 128);  // bottom: green
}

// The renderer started on the device; false without a GPU.
bool StartDevice() {
    PhotoSeqFake::renderer = true;
    Vantor_RendererSetRenderResolution(1, 1.0f);
    Vantor_RendererBeginFrame();
    Vantor_RendererEndFrame();
    return VantorRenderer::g_renderer.device.gpu != nullptr;
}

// Two frames drawn by `draw` (told whether it draws the second).
template <class Draw>
void TwoFrames(Draw draw) {
    for (int f = 0; f < 2; ++f) {
        ++GetSysWrk()->frame_count;
        Vantor_RendererBeginFrame();
        draw(f == 1);
        Vantor_RendererEndFrame();
    }
}

// Slot 3 unpacked: its picture's pixels.
const uint32_t* UnpackSlot3() {
    ReqPhotoExpand(3);
    GetPhotoExpand();
    UncompressData(PHOTO_SLOT_ADDR, 255, PHOTO_EXPAND_ADDR);
    return reinterpret_cast<const uint32_t*>(Vantor_GetHostPointer(PHOTO_EXPAND_ADDR));
}

void CaptureKeepsColours() {
    ASSERT_TRUE(StartDevice());
    // Two frames of the scene: the capture reads the last finished one.
    TwoFrames([](bool second) {
        Scene();
        if (second) PhotoStepCapture(3);
    });
    int32_t method;
    std::memcpy(&method, Vantor_GetHostPointer(PHOTO_SLOT_ADDR + 3 * PHOTO_SLOT_SIZE + 4), 4);
    EXPECT_TRUE(method == 0 || method == 1) << method;
    const uint32_t* pic = UnpackSlot3();
    ExpectColour(pic[20 * PHOTO_PIC_W + 50], 220, 30, 30, "top left");
    ExpectColour(pic[40 * PHOTO_PIC_W + 300], 30, 30, 220, "top right");
    ExpectColour(pic[100 * PHOTO_PIC_W + 190], 30, 200, 40, "bottom");
    const auto* thumb =
        reinterpret_cast<const uint32_t*>(Vantor_GetHostPointer(PHOTO_THUMB_ADDR + 3 * PHOTO_THUMB_SIZE));
    ExpectColour(thumb[2 * 64 + 5], 220, 30, 30, "thumbnail top left");
    ExpectColour(thumb[12 * 64 + 22], 30, 200, 40, "thumbnail bottom");
}

// The photograph as the develop screen takes it: the flash copies the
// scene's frame into the flash page (half width, as the copy lays it out),
// the next frames draw over it the develop panel with the frozen frame, and
// the capture reads the panel.
void DevelopedPhotoKeepsColours() {
    ASSERT_TRUE(StartDevice());
    TwoFrames([](bool) {
        Scene();
        LocalCopyLtoL(3, GetSysWrk()->frame_count % 2 != 0 ? 4480 : 0, PHOTO_FLASH_PAGE);
    });
    TwoFrames([](bool second) {
        DispSqrRect(0, 0, 640, 448, 0, 0, 0, 0, 128);
        DispPhotoFrame1(128, 96, 2, 100);
        if (second) PhotoStepCapture(3);
    });
    const uint32_t* pic = UnpackSlot3();
    ExpectStrong(pic[20 * PHOTO_PIC_W + 50], 0, "top left");
    ExpectStrong(pic[40 * PHOTO_PIC_W + 300], 2, "top right");
    ExpectStrong(pic[100 * PHOTO_PIC_W + 190], 1, "bottom");
}

TEST_CHILD_ACTION("photo-capture-device", CaptureKeepsColoursInChild) {
    CaptureKeepsColours();
    return TestChild::ChecksStatus();
}

TEST(PhotoCaptureDevice, RectanglesCapturedIntoASlotUnpackWithTheirColours) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    EXPECT_TRUE(TestChild::Passed("photo-capture-device"));
}

TEST_CHILD_ACTION("photo-develop-device", DevelopedPhotoKeepsColoursInChild) {
    DevelopedPhotoKeepsColours();
    return TestChild::ChecksStatus();
}

TEST(PhotoCaptureDevice, TheDevelopScreensFrozenFrameCapturedIntoASlotUnpacksWithItsColours) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    EXPECT_TRUE(TestChild::Passed("photo-develop-device"));
}

}  // namespace PhotoCaptureDevice
