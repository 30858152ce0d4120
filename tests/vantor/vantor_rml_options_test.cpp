// The options menu on the menu host without a GPU device, driven as the
// player drives it: keys, gamepad buttons and the mouse. The pages write
// through to the game's options record and the port's settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/outgame/option.h"
#include "support/child.h"
#include "support/gamedata.h"
#include "support/menu_documents.h"
#include "support/menu_host.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_gyro.h"
#include "vantor/vantor_haptics.h"
#include "vantor/vantor_input.h"
#include "vantor/vantor_over_shoulder.h"
#include "vantor/vantor_renderer.h"
#include "vantor/vantor_rml_common.h"
#include "vantor/vantor_rml_options.h"
#include "vantor/vantor_rml_options_internal.h"
#include "vantor/vantor_rmlui.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace VantorRmlOptionsCases {

namespace {

using namespace TestMenuDocuments;

// The sound ids the menu is expected to ask for; the tests compare them with what g_sounds
// collected.
constexpr uint32_t kCursor = 0x1A9B0000, kCancel = 0x1A9B0001, kDecide = 0x1A9B0003;
constexpr const char* kNotAvailable = " (Not available with the current settings.)";

// Pages and the Controls page's rows used below.
enum { kGame = 0, kDisplay = 1, kGraphics = 2, kAudio = 3, kControls = 4, kCamera = 5 };
// Row numbers count headings and spacers too, so adding or moving a row on the Controls page
// shifts these values.
enum { kGyroSensitivity = 11, kRecalibrate = 15, kRumbleStrength = 18 };

// Sounds asked for since the last clear, in order. Tests compare the whole list, so one sound too
// many fails as surely as a missing one.
std::vector<uint32_t> g_sounds;
void RecordSound(uint32_t id) { g_sounds.push_back(id); }

// The options record, gyro, haptics, bindings and camera settings outlive a single test, so SetUp
// and TearDown both call this: one test's changes must not reach the next.
void DefaultSettings() {
    OptionInit(GetOptionWrk());
    Vantor_GyroSettings gyro;
    Vantor_GyroDefaults(&gyro);
    Vantor_GyroSetSettings(&gyro);
    Vantor_HapticsSettings haptics;
    Vantor_HapticsDefaults(&haptics);
    Vantor_HapticsSetSettings(&haptics);
    Vantor_InputResetBindings();
    Vantor_OverShoulderSettings camera;
    Vantor_OverShoulderDefaults(&camera);
    Vantor_OverShoulderSetSettings(&camera);
}

// Gives each test a running host with the options menu open on its first page, default settings
// and an empty sound list.
class OptionsMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the host starts and before any row can save, so that the tests work with a
        // temporary user folder.
        setenv("VANTOR_USER_DIR", user.folder().c_str(), 1);
        VantorRmlCommonTest::SetSoundSink(RecordSound);
        DefaultSettings();
        // If this or the next assertion fails, gtest skips the test body but still runs TearDown,
        // which then has to cope with a host that did not start.
        ASSERT_TRUE(TestMenuHost::Start());
        ASSERT_EQ(Vantor_RmlOptionsOpen(0), 1);
        VantorRml::Frame();
        // Opening plays the decide sound; dropping it here lets a test count its own sounds from
        // zero.
        g_sounds.clear();
    }
    void TearDown() override {
        TestMenuHost::Stop();
        VantorRmlCommonTest::SetSoundSink(nullptr);
        DefaultSettings();
    }

    // Builds the element id of a row: page 3, row 1 gives "row-3-1". The parts of a row add a
    // suffix such as "-value", "-track" or "-fill".
    static std::string Row(int page, int row) { return "row-" + std::to_string(page) + "-" + std::to_string(row); }
    static std::string Value(int page, int row) { return Text(Get(Row(page, row) + "-value")); }
    static bool Selected(int page, int row) { return Get(Row(page, row))->IsClassSet("selected"); }
    static bool PageShown(const char* id) { return Shown(Get(std::string("page-") + id)); }
    // Shows `page` with E presses and selects `row` there.
    static void Goto(int page, int row) {
        // The presses count from the page now shown, so this lands on `page` only when called from
        // the Game page, page 0.
        for (int i = 0; i < page; ++i) Press(SDLK_E);
        // Selects directly instead of walking down with keys; the frame brings the document up to
        // date, and the clear drops the sounds of the E presses.
        VantorRmlOptionsTest::SelectRow(row);
        VantorRml::Frame();
        g_sounds.clear();
    }
    static float GyroSensitivity() {
        Vantor_GyroSettings s;
        Vantor_GyroGetSettings(&s);
        return s.sensitivity;
    }
    static void SetRumbleStrength(float v) {
        // Reads the current settings first, so that the other haptics fields keep their values
        // when the struct is written back.
        Vantor_HapticsSettings s;
        Vantor_HapticsGetSettings(&s);
        s.strength = v;
        Vantor_HapticsSetSettings(&s);
    }
    static float RumbleStrength() {
        Vantor_HapticsSettings s;
        Vantor_HapticsGetSettings(&s);
        return s.strength;
    }

    // A member, so the folder exists before SetUp needs its path and lasts until TearDown is done.
    TestData::TempDir user;
};

