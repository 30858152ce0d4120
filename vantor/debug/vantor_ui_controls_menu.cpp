// The "Controls" submenu of "Settings": the rebinding window's switch, the
// game mouse, the gyro, the rumble and the binding reset. Each submenu edits
// a copy of its layer's settings and hands it back in the frame of a change;
// the autosave sees the change through the settings capture.
#include <cstddef>
#include <cstdio>

#include "vantor/debug/vantor_ui_state.h"
#include "vantor/vantor_game_mouse.h"
#include "vantor/vantor_gyro.h"
#include "vantor/vantor_haptics.h"
#include "vantor/vantor_input.h"

namespace VantorUi {

// A check item over an int switch; true when clicked.
bool MenuCheck(const char* label, int& value) {
    // ImGui toggles a bool, while the settings hold ints. Any value but 0 shows a tick, and a
    // click stores exactly 0 or 1.
    bool on = value != 0;
    if (!ImGui::MenuItem(label, nullptr, &on)) return false;
    value = on ? 1 : 0;
    return true;
}

// A radio item setting `value` to `choice`; true when clicked.
bool MenuRadio(const char* label, int& value, int choice) {
    // A click on the choice already in force also returns true, so the caller hands back settings
    // that have not changed.
    if (!ImGui::MenuItem(label, nullptr, value == choice)) return false;
    value = choice;
    return true;
}

namespace {

// Edits a local copy and hands it back once, after the reset item, so a reset in this frame
// replaces any edit made above it.
void MouseMenu() {
    if (!ImGui::BeginMenu("Mouse")) return;
    Vantor_GameMouseSettings mouse;
    Vantor_GameMouseGetSettings(&mouse);
    bool changed = MenuCheck("Look with the mouse", mouse.look);
    ImGui::SetNextItemWidth(200.0f);
    // Tests the copy after the check item, so unticking the look switch greys the slider at once.
    ImGui::BeginDisabled(!mouse.look);
    changed |= ImGui::SliderFloat("Sensitivity", &mouse.sensitivity, 0.25f, 4.0f, "%.2fx");
    ImGui::EndDisabled();
    ImGui::Separator();
    ImGui::TextDisabled("Spirit Glass button");
    changed |= MenuRadio("   Hold to keep it raised", mouse.camera_button, 0);
    changed |= MenuRadio("   Click to raise, click to lower", mouse.camera_button, 1);
    ImGui::Separator();
    // The position in this array is the action number passed to Vantor_GameMouseActionLabel, so
    // the two orders must stay in step. The pointers lead into the local copy, which lets one loop
    // edit all five fields.
    int* const sources[5] = {&mouse.raise_camera, &mouse.shutter, &mouse.lens_shot, &mouse.film_previous,
                             &mouse.film_next};
    for (int action = 0; action < 5; ++action) {
        int& source = *sources[action];
        if (ImGui::BeginMenu(Vantor_GameMouseActionLabel(action))) {
            for (int choice = 0; choice < 8; ++choice) {
                changed |= MenuRadio(Vantor_GameMouseSourceLabel(choice), source, choice);
            }
            ImGui::EndMenu();
        }
        // Drawn after the submenu, so a choice clicked just now is already shown beside its
        // action.
        ImGui::SameLine(260.0f);
        ImGui::TextDisabled("%s", Vantor_GameMouseSourceLabel(source));
    }
    ImGui::Separator();
    if (ImGui::MenuItem("Reset mouse")) {
        Vantor_GameMouseDefaults(&mouse);
        changed = true;
    }
    if (changed) Vantor_GameMouseSetSettings(&mouse);
    ImGui::EndMenu();
}

// Picks the first obstacle to a working gyro, from no pad to no reported rate. The result is
// either a literal or the caller's buffer, so the buffer must outlive the use of the pointer; a
// rate of 250 gives "gyro reporting at 250 Hz".
const char* GyroNote(const Vantor_GyroStatus& status, char* buffer, size_t size) {
    if (!status.gamepad_present) return "   no gamepad connected";
    if (!status.gyro_present) return "   this gamepad reports no gyro";
    if (!status.gyro_active) return "   gyro off";
    if (status.rate_hz <= 0.0f) return "   gyro reporting";
    std::snprintf(buffer, size, "   gyro reporting at %.0f Hz", static_cast<double>(status.rate_hz));
    return buffer;
}

// The settings are edited as a copy, while the status is a snapshot from the start of the frame. A
// click on the look switch therefore greys the controls right away, but the note and live rates
// follow from a later frame.
void GyroMenu() {
    if (!ImGui::BeginMenu("Gyro")) return;
    Vantor_GyroSettings gyro;
    Vantor_GyroGetSettings(&gyro);
    Vantor_GyroStatus status{};
    Vantor_GyroGetStatus(&status);
    bool changed = MenuCheck("Aim the Spirit Glass with the gyro", gyro.look);
    char note[64];
    ImGui::TextDisabled("%s", GyroNote(status, note, sizeof note));
    ImGui::BeginDisabled(!gyro.look);
    ImGui::SetNextItemWidth(200.0f);
    // The logarithmic scale gives low values more of the slider's travel; on a linear one, 0.1 to
    // 1.0 would take up about a ninth of it.
    changed |= ImGui::SliderFloat("Sensitivity", &gyro.sensitivity, 0.1f, 8.0f, "%.2fx",
                                  ImGuiSliderFlags_Logarithmic);
    ItemTooltip("1.00x turns the view as far as the pad turns.");
    ImGui::Separator();
    ImGui::TextDisabled("Turn with");
    changed |= MenuRadio("   Yaw: point the pad left and right", gyro.turn, 0);
    changed |= MenuRadio("   Roll: tip the pad sideways", gyro.turn, 1);
    changed |= MenuCheck("Invert X", gyro.invert_x);
    changed |= MenuCheck("Invert Y", gyro.invert_y);
    ImGui::EndDisabled();
    ImGui::Separator();
    if (status.gyro_active) {
        // The sign and fixed width keep the text from shifting as the rates change.
        ImGui::Text("Now  yaw %+7.1f  pitch %+7.1f  deg/s%s", static_cast<double>(status.yaw_rate),
                    static_cast<double>(status.pitch_rate), status.aim_requested ? "   aiming" : "");
        // Calibration runs as a fraction: 0.45 shows as 45%, and from 1.0 on the learned drift
        // replaces the request to keep still.
        if (status.calibration < 1.0f) {
            ImGui::TextColored(kOrange, "Learning drift: set the pad down and keep it still (%.0f%%)",
                               static_cast<double>(status.calibration) * 100.0);
        } else {
            ImGui::TextDisabled("Drift learned: %+.2f / %+.2f / %+.2f deg/s (pitch / yaw / roll)",
                                static_cast<double>(status.bias_x), static_cast<double>(status.bias_y),
                                static_cast<double>(status.bias_z));
        }
        if (ImGui::SmallButton("Recalibrate")) Vantor_GyroRecalibrate();
        ImGui::Separator();
    }
    // This check takes no argument, so it cannot see edits that gyro has received in this frame;
    // the item becomes available once they have been handed back.
    if (ImGui::MenuItem("Reset gyro", nullptr, false, !Vantor_GyroSettingsAreDefault())) {
        Vantor_GyroDefaults(&gyro);
        changed = true;
    }
    if (changed) Vantor_GyroSetSettings(&gyro);
    ImGui::EndMenu();
}

// A 0..1 setting shown as a percentage slider; true when changed.
bool PercentSlider(const char* label, float& value) {
    // A stored 0.35 shows as 35%. The conversion back runs on a change alone, so merely drawing
    // the slider cannot alter the setting by rounding.
    float percent = value * 100.0f;
    if (!ImGui::SliderFloat(label, &percent, 0.0f, 100.0f, "%.0f%%")) return false;
    value = percent / 100.0f;
    return true;
}

// In the default case a wanted but missing feature is told apart from a plain "off": the switch is
// on and a pad is present, yet no trigger mode is running.
const char* TriggerNote(const Vantor_HapticsSettings& rumble, const Vantor_HapticsStatus& status) {
    switch (status.trigger_mode) {
        case 2: return "   on, through SDL";
        case 3: return "   on, all four motors through Windows";
        case 1: return "   looking for the pad in Windows: press a button on it";
        default: return rumble.triggers && status.pad_present ? "   this gamepad has no trigger motors" : "   off";
    }
}

// A missing pad or missing motors changes the notes but not the settings, which can still be
// edited and stored for later.
void RumbleMenu() {
    if (!ImGui::BeginMenu("Rumble")) return;
    Vantor_HapticsSettings rumble;
    Vantor_HapticsGetSettings(&rumble);
    Vantor_HapticsStatus status{};
    Vantor_HapticsGetStatus(&status);
    if (!status.pad_present) {
        ImGui::TextDisabled("No gamepad connected");
    } else if (!status.rumble_capable) {
        ImGui::TextDisabled("This gamepad reports no motors");
    }
    ImGui::PushItemWidth(200.0f);
    bool changed = PercentSlider("Strength", rumble.strength);
    ImGui::Separator();
    changed |= MenuCheck("Trigger rumble", rumble.triggers);
    ImGui::TextDisabled("%s", TriggerNote(rumble, status));
    // Covers the Spirit Glass switch as well, so that cue is greyed out together with the trigger
    // strength.
    ImGui::BeginDisabled(!rumble.triggers);
    changed |= PercentSlider("Trigger strength", rumble.trigger_strength);
    changed |= MenuCheck("Spirit Glass (not in the original)", rumble.camera);
    ItemTooltip("The shutter, the charge and a shutter chance.");
    ImGui::EndDisabled();
    ImGui::PopItemWidth();
    ImGui::Separator();
    static const char* const kMotors[4] = {"left grip", "right grip", "left trigger", "right trigger"};
    for (int i = 0; i < 4; ++i) {
        // The empty overlay text stops ImGui from printing its own percentage on the bar.
        ImGui::ProgressBar(status.levels[i], ImVec2(120.0f, 0.0f), "");
        ImGui::SameLine();
        ImGui::TextDisabled("%s", kMotors[i]);
    }
    if (ImGui::SmallButton("Test each motor")) Vantor_HapticsTest();
    // Open to use when a trigger mode is running; modes 2 and 3 are the ones TriggerNote reports
    // as on.
    if (ImGui::BeginMenu("Play a cue", status.trigger_mode == 2 || status.trigger_mode == 3)) {
        for (int cue = 0; cue < 10; ++cue) {
            ImGui::PushID(cue);
            // The flag keeps the menu open after a click, so several cues can be tried in a row.
            if (ImGui::Selectable(Vantor_HapticsCueName(cue), false, ImGuiSelectableFlags_NoAutoClosePopups)) {
                Vantor_HapticsPreview(cue);
            }
            ImGui::PopID();
        }
        ImGui::EndMenu();
    }
    ImGui::Separator();
    if (ImGui::MenuItem("Reset rumble", nullptr, false, !Vantor_HapticsSettingsAreDefault())) {
        Vantor_HapticsDefaults(&rumble);
        changed = true;
    }
    if (changed) Vantor_HapticsSetSettings(&rumble);
    ImGui::EndMenu();
}

}  // namespace

void DrawControlsMenu() {
    if (!ImGui::BeginMenu("Controls")) return;
    ImGui::MenuItem("Rebind keyboard and gamepad...", nullptr, &g_show_controls);
    MouseMenu();
    GyroMenu();
    RumbleMenu();
    ImGui::Separator();
    if (ImGui::MenuItem("Reset all bindings", nullptr, false, !Vantor_InputBindingsAreDefault())) {
        // The capture goes first: one still armed would store its source over the defaults with
        // the next key press.
        CancelCapture();
        Vantor_InputResetBindings();
        MarkSettingsDirty();
    }
    ImGui::EndMenu();
}

}  // namespace VantorUi
