// A layout package drawn on a real device (Mesa's software Vulkan under the
// test display): the package arrives through the load queue, its label plays
// to the end, and the presented picture shows the sprite's texels.
#include "game/2d/BpCtl.h"
#include "game/file/fileload.h"
#include "game/system/heap.h"
#include "tools/gamedata/phf_writer.h"
#include "support/sound_system.h"
#include "vantor/renderer/renderer_draw_fixture.h"

#include <gtest/gtest.h>

#include "support/child.h"
#include "support/device_skip.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int kPackage = 110;

// The sliding sprite ends 8x8 at (110, 50); texel x has red 16 x.
TestPhf::Bytes Package() {
    return TestPhf::Package({{"menu.b2d", TestPhf::SlidingSpriteLayout()}, {"tex.tm2", TestPhf::RampTexture()}});
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System device_layout_files([](TestSound::DataSet& set) { set.Add(kPackage, Package()); });

// The renderer keeps its device for the rest of the process, and the
// program's other cases draw without one: the case runs in a child started
// for it.
void PlayedPackageTexels() {
    ASSERT_TRUE(device_layout_files.Start());
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x100000);
    Vantor_GsClear();
    B2dSystemInit();

    const int h = BpCtlLoadReq(kPackage, nullptr);
    ASSERT_GE(h, 0);
    ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
    for (int frame = 0; frame < 10 && BpCtlGetState(h) != 4; ++frame) {
        Vantor_RendererBeginFrame();
        ASSERT_NE(RendererDrawFixture::g_renderer.device.gpu, nullptr);
        BpCtlFrameReset();
        EXPECT_GE(BpCtlMain(), 0);
        if (BpCtlGetState(h) == 2) {
            EXPECT_EQ(BpPlayLabel(h, "show"), 0);
        }
        Vantor_RendererEndFrame();
    }
    ASSERT_EQ(BpCtlGetState(h), 4);

    std::vector<uint8_t> screen(640 * 448 * 4, 0);
    ASSERT_EQ(Vantor_RendererReadbackScreen(screen.data(), 640, 0, 0, 640, 448, 640, 448), 1);
    auto red = [&](int x, int y) { return int(screen[(size_t(y) * 640 + size_t(x)) * 4]); };
    // The sprite's U runs from 0.5 to 7.5 over its 8 pixels (half a texel in
    // at each edge), so pixel i samples between texels at 0.5 + (i + 0.5) x 7/8:
    // red 14 i + 7 with the layout texture filter (linear minification).
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(red(110 + i, 54), 14 * i + 7, 2) << "column " << i;
        EXPECT_EQ(red(110 + i, 50), red(110 + i, 57)) << "column " << i;
    }
    EXPECT_EQ(red(109, 54), 0);
    EXPECT_EQ(red(113, 49), 0);
    EXPECT_EQ(red(113, 58), 0);
    B2dSystemEnd();
}

TEST_CHILD_ACTION("layout-device-package", PlayedPackageTexelsInChild) {
    PlayedPackageTexels();
    return TestChild::ChecksStatus();
}

TEST(LayoutDevice, PlayedPackageShowsItsSpriteTexels) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    EXPECT_TRUE(TestChild::Passed("layout-device-package"));
}

}  // namespace
