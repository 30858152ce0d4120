// The overlay's menus and the controls window on a headless ImGui: items are
// found by label and clicked as a mouse would, and what they change is read
// back from the layers they edit and from the settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/imgui_harness.h"
#include "vantor/debug/vantor_ui.h"
#include "vantor/debug/vantor_ui_history.h"
#include "vantor/debug/vantor_ui_state.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_gyro.h"
#include "vantor/vantor_input.h"
#include "vantor/vantor_over_shoulder.h"

namespace VantorUiWindowsCases {

// Indices as the binding calls take them. Their order matters to the shared-key case: the cells
// are met in index order, so Triangle (4) comes before Cross (5) and Cross before Circle (7).
constexpr int kCross = 5;
constexpr int kCircle = 7;
constexpr int kTriangle = 4;

// Reads the button's whole binding, replaces one slot and writes it back, so the other slots keep
// their sources. An empty source clears the slot. A failed ASSERT here returns from this helper
// alone; the calling case is marked failed but runs on.
void Bind(int button, int slot, const Vantor_InputSource& source) {
    Vantor_InputButtonBinding binding;
    ASSERT_TRUE(Vantor_InputGetButtonBinding(button, &binding));
    binding.sources[slot] = source;
    ASSERT_TRUE(Vantor_InputSetButtonBinding(button, &binding));
}

// Every case starts with the default bindings and camera, no capture, no
// settings file and the overlay's switches as Shutdown leaves them.
class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Vantor_ConfigPath(), nullptr);
        // Camera and gyro settings outlive a case, so the values found here are kept and put back
        // in TearDown. Everything else goes to a fixed state through Restore.
        Vantor_OverShoulderGetSettings(&camera_);
        Vantor_GyroGetSettings(&gyro_);
        Restore();
    }
    void TearDown() override {
        Vantor_OverShoulderSetSettings(&camera_);
        Vantor_GyroSetSettings(&gyro_);
        Restore();
    }
    // Runs before and after each case, so a case that stops at a failed ASSERT leaves nothing to
    // the next. State not listed here, such as g_show_warp or the fields of vantor_config, must be
    // put back by the case that changes it.
    static void Restore() {
        std::filesystem::remove(Vantor_ConfigPath());
        VantorUi::CancelCapture();
        Vantor_InputResetBindings();
        Vantor_InputSetPreferredGamepad(nullptr);
        VantorUi::g_show_controls = false;
        VantorUi::g_show_performance_summary = false;
        VantorUi::g_show_performance_graphs = false;
        VantorUi::ClearHistory();
        VantorUi::PauseHistory(false);
        // Pausing from the menu also turns following off, so it is turned on again explicitly.
        VantorUi::g_follow_performance_history = true;
        VantorUiTest::SetFrameStarted(false);
        VantorUiTest::SetGameFilesAsking(nullptr);
        VantorUiTest::ResetAutosave();
    }
    static bool Written() { return std::filesystem::exists(Vantor_ConfigPath()); }
    // Clicks through the labels in turn, each in a frame of `draw`.
    static void ClickPath(TestImGui::Harness& ui, std::initializer_list<const char*> labels,
                          const std::function<void()>& draw) {
        // Draws once without a click, so that the first label has an item to be found. Each click
        // then opens the menu that holds the next label, which is why the labels must run from the
        // outermost menu inwards.
        ui.Frame(draw);
        for (const char* label : labels) ASSERT_TRUE(ui.Click(label, draw)) << "no item \"" << label << "\"";
    }

    Vantor_OverShoulderSettings camera_;
    Vantor_GyroSettings gyro_;
};

// These draw the window or the bar alone. Cases about what the whole overlay does in a frame call
// VantorUi::Draw instead, with the game-files check replaced.
const auto kControls = [] { VantorUi::DrawControlsWindow(); };
const auto kBar = [] { VantorUi::DrawMainMenuBar(); };

