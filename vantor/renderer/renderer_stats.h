// The renderer's statistics window: what the overlay is handed once a
// second.
#pragma once

#include <cstdint>

namespace VantorRenderer {

// Counters summed over one statistics window and cleared when it is
// published. The drawing paths increment them as they go.
struct WindowCounters {
    int32_t mesh_triangles_submitted, mesh_triangles_clipped;
    int32_t mesh_cache_hits, mesh_cache_misses, mesh_cache_creates, mesh_cache_evictions, mesh_cache_invalidations,
        mesh_cache_upload_failures, mesh_cache_build_deferred, mesh_cache_upload_deferred, mesh_cache_promotions;
    uint64_t mesh_cache_upload_bytes, mesh_colour_upload_bytes, animated_upload_bytes;
    uint64_t expanded_vertices_avoided, direct_stream_vertices, animated_mesh_vertices,
        animated_expanded_vertices_avoided;
    int32_t resident_units, resident_draws, resident_creates;
    int32_t texture_captures, texture_skipped_uploads, texture_replays;
    int32_t tex0_hits, tex0_lookups, content_hits, texture_creates, texture_downloads, texture_invalidations;
    int32_t font_hits, font_selects, font_creates, font_invalidations;
};

// Owned by renderer_stats.cpp. A window runs from the first game frame
// counted while none runs (the frame begin counts game frames, the frame
// end presented ones). At the first frame end a second or more after its
// start it is published, its counts and counters are cleared and the next
// window starts there; setting the present interval stops it and clears
// both frame counts, not the counters. The counters grow as the drawing
// paths, the mesh cache and the texture cache work.
struct Statistics {
    WindowCounters counters{};
    uint64_t window_start_counter = 0;  // 0 while no window runs
    uint32_t game_frames = 0;
    uint32_t present_frames = 0;
    // Graphics pipelines built, the CPU time spent building them, and how
    // many of them have been reported in the log.
    uint32_t pipelines_built = 0;
    uint32_t pipelines_reported = 0;
    uint64_t pipeline_build_cpu_ns = 0;
    uint64_t pipeline_reported_cpu_ns = 0;
};

}  // namespace VantorRenderer