TEST_F(OptionsMenu, OpensOnTheGamePageWithItsFirstRowSelected) {
    const char* ids[] = {"game", "display", "graphics", "audio", "controls", "camera"};
    const char* titles[] = {"Game", "Display", "Graphics", "Audio", "Controls", "Camera"};
    for (int i = 0; i < 6; ++i) {
        Rml::Element* tab = Get("tab-" + std::to_string(i));
        ASSERT_NE(tab, nullptr) << i;
        EXPECT_EQ(Text(tab), titles[i]);
        EXPECT_EQ(tab->IsClassSet("active"), i == 0) << i;
        EXPECT_EQ(PageShown(ids[i]), i == 0) << ids[i];
    }
    EXPECT_TRUE(Selected(kGame, 0));
    // The text of a row runs together without spaces: the label, the left arrow, the value and the
    // right arrow.
    EXPECT_EQ(Text(Get("row-0-0")), "Use HD Fonts when available\u2039On\u203A");
    EXPECT_EQ(Text(Get("help")), "Use matching HD font textures when installed; otherwise use the original fonts.");
    EXPECT_NE(Text(Get("prompts")).find("Section"), std::string::npos);
    EXPECT_EQ(Vantor_RmlOptionsIsOpen(), 1);

    // Opening plays the decide sound once; Escape closes with the cancel sound.
    Vantor_RmlOptionsClose();
    ASSERT_EQ(Vantor_RmlOptionsOpen(0), 1);
    // The list was empty before the close, so this also shows that closing through the function is
    // silent, unlike Escape below.
    EXPECT_EQ(g_sounds, (std::vector<uint32_t>{kDecide}));
    Press(SDLK_ESCAPE);
    EXPECT_EQ(Vantor_RmlOptionsIsOpen(), 0);
    EXPECT_FALSE(Shown(Get("pages")));
    EXPECT_EQ(g_sounds.back(), kCancel);
}

TEST_F(OptionsMenu, SectionKeysShoulderButtonsAndTabClicksChangePages) {
    // Q on page 0 wraps round to page 5, and E on page 5 wraps back to page 0.
    Press(SDLK_Q);
    EXPECT_TRUE(PageShown("camera"));
    EXPECT_TRUE(Get("tab-5")->IsClassSet("active"));
    Press(SDLK_E);
    EXPECT_TRUE(PageShown("game"));
    Press(SDLK_TAB);
    EXPECT_TRUE(PageShown("display"));
    Press(SDLK_TAB, SDL_KMOD_LSHIFT);
    EXPECT_TRUE(PageShown("game"));
    PressPad(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER);
    EXPECT_TRUE(PageShown("display"));
    PressPad(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER);
    EXPECT_TRUE(PageShown("game"));
    // Six inputs changed the page six times, each with one cursor sound.
    EXPECT_EQ(g_sounds, std::vector<uint32_t>(6, kCursor));

    g_sounds.clear();
    Click(Get("tab-3"));
    EXPECT_TRUE(PageShown("audio"));
    EXPECT_TRUE(Selected(kAudio, 0));
    Click(Get("tab-3"));  // the page already shown
    // One sound for two clicks: clicking the tab of the page already shown does nothing.
    EXPECT_EQ(g_sounds, (std::vector<uint32_t>{kCursor}));
    Click(Get("prompt-next"));
    EXPECT_TRUE(PageShown("controls"));
    Click(Get("prompt-back"));
    EXPECT_EQ(Vantor_RmlOptionsIsOpen(), 0);
}

