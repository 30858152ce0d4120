// The HUD drawn on a real device (Mesa's software Vulkan under the test
// display): its layout arrives through the load queue, opens, and the
// presented picture shows the health bar at the player's health.
#include "game/2d/hud_layout.h"

#include "game/2d/BpCtl.h"
#include "game/file/fileload.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/photo/photo_mode.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_equip.h"
#include "game/player/candle_ctrl.h"
#include "game/system/heap.h"
#include "game/system/sys_wrk.h"
#include "support/hud_writer.h"
#include "support/sound_system.h"
#include "vantor/renderer/renderer_draw_fixture.h"

#include <gtest/gtest.h>

#include "support/child.h"
#include "support/device_skip.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int kHud = 4576;

// At namespace scope, as every data set of a program with more than one.
TestSound::System device_hud_files([](TestSound::DataSet& set) { set.Add(kHud, TestHud::HudLayout()); });

// The renderer keeps its device for the rest of the process, and the
// program's other cases draw without one: the case runs in a child started
// for it.
void OpenHudHealthBar() {
    ASSERT_TRUE(device_hud_files.Start());
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x200000);
    Vantor_GsClear();
    B2dSystemInit();
    PlyrSetCurrent(0);
    plyr_equip_lv[0] = uint8_t(1);  // the flash
    plyr_equip_lv[2] = uint8_t(0);  // the second character's camera
    PlyrGetCurWrk()->flash_num = 5;
    ingame_wrk.world = 0;
    GetSysWrk()->language = 5;
    ItemSetNum(PHOTO_CAMERA_ITEM, 1, 1);
    GetLensWrk()->Init();
    GetLensWrk()->AddFunc(0);
    GetLensWrk()->AddHave(4, 0);
    GetLensWrk()->SetEquip(0, 4, 0);
    GetLensWrk()->chr[0].equip[1] = 12;
    HudHpSetNow(GetHudHpWrk(), 0.4f);
    GetHudHpWrk()->pulse = 0.0f;

    HUD_LAYOUT hud(HUD_LAYOUT::MODE_NORMAL);
    ASSERT_EQ(hud.file_no, kHud);
    ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
    bool played = false;
    for (int frame = 0; frame < 12; ++frame) {
        Vantor_RendererBeginFrame();
        ASSERT_NE(RendererDrawFixture::g_renderer.device.gpu, nullptr);
        BpCtlFrameReset();
        EXPECT_GE(hud.Main(), 0);
        if (hud.state == HUD_LAYOUT::STATE_OPEN && !played) {
            EXPECT_EQ(hud.Play(0), 1);
            played = true;
        }
        Vantor_RendererEndFrame();
    }
    EXPECT_EQ(hud.state, HUD_LAYOUT::STATE_RUN);

    const std::vector<uint8_t> screen = RendererDrawFixture::ReadScreen();
    auto red = [&](int x, int y) { return int(screen[(size_t(y) * 640 + size_t(x)) * 4]); };
    // The bar is 100 wide at 40 %: 40 pixels from x 100; its texels past
    // the 8x8 texture's edge are the last column's red.
    for (int x = 110; x < 139; ++x) EXPECT_GT(red(x, 34), 60) << x;
    for (int x = 142; x < 200; ++x) EXPECT_EQ(red(x, 34), 0) << x;
    // The face of the character in play shows, the others do not.
    EXPECT_GT(red(30, 28), 60);
    EXPECT_EQ(red(50, 28), 0);
    B2dSystemEnd();
}

TEST_CHILD_ACTION("hud-device-health", OpenHudHealthBarInChild) {
    OpenHudHealthBar();
    return TestChild::ChecksStatus();
}

TEST(HudDevice, OpenHudShowsTheHealthBarAtThePlayersHealth) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    EXPECT_TRUE(TestChild::Passed("hud-device-health"));
}

}  // namespace
