// The performance summary's text from one statistics record.
#include "vantor/debug/vantor_ui_summary.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "vantor/debug/vantor_ui.h"

namespace VantorUi {

namespace {

// Declared apart from its definition to carry the attribute, which GCC does not accept in this
// position on a definition. It lets the compiler check each call's arguments against its format
// string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // Bounds one line: vsnprintf cuts longer text to 511 characters and still ends it with a zero,
    // so an overlong line loses its tail.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// A double, so that byte counts divide without truncation: 1572864 bytes give 1.5 MiB.
constexpr double kMiB = 1024.0 * 1024.0;

}  // namespace

// A negative `camera_motion` or `coverage` means there is no value and shows as "--"; zero is a
// real reading and is printed.
std::string SummaryFirstLine(const PerformanceStats& stats, float camera_motion, float coverage) {
    // Presents per game frame: 60 presents at 30 game FPS give 2.00. A game rate of zero gives
    // 0.00 instead of a division by zero.
    const double per_frame = stats.game_fps > 0.0 ? stats.present_fps / stats.game_fps : 0.0;
    const std::string camera = camera_motion < 0.0f ? "--" : Format("%.1f", camera_motion);
    // Coverage is a fraction, so 0.85 becomes "85%". The finished text goes in through %s below,
    // where its percent sign is not read as a format.
    const std::string geometry = coverage < 0.0f ? "--" : Format("%.0f%%", coverage * 100.0f);
    return Format("Game %.1f FPS | Present %.1f FPS | present/frame %.2f | cam %s/tick | geo %s", stats.game_fps,
                  stats.present_fps, per_frame, camera.c_str(), geometry.c_str());
}

// Turns one statistics record into lines in display order. The plain numbers passed to the lambdas
// are positions in the profiler's `time` and `counter` arrays: reordering either array would put
// values under the wrong labels without a compile error. `time` must reach index 26 and `counter`
// index 25.
std::vector<std::string> SummaryDetailLines(const PerformanceStats& s) {
    const Vantor_ProfilerStats& p = s.profiler;
    auto a = [&](int i) { return p.time[i].average_ms; };
    auto m = [&](int i) { return p.time[i].maximum_ms; };
    auto wa = [&](int i) { return p.counter[i].average; };
    // The cast makes the argument match %llu whatever integer width the counter has.
    auto wm = [&](int i) { return static_cast<unsigned long long>(p.counter[i].maximum); };
    // Divisor for the totals shown per frame. At least 1, so a record with no game frames shows
    // its totals undivided; a double, so 90 uploads over 60 frames give 1.5 and not 1.
    const double frames = std::max(1, s.game_frames);
    const double unique = static_cast<double>(s.animated_vertices);
    // Size ratio of expanded to unique vertices, weighted 48 to 32. With 1000 unique and 5000
    // avoided it is 6000 * 48 / (1000 * 32) = 9.00; with none avoided it is 1.50. Without animated
    // vertices it stays 0.0, which avoids dividing by zero.
    const double smaller =
        s.animated_vertices ? (unique + static_cast<double>(s.animated_expanded_vertices_avoided)) * 48.0 /
                                  (unique * 32.0)
                            : 0.0;
    // Each conversion must match its field's type: %zu for sizes, %d for ints, and %llu for the
    // maxima from `wm`. Counters 6 and 13 hold bytes and are divided by 1024, so their maxima skip
    // `wm` and are cast to double to keep the fraction. The pacing target counts VBlanks at 60 Hz:
    // 2 gives 2 * 1000 / 60, about 33.3 ms. The mesh cache pair is hits over lookups, the lookups
    // being summed here: 90 hits and 10 misses read 90/100. The texture L1 pair has its lookups
    // ready in the record.
    return {
        "CPU timing avg / 1s max (ms)",
        Format("Frame paced %.2f / %.2f | workload %.2f / %.2f", a(0), m(0), a(1), m(1)),
        Format("Game CPU %.2f / %.2f | VBlank/gate %.2f / %.2f", a(2), m(2), a(3), m(3)),
        Format("SGD %.2f / %.2f | mesh bridge %.2f / %.2f", a(4), m(4), a(15), m(15)),
        Format("Colour/light %.2f / %.2f | VUVN/skin %.2f / %.2f | tex miss %.2f / %.2f", a(16), m(16), a(17), m(17),
               a(20), m(20)),
        "World phases inclusive avg / 1s max (ms)",
        Format("Billboard packet %.2f / %.2f | host bridge %.2f / %.2f | sky %.2f / %.2f", a(5), m(5), a(6), m(6),
               a(7), m(7)),
        Format("MapPut sort %.2f / %.2f | callbacks %.2f / %.2f", a(8), m(8), a(9), m(9)),
        Format("Renderer %.2f / %.2f | upload %.2f / %.2f", a(21), m(21), a(22), m(22)),
        Format("Record %.2f / %.2f | acquire %.2f / %.2f | submit %.2f / %.2f", a(23), m(23), a(24), m(24), a(25),
               m(25)),
        Format("GPU idle %.2f / %.2f (%d) | swapchain miss %d/%d", a(26), m(26), p.gpu_idle_waits, p.acquire_misses,
               p.acquires),
        Format("Pacing target %d VBlanks (~%.1f ms) | drained %d | waits %d | deadline miss %d", p.target,
               p.target * 1000.0 / 60.0, p.drained, p.waits, p.deadline_misses),
        "World counters avg/frame / frame max",
        Format("Billboard request %.1f/%llu | queued %.1f/%llu | reject %.1f/%llu | suppressed %.1f/%llu", wa(0), wm(0),
               wa(1), wm(1), wa(2), wm(2), wa(3), wm(3)),
        Format("Billboard cmd %.1f/%llu | verts %.1f/%llu | queued %.1f/%.1f KiB", wa(4), wm(4), wa(5), wm(5),
               wa(6) / 1024.0, static_cast<double>(p.counter[6].maximum) / 1024.0),
        Format("Billboard joins %.1f/%llu | texture %.1f/%llu | L1 miss %.1f/%llu | legacy skip %.1f/%llu", wa(7),
               wm(7), wa(8), wm(8), wa(9), wm(9), wa(10), wm(10)),
        Format("Sky cmd %.1f/%llu | verts %.1f/%llu | queued %.1f/%.1f KiB | joins %.1f/%llu", wa(11), wm(11), wa(12),
               wm(12), wa(13) / 1024.0, static_cast<double>(p.counter[13].maximum) / 1024.0, wa(14), wm(14)),
        Format("Sky points %.1f/%llu | cells %.1f/%llu | visible %.1f/%llu | horizon %.1f/%llu", wa(15), wm(15),
               wa(16), wm(16), wa(17), wm(17), wa(18), wm(18)),
        Format("Sky suppressed dome %.1f/%llu | horizon %.1f/%llu", wa(19), wm(19), wa(20), wm(20)),
        Format("MapPut candidate %.1f/%llu | drawable %.1f/%llu | compare %.1f/%llu", wa(21), wm(21), wa(22), wm(22),
               wa(23), wm(23)),
        Format("MapPut callbacks %.1f/%llu | object draws %.1f/%llu", wa(24), wm(24), wa(25), wm(25)),
        Format("%zu draws | %zu verts", s.draws, s.vertices),
        Format("Mesh tri %d | clip %d", s.mesh_triangles_submitted, s.mesh_triangles_clipped),
        Format("Resident %zu meshes %.1f MiB | %.0f units -> %.0f draws/frame | built %d", s.resident_meshes,
               static_cast<double>(s.resident_mesh_bytes) / kMiB, s.resident_units / frames,
               s.resident_draws / frames, s.resident_creates),
        Format("GS uploads %.1f/frame %.0f KB/frame | model TRI2 skipped %.1f/frame replayed %.1f/frame | bound %d",
               static_cast<double>(s.gs_uploads) / frames, static_cast<double>(s.gs_upload_bytes) / frames / 1024.0,
               s.resident_texture_skips / frames, s.resident_texture_replays / frames, s.resident_texture_captures),
        Format("Mesh cache %d/%d | new %d | evict %d | inv %d | fail %d", s.mesh_cache_hits,
               s.mesh_cache_hits + s.mesh_cache_misses, s.mesh_cache_creates, s.mesh_cache_evictions,
               s.mesh_cache_invalidations, s.mesh_cache_upload_failures),
        Format("Mesh resident %zu | %.1f MiB | avoided %zu verts", s.mesh_cache_entries,
               static_cast<double>(s.mesh_cache_bytes) / kMiB, s.expanded_vertices_avoided),
        Format("Mesh warm pending %zu | promoted %d | build defer %d | upload defer %d", s.mesh_cache_entries_waiting,
               s.mesh_cache_promotions, s.mesh_cache_build_deferred, s.mesh_cache_upload_deferred),
        Format("Mesh arenas %zu pages | %.1f MiB allocated", s.mesh_arena_pages,
               static_cast<double>(s.mesh_arena_bytes) / kMiB),
        Format("Mesh upload cache %.1f MiB | colour %.1f MiB | animated %.1f MiB",
               static_cast<double>(s.mesh_cache_upload_bytes) / kMiB,
               static_cast<double>(s.mesh_colour_upload_bytes) / kMiB,
               static_cast<double>(s.animated_upload_bytes) / kMiB),
        Format("Animated unique %zu | expansion avoided %zu | %.2fx smaller", s.animated_vertices,
               s.animated_expanded_vertices_avoided, smaller),
        Format("Mesh direct %zu verts | %.1f MiB staging avoided", s.direct_stream_vertices,
               static_cast<double>(s.direct_stream_vertices) * 84.0 / kMiB),
        Format("Texture L1 %d/%d | L2 %d", s.tex0_hits, s.tex0_lookups, s.content_hits),
        Format("Texture new %d | dl %d | inv %d", s.texture_creates, s.texture_downloads, s.texture_invalidations),
        Format("Font %d/%d | new %d | inv %d", s.font_hits, s.font_selects, s.font_creates, s.font_invalidations),
    };
}

}  // namespace VantorUi
