// What the renderer publishes at every frame end: a statistics window of at
// least a second handed to the overlay, the profiler's frame note that the
// stutter log appends to slow frames, and the VANTOR_SHOT_DIR screenshots.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "vantor/debug/vantor_ui.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_menu_mouse.h"
#include "vantor/vantor_png.h"
#include "vantor/vantor_profiler.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

// Sums for the running window of the GS upload figures, which are read at each frame end rather
// than counted by the drawing paths, so they live outside WindowCounters and are cleared beside it
// on publishing.
uint64_t g_window_gs_uploads = 0;
uint64_t g_window_gs_upload_bytes = 0;
// Both pointers must describe the same clock: elapsed time is a difference of g_clock readings
// divided by g_clock_frequency.
uint64_t (*g_clock)(void) = SDL_GetPerformanceCounter;
uint64_t (*g_clock_frequency)(void) = SDL_GetPerformanceFrequency;

// The record mixes two kinds of figures: sums over the window, taken from the counters, and
// momentary values such as the draw list, the vertex streams and the mesh cache's present size.
// The caller passes at least 1.0 second, so the rates cannot divide by zero; 120 game frames in
// 2.0 seconds give 60.
void FillRecord(VantorUi::PerformanceStats& s, double seconds) {
    const WindowCounters& c = g_renderer.stats.counters;
    s.game_fps = g_renderer.stats.game_frames / seconds;
    s.present_fps = g_renderer.stats.present_frames / seconds;
    Vantor_ProfilerConsumeStats(&s.profiler);
    s.draws = g_renderer.frame.draws.size();
    // A frame's vertices are spread over three streams, so their sizes are added.
    s.vertices = g_renderer.frame.vertices.size() + g_renderer.frame.mesh_colours.size() +
                 g_renderer.frame.animated_vertices.size();
    s.mesh_triangles_submitted = c.mesh_triangles_submitted;
    s.mesh_triangles_clipped = c.mesh_triangles_clipped;
    s.mesh_cache_hits = c.mesh_cache_hits;
    s.mesh_cache_misses = c.mesh_cache_misses;
    s.mesh_cache_creates = c.mesh_cache_creates;
    s.mesh_cache_evictions = c.mesh_cache_evictions;
    s.mesh_cache_invalidations = c.mesh_cache_invalidations;
    s.mesh_cache_upload_failures = c.mesh_cache_upload_failures;
    s.mesh_cache_build_deferred = c.mesh_cache_build_deferred;
    s.mesh_cache_upload_deferred = c.mesh_cache_upload_deferred;
    s.mesh_cache_promotions = c.mesh_cache_promotions;
    // These five are what the cache and its arena hold now, not sums over the window.
    s.mesh_cache_entries = MeshCacheEntries();
    s.mesh_cache_entries_waiting = MeshCacheEntriesWaiting();
    s.mesh_cache_bytes = MeshCacheBytes();
    s.mesh_arena_bytes = MeshArenaBytes();
    s.mesh_arena_pages = MeshArenaPages();
    s.mesh_cache_upload_bytes = c.mesh_cache_upload_bytes;
    s.mesh_colour_upload_bytes = c.mesh_colour_upload_bytes;
    s.animated_upload_bytes = c.animated_upload_bytes;
    s.expanded_vertices_avoided = c.expanded_vertices_avoided;
    s.direct_stream_vertices = c.direct_stream_vertices;
    s.animated_vertices = c.animated_mesh_vertices;
    s.animated_expanded_vertices_avoided = c.animated_expanded_vertices_avoided;
    s.resident_meshes = ResidentMeshCount();
    s.resident_mesh_bytes = ResidentMeshBytes();
    s.resident_units = c.resident_units;
    s.resident_draws = c.resident_draws;
    s.resident_creates = c.resident_creates;
    s.resident_texture_captures = c.texture_captures;
    s.resident_texture_skips = c.texture_skipped_uploads;
    s.resident_texture_replays = c.texture_replays;
    s.gs_uploads = g_window_gs_uploads;
    s.gs_upload_bytes = g_window_gs_upload_bytes;
    s.game_frames = static_cast<int32_t>(g_renderer.stats.game_frames);
    s.tex0_hits = c.tex0_hits;
    s.tex0_lookups = c.tex0_lookups;
    s.content_hits = c.content_hits;
    s.texture_creates = c.texture_creates;
    s.texture_downloads = c.texture_downloads;
    s.texture_invalidations = c.texture_invalidations;
    s.font_hits = c.font_hits;
    s.font_selects = c.font_selects;
    s.font_creates = c.font_creates;
    s.font_invalidations = c.font_invalidations;
}

std::string ShotPath(const std::string& dir, const char* name) { return dir + "/" + name; }

}  // namespace

void CountGameFrame() {
    // The start must be set here because UpdatePerformanceStats ignores frame ends while it is 0,
    // so presented frames alone cannot open a window.
    if (g_renderer.stats.window_start_counter == 0) g_renderer.stats.window_start_counter = g_clock();
    g_renderer.stats.game_frames += 1;
}

// With the start at 0, frame ends count nothing until CountGameFrame opens a new window.
void ResetStatisticsWindow() {
    g_renderer.stats.window_start_counter = 0;
    g_renderer.stats.game_frames = 0;
    g_renderer.stats.present_frames = 0;
}

