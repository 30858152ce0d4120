// The Display and Graphics submenus on a headless ImGui over a renderer
// without a device whose device figures the tests set: what is offered, what
// a click hands the renderer, and when the settings file follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/imgui_harness.h"
#include "vantor/debug/vantor_ui.h"
#include "vantor/debug/vantor_ui_state.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_pacing.h"
#include "vantor/vantor_renderer.h"

namespace VantorUiPictureCases {

using VantorRenderer::g_renderer;

// Draws the whole menu bar, so the tests reach a submenu by clicking through it as a player would.
const auto kBar = [] { VantorUi::DrawMainMenuBar(); };

// The time the autosave sees once SetTicks(FakeTicks) is in force, in milliseconds. Tests move it
// by hand, which lets them check the settling delay to the millisecond without sleeping.
uint64_t g_now = 0;
uint64_t FakeTicks() { return g_now; }

// Keeps the renderer's settings and device figures and puts them back.
class PictureMenus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Vantor_ConfigPath(), nullptr);
        settings_ = g_renderer.settings;
        msaa_max_ = g_renderer.device.msaa_max_supported;
        msaa_active_ = g_renderer.device.msaa_active;
        composition_ = g_renderer.device.hdr_composition;
        extra_ = Vantor_RendererGetExtraPresents();
        wait_ = Vantor_PacingLastVBlankWait();
        camera_ = Vantor_RendererGetPresentInterpolation();
        motion_ = Vantor_RendererGetGeometryInterpolation();
        hd_fonts_ = vantor_config.render_hd_fonts;
        // Tests judge a save by whether the file exists, so it must be absent at the start.
        // Resetting the autosave also drops the copies it compares against, or a change made by an
        // earlier test could cause a write in this one.
        std::filesystem::remove(Vantor_ConfigPath());
        VantorUiTest::ResetAutosave();
    }
    // Order matters: the renderer gets its values back first, then the capture copies them into
    // the configuration record, and the file goes last. Capturing earlier would keep the test's
    // values in the record.
    void TearDown() override {
        g_renderer.settings = settings_;
        g_renderer.device.msaa_max_supported = msaa_max_;
        g_renderer.device.msaa_active = msaa_active_;
        g_renderer.device.hdr_composition = composition_;
        Vantor_RendererSetExtraPresents(extra_);
        Vantor_ResolveVBlankWait(wait_);
        Vantor_RendererSetPresentInterpolation(camera_);
        Vantor_RendererSetGeometryInterpolation(motion_);
        vantor_config.render_hd_fonts = hd_fonts_;
        Vantor_ConfigCapture();  // the record as the renderer is again
        std::filesystem::remove(Vantor_ConfigPath());
        // A null clock ends the use of FakeTicks, so later tests do not run on a frozen time.
        VantorUiTest::SetTicks(nullptr);
        VantorUiTest::ResetAutosave();
    }
    // The first frame lays out the bar so that there is something to click; each click then opens
    // the level that holds the next label. ASSERT_TRUE needs a function returning void, which is
    // why the helper hands nothing back.
    static void ClickPath(TestImGui::Harness& ui, std::initializer_list<const char*> labels) {
        ui.Frame(kBar);
        for (const char* label : labels) ASSERT_TRUE(ui.Click(label, kBar)) << "no item \"" << label << "\"";
    }
    static bool Written() { return std::filesystem::exists(Vantor_ConfigPath()); }

    VantorRenderer::RenderSettings settings_;
    int msaa_max_ = 0, msaa_active_ = 0, extra_ = 0, wait_ = 1, hd_fonts_ = 0, camera_ = 0, motion_ = 0;
    SDL_GPUSwapchainComposition composition_{};
};

TEST_F(PictureMenus, MsaaAboveTheDeviceMaximumIsOfferedDisabledAndTheRunningLevelNoted) {
    // No device exists, so these figures are the whole of what the menu knows: 4x is the most
    // supported and 4x is running, while the setting asks for 8x. The request stays checked though
    // it is disabled, and the note tells what runs instead.
    g_renderer.device.msaa_max_supported = 4;
    g_renderer.device.msaa_active = 4;
    Vantor_RendererSetMsaaSamples(8);
    TestImGui::Harness ui;
    ClickPath(ui, {"Settings", "Graphics", "Anti-aliasing / filtering"});
    ASSERT_NE(ui.Find("8x"), nullptr);
    EXPECT_TRUE(ui.Find("8x")->Disabled());
    EXPECT_FALSE(ui.Find("4x")->Disabled());
    EXPECT_TRUE(ui.Find("8x")->Checked());
    EXPECT_TRUE(ui.Shows("  running at 4x (device maximum 4x)")) << ui.Text();
    ASSERT_TRUE(ui.Click("2x", kBar));
    EXPECT_EQ(Vantor_RendererGetMsaaSamples(), 2);
}

