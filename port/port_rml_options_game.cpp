// The options menu's Game, Audio and Controls pages: the game's own options
// record, mouse look, gyro aiming, rumble and the bindings.
#include "port/port_rml_options_game.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "game/outgame/option.h"
#include "vantor/debug/vantor_ui.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_game_mouse.h"
#include "vantor/vantor_gyro.h"
#include "vantor/vantor_haptics.h"
#include "vantor/vantor_input.h"

namespace VantorRmlOptions {

namespace {

// Builds three menu pages as lists of rows, each pairing a label and help text with small
// functions that read and write a setting. The functions fetch the current value whenever they are
// called, so a row keeps no copy that could go stale. The game's own options are written straight
// into the OPTION_WRK record, with OptionApplySound called after a sound change, while mouse, gyro
// and haptics settings are fetched as a whole, changed and handed back. Rows that depend on
// another setting carry an enabled function that is set before the row is moved into its page.
constexpr const char* kVibrationOff = "Vibration is off on the Game page.";
constexpr const char* kNoController = "No controller is connected.";

// Indexed by ButtonLayout, so the order must match both the stored button_type and the choices of
// the Button layout row.
const char* const kLayouts[3] = {
    "Type A: Triangle raises the Spirit Glass, Cross or R1 takes the picture and L1 a lens shot.",
    "Type B: Triangle raises the Spirit Glass, Cross or R1 takes the picture and Circle a lens shot.",
    "Type C: R1 raises the Spirit Glass, Cross takes the picture and Triangle or L1 a lens shot.",
};

OPTION_WRK* Wrk() { return GetOptionWrk(); }

// A level 0..max from a slider value: rounded and clamped.
int Level(float value, int max) {
    // The negated test also catches NaN, which fails every comparison and would be undefined to
    // cast to int. With a max of 19, 7.6 gives 8, -3 gives 0 and 25 gives 19.
    const float rounded = std::round(value);
    if (!(rounded >= 0.0f)) return 0;
    return static_cast<int>(std::min(rounded, static_cast<float>(max)));
}

int ButtonLayout() { return std::clamp<int>(Wrk()->button_type, 0, 2); }

// Reads the game's Vibration option, not a haptics setting, so turning that off on the Game page
// also greys the rumble rows on the Controls page.
bool RumbleOn() { return Wrk()->vibration != 0; }

Vantor_GameMouseSettings Mouse() {
    Vantor_GameMouseSettings s;
    Vantor_GameMouseGetSettings(&s);
    return s;
}
Vantor_GyroSettings Gyro() {
    Vantor_GyroSettings s;
    Vantor_GyroGetSettings(&s);
    return s;
}
Vantor_HapticsSettings Haptics() {
    Vantor_HapticsSettings s;
    Vantor_HapticsGetSettings(&s);
    return s;
}

// Fetches the full settings, lets the caller change one field and sets them all again, so the
// other fields keep their values. A template because each caller passes its own lambda.
template <typename Field>
void SetMouse(Field field) {
    Vantor_GameMouseSettings s = Mouse();
    field(s);
    Vantor_GameMouseSetSettings(&s);
}
// Same fetch, change and set cycle as SetMouse, on the gyro settings.
template <typename Field>
void SetGyro(Field field) {
    Vantor_GyroSettings s = Gyro();
    field(s);
    Vantor_GyroSetSettings(&s);
}
// Same cycle on the haptics settings; the game's Vibration option lives in OPTION_WRK and is not
// reached from here.
template <typename Field>
void SetHaptics(Field field) {
    Vantor_HapticsSettings s = Haptics();
    field(s);
    Vantor_HapticsSetSettings(&s);
}

// Needs both the game's Vibration option and the trigger switch. It gates the rows that only
// matter once the triggers can shake.
bool TriggerRumbleOn() { return RumbleOn() && Haptics().triggers != 0; }
bool GyroOn() { return Gyro().look != 0; }

// Passed to its row as a function rather than through Fixed, so the text follows the Vibration
// option as it stands when asked for.
std::string RumbleHelp() {
    return RumbleOn() ? "How hard the controller shakes. 100% is as hard as the game asks." : kVibrationOff;
}

// The first matching reason wins, from the broadest obstacle to the narrowest: vibration off, no
// controller, still probing, switch off. Only then does the mode decide between supported and not.
std::string TriggerRumbleHelp() {
    std::string text = "Feel heartbeats, blows, a ghost's grip, thunder and the cutscenes in the triggers as well. ";
    Vantor_HapticsStatus status;
    Vantor_HapticsGetStatus(&status);
    if (!RumbleOn()) return text + kVibrationOff;
    if (!status.pad_present) return text + kNoController;
    // Mode 1 means the motors are still being looked for, so it is caught before the later test,
    // which takes any other nonzero mode as working. It is reported even with the switch off.
    if (status.trigger_mode == 1) return text + "Looking for this controller's trigger motors: press a button on it.";
    if (!Haptics().triggers) return text + "For a controller with motors behind its triggers: Xbox One and later.";
    if (status.trigger_mode != 0) return text + "On for this controller.";
    return text + "This controller has no motors there.";
}

// Checks for a controller before its gyro, and for the gyro before calibration, so the text names
// the first thing that is lacking. The drift notice needs an active gyro and a calibration below
// 1, the value that counts as finished.
std::string GyroHelp() {
    std::string text = "Aim the raised Spirit Glass by moving the controller, alongside the stick. ";
    Vantor_GyroStatus status;
    Vantor_GyroGetStatus(&status);
    if (!status.gamepad_present) return text + kNoController;
    if (!status.gyro_present) return text + "This controller has no gyro.";
    if (status.gyro_active && status.calibration < 1.0f) return text + "Learning its drift: set it down and keep it still.";
    return text + "Its drift is learned whenever it lies still.";
}

std::string BrightnessHelp() {
    // The wording depends on where the menu was opened: 1 speaks of play resuming, anything else
    // of play starting.
    return std::string("The game's own brightness filter over the world, in twelve steps; it starts on 7. ") +
           (OpenedFrom() == 1 ? "It shows once play resumes." : "It shows once play starts.");
}

// OptionInit only refills the record, so OptionApplySound must follow for the restored output and
// levels to be heard. Mouse, gyro and haptics settings are kept outside this record and have reset
// rows of their own or none.
void RestoreGameDefaults() {
    OptionInit(Wrk());
    OptionApplySound();
}

// The setting changes in memory before the save, so a failed save is logged but the choice still
// holds for this run.
void SetHdFonts(bool on) {
    vantor_config.render_hd_fonts = on ? 1 : 0;
    if (!Vantor_ConfigSave()) SDL_Log("Vantor RmlUi: the HD fonts setting was not saved to the settings file");
}

// A choice over one signed byte of the options record, stored as its index.
Row ByteChoice(const std::string& label, const std::string& help, std::vector<std::string> choices,
               int8_t OPTION_WRK::*field) {
    return Choice(label, Fixed(help), std::move(choices), [field] { return int(Wrk()->*field); },
                  [field](int index) { Wrk()->*field = static_cast<int8_t>(index); });
}

// A 0..19 sound level of the options record, shown as a percentage.
Row LevelSlider(const std::string& label, const std::string& help, int8_t OPTION_WRK::*field) {
    return Slider(
        label, Fixed(help), 0.0f, 19.0f, 1.0f, [field] { return float(Wrk()->*field); },
        [field](float v) {
            Wrk()->*field = static_cast<int8_t>(Level(v, 19));
            OptionApplySound();
        },
        Percent(100.0f / 19.0f));
}

}  // namespace

Page GamePage() {
    Page page;
    page.id = "game";
    page.title = "Game";
    // Kept in vantor_config rather than the game's record, hence the separate setter that also
    // saves the file.
    page.rows.push_back(Toggle("Use HD Fonts when available",
                               Fixed("Use matching HD font textures when installed; otherwise use the original fonts."),
                               [] { return vantor_config.render_hd_fonts != 0; }, SetHdFonts));
    page.rows.push_back(Toggle("Vibration", Fixed("Let the controller shake when the game calls for it."),
                               [] { return Wrk()->vibration != 0; }, [](bool on) { Wrk()->vibration = on; }));
    page.rows.push_back(Toggle("Subtitles", Fixed("Captions under the spoken lines of the cutscenes."),
                               [] { return Wrk()->subtitles != 0; }, [](bool on) { Wrk()->subtitles = on; }));
    // Stored as 0..11 but shown as 1..12: the last function adds one for display only, so a stored
    // 6 reads as 7.
    page.rows.push_back(Slider(
        "Brightness", BrightnessHelp, 0.0f, 11.0f, 1.0f, [] { return float(Wrk()->brightness); },
        [](float v) { Wrk()->brightness = static_cast<uint8_t>(Level(v, 11)); },
        [](float v) { return Format("%.0f")(v + 1.0f); }));
    page.rows.push_back(Heading(""));
    // RestoreGameDefaults is handed to Confirm instead of being called here, so pressing the row
    // only asks the question.
    page.rows.push_back(Action(
        "Restore defaults",
        Fixed("The game's own settings -- here and on the Audio and Controls pages -- back as the game starts them. "
              "Bindings are kept."),
        "Restore", [] { Confirm("Restore the game's default settings?", RestoreGameDefaults); }));
    return page;
}

Page AudioPage() {
    Page page;
    page.id = "audio";
    page.title = "Audio";
    // Any nonzero value reads as Mono, so the getter yields a valid index even if the byte holds
    // something other than 0 or 1.
    page.rows.push_back(Choice(
        "Sound output", Fixed("Stereo, or both speakers carrying the same mix."), {"Stereo", "Mono"},
        [] { return Wrk()->sound_output != 0 ? 1 : 0; },
        [](int index) {
            Wrk()->sound_output = static_cast<uint8_t>(index);
            OptionApplySound();
        }));
    page.rows.push_back(LevelSlider("Sound effects", "The level of the game's sound effects.", &OPTION_WRK::effect_level));
    page.rows.push_back(LevelSlider("BG music", "The level of the music.", &OPTION_WRK::music_level));
    return page;
}

Page ControlsPage() {
    Page page;
    page.id = "controls";
    page.title = "Controls";
    auto& rows = page.rows;
    rows.push_back(ByteChoice("Player controls",
                              "3rd person: push where to go, as the camera sees it. 1st person: forward and back walk, "
                              "left and right turn.",
                              {"3rd person", "1st person"}, &OPTION_WRK::player_control));
    rows.push_back(ByteChoice("Change film",
                              "What changes the film with the Spirit Glass raised: the d-pad, or a stick. The other "
                              "one aims.",
                              {"D-pad", "Analog stick"}, &OPTION_WRK::change_film));
    rows.push_back(ByteChoice("Point of view", "Which way up and down turn the Spirit Glass.", {"Normal", "Reverse"},
                              &OPTION_WRK::point_of_view));
    rows.push_back(ByteChoice("Analog stick",
                              "With the Spirit Glass raised: which stick aims it and which walks. Without it, the left "
                              "stick always walks.",
                              {"Left aims, right walks", "Right aims, left walks"}, &OPTION_WRK::analog_stick));
    // Spelled out instead of using ByteChoice because its help changes with the selected layout
    // and its getter clamps the stored value.
    rows.push_back(Choice(
        "Button layout", [] { return std::string("The game's three button layouts. ") + kLayouts[ButtonLayout()]; },
        {"Type A", "Type B", "Type C"}, ButtonLayout,
        [](int index) { Wrk()->button_type = static_cast<int8_t>(index); }));

    rows.push_back(Heading("Mouse"));
    rows.push_back(Toggle(
        "Mouse look",
        Fixed("The mouse turns the over-the-shoulder camera and aims the Spirit Glass. The pointer is captured while it "
              "does and free in every menu, and while the overlay's bar is up: F1 hides it."),
        [] { return Mouse().look != 0; }, [](bool on) { SetMouse([on](auto& s) { s.look = on; }); }));
    // Held in a local so that enabled can be set before the row is moved into the list; the same
    // pattern repeats below for each row that can be greyed out.
    Row sensitivity = Slider(
        "Mouse sensitivity", Fixed("How far the mouse turns."), 0.25f, 4.0f, 0.05f,
        [] { return Mouse().sensitivity; }, [](float v) { SetMouse([v](auto& s) { s.sensitivity = v; }); },
        Format("%.2fx"));
    sensitivity.enabled = [] { return Mouse().look != 0; };
    rows.push_back(std::move(sensitivity));
    // Not tied to Mouse look, since the button raises the Spirit Glass whether or not the mouse
    // turns the view.
    rows.push_back(Choice(
        "Spirit Glass button",
        Fixed("The mouse button that raises the Spirit Glass (right, unless the overlay's Settings > Controls > Mouse "
              "moves it): held to keep it up, or clicked once to raise it and again to lower it."),
        {"Hold", "Toggle"}, [] { return Mouse().camera_button != 0 ? 1 : 0; },
        [](int index) { SetMouse([index](auto& s) { s.camera_button = index != 0; }); }));

    rows.push_back(Heading("Gyro"));
    rows.push_back(Toggle("Gyro aiming", GyroHelp, [] { return Gyro().look != 0; },
                          [](bool on) { SetGyro([on](auto& s) { s.look = on; }); }));
    Row gyro = Slider(
        "Gyro sensitivity", Fixed("1.00x turns the view as far as the controller turns."), 0.1f, 8.0f, 1.1f,
        [] { return Gyro().sensitivity; }, [](float v) { SetGyro([v](auto& s) { s.sensitivity = v; }); },
        Format("%.2fx"));
    // Goes together with the 1.1 step above, so change both or neither: added plainly, that step
    // would offer only 0.1, 1.2, 2.3 and so on up to 7.8.
    gyro.geometric = true;
    gyro.enabled = GyroOn;
    rows.push_back(std::move(gyro));
    // The index goes straight into the turn field, so 0 must stay Yaw and 1 Roll.
    Row turn = Choice("Turn with",
                      Fixed("Yaw: point the controller left and right. Roll: tip it sideways like a wheel."),
                      {"Yaw", "Roll"}, [] { return Gyro().turn; },
                      [](int index) { SetGyro([index](auto& s) { s.turn = index; }); });
    turn.enabled = GyroOn;
    rows.push_back(std::move(turn));
    Row invert_x = Toggle("Invert gyro X", Fixed("Swap left and right."), [] { return Gyro().invert_x != 0; },
                          [](bool on) { SetGyro([on](auto& s) { s.invert_x = on; }); });
    invert_x.enabled = GyroOn;
    rows.push_back(std::move(invert_x));
    Row invert_y = Toggle("Invert gyro Y", Fixed("Swap up and down."), [] { return Gyro().invert_y != 0; },
                          [](bool on) { SetGyro([on](auto& s) { s.invert_y = on; }); });
    invert_y.enabled = GyroOn;
    rows.push_back(std::move(invert_y));
    Row recalibrate = Action(
        "Recalibrate gyro",
        Fixed("Forget the learned drift; set the controller down and keep it still to learn it again."), "Recalibrate",
        [] { Vantor_GyroRecalibrate(); });
    recalibrate.enabled = GyroOn;
    rows.push_back(std::move(recalibrate));
    // Hands over a full default set, so Gyro aiming itself goes back to its default along with
    // sensitivity, turn and the inversions.
    Row reset_gyro = Action("Reset gyro", Fixed("Gyro aiming back to its defaults."), "Reset", [] {
        Vantor_GyroSettings s;
        Vantor_GyroDefaults(&s);
        Vantor_GyroSetSettings(&s);
    });
    // Depends on whether anything differs from the defaults, not on GyroOn, so changed settings
    // can be reset while gyro aiming is off.
    reset_gyro.enabled = [] { return !Vantor_GyroSettingsAreDefault(); };
    rows.push_back(std::move(reset_gyro));

    rows.push_back(Heading("Rumble"));
    Row strength = Slider(
        "Rumble strength", RumbleHelp, 0.0f, 1.0f, 0.05f, [] { return Haptics().strength; },
        [](float v) { SetHaptics([v](auto& s) { s.strength = v; }); }, Percent(100.0f));
    strength.enabled = RumbleOn;
    rows.push_back(std::move(strength));
    Row triggers = Toggle("Trigger rumble", TriggerRumbleHelp, [] { return Haptics().triggers != 0; },
                          [](bool on) { SetHaptics([on](auto& s) { s.triggers = on; }); });
    // Gated by RumbleOn and not TriggerRumbleOn: the latter includes this very switch, so once
    // turned off the row could never be turned on again.
    triggers.enabled = RumbleOn;
    rows.push_back(std::move(triggers));
    Row trigger_strength = Slider(
        "Trigger strength", Fixed("The triggers alone, on top of the rumble strength."), 0.0f, 1.0f, 0.05f,
        [] { return Haptics().trigger_strength; },
        [](float v) { SetHaptics([v](auto& s) { s.trigger_strength = v; }); }, Percent(100.0f));
    trigger_strength.enabled = TriggerRumbleOn;
    rows.push_back(std::move(trigger_strength));
    // Writes the camera field of the haptics settings, which is unrelated to the mouse's
    // camera_button. Gated like the trigger strength because these effects are felt in the
    // triggers.
    Row camera = Toggle("Spirit Glass rumble",
                        Fixed("Feel the shutter, the charge and a shutter chance in the triggers. The original does "
                              "not shake for these."),
                        [] { return Haptics().camera != 0; },
                        [](bool on) { SetHaptics([on](auto& s) { s.camera = on; }); });
    camera.enabled = TriggerRumbleOn;
    rows.push_back(std::move(camera));
    Row test = Action("Test rumble",
                      Fixed("Each motor in turn: the left grip, the right grip, and with trigger rumble the left and "
                            "right triggers."),
                      "Test", [] { Vantor_HapticsTest(); });
    test.enabled = RumbleOn;
    rows.push_back(std::move(test));
    // Replaces all haptics settings at once, including the trigger switch and the Spirit Glass
    // rumble. The game's Vibration option is left as it is, being part of the options record.
    Row reset_rumble = Action("Reset rumble", Fixed("The rumble settings above back to their defaults."), "Reset", [] {
        Vantor_HapticsSettings s;
        Vantor_HapticsDefaults(&s);
        Vantor_HapticsSetSettings(&s);
    });
    reset_rumble.enabled = [] { return !Vantor_HapticsSettingsAreDefault(); };
    rows.push_back(std::move(reset_rumble));

    rows.push_back(Heading("Bindings"));
    Row reset_bindings = Action(
        "Reset all bindings",
        Fixed("Every key, mouse button and controller button back to the defaults. F1 opens the overlay, whose "
              "Settings > Controls rebinds them one by one."),
        "Reset", [] {
            // Both calls run inside the confirmed action, the reset first, so NoteSettingsChanged
            // is told only once the bindings have been replaced.
            Confirm("Reset every binding to its default?", [] {
                Vantor_InputResetBindings();
                VantorUi::NoteSettingsChanged();
            });
        });
    reset_bindings.enabled = [] { return !Vantor_InputBindingsAreDefault(); };
    rows.push_back(std::move(reset_bindings));
    return page;
}

}  // namespace VantorRmlOptions