TEST_F(OptionsMenu, TheCursorStopsAtThePageEndsAndSkipsHeadings) {
    // The list does not wrap: Up on the first row keeps the selection and makes no sound.
    Press(SDLK_UP);
    EXPECT_TRUE(Selected(kGame, 0));
    EXPECT_TRUE(g_sounds.empty());
    Press(SDLK_END);
    EXPECT_TRUE(Selected(kGame, 5));  // Restore defaults
    Press(SDLK_UP);
    EXPECT_TRUE(Selected(kGame, 3));  // over the spacer to Brightness
    Press(SDLK_DOWN);
    Press(SDLK_DOWN);
    EXPECT_TRUE(Selected(kGame, 5));
    // End, Up, Down and Down again leave two cursor sounds, not four, so a new sound on End or on
    // the last row would fail here.
    EXPECT_EQ(g_sounds, std::vector<uint32_t>(2, kCursor));
    PressPad(SDL_GAMEPAD_BUTTON_DPAD_UP);
    EXPECT_TRUE(Selected(kGame, 3));
    Press(SDLK_HOME);
    EXPECT_TRUE(Selected(kGame, 0));
}

TEST_F(OptionsMenu, GamePageValuesAndRestoreDefaults) {
    OPTION_WRK* wrk = GetOptionWrk();
    // The record counts brightness from 0 and the page from 1: a stored 6 is shown as 7, and after
    // Right a stored 7 as 8.
    EXPECT_EQ(Value(kGame, 3), "7");
    Goto(kGame, 3);
    Press(SDLK_RIGHT);
    EXPECT_EQ(wrk->brightness, 7);
    EXPECT_EQ(Value(kGame, 3), "8");
    EXPECT_EQ(Text(Get("help")),
              "The game's own brightness filter over the world, in twelve steps; it starts on 7. It shows once play "
              "starts.");

    // A toggle wraps both ways: Enter and Right from On, Left back.
    VantorRmlOptionsTest::SelectRow(1);
    Press(SDLK_RETURN);
    EXPECT_EQ(wrk->vibration, 0);
    EXPECT_EQ(Value(kGame, 1), "Off");
    Press(SDLK_LEFT);
    EXPECT_EQ(wrk->vibration, 1);
    Press(SDLK_RIGHT);
    EXPECT_EQ(wrk->vibration, 0);

    // Restore: the question, "No" changes nothing, "Yes" restores the record.
    wrk->sound_output = 1;
    // End lands on Restore defaults, the last row, and Enter there opens the question.
    Press(SDLK_END);
    Press(SDLK_RETURN);
    ASSERT_TRUE(Shown(Get("confirm")));
    EXPECT_EQ(Text(Get("confirm")).find("Restore the game's default settings?"), 0u);
    EXPECT_TRUE(Get("confirm-no")->IsClassSet("selected"));
    // The help line stays empty while the question is up.
    EXPECT_EQ(Text(Get("help")), "");
    Press(SDLK_ESCAPE);  // answered by the dialog
    EXPECT_FALSE(Shown(Get("confirm")));
    EXPECT_EQ(Vantor_RmlOptionsIsOpen(), 1);
    EXPECT_EQ(wrk->vibration, 0);
    // The row is still selected, so Enter asks again. The question starts on No, so Left is needed
    // to reach Yes before the second Enter.
    Press(SDLK_RETURN);
    Press(SDLK_LEFT);
    Press(SDLK_RETURN);
    // Vibration, brightness and sound output were all moved off their defaults above, so each of
    // these checks fails if the restore misses its field.
    EXPECT_EQ(wrk->vibration, 1);
    EXPECT_EQ(wrk->brightness, 6);
    EXPECT_EQ(wrk->sound_output, 0);
    EXPECT_EQ(Value(kGame, 3), "7");
}

TEST_F(OptionsMenu, TheHdFontsRowSavesAtOnceAndLogsARefusal) {
    TEST_CASE_APART();
    // The menu opens with the HD fonts row selected and set to On, so the first Enter turns it
    // off.
    Press(SDLK_RETURN);
    EXPECT_EQ(vantor_config.render_hd_fonts, 0);
    ASSERT_NE(Vantor_ConfigPath(), nullptr);
    // Reads the file while the menu is still open: the row saves on the change itself, not on
    // closing.
    EXPECT_NE(TestData::ReadText(Vantor_ConfigPath()).find("hd_fonts = 0"), std::string::npos);

    // With this variable set, the save is expected to be refused. It is needed for one press, so
    // it is removed straight after.
    setenv("VANTOR_ASPECT", "4:3", 1);
    TestData::LogCapture log;
    Press(SDLK_RETURN);
    unsetenv("VANTOR_ASPECT");
    EXPECT_EQ(vantor_config.render_hd_fonts, 1);
    // The two now differ: the running setting is back to 1, while the file keeps the 0 from the
    // first save.
    EXPECT_NE(TestData::ReadText(Vantor_ConfigPath()).find("hd_fonts = 0"), std::string::npos);
    EXPECT_TRUE(log.Contains("Vantor RmlUi: the HD fonts setting was not saved to the settings file"));
}

