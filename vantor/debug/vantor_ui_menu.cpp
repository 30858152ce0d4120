// The overlay's main menu bar: settings, assists and the debug menu.
#include <cstdint>

#include "vantor/vantor_assists.h"
#include "vantor/debug/vantor_debug.h"
#include "vantor/debug/vantor_ui_history.h"
#include "vantor/debug/vantor_ui_state.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_game_mouse.h"
#include "vantor/vantor_pacing.h"
#include "vantor/vantor_renderer.h"
#include "vantor/vantor_ui_saves.h"

namespace VantorUi {

namespace {

// A check item over one bit of the renderer's debug views.
void DebugViewItem(const char* label, int bit) {
    // The whole flag word is read again for each item, so a bit changed by an earlier item in the
    // same frame is kept when this one writes.
    const uint32_t flags = Vantor_RendererGetDebugViewFlags();
    bool on = (flags >> bit) & 1u;
    if (ImGui::MenuItem(label, nullptr, &on)) {
        // MenuItem has already flipped `on` when it returns true, so `on` is the wanted new state.
        // With flags 3 and bit 4, ticking writes 19 and unticking writes 3 again; the other bits
        // pass through unchanged.
        Vantor_RendererSetDebugViewFlags(on ? flags | (1u << bit) : flags & ~(1u << bit));
    }
}

// A menu that is closed returns false from BeginMenu and must not reach EndMenu, hence the early
// return here and in the other menus. An open one needs exactly one EndMenu.
void AssistsMenu() {
    if (!ImGui::BeginMenu("Assists")) return;
    if (ImGui::BeginMenu("Unlocks")) {
        // The tick works on a local copy that is read back each frame, so the item shows the
        // assist's real state and the setter runs only on a click.
        bool on = Vantor_AssistsUnlockAll() != 0;
        if (ImGui::MenuItem("Unlock everything", nullptr, &on)) Vantor_AssistsSetUnlockAll(on ? 1 : 0);
        ItemTooltip(
            "As a fully played save: every difficulty, the start menu\non New Game (the game counts as cleared "
            "once), every\nbonus-shop entry bought -- costumes, accessories, gallery\npictures, lenses and camera "
            "functions -- both gallery\nmovies and every extra-mission group. Put back every\nframe while ticked, "
            "since each game start wipes it; a\nsave made meanwhile keeps it. Unticking leaves what is set\n"
            "(vantor/debug/vantor_assists).");
        ImGui::EndMenu();
    }
    ImGui::EndMenu();
}

void ProfilerItems() {
    ImGui::TextDisabled("Profiler");
    // The values are remembered before any item runs, so that one comparison below catches a
    // change from each of the three items that can alter them.
    const bool summary_before = g_show_performance_summary;
    const bool fps_only_before = g_summary_fps_only;
    // The master item counts as ticked when either window is open. With only the graphs open, a
    // click therefore closes both, and the next click opens both.
    bool shown = g_show_performance_summary || g_show_performance_graphs;
    if (ImGui::MenuItem("Show profiler", nullptr, shown)) {
        g_show_performance_summary = !shown;
        g_show_performance_graphs = !shown;
    }
    ImGui::MenuItem("Summary", nullptr, &g_show_performance_summary);
    // The last argument greys this item out while the summary is hidden, but its value is kept.
    ImGui::MenuItem("   FPS only", nullptr, &g_summary_fps_only, g_show_performance_summary);
    // The file is written only in a frame where a value really changed. The graphs flag is not
    // part of the comparison and is not stored here.
    if (g_show_performance_summary != summary_before || g_summary_fps_only != fps_only_before) {
        vantor_config.profiler_summary = g_show_performance_summary ? 1 : 0;
        vantor_config.profiler_fps_only = g_summary_fps_only ? 1 : 0;
        Vantor_ConfigSave();
    }
    ImGui::MenuItem("Graphs", nullptr, &g_show_performance_graphs);
    if (ImGui::BeginMenu("Graph history")) {
        // The flag is passed by value, so the item cannot change it by itself. PauseHistory does
        // that, because pausing must also stop following.
        if (ImGui::MenuItem("Pause", nullptr, g_pause_performance_history)) {
            PauseHistory(!g_pause_performance_history);
        }
        // This one writes the flag directly, so following can be turned on again even while the
        // history is paused.
        ImGui::MenuItem("Follow latest", nullptr, &g_follow_performance_history);
        if (ImGui::MenuItem("Clear", nullptr, false, HistoryCount() > 0)) ClearHistory();
        ImGui::EndMenu();
    }
}

// An override of 0 leaves the wait to the game, and 1 to 4 force that many fields. The value is
// read once, so the tick moves to the clicked item in the next frame.
void FramePacingMenu() {
    if (!ImGui::BeginMenu("Frame pacing")) return;
    const int current = Vantor_GetVBlankWaitOverride();
    if (ImGui::MenuItem("Follow game", nullptr, current == 0)) Vantor_SetVBlankWaitOverride(0);
    ImGui::Separator();
    static const char* const kFields[] = {"1 field  -  60 fps, 2x speed", "2 fields -  30 fps, normal",
                                          "3 fields -  20 fps, 2/3 speed", "4 fields -  15 fps, 1/2 speed"};
    // The labels start at one field, so entry i stands for i + 1: the third entry sets 3, and 60 /
    // 3 gives its 20 fps.
    for (int i = 0; i < 4; ++i) {
        if (ImGui::MenuItem(kFields[i], nullptr, current == i + 1)) Vantor_SetVBlankWaitOverride(i + 1);
    }
    ImGui::Separator();
    ImGui::TextUnformatted("Measurement harness; not saved to vantor.ini.");
    ImGui::TextUnformatted("Watch 'deadline miss' in the summary: rising at");
    ImGui::TextUnformatted("1 field means the workload exceeds 16.7 ms.");
    ImGui::EndMenu();
}

void DiagnosticsMenu() {
    if (!ImGui::BeginMenu("Diagnostics / A-B")) return;
    // Bits 4 to 9 belong to the same flag word as bits 0 to 3 in DebugMenu, so a new view needs a
    // bit that neither menu uses.
    DebugViewItem("Disable host 3D quads (simulation + PS2 packets continue)", 4);
    DebugViewItem("Skip legacy PS2 billboard packets (host visuals remain)", 5);
    DebugViewItem("Disable sky dome grid (flat fog/background remains)", 6);
    DebugViewItem("Disable sky horizon quad (flat fog/background remains)", 7);
    DebugViewItem("Disable 2D depth (photo/tray depth-stencil passes unmasked)", 8);
    DebugViewItem("Shadow projector view (red occluded / green lit / blue unprojected)", 9);
    // The counters are only displayed. The fourth is used as a truth value and printed as yes or
    // no.
    int32_t shadows = 0, casters = 0, receivers = 0, valid = 0;
    Vantor_RendererGetShadowStats(&shadows, &casters, &receivers, &valid);
    ImGui::Text("  shadows %d / caster draws %d / receiver draws %d / map %s", shadows, casters, receivers,
                valid ? "yes" : "no");
    ImGui::Separator();
    ImGui::TextDisabled("Static meshes");
    // Like the textures switch below, this edits a copy and passes the new state on only when
    // clicked.
    bool meshes = Vantor_RendererGetResidentMeshes() != 0;
    if (ImGui::MenuItem("Keep geometry on the GPU", nullptr, &meshes)) Vantor_RendererSetResidentMeshes(meshes);
    ItemTooltip(
        "Rooms, furniture and doors are decoded once and drawn from\nGPU buffers, with neighbouring parts merged "
        "into one draw.\nOff re-decodes and re-uploads every mesh every frame, as the\nPS2-shaped path always has "
        "-- the A/B if anything differs.");
    bool textures = Vantor_RendererGetResidentTextures() != 0;
    if (ImGui::MenuItem("Stop re-sending their textures", nullptr, &textures)) {
        Vantor_RendererSetResidentTextures(textures);
    }
    ItemTooltip(
        "Each room, piece of furniture and door resolves its textures\nonce, and then stops uploading them to the "
        "emulated GS every\nframe. Off re-sends and re-hashes them every draw, as the PS2\ndid -- the A/B if a "
        "texture looks wrong.");
    ImGui::EndMenu();
}

void DebugMenu() {
    if (!ImGui::BeginMenu("Debug")) return;
    ProfilerItems();
    FramePacingMenu();
    ImGui::Separator();
    ImGui::TextDisabled("Render views");
    DebugViewItem("Wireframe", 0);
    DebugViewItem("Disable depth test/write", 1);
    DebugViewItem("Flat colours", 2);
    DebugViewItem("Disable lighting", 3);
    bool cone = Vantor_DebugLightConeEnabled() != 0;
    if (ImGui::MenuItem("Player light cone", nullptr, &cone)) Vantor_DebugSetLightCone(cone);
    ItemTooltip(
        "The cone the game tests for Ysa's light (40 degrees,\n1200 units) in blue, its reach in yellow, a box "
        "around\nher in green and her facing in red, drawn with NL3's\nown unused debug line helpers.");
    DiagnosticsMenu();
    ImGui::Separator();
    ImGui::TextDisabled("Developer");
    // The item only flips the window's flag, so the same entry opens and closes it and its tick
    // follows a window closed by other means.
    ImGui::MenuItem("Start point / snapshots...", nullptr, &g_show_warp);
    ItemTooltip(
        "Start a new game in a chosen area, world and chapter\n(the house and its cat included), save and load\n"
        "snapshots of play, open or start events, and watch\nthe cat (vantor/debug/vantor_warp).");
    ImGui::MenuItem("Event browser...", nullptr, &g_show_events);
    ItemTooltip(
        "Every event in the game, Hour by Hour, with its\nconditions, programs and live state: jump to one,\ntake "
        "Ysa to where it starts, or force its state\n(vantor/debug/vantor_events).");
    ImGui::EndMenu();
}

// Has to be called after the menus, because it uses the cursor position they leave behind to see
// how much of the bar is free.
void MouseLookHint() {
    Vantor_GameMouseSettings mouse;
    Vantor_GameMouseGetSettings(&mouse);
    if (!mouse.look) return;
    const char* hint = "F1 hides this bar and lets the mouse look around";
    // Right-aligns the text with a 12 pixel margin: a bar 1280 wide and a hint 340 wide put it at
    // 928.
    const float x = ImGui::GetWindowWidth() - ImGui::CalcTextSize(hint).x - 12.0f;
    // When the menus already reach past that point the hint is dropped, since moving the cursor
    // back would draw it over them.
    if (ImGui::GetCursorPosX() > x) return;
    ImGui::SetCursorPosX(x);
    ImGui::TextDisabled("%s", hint);
}

}  // namespace

void DrawMainMenuBar() {
    // As with the menus, EndMainMenuBar may only be called when this returned true.
    if (!ImGui::BeginMainMenuBar()) return;
    // A window that appears takes the focus, and with it keyboard navigation
    // and the keyboard: the bar gives it back, so that the game keeps the
    // keyboard until the bar is used.
    if (ImGui::IsWindowAppearing()) ImGui::SetWindowFocus(nullptr);
    if (ImGui::BeginMenu("Settings")) {
        DrawDisplaySettingsMenu();
        DrawGraphicsSettingsMenu();
        DrawControlsMenu();
        DrawCameraMenu();
        DrawTitleEditorItem();
        ImGui::Separator();
        VantorUiSaves::MenuItem();
        ImGui::Separator();
        DrawDataFolderItems();
        ImGui::EndMenu();
    }
    AssistsMenu();
    DebugMenu();
    MouseLookHint();
    ImGui::EndMainMenuBar();
}

}  // namespace VantorUi