TEST_F(Overlay, ASharedKeyWarnsInBothCellsNamingTheFirstOtherButton) {
    const Vantor_InputSource k{VANTOR_INPUT_KEY, SDL_SCANCODE_K, 0, 0};
    Bind(kCross, 3, k);
    Bind(kCircle, 3, k);
    TestImGui::Harness ui;
    VantorUi::g_show_controls = true;
    ui.Frame(kControls);
    ASSERT_NE(ui.Find("key:K"), nullptr);
    // the first cell with the key is Cross's, the next Circle's
    ASSERT_TRUE(ui.Hover("key:K", kControls));
    EXPECT_TRUE(ui.Shows("Also bound to Circle -- both will fire")) << ui.Text();
    // Emptying Cross's slot makes Triangle's cell the first one labelled key:K, so the next hover
    // lands there and has only Circle left to name.
    Bind(kCross, 3, Vantor_InputSource{});
    Bind(kTriangle, 3, k);  // now Triangle, Circle: each names the other
    ui.Frame(kControls);
    ASSERT_TRUE(ui.Hover("key:K", kControls));
    EXPECT_TRUE(ui.Shows("Also bound to Circle -- both will fire"));
    // The key is now on buttons 4, 5 and 7. The hover still finds Triangle's cell first, and the
    // warning must move from Circle to Cross, because 5 comes before 7.
    Bind(kCross, 2, k);  // three share it: Triangle still names Cross, the first other
    ui.Frame(kControls);
    ASSERT_TRUE(ui.Hover("key:K", kControls));
    EXPECT_TRUE(ui.Shows("Also bound to Cross -- both will fire")) << ui.Text();
}

TEST_F(Overlay, AClickedCellArmsTheCaptureAndItsPressButtonCancels) {
    TestImGui::Harness ui;
    VantorUi::g_show_controls = true;
    ui.Frame(kControls);
    EXPECT_TRUE(ui.Shows("unchanged"));
    EXPECT_TRUE(ui.Find("Reset all to defaults")->Disabled());
    // the first "unbound" cell is D-pad Up's third source
    ASSERT_TRUE(ui.Click("unbound", kControls));
    // Kind 1 is a capture for a button and kind 2, in the next case, one for a stick; 0 means none
    // is armed. The index is that of the button or stick within its kind.
    EXPECT_EQ(VantorUi::g_capture_kind, 1);
    EXPECT_EQ(VantorUi::g_capture_index, 0);
    EXPECT_TRUE(Vantor_InputIsSuppressed());
    EXPECT_TRUE(ui.Shows("game input paused while binding"));
    // The armed cell now reads "press..." in place of "unbound", so this clicks the same cell
    // again. Cancelling must also lift the suppression, or the game would stay without input.
    ASSERT_TRUE(ui.Click("press...", kControls));
    EXPECT_EQ(VantorUi::g_capture_kind, 0);
    EXPECT_FALSE(Vantor_InputIsSuppressed());
}

TEST_F(Overlay, AKeyOnAStickAnalogCellBecomesItsAnalogSource) {
    TestImGui::Harness ui;
    VantorUi::g_show_controls = true;
    ui.Frame(kControls);
    Vantor_InputStickBinding before;
    // A cell is labelled with the text of its source, so the default source is turned into text
    // here to find the cell by, and no key name is fixed in the test.
    ASSERT_TRUE(Vantor_InputGetStickBinding(0, &before));
    char text[96];
    ASSERT_TRUE(Vantor_InputSourceToString(&before.analog, text, sizeof text));
    // the sticks lie below the first size of the window
    ui.Frame([] {
        // ImGui's by-name calls do nothing for a window that does not exist yet, so the plain
        // frame above has to come first. The size then holds for the later frames, which draw
        // without setting it.
        ImGui::SetWindowPos("Vantor Controls", ImVec2(0, 0));
        ImGui::SetWindowSize("Vantor Controls", ImVec2(700, 800));
        VantorUi::DrawControlsWindow();
    });
    ASSERT_TRUE(ui.Click(text, kControls));  // left stick X's analog cell
    EXPECT_EQ(VantorUi::g_capture_kind, 2);
    EXPECT_EQ(VantorUi::g_capture_index, 0);
    // The event goes straight to CaptureEvent, not through SDL's queue; a true result means that
    // the capture took it.
    SDL_Event key{};
    key.type = SDL_EVENT_KEY_DOWN;
    key.key.scancode = SDL_SCANCODE_J;
    EXPECT_TRUE(VantorUi::CaptureEvent(key));
    Vantor_InputStickBinding after;
    ASSERT_TRUE(Vantor_InputGetStickBinding(0, &after));
    EXPECT_EQ(after.analog.kind, VANTOR_INPUT_KEY);
    EXPECT_EQ(after.analog.code, SDL_SCANCODE_J);
    // The bindings changed after the last frame was drawn, so the window needs another one before
    // its status text and reset button can follow.
    ui.Frame(kControls);
    EXPECT_TRUE(ui.Shows("changed -- saved to vantor.ini"));
    EXPECT_FALSE(ui.Find("Reset all to defaults")->Disabled());
}