TEST_F(OptionsMenu, AudioLevelsShowAsPercentagesAndApplyAtOnce) {
    Press(SDLK_E);
    Press(SDLK_E);
    Press(SDLK_E);
    // The default level is 10 of 19, or 52.6%, shown rounded as 53%.
    EXPECT_EQ(Value(kAudio, 1), "53%");
    EXPECT_EQ(Value(kAudio, 2), "53%");
    GetOptionWrk()->effect_level = 19;
    // The level was written straight into the record, so a frame has to run before the page shows
    // it.
    VantorRml::Frame();
    EXPECT_EQ(Value(kAudio, 1), "100%");
    VantorRmlOptionsTest::SelectRow(1);
    Press(SDLK_RIGHT);  // at the top: nothing, no sound
    EXPECT_EQ(GetOptionWrk()->effect_level, 19);
    // These three come from the E presses; Right at the top level added none.
    EXPECT_EQ(g_sounds, std::vector<uint32_t>(3, kCursor));
    Press(SDLK_LEFT);
    EXPECT_EQ(GetOptionWrk()->effect_level, 18);
    // Integer division: 18 * 256 / 19 is 4608 / 19, which gives 242.
    EXPECT_EQ(OptionGetSndVolume0(), 18 * 256 / 19);
    GetOptionWrk()->effect_level = 0;
    VantorRml::Frame();
    EXPECT_EQ(Value(kAudio, 1), "0%");
}

TEST_F(OptionsMenu, SlidersStepOnTheirGridOrGeometrically) {
    Goto(kControls, kRumbleStrength);
    SetRumbleStrength(0.33f);
    Press(SDLK_RIGHT);
    // The step goes to the next tenth and does not add one: 0.33 becomes 0.40 on Right, not 0.43,
    // and 0.30 on Left.
    EXPECT_NEAR(RumbleStrength(), 0.40f, 1e-5);
    SetRumbleStrength(0.33f);
    Press(SDLK_LEFT);
    EXPECT_NEAR(RumbleStrength(), 0.30f, 1e-5);
    EXPECT_EQ(g_sounds, std::vector<uint32_t>(2, kCursor));

    // 37.5% of the track is filled.
    SetRumbleStrength(0.375f);
    VantorRml::Frame();
    Rml::Element* track = Get(Row(kControls, kRumbleStrength) + "-track");
    Rml::Element* fill = Get(Row(kControls, kRumbleStrength) + "-fill");
    // Half a pixel of tolerance leaves room for the layout rounding the width.
    EXPECT_NEAR(fill->GetBox().GetSize().x, 0.375f * track->GetBox().GetSize().x, 0.5f);
    EXPECT_EQ(Value(kControls, kRumbleStrength), "38%");

    // Gyro sensitivity multiplies by 1.1.
    Vantor_GyroSettings gyro;
    // Filled once and reused below, so the later writes change the sensitivity and nothing else.
    Vantor_GyroGetSettings(&gyro);
    gyro.sensitivity = 1.0f;
    Vantor_GyroSetSettings(&gyro);
    VantorRmlOptionsTest::SelectRow(kGyroSensitivity);
    for (const char* shown : {"1.10x", "1.21x", "1.33x"}) {
        Press(SDLK_RIGHT);
        EXPECT_EQ(Value(kControls, kGyroSensitivity), shown);
    }
    // The setting keeps 1.0 * 1.1 * 1.1 * 1.1 = 1.331; rounding to 1.33 is for display.
    EXPECT_NEAR(GyroSensitivity(), 1.331f, 1e-4);
    gyro.sensitivity = 1.0f;
    Vantor_GyroSetSettings(&gyro);
    Press(SDLK_LEFT);
    // Left divides by 1.1: 1 / 1.1 is 0.909, shown as 0.91x. Subtracting a tenth would show 0.90x.
    EXPECT_EQ(Value(kControls, kGyroSensitivity), "0.91x");
    gyro.sensitivity = 8.0f;
    Vantor_GyroSetSettings(&gyro);
    g_sounds.clear();
    Press(SDLK_RIGHT);
    // 8.0 is the top of the range, so Right must leave it exactly there and stay silent.
    EXPECT_EQ(GyroSensitivity(), 8.0f);
    EXPECT_TRUE(g_sounds.empty());
}

