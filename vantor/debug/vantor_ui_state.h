// The overlay's own state, shared by its source files only. Game thread.
#pragma once

#include <imgui.h>

#include <cstdint>

#include "vantor/vantor_input.h"

namespace VantorUi {

// Window switches.
extern bool g_show_main_menu_bar;
extern bool g_show_performance_summary;
extern bool g_summary_fps_only;
extern bool g_show_performance_graphs;
extern bool g_show_controls;
extern bool g_show_data_folder;
extern bool g_show_warp;
extern bool g_show_events;

// Binding capture: kind 0 idle, 1 a button's source slot, 2 a stick's analog
// source, 3 its key toward 0, 4 its key toward 255.
extern int g_capture_kind;
extern int g_capture_index;
extern int g_capture_slot;

// Marks the settings changed now (the file follows 500 ms after the last).
void MarkSettingsDirty();
// Forgets a pending change.
void ClearSettingsDirty();

// Arms a capture: the pad reads neutral until it ends.
void ArmCapture(int kind, int index, int slot);
// Ends a capture without a change.
void CancelCapture();
// Stores the captured source (an empty one clears the slot) and ends the
// capture.
void ApplyCapture(const Vantor_InputSource& source);
// Takes an event for an armed capture; true when the event was used up.
bool CaptureEvent(const SDL_Event& event);

// The pad window chord: the state kept between frames and the three key
// states one frame gives ImGui.
struct ChordState {
    bool previous_rb = false;
    bool latched = false;
};
struct ChordKeys {
    bool window_menu = false;  // GamepadFaceLeft
    bool next_window = false;  // GamepadR1
};
// One frame's step with any pad's left (`l`) and right (`r`) shoulder held;
// `any_pad` false when no gamepad is connected.
ChordKeys StepChord(ChordState& state, bool any_pad, bool l, bool r);

// Sets the overlay's look on the current contexts.
void ApplyLook();
// The main menu bar.
void DrawMainMenuBar();
// The profiler displays.
struct PerformanceStats;
void DrawPerformanceSummary(const PerformanceStats& stats);
void DrawPerformanceGraphs();

}  // namespace VantorUi