TEST_F(Overlay, ARampTypedAsZeroIsStoredAsOne) {
    Vantor_InputStickBinding stick;
    ASSERT_TRUE(Vantor_InputGetStickBinding(0, &stick));
    // Starts from 5 so that the final 1 can only come from the typed zero: an edit that was
    // ignored would leave 5.
    stick.ramp = 5;
    ASSERT_TRUE(Vantor_InputSetStickBinding(0, &stick));
    TestImGui::Harness ui;
    VantorUi::g_show_controls = true;
    const auto tall = [] {
        ImGui::SetWindowPos("Vantor Controls", ImVec2(0, 0));
        ImGui::SetWindowSize("Vantor Controls", ImVec2(700, 800));
        VantorUi::DrawControlsWindow();
    };
    ui.Frame(kControls);
    ui.Frame(tall);
    // Ctrl and a click turn the drag field into a text field, all selected
    ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, true);
    ASSERT_TRUE(ui.Click("##ramp", kControls));  // left stick X's
    // Ctrl has to be up before the character arrives, since ImGui's text fields ignore typed
    // characters while it is held. With all the text selected, the 0 replaces the 5 instead of
    // joining it.
    ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, false);
    ImGui::GetIO().AddInputCharacter('0');
    ui.Frame(kControls);
    // Enter commits the text. Its press and release get a frame each, so that the field sees the
    // key go down.
    ImGui::GetIO().AddKeyEvent(ImGuiKey_Enter, true);
    ui.Frame(kControls);
    ImGui::GetIO().AddKeyEvent(ImGuiKey_Enter, false);
    ui.Frame(kControls);
    ASSERT_TRUE(Vantor_InputGetStickBinding(0, &stick));
    EXPECT_EQ(stick.ramp, 1);
}

TEST_F(Overlay, ClosingTheControlsWindowCancelsTheCapture) {
    TestImGui::Harness ui;
    // Stands in for the game-files check: 0 means that the screen is not asking, so Draw goes on
    // to the overlay.
    VantorUiTest::SetGameFilesAsking([] { return 0; });
    VantorUi::g_show_controls = true;
    VantorUi::ArmCapture(1, kCross, 1);
    ui.Frame([] {
        VantorUiTest::SetFrameStarted(true);
        VantorUi::Draw();
    });
    EXPECT_EQ(VantorUi::g_capture_kind, 1) << "open: still waiting";
    // With the window closed there is no "press..." cell left to cancel with, so Draw itself has
    // to drop the capture; otherwise game input would stay suppressed.
    VantorUi::g_show_controls = false;
    ui.Frame([] { VantorUi::Draw(); });
    EXPECT_EQ(VantorUi::g_capture_kind, 0);
    EXPECT_FALSE(Vantor_InputIsSuppressed());
}

TEST_F(Overlay, TheDebugMenusStartPointItemDrawsTheWindowThePortHandsOver) {
    // Static because the callback captures nothing. The count is set to 0 again below, since a
    // static keeps its value if the case is repeated in one process.
    static bool* given = nullptr;
    static int draws = 0;
    draws = 0;
    VantorUi::SetWarpWindow([](bool* open) {
        given = open;
        ++draws;
    });
    TestImGui::Harness ui;
    VantorUiTest::SetGameFilesAsking([] { return 0; });
    auto draw = [] {
        VantorUiTest::SetFrameStarted(true);
        VantorUi::Draw();
    };
    VantorUi::g_show_warp = false;
    ui.Frame(draw);
    EXPECT_EQ(draws, 0);
    VantorUi::g_show_warp = true;
    ui.Frame(draw);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(given, &VantorUi::g_show_warp) << "the window closes through the menu's flag";
    // The flag is still true here, so this frame checks that Draw copes with no window being
    // handed over: the count stays at 1.
    VantorUi::SetWarpWindow(nullptr);
    ui.Frame(draw);
    EXPECT_EQ(draws, 1);
    VantorUi::g_show_warp = false;
    VantorUi::SetWarpWindow(nullptr);
}

