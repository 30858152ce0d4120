// The "Camera" submenu of "Settings": the over-the-shoulder camera's
// settings, edited on a copy handed back in the frame of a change, and what
// the camera is doing right now.
#include "vantor/debug/vantor_ui_state.h"
#include "vantor/vantor_over_shoulder.h"

namespace VantorUi {

namespace {

// Draws the camera submenu from a local copy of the settings and, beneath it, a readout of the
// camera's debug data. DrawCameraMenu fetches the copy, lets the widgets edit it in place and
// gathers their results in one flag; the copy goes back at most once a frame, after a reset or an
// edit. The scare submenu works on a single int of that copy and reports a click through the same
// flag. The status comes last and reads the edited copy, so it follows a toggle in the frame of
// the click.
bool ScareMenu(int& mode) {
    if (!ImGui::BeginMenu("Scare camera")) return false;
    static const char* const kModes[3] = {"Guided - stay, turn towards the scare once",
                                          "Original - the game's own shot", "Off - stay, look nowhere"};
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        changed |= MenuRadio(kModes[i], mode, i);
    }
    ImGui::TextDisabled("When the game cuts to an event camera while");
    ImGui::TextDisabled("she can still walk.");
    ImGui::EndMenu();
    return changed;
}

// The first test that holds decides the text, so the figures appear when the camera is enabled,
// has stepped recently and drove the view.
void CameraStatus(const Vantor_OverShoulderSettings& settings) {
    Vantor_OverShoulderDebug debug{};
    Vantor_OverShoulderGetDebug(&debug);
    ImGui::Separator();
    if (!settings.enabled) {
        ImGui::TextDisabled("Off: the game's fixed cameras.");
    } else if (debug.frames_since_step > 2) {
        // Up to 2 frames without a step still count as running; from 3 on this line replaces
        // figures that would be stale.
        ImGui::TextDisabled("The game's cameras are not running here.");
    } else if (debug.drove) {
        ImGui::Text("Yaw %.0f  pitch %.0f%s%s", static_cast<double>(debug.yaw_deg),
                    static_cast<double>(debug.pitch_deg), debug.event_taken ? "  (over an event camera)" : "",
                    debug.guide_running ? "  guiding" : "");
        ImGui::Text("Back %.1f of %.1f  (scenery allows %.1f)", static_cast<double>(debug.boom),
                    static_cast<double>(debug.distance), static_cast<double>(debug.boom_wanted));
        ImGui::Text("Scenery: %d pieces, %d crossed, %d triangles", debug.pieces, debug.cast_pieces,
                    debug.cast_triangles);
        if (debug.cast_hit) {
            ImGui::Text("Stopped by a piece %.1f x %.1f x %.1f", static_cast<double>(debug.hit_size[0]),
                        static_cast<double>(debug.hit_size[1]), static_cast<double>(debug.hit_size[2]));
        }
    } else {
        ImGui::Text("Not on screen: the game is using its %s.", Vantor_OverShoulderCameraName(debug.game_kind));
    }
}

}  // namespace

void DrawCameraMenu() {
    if (!ImGui::BeginMenu("Camera")) return;
    Vantor_OverShoulderSettings settings;
    Vantor_OverShoulderGetSettings(&settings);
    // A click changes settings.enabled here, so the BeginDisabled calls below grey out the rest in
    // the same frame.
    bool changed = MenuCheck("Over-the-shoulder camera", settings.enabled);
    ImGui::TextDisabled("Right stick turns it, R3 puts it behind her.");
    ImGui::TextDisabled("Events, the viewfinder and ladders keep their own.");
    ImGui::Separator();
    ImGui::BeginDisabled(!settings.enabled);
    // With |= the call on the right runs whatever changed holds; a short-circuiting || would drop
    // the later items from the menu in the frame of a click.
    changed |= MenuCheck("Left shoulder", settings.left_shoulder);
    changed |= MenuCheck("Collision", settings.collision);
    changed |= ScareMenu(settings.scare_camera);
    changed |= MenuCheck("Follow behind while walking", settings.auto_follow);
    changed |= MenuCheck("Invert vertical look", settings.invert_y);
    ImGui::EndDisabled();
    ImGui::Separator();
    ImGui::BeginDisabled(!settings.enabled);
    ImGui::PushItemWidth(220.0f);
    changed |= ImGui::SliderFloat("Distance", &settings.distance, 10.0f, 45.0f, "%.1f");
    changed |= ImGui::SliderFloat("Height", &settings.height, 10.0f, 32.0f, "%.1f");
    changed |= ImGui::SliderFloat("Shoulder offset", &settings.side, 0.0f, 12.0f, "%.1f");
    changed |= ImGui::SliderFloat("Field of view", &settings.fov, 35.0f, 80.0f, "%.0f deg");
    changed |= ImGui::SliderFloat("Look speed", &settings.sensitivity, 0.25f, 3.0f, "%.2fx");
    changed |= ImGui::SliderFloat("Smoothing", &settings.smoothing, 0.0f, 0.8f, "%.2f");
    ImGui::PopItemWidth();
    ImGui::EndDisabled();
    if (ImGui::MenuItem("Reset camera settings", nullptr, false, settings.enabled != 0)) {
        // Vantor_OverShoulderDefaults gets the whole struct, so the main switch is kept aside and
        // put back: a reset restores the tuning and leaves the camera on.
        const int on = settings.enabled;
        Vantor_OverShoulderDefaults(&settings);
        settings.enabled = on;
        Vantor_OverShoulderSetSettings(&settings);
    } else if (changed) {
        Vantor_OverShoulderSetSettings(&settings);
    }
    CameraStatus(settings);
    ImGui::EndMenu();
}

}  // namespace VantorUi