TEST_F(OptionsMenu, VibrationOffDisablesTheRumbleRowsAndMovesTheSelection) {
    Goto(kControls, kRumbleStrength);
    EXPECT_EQ(Text(Get("help")), "How hard the controller shakes. 100% is as hard as the game asks.");
    GetOptionWrk()->vibration = 0;
    VantorRml::Frame();
    // The five rumble rows, 18 to 22, all depend on the vibration option.
    for (int row = kRumbleStrength; row <= kRumbleStrength + 4; ++row) {
        EXPECT_TRUE(Get(Row(kControls, row))->IsClassSet("disabled")) << row;
    }
    // Nothing below is usable with default settings (the resets are greyed
    // out): the selection goes up to Recalibrate gyro, past Reset gyro.
    EXPECT_TRUE(Selected(kControls, kRecalibrate));
    EXPECT_TRUE(Get(Row(kControls, kRecalibrate + 1))->IsClassSet("disabled"));

    // A disabled row ignores Enter, Left, Right and clicks while it is still
    // selected, and the next frame moves the selection off it.
    VantorRmlOptionsTest::SelectRow(kRumbleStrength);
    g_sounds.clear();
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_LEFT, SDLK_RIGHT}) {
        // Sent without running a frame in between, because a frame would move the selection off
        // the disabled row before the next key arrived.
        TestMenuHost::Send(TestMenuHost::KeyEvent(key, true));
    }
    EXPECT_EQ(RumbleStrength(), 1.0f);
    EXPECT_TRUE(g_sounds.empty());
    VantorRml::Frame();
    EXPECT_TRUE(Selected(kControls, kRecalibrate));
    // Down finds no usable row below.
    Press(SDLK_DOWN);
    EXPECT_TRUE(Selected(kControls, kRecalibrate));
    EXPECT_TRUE(g_sounds.empty());
}

TEST_F(OptionsMenu, TheMouseSelectsAdjustsAndDragsRows) {
    Goto(kAudio, 0);
    // Hovering selects once the pointer has moved; clicking an arrow adjusts.
    Hover(Get(Row(kAudio, 2)));
    EXPECT_TRUE(Selected(kAudio, 2));
    EXPECT_TRUE(g_sounds.empty());
    std::vector<Rml::Element*> arrows;
    // The arrows come in document order: the first lowers the value and the second raises it.
    Get(Row(kAudio, 2))->GetElementsByClassName(arrows, "arrow");
    ASSERT_EQ(arrows.size(), 2u);
    Click(arrows[1]);
    // From the default 10, one click on the right arrow gives 11; two on the left one then give 9.
    EXPECT_EQ(GetOptionWrk()->music_level, 11);
    Click(arrows[0]);
    Click(arrows[0]);
    EXPECT_EQ(GetOptionWrk()->music_level, 9);
    // Clicking a choice row's label activates it.
    std::vector<Rml::Element*> labels;
    Get(Row(kAudio, 0))->GetElementsByClassName(labels, "row-label");
    Click(labels[0]);
    EXPECT_EQ(GetOptionWrk()->sound_output, 1);

    // Dragging along the track sets the level in whole steps, keeps going
    // outside the track and ends at the button's release.
    g_sounds.clear();
    Rml::Element* track = Get(Row(kAudio, 1) + "-track");
    const float left = track->GetAbsoluteOffset(Rml::BoxArea::Border).x;
    const float width = track->GetBox().GetSize(Rml::BoxArea::Border).x;
    const float y = CentreY(track);
    TestMenuHost::Send(TestMenuHost::MouseMotionEvent(left + 1, y));
    TestMenuHost::Send(TestMenuHost::MouseButtonEvent(SDL_BUTTON_LEFT, true, left + 1, y));
    // The press itself sets the level, before any drag: one pixel into the track is far less than
    // half a step, so it rounds to 0.
    EXPECT_EQ(GetOptionWrk()->effect_level, 0);
    TestMenuHost::Send(TestMenuHost::MouseMotionEvent(left + width / 2, y));
    EXPECT_EQ(GetOptionWrk()->effect_level, 10);  // 9.5 rounds up
    TestMenuHost::Send(TestMenuHost::MouseMotionEvent(left + width + 200, y + 80));
    // The pointer is 200 pixels past the right end and 80 below the track, so the level is held at
    // its top, 19.
    EXPECT_EQ(GetOptionWrk()->effect_level, 19);
    TestMenuHost::Send(TestMenuHost::MouseButtonEvent(SDL_BUTTON_LEFT, false, left + width + 200, y + 80));
    // Back at the left end with the button up: a drag still running would set the level to 0 here.
    TestMenuHost::Send(TestMenuHost::MouseMotionEvent(left + 1, y));
    EXPECT_EQ(GetOptionWrk()->effect_level, 19);
    EXPECT_TRUE(g_sounds.empty());

    // A right click goes back.
    Click(Get("help"), SDL_BUTTON_RIGHT);
    EXPECT_EQ(Vantor_RmlOptionsIsOpen(), 0);
}