TEST_F(Overlay, NothingIsDrawnOrSavedWhileTheGameFilesScreenAsks) {
    TestImGui::Harness ui;
    VantorUiTest::SetGameFilesAsking([] { return 1; });
    // A window, the summary and a pending save are all requested, so that each would have
    // something to show or write if the asking screen did not hold it back.
    VantorUi::g_show_controls = true;
    VantorUi::g_show_performance_summary = true;
    VantorUi::NoteSettingsChanged();
    for (int i = 0; i < 40; ++i) {
        ui.Frame([] {
            VantorUiTest::SetFrameStarted(true);
            VantorUi::Draw();
        });
    }
    EXPECT_EQ(ui.Find("Settings"), nullptr);
    EXPECT_FALSE(ui.Shows("Vantor Controls"));
    EXPECT_FALSE(ui.Shows("Game "));
    EXPECT_FALSE(Written());
}

TEST_F(Overlay, AnUnpluggedPreferredGamepadIsWaitedFor) {
    TestImGui::Harness ui;
    VantorUi::g_show_controls = true;
    ui.Frame(kControls);
    EXPECT_FALSE(ui.Shows("waiting for it"));
    Vantor_InputSetPreferredGamepad("030000005e0400008e02000000007200");
    ui.Frame(kControls);
    EXPECT_TRUE(ui.Shows("(not connected)")) << ui.Text();
    EXPECT_TRUE(ui.Shows("waiting for it"));
}

TEST_F(Overlay, ResettingTheCameraKeepsItOn) {
    Vantor_OverShoulderSettings on;
    Vantor_OverShoulderDefaults(&on);
    on.enabled = 1;
    on.distance = 40.0f;
    on.fov = 70.0f;
    Vantor_OverShoulderSetSettings(&on);
    TestImGui::Harness ui;
    ClickPath(ui, {"Settings", "Camera", "Reset camera settings"}, kBar);
    Vantor_OverShoulderSettings now, defaults;
    Vantor_OverShoulderGetSettings(&now);
    Vantor_OverShoulderDefaults(&defaults);
    EXPECT_EQ(now.enabled, 1);
    EXPECT_EQ(now.distance, defaults.distance);
    EXPECT_EQ(now.fov, defaults.fov);
}

TEST_F(Overlay, MenuResetsAreEnabledOnlyAwayFromTheDefaults) {
    Vantor_GyroSettings defaults;
    Vantor_GyroDefaults(&defaults);
    // Restore resets the bindings but not the gyro, which may hold other values at the start;
    // "Reset gyro" is disabled only when they equal the defaults.
    Vantor_GyroSetSettings(&defaults);
    TestImGui::Harness ui;
    ClickPath(ui, {"Settings", "Controls", "Gyro"}, kBar);
    ASSERT_NE(ui.Find("Reset gyro"), nullptr);
    EXPECT_TRUE(ui.Find("Reset gyro")->Disabled());
    EXPECT_TRUE(ui.Find("Reset all bindings")->Disabled());
    Bind(kCross, 3, Vantor_InputSource{VANTOR_INPUT_KEY, SDL_SCANCODE_M, 0, 0});
    // The menus opened by ClickPath are still open, so one more frame is enough to update the
    // item. It is looked up again after each frame.
    ui.Frame(kBar);
    ASSERT_NE(ui.Find("Reset all bindings"), nullptr);
    EXPECT_FALSE(ui.Find("Reset all bindings")->Disabled());
    ASSERT_TRUE(ui.Click("Reset all bindings", kBar));
    EXPECT_TRUE(Vantor_InputBindingsAreDefault());
}

TEST_F(Overlay, ShowProfilerSavesAtOnce) {
    TestImGui::Harness ui;
    ClickPath(ui, {"Debug", "Show profiler"}, kBar);
    EXPECT_TRUE(VantorUi::g_show_performance_summary);
    EXPECT_TRUE(VantorUi::g_show_performance_graphs);
    ASSERT_TRUE(Written()) << "no wait for the autosave";
    EXPECT_EQ(vantor_config.profiler_summary, 1);
    // Restore clears the overlay's switches but not this config field, so the case resets it
    // itself.
    vantor_config.profiler_summary = 0;
}

