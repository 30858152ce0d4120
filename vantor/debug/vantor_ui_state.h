// The overlay's own state, shared by its source files only. Game thread.
#pragma once

#include <SDL3/SDL.h>
#include <imgui.h>

#include <cstdint>
#include <string>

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

// Sets a gamepad key of ImGui for this frame: key events already queued for
// it are rewritten to `down`; otherwise one is added only when it differs.
void FeedChordKey(ImGuiKey key, bool down);

// Labels of the 16 pad buttons and the 4 stick axes.
extern const char* const kButtonLabels[16];
extern const char* const kStickLabels[4];
// The warning colour of the controls (a shared binding, a capture pending).
inline constexpr ImVec4 kOrange{0.94f, 0.58f, 0.36f, 1.0f};

// One binding cell: shows `source`, or "press..." while `capturing`; a
// click arms the capture (`kind`, `index`, `slot`). `other_button` is the
// other pad button bound to the same source, -1 for none.
void DrawCaptureCell(const char* id, const Vantor_InputSource& source, bool capturing, int other_button, int kind,
                     int index, int slot);
// The "Vantor Controls" window, while g_show_controls is on.
void DrawControlsWindow();
// The "Controls" and "Camera" submenus of "Settings".
void DrawControlsMenu();
void DrawCameraMenu();

// Menu items over an int setting: a check item (0 or 1) and a radio item
// that sets `value` to `choice`; true when clicked.
bool MenuCheck(const char* label, int& value);
bool MenuRadio(const char* label, int& value, int choice);
// Sets an overlay tooltip on the last item, disabled or not.
void ItemTooltip(const char* text);

// The window the overlay was started on (null before): the parent of its
// dialogs.
SDL_Window* OverlayWindow();

// The title backdrop editor's item in "Settings", when the port gave one.
void DrawTitleEditorItem();

// The "Display" and "Graphics" submenus of "Settings".
void DrawDisplaySettingsMenu();
void DrawHdrMenu();
void DrawGraphicsSettingsMenu();

// The game data folder: the three items at the end of "Settings", the
// "Vantor Game Data" window's step (every frame, open or not), the folder
// dialog's completion (any thread), and the file manager opened on a folder
// through its file URL.
void DrawDataFolderItems();
void DrawDataFolderWindow();
void SDLCALL DataFolderPicked(void* userdata, const char* const* list, int filter);
bool DataFolderDialogOpen();
std::string FolderUrl(const char* path);
void OpenFolderInShell(const char* path);

// Sets the overlay's look on the current contexts.
void ApplyLook();
// The main menu bar.
void DrawMainMenuBar();
// The profiler displays.
struct PerformanceStats;
void DrawPerformanceSummary(const PerformanceStats& stats);
void DrawPerformanceGraphs();

}  // namespace VantorUi