TEST_F(PictureMenus, MovingTheCustomRatioSelectsCustom) {
    // Mode 3 is the fixed 16:9 choice. Touching the ratio control must switch to mode 5, or the
    // player would move a value that has no effect.
    Vantor_RendererSetAspectMode(3, 16.0f / 9.0f);
    TestImGui::Harness ui;
    ClickPath(ui, {"Settings", "Display"});
    EXPECT_TRUE(ui.Find("16:9")->Checked());
    ASSERT_TRUE(ui.Click("Custom ratio", kBar));
    int mode = 0;
    float ratio = 0.0f;
    Vantor_RendererGetAspectMode(&mode, &ratio);
    EXPECT_EQ(mode, 5);
    EXPECT_TRUE(ui.Find("Custom")->Checked());
}

TEST_F(PictureMenus, TheFollowItemsStoreTheirValuesAndZeroAgain) {
    g_renderer.device.hdr_composition = SDL_GPU_SWAPCHAINCOMPOSITION_HDR_EXTENDED_LINEAR;
    // Zero means no value of its own is stored for paper white or peak. The paper white control is
    // disabled in that state and becomes usable once a value is set.
    Vantor_RendererSetHdrPaperWhite(0.0f);
    Vantor_RendererSetHdrPeak(0.0f);
    TestImGui::Harness ui;
    ClickPath(ui, {"Settings", "Display", "HDR"});
    EXPECT_TRUE(ui.Shows("  display: no HDR headroom reported"));
    EXPECT_TRUE(ui.Find("Paper white")->Disabled());
    // The item works as a switch: the first click stores a real value, 200 here where the display
    // reports nothing, and the second puts back 0.
    ASSERT_TRUE(ui.Click("   follow the OS SDR white level", kBar));
    EXPECT_EQ(Vantor_RendererGetHdrPaperWhite(), 200.0f);
    // Choosing the item closed the menus, so the path has to be walked again before the new state
    // can be looked at.
    ClickPath(ui, {"Settings", "Display", "HDR"});
    EXPECT_FALSE(ui.Find("Paper white")->Disabled());
    ASSERT_TRUE(ui.Click("   follow the OS SDR white level", kBar));
    EXPECT_EQ(Vantor_RendererGetHdrPaperWhite(), 0.0f);
    // no peak reported by the display: 1000 nits
    ClickPath(ui, {"Settings", "Display", "HDR"});
    ASSERT_TRUE(ui.Click("   follow the display's headroom", kBar));
    EXPECT_EQ(Vantor_RendererGetHdrPeak(), 1000.0f);

    g_renderer.device.hdr_composition = SDL_GPU_SWAPCHAINCOMPOSITION_SDR;
    ClickPath(ui, {"Settings", "Display", "HDR"});
    EXPECT_TRUE(ui.Shows("  output: SDR"));
    EXPECT_TRUE(ui.Find("   follow the display's headroom")->Disabled()) << "nothing to brighten in SDR";
}

TEST_F(PictureMenus, ExtraPresentsFollowTheFieldsAFrameWaits) {
    // The limit is the number of fields waited minus one: a wait of 2 leaves room for 1 extra
    // present, so 2 and 3 extra are disabled. With 0 extra presents there is nothing to
    // interpolate, which disables both smoothing items.
    Vantor_ResolveVBlankWait(2);  // one extra present at most
    Vantor_RendererSetExtraPresents(0);
    TestImGui::Harness ui;
    ClickPath(ui, {"Settings", "Graphics", "Frame smoothing"});
    EXPECT_FALSE(ui.Find("1 extra  -  2 presents per frame")->Disabled());
    EXPECT_TRUE(ui.Find("2 extra  -  3 presents per frame")->Disabled());
    EXPECT_TRUE(ui.Find("3 extra  -  4 presents per frame")->Disabled());
    EXPECT_TRUE(ui.Find("Interpolate camera")->Disabled());
    EXPECT_TRUE(ui.Find("Interpolate motion")->Disabled());
    EXPECT_TRUE(ui.Shows("At most 1 extra: the game waits 2 fields a tick"));
    Vantor_RendererSetExtraPresents(1);
    Vantor_RendererSetPresentInterpolation(1);
    // Items keep the state of the frame that drew them, so the menu must be drawn again after the
    // renderer changes and before Find is asked.
    ui.Frame(kBar);
    EXPECT_FALSE(ui.Find("Interpolate camera")->Disabled());
    EXPECT_FALSE(ui.Find("Interpolate motion")->Disabled());
    Vantor_RendererSetPresentInterpolation(0);
    ui.Frame(kBar);
    EXPECT_TRUE(ui.Find("Interpolate motion")->Disabled()) << "motion needs the camera";
}