TEST_F(Overlay, GraphHistoryPauseStopsFollowingAndClearNeedsSamples) {
    TestImGui::Harness ui;
    ClickPath(ui, {"Debug", "Graph history"}, kBar);
    ASSERT_NE(ui.Find("Clear"), nullptr);
    EXPECT_TRUE(ui.Find("Clear")->Disabled());
    ASSERT_TRUE(ui.Click("Pause", kBar));
    EXPECT_TRUE(VantorUi::g_pause_performance_history);
    EXPECT_FALSE(VantorUi::g_follow_performance_history);
}

TEST_F(Overlay, ClearWhilePausedWaitsForTheNextSample) {
    VantorUi::PerformanceStats stats{};
    VantorUi::SetPerformanceStats(stats);
    VantorUi::SetPerformanceStats(stats);
    VantorUi::PauseHistory(true);
    VantorUi::g_show_performance_graphs = true;
    const auto graphs = [] { VantorUi::DrawPerformanceGraphs(); };
    TestImGui::Harness ui;
    ui.Frame(graphs);
    EXPECT_TRUE(ui.Shows("2 samples"));
    ASSERT_TRUE(ui.Click("Clear", graphs));
    EXPECT_TRUE(ui.Shows("Waiting for the first profiler sample..."));
    VantorUi::SetPerformanceStats(stats);  // paused: still none
    ui.Frame(graphs);
    EXPECT_TRUE(ui.Shows("Waiting for the first profiler sample..."));
    VantorUi::PauseHistory(false);
    // The count goes from 0 to 1, not 2, which shows that the sample given while paused was
    // dropped and not held back until now.
    VantorUi::SetPerformanceStats(stats);
    ui.Frame(graphs);
    EXPECT_TRUE(ui.Shows("1 samples / 0.0 s"));
}

TEST_F(Overlay, TheBarLeavesTheKeyboardToTheGame) {
    TestImGui::Harness ui;
    // ImGui works out WantCaptureKeyboard at the start of a frame from what earlier frames left,
    // so a single frame would not show whether the bar takes the keyboard.
    for (int i = 0; i < 3; ++i) ui.Frame(kBar);
    EXPECT_FALSE(ImGui::GetIO().WantCaptureKeyboard);
    ASSERT_TRUE(ui.Click("Settings", kBar));
    EXPECT_TRUE(ImGui::GetIO().WantCaptureKeyboard) << "a menu open takes it";
}

TEST(ChordKeys, OverrideQueuedEventsAndAddOnlyChanges) {
    TestImGui::Harness ui(false);
    ImGui::GetIO().AddKeyEvent(ImGuiKey_GamepadR1, true);
    // The press above is queued but not yet applied. Were the release merely added behind it,
    // ImGui would spread the two over successive frames and the key would read as down in the
    // first.
    VantorUi::FeedChordKey(ImGuiKey_GamepadR1, false);
    VantorUi::FeedChordKey(ImGuiKey_GamepadFaceLeft, true);
    ui.Frame([] {
        EXPECT_FALSE(ImGui::IsKeyDown(ImGuiKey_GamepadR1)) << "the queued press was rewritten";
        EXPECT_TRUE(ImGui::IsKeyDown(ImGuiKey_GamepadFaceLeft));
    });
    ui.Frame([] {});
    // The empty frame above lets ImGui work through the queue, so this size is a settled baseline.
    // Feeding the state the key already has must leave it as it is, while the release further down
    // is a change and must arrive.
    const int queued = ImGui::GetCurrentContext()->InputEventsQueue.Size;
    VantorUi::FeedChordKey(ImGuiKey_GamepadFaceLeft, true);
    EXPECT_EQ(ImGui::GetCurrentContext()->InputEventsQueue.Size, queued) << "no change, no event";
    VantorUi::FeedChordKey(ImGuiKey_GamepadFaceLeft, false);
    ui.Frame([] { EXPECT_FALSE(ImGui::IsKeyDown(ImGuiKey_GamepadFaceLeft)); });
}

}  // namespace VantorUiWindowsCases