void UpdatePerformanceStats(bool presented) {
    Statistics& stats = g_renderer.stats;
    if (stats.window_start_counter == 0) return;
    // The frame that ends the window belongs to it, so its uploads and its present are added
    // before the elapsed time is tested.
    g_window_gs_uploads += Vantor_GsGetUploadCountLive();
    g_window_gs_upload_bytes += Vantor_GsGetUploadBytesLive();
    if (presented) stats.present_frames += 1;
    const uint64_t now = g_clock();
    const uint64_t frequency = g_clock_frequency();
    // A frequency of 0 yields 0.0 seconds, which keeps the window open instead of dividing by
    // zero.
    const double seconds =
        frequency ? static_cast<double>(now - stats.window_start_counter) / static_cast<double>(frequency) : 0.0;
    if (seconds < 1.0) return;

    VantorUi::PerformanceStats record{};
    FillRecord(record, seconds);
    VantorUi::SetPerformanceStats(record);

    // The next window starts at the reading that closed this one, so no time falls between them.
    // Clearing has to come after FillRecord, which reads all of these values.
    stats.window_start_counter = now;
    stats.game_frames = 0;
    stats.present_frames = 0;
    g_window_gs_uploads = 0;
    g_window_gs_upload_bytes = 0;
    stats.counters = WindowCounters{};
}

void PublishStutterFrameNote() {
    // The totals go back to zero when a window is published, so a value in now can be lower than
    // the one in last.
    static NoteCounters last{};
    // Static storage keeps the pointer given to the profiler good after the return; the next call
    // overwrites the text.
    static char note[512];
    const WindowCounters& c = g_renderer.stats.counters;
    // The values are matched to NoteCounters by position, so their order here must follow the
    // order of its fields.
    const NoteCounters now{static_cast<uint32_t>(c.mesh_cache_hits),
                           static_cast<uint32_t>(c.mesh_cache_misses),
                           static_cast<uint32_t>(c.mesh_cache_creates),
                           static_cast<uint32_t>(c.mesh_cache_promotions),
                           static_cast<uint32_t>(c.mesh_cache_build_deferred),
                           static_cast<uint32_t>(c.mesh_cache_upload_deferred),
                           static_cast<uint32_t>(c.mesh_cache_evictions),
                           static_cast<uint32_t>(c.mesh_cache_invalidations),
                           static_cast<uint32_t>(c.texture_downloads),
                           static_cast<uint32_t>(c.texture_creates)};
    FormatFrameNote(note, sizeof note, now, &last,
                    {g_renderer.texture_uploads.pending.size(), g_renderer.frame.draws.size(),
                     g_renderer.frame.vertices.size(), c.mesh_triangles_submitted, MeshCacheEntries()});
    Vantor_ProfilerSetFrameNote(note);
}

void WriteSmokeShotIfDue() {
    static bool configured = false;
    static std::string dir;
    static uint32_t every = 120;
    static uint32_t presented = 0;
    // The environment is read on the first call only; later changes to either variable have no
    // effect.
    if (!configured) {
        configured = true;
        const char* folder = std::getenv("VANTOR_SHOT_DIR");
        dir = folder ? folder : "";
        every = ParseShotEvery(std::getenv("VANTOR_SHOT_EVERY"));
    }
    if (dir.empty()) return;
    presented += 1;
    // The interval is a divisor and must not be 0. With 120, the shots fall on calls 120, 240 and
    // so on.
    if (presented % every != 0) return;

    std::vector<uint8_t> pixels(640 * 448 * 4, 0);
    // A failed readback gives up this shot only. The count has already moved on, so the next
    // attempt comes a full interval later.
    if (!Vantor_RendererReadbackScreen(pixels.data(), 640, 0, 0, 640, 448, 640, 448)) return;
    // Every fourth byte, from byte 3 on, is alpha. It is set to 255 so that the picture is opaque
    // whatever alpha the frame left behind.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // The surface borrows the pixel memory instead of copying it, so the vector has to outlive it;
    // the surface is destroyed below before the vector goes out of scope.
    SDL_Surface* surface = SDL_CreateSurfaceFrom(640, 448, SDL_PIXELFORMAT_ABGR8888, pixels.data(), 640 * 4);
    if (!surface) {
        LogGpuFailure("SDL_CreateSurfaceFrom(smoke shot)");
        return;
    }
    char name[32];
    ShotFileName(name, sizeof name, presented, "png");
    // "last.png" is a copy of the shot's file rather than a second encoding.
    std::error_code copied;
    const std::string shot = ShotPath(dir, name);
    // The copy is tried only once the shot's own file is written. The overload taking an error
    // code reports failure through its result instead of throwing, so both failures end in the
    // same log line, and the text dump is written only when both steps worked.
    if (Vantor_SavePNG(surface, shot.c_str()) &&
        std::filesystem::copy_file(shot, ShotPath(dir, "last.png"), std::filesystem::copy_options::overwrite_existing,
                                   copied)) {
        SDL_Log("[shot] %s/%s", dir.c_str(), name);
        char text[32];
        ShotFileName(text, sizeof text, presented, "txt");
        Vantor_MenuMouseDumpFrame(ShotPath(dir, text).c_str());
    } else {
        LogGpuFailure("SDL_SavePNG(smoke shot)");
    }
    SDL_DestroySurface(surface);
}

}  // namespace VantorRenderer

namespace VantorRendererTest {

// Each argument falls back to SDL's function on its own when null, so passing two nulls restores
// the real clock.
void SetStatisticsClock(uint64_t (*counter)(void), uint64_t (*frequency)(void)) {
    VantorRenderer::g_clock = counter ? counter : SDL_GetPerformanceCounter;
    VantorRenderer::g_clock_frequency = frequency ? frequency : SDL_GetPerformanceFrequency;
}

}  // namespace VantorRendererTest