TEST_F(PictureMenus, HdFontsAreSavedAtOnceAndTheRestAfterTheChangesSettle) {
    // Starting from 0 gives the click a known result of 1.
    vantor_config.render_hd_fonts = 0;
    TestImGui::Harness ui;
    ClickPath(ui, {"Settings", "Graphics"});
    ASSERT_TRUE(ui.Click("HD fonts (if available)", kBar));
    EXPECT_EQ(vantor_config.render_hd_fonts, 1);
    EXPECT_TRUE(Written());

    std::filesystem::remove(Vantor_ConfigPath());
    VantorUiTest::SetTicks(FakeTicks);
    // Set before the autosave takes its copies, so that the later click on Soft edge is a real
    // change from 0 to 1.
    Vantor_RendererSetShadowFilter(0);
    g_now = 1000;
    VantorUi::PersistSettingsIfChanged();  // takes its copies
    // 600 ms after the first call is past the 500 ms delay, so a change left from the set-up is
    // written now. The file is then removed, and what appears later can only come from the Soft
    // edge click.
    g_now = 1600;
    VantorUi::PersistSettingsIfChanged();  // settles whatever came before
    std::filesystem::remove(Vantor_ConfigPath());
    g_now = 2000;
    ASSERT_TRUE(ui.Click("Soft edge", kBar)) << "the menu stays open after the check box";
    EXPECT_EQ(Vantor_RendererGetShadowFilter(), 1);
    EXPECT_FALSE(Written());
    // The delay runs from the call that notices the change, not from the click. Noticed at 2000,
    // it is still held back at 2499 and written at 2500.
    VantorUi::PersistSettingsIfChanged();  // notices the change at 2000
    g_now = 2499;
    VantorUi::PersistSettingsIfChanged();
    EXPECT_FALSE(Written());
    g_now = 2500;
    VantorUi::PersistSettingsIfChanged();
    EXPECT_TRUE(Written());
}

TEST_F(PictureMenus, TheHostDrawsTheTitleEditorThePortHandsOver) {
    // Static, so the lambdas can reach the counters without capturing them. The initialiser runs
    // only once in the process, hence the separate reset for a repeated run.
    static int items = 0, draws = 0;
    items = draws = 0;
    VantorUi::SetTitleEditor([] { ++items; }, [] { ++draws; });
    TestImGui::Harness ui;
    // Answers 0 to the question whether the game-files screen is asking, so Draw goes on to the
    // menu bar and the title editor.
    VantorUiTest::SetGameFilesAsking([] { return 0; });
    const auto frame = [] {
        // Draw is called without VantorUi::BeginFrame, as the harness runs the ImGui frame itself,
        // so the started flag is set by hand each time.
        VantorUiTest::SetFrameStarted(true);
        VantorUi::Draw();
    };
    ui.Frame(frame);
    EXPECT_EQ(draws, 1) << "drawn every frame: it decides itself whether it is open";
    // The item callback belongs to the Settings menu and must not run while that menu is closed;
    // the draw callback does not depend on it.
    EXPECT_EQ(items, 0);
    ASSERT_TRUE(ui.Click("Settings", frame));
    EXPECT_GT(items, 0);
    EXPECT_NE(ui.Find("Display"), nullptr);
    EXPECT_NE(ui.Find("Graphics"), nullptr);
    EXPECT_NE(ui.Find("Game data folder..."), nullptr);
    // With both callbacks null, Draw has to leave them out. It also keeps the lambdas of this test
    // from being called by later ones.
    VantorUi::SetTitleEditor(nullptr, nullptr);
    const int before = draws;
    ui.Frame(frame);
    EXPECT_EQ(draws, before);
    VantorUiTest::SetFrameStarted(false);
    VantorUiTest::SetGameFilesAsking(nullptr);
}

}  // namespace VantorUiPictureCases
