// The developer overlay on Dear ImGui, drawn over the game picture. The
// renderer owns it: it starts it once its device exists, feeds it the window
// events, opens and closes an overlay frame with every renderer frame, and
// draws the overlay last, on top of everything, at window resolution.
// Game thread only.
#pragma once

#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>

#include "vantor/vantor_profiler.h"

namespace VantorUi {

// The renderer's figures for one statistics window of about a second.
struct PerformanceStats {
    double game_fps;
    double present_fps;
    Vantor_ProfilerStats profiler;
    size_t draws;
    size_t vertices;
    int32_t mesh_triangles_submitted;
    int32_t mesh_triangles_clipped;
    int32_t mesh_cache_hits;
    int32_t mesh_cache_misses;
    int32_t mesh_cache_creates;
    int32_t mesh_cache_evictions;
    int32_t mesh_cache_invalidations;
    int32_t mesh_cache_upload_failures;
    int32_t mesh_cache_build_deferred;
    int32_t mesh_cache_upload_deferred;
    int32_t mesh_cache_promotions;
    size_t mesh_cache_entries;
    size_t mesh_cache_entries_waiting;
    uint64_t mesh_cache_bytes;
    uint64_t mesh_arena_bytes;
    size_t mesh_arena_pages;
    uint64_t mesh_cache_upload_bytes;
    uint64_t mesh_colour_upload_bytes;
    uint64_t animated_upload_bytes;
    size_t expanded_vertices_avoided;
    size_t direct_stream_vertices;
    size_t animated_vertices;
    size_t animated_expanded_vertices_avoided;
    size_t resident_meshes;
    uint64_t resident_mesh_bytes;
    int32_t resident_units;
    int32_t resident_draws;
    int32_t resident_creates;
    int32_t resident_texture_captures;
    int32_t resident_texture_skips;
    int32_t resident_texture_replays;
    uint64_t gs_uploads;
    uint64_t gs_upload_bytes;
    int32_t game_frames;
    int32_t tex0_hits;
    int32_t tex0_lookups;
    int32_t content_hits;
    int32_t texture_creates;
    int32_t texture_downloads;
    int32_t texture_invalidations;
    int32_t font_hits;
    int32_t font_selects;
    int32_t font_creates;
    int32_t font_invalidations;
};

// Brings the overlay up on the window and device, drawing into targets of
// `target_format`. True when it runs (also when it already ran); false after
// logging why it could not start.
bool Init(SDL_Window* window, SDL_GPUDevice* device, SDL_GPUTextureFormat target_format);
// Tears the overlay down; safe when it never started.
void Shutdown();
// Passes a window event to the overlay; F1 shows or hides the menu bar.
void ProcessEvent(const SDL_Event* event);
// Starts an overlay frame (renderer frame begin).
void BeginFrame();
// Draws the overlay's windows for the frame (renderer frame end).
void Draw();
// Finishes the frame's draw lists.
void EndFrame();
// Outside any render pass: uploads the frame's draw lists through a copy
// pass of `cb`; true when there is something to draw.
bool PrepareDrawData(SDL_GPUCommandBuffer* cb);
// Inside the renderer's final pass: draws the overlay.
void RenderDrawData(SDL_GPUCommandBuffer* cb, SDL_GPURenderPass* pass);
// Keeps the latest figures of the renderer.
void SetPerformanceStats(const PerformanceStats& stats);
const PerformanceStats& GetPerformanceStats();
bool MainMenuBarVisible();

// The game's "Start point / snapshots" window, drawn while the Debug menu's
// item is ticked: the port hands it over (null: none). The window clears the
// flag it is given when it is closed.
void SetWarpWindow(void (*draw)(bool* open));
// The game's "Event browser" window, the same way.
void SetEventsWindow(void (*draw)(bool* open));

// The title backdrop editor, which the port hands over (null: none): its
// item in the Settings menu and its window, drawn every overlay frame.
void SetTitleEditor(void (*menu_item)(), void (*draw)());

// Marks the settings changed: the settings file is written once no further
// change has followed for 500 ms. Any time, with or without the overlay.
void NoteSettingsChanged();
// Gathers the live settings into the settings record, notes a change of the
// title block or of the blocks the live settings refresh, and writes the
// settings file once the changes have settled. Once a drawn frame, from Draw.
void PersistSettingsIfChanged();

}  // namespace VantorUi

// For tests that run without the overlay: shows or hides the main menu bar.
namespace VantorUiTest {
void SetMainMenuBarVisible(bool visible);
// Lets Draw run inside a frame that a test started on its own contexts.
void SetFrameStarted(bool started);
// Replaces the game-files screen's question; null restores it.
void SetGameFilesAsking(int (*asking)());
// Replaces the millisecond clock of the autosave; null restores SDL's.
void SetTicks(uint64_t (*ticks_ms)());
// Forgets the autosave's pending change and its copy of the record.
void ResetAutosave();
// Replaces how the file manager is asked to open a URL; null restores SDL's.
void SetUrlOpener(bool (*open)(const char* url));
}  // namespace VantorUiTest