TEST_F(OptionsMenu, TheGamepadBrowsesAndChangesRows) {
    PressPad(SDL_GAMEPAD_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(Selected(kGame, 1));
    PressPad(SDL_GAMEPAD_BUTTON_SOUTH);
    EXPECT_EQ(GetOptionWrk()->vibration, 0);
    // The toggle is Off after the south button, and Right brings it back to On.
    PressPad(SDL_GAMEPAD_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(GetOptionWrk()->vibration, 1);
    EXPECT_NE(Text(Get("prompts")).find("Section"), std::string::npos);
    for (SDL_GamepadButton back : {SDL_GAMEPAD_BUTTON_EAST, SDL_GAMEPAD_BUTTON_NORTH, SDL_GAMEPAD_BUTTON_START}) {
        // In the first round the menu is still open from SetUp, so opening it again must also
        // return 1. Later rounds reopen it after the button before closed it.
        ASSERT_EQ(Vantor_RmlOptionsOpen(1), 1);
        PressPad(back);
        EXPECT_EQ(Vantor_RmlOptionsIsOpen(), 0) << back;
    }
}

TEST_F(OptionsMenu, CameraRowsFollowTheCameraSwitch) {
    // One Q reaches the Camera page by wrapping back from the first page.
    Press(SDLK_Q);
    // Row 0 is the camera switch and starts off, so the setting rows below it are greyed out.
    for (int row = 1; row <= 14; ++row) {
        if (row == 6 || row == 13) continue;  // headings
        EXPECT_TRUE(Get(Row(kCamera, row))->IsClassSet("disabled")) << row;
    }
    Press(SDLK_RETURN);
    Vantor_OverShoulderSettings s;
    Vantor_OverShoulderGetSettings(&s);
    EXPECT_EQ(s.enabled, 1);
    EXPECT_FALSE(Get(Row(kCamera, 7))->IsClassSet("disabled"));
    EXPECT_EQ(Value(kCamera, 7), "25.0");
    VantorRmlOptionsTest::SelectRow(7);
    Press(SDLK_RIGHT);
    Vantor_OverShoulderGetSettings(&s);
    // One step is half a unit. Both 25.0 and 25.5 are exact as floats, so they can be compared
    // without a tolerance.
    EXPECT_EQ(s.distance, 25.5f);
    Press(SDLK_END);
    Press(SDLK_RETURN);  // Reset camera: defaults, but on
    Vantor_OverShoulderGetSettings(&s);
    // The default is off, as the greyed rows at the start show, so a plain reset to defaults would
    // fail this check.
    EXPECT_EQ(s.enabled, 1);
    EXPECT_EQ(s.distance, 25.0f);
}

TEST_F(OptionsMenu, DisplayAndGraphicsRowsReadTheRenderer) {
    Press(SDLK_E);
    // A result of 0 means the row's text begins with these words, whatever value follows them.
    EXPECT_EQ(Text(Get("row-1-2")).find("Custom ratio"), 0u);
    // Compares two states and not a fixed one: the custom ratio row is usable exactly when the row
    // above it reads Custom.
    EXPECT_EQ(Get("row-1-2")->IsClassSet("disabled"), Value(kDisplay, 1) != "Custom");
    for (int row = 11; row <= 16; ++row) {
        // These rows follow whether HDR is active, so the check holds on a machine with HDR and on
        // one without.
        EXPECT_EQ(Get(Row(kDisplay, row))->IsClassSet("disabled"), !Vantor_RendererGetHdrActive()) << row;
    }
    Press(SDLK_E);
    EXPECT_EQ(Value(kGraphics, 0), "Auto");
    // Asks just for some text, since the value itself is not pinned down here.
    EXPECT_EQ(Value(kGraphics, 8).empty(), false);
}

}  // namespace

}  // namespace VantorRmlOptionsCases
