// The passes of one present, recorded into its command buffer: the shadow
// atlas, the scene drawn in ranges cut at the capture points (where slots
// take their copies, room glow is applied and work frames draw into their
// slots), the screen mirror, the scene shown letterboxed on the target, the
// menus and the overlay on top, and, when the output needs it, the present
// pass that grades and encodes the picture onto the swapchain.
#include <algorithm>
#include <cstring>
#include <vector>

#include "vantor/debug/vantor_ui.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_profiler.h"
#include "vantor/vantor_rmlui.h"

namespace VantorRenderer {

namespace {

// A render target kept between presents and made anew only when its size,
// format or sample count changes.
struct KeptTexture {
    // Null until EnsureKept succeeds; the other fields describe this texture and are set only
    // together with it.
    SDL_GPUTexture* texture = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    int samples = 1;
    SDL_GPUTextureFormat format = SDL_GPU_TEXTUREFORMAT_INVALID;
};

// Window-sized and single-sampled; stands in for the swapchain while the present pass is in use.
KeptTexture g_output_texture;
// Render-sized and single-sampled, so that blits can read it; multisampled passes resolve into it.
KeptTexture g_scene_texture;
KeptTexture g_msaa_color_texture;
// Shared by the work frames of a present. Only one is open at a time and each clears it on its
// first pass, so one texture is enough.
KeptTexture g_work_msaa_texture;
SDL_FColor g_scene_clear = {0.0f, 0.0f, 0.0f, 1.0f};
// Render size, then target size, as last logged, so that the log gets a line only when one of them
// changes.
uint32_t g_logged_sizes[4] = {0, 0, 0, 0};

// For targets that are drawn to and later read by a blit or a shader. The multisampled textures
// are only drawn to and resolved, so they go without the sampler usage.
constexpr SDL_GPUTextureUsageFlags kSampledTarget = SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET;

// Makes `kept` fit; `made` (a format taking width and height, and the
// sample count) is logged when a texture is created.
bool EnsureKept(KeptTexture& kept, SDL_GPUTextureFormat format, SDL_GPUTextureUsageFlags usage, uint32_t width,
                uint32_t height, int samples, const char* failure, const char* made) {
    // An unusable request fails before the held texture is touched, so a passing zero size does
    // not throw it away.
    if (format == SDL_GPU_TEXTUREFORMAT_INVALID || width == 0 || height == 0) return false;
    if (kept.texture && kept.width == width && kept.height == height && kept.samples == samples &&
        kept.format == format) {
        return true;
    }
    // The old texture goes before the new one is made, so two large targets are not held by this
    // record at once. If creation fails the record stays empty and the next call tries again. SDL
    // puts off the real release until submitted work is done with the texture.
    if (kept.texture) SDL_ReleaseGPUTexture(g_renderer.device.gpu, kept.texture);
    kept = KeptTexture{};
    kept.texture = CreateTexture2D(format, usage, width, height, samples, failure);
    if (!kept.texture) return false;
    kept.width = width;
    kept.height = height;
    kept.samples = samples;
    kept.format = format;
    if (made) SDL_Log(made, width, height, samples);
    return true;
}

// Always leaves the record empty, so a second call does nothing.
void ReleaseKept(KeptTexture& kept) {
    if (kept.texture && g_renderer.device.gpu) SDL_ReleaseGPUTexture(g_renderer.device.gpu, kept.texture);
    kept = KeptTexture{};
}

void ClearPass(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* target, SDL_FColor colour) {
    SDL_GPUColorTargetInfo info{};
    info.texture = target;
    info.load_op = SDL_GPU_LOADOP_CLEAR;
    info.store_op = SDL_GPU_STOREOP_STORE;
    info.clear_color = colour;
    // The load operation does the clearing, so the pass needs no draws.
    if (SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cb, &info, 1, nullptr)) SDL_EndGPURenderPass(pass);
}

// Must be called between render passes, since SDL does not allow a blit inside an open one.
// Rectangles must not be negative, as they are cast to unsigned. Passing DONT_CARE as `load` is
// right only when `to` covers the whole destination.
void Blit(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* source, PresentRect from, SDL_GPUTexture* destination,
          PresentRect to, SDL_GPUFilter filter, SDL_GPULoadOp load) {
    SDL_GPUBlitInfo info{};
    info.source.texture = source;
    info.source.x = static_cast<uint32_t>(from.x);
    info.source.y = static_cast<uint32_t>(from.y);
    info.source.w = static_cast<uint32_t>(from.width);
    info.source.h = static_cast<uint32_t>(from.height);
    info.destination.texture = destination;
    info.destination.x = static_cast<uint32_t>(to.x);
    info.destination.y = static_cast<uint32_t>(to.y);
    info.destination.w = static_cast<uint32_t>(to.width);
    info.destination.h = static_cast<uint32_t>(to.height);
    info.load_op = load;
    info.filter = filter;
    SDL_BlitGPUTexture(cb, &info);
}

PresentRect Whole(uint32_t width, uint32_t height) {
    return {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

// The scene's targets in this present and whether each was touched yet:
// the first pass clears, every later one loads.
struct SceneTargets {
    SDL_GPUTexture* colour;   // the MSAA texture, or the scene itself
    SDL_GPUTexture* resolve;  // the scene, when the colour is multisampled
    SDL_GPUTexture* depth;
    bool colour_loaded;
    bool depth_loaded;
};

// Shared by scene and work passes, so both draw against one depth buffer and whichever comes first
// in the present clears it. Calling this marks the depth as loaded, so it must be called once for
// each pass.
SDL_GPUDepthStencilTargetInfo DepthTarget(SceneTargets& st) {
    SDL_GPUDepthStencilTargetInfo depth{};
    depth.texture = st.depth;
    depth.clear_depth = 0.0f;  // far: the scene's depth is reversed
    depth.load_op = st.depth_loaded ? SDL_GPU_LOADOP_LOAD : SDL_GPU_LOADOP_CLEAR;
    // Kept because the next range of draws must still be hidden by the ones before it. The stencil
    // is cleared in each pass and carries nothing over.
    depth.store_op = SDL_GPU_STOREOP_STORE;
    depth.stencil_load_op = SDL_GPU_LOADOP_CLEAR;
    depth.stencil_store_op = SDL_GPU_STOREOP_DONT_CARE;
    st.depth_loaded = true;
    return depth;
}

// A pass on the scene; the last one of a multisampled present only
// resolves. The load operations advance even when the pass fails.
SDL_GPURenderPass* BeginScenePass(SDL_GPUCommandBuffer* cb, SceneTargets& st, bool last) {
    SDL_GPUColorTargetInfo colour{};
    colour.texture = st.colour;
    colour.load_op = st.colour_loaded ? SDL_GPU_LOADOP_LOAD : SDL_GPU_LOADOP_CLEAR;
    colour.clear_color = g_scene_clear;
    if (st.resolve) {
        // Between ranges the samples must survive for the next pass, while the scene must also be
        // resolved for the captures that read it. After the last pass nobody needs the samples, so
        // only the resolve is kept.
        colour.store_op = last ? SDL_GPU_STOREOP_RESOLVE : SDL_GPU_STOREOP_RESOLVE_AND_STORE;
        colour.resolve_texture = st.resolve;
    } else {
        colour.store_op = SDL_GPU_STOREOP_STORE;
    }
    st.colour_loaded = true;
    const SDL_GPUDepthStencilTargetInfo depth = DepthTarget(st);
    // Without a depth texture the pass runs with colour alone; the filled-in depth description is
    // then unused.
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cb, &colour, 1, st.depth ? &depth : nullptr);
    if (!pass) LogGpuFailure("SDL_BeginGPURenderPass(scene)");
    return pass;
}

// A pass on a work frame's slot (through the work MSAA texture when
// multisampled), cleared to transparent black on its first pass.
SDL_GPURenderPass* BeginWorkPass(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* slot, SDL_GPUTexture* msaa, bool clear,
                                 SceneTargets& st) {
    SDL_GPUColorTargetInfo colour{};
    colour.texture = msaa ? msaa : slot;
    colour.load_op = clear ? SDL_GPU_LOADOP_CLEAR : SDL_GPU_LOADOP_LOAD;
    colour.clear_color = {0.0f, 0.0f, 0.0f, 0.0f};
    // The samples are always kept, because this function is not told whether more ranges of the
    // work frame follow.
    colour.store_op = msaa ? SDL_GPU_STOREOP_RESOLVE_AND_STORE : SDL_GPU_STOREOP_STORE;
    colour.resolve_texture = msaa ? slot : nullptr;
    const SDL_GPUDepthStencilTargetInfo depth = DepthTarget(st);
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cb, &colour, 1, st.depth ? &depth : nullptr);
    if (!pass) LogGpuFailure("SDL_BeginGPURenderPass(work frame)");
    return pass;
}

// Which of the frame's data reached the GPU; draws that depend on a missing upload are left out.
struct Uploads {
    bool vertices, colours, animated;
};

// The casters of each shadow episode into its 512x512 tile of the atlas;
// whether any was drawn.
bool RecordShadowAtlas(SDL_GPUCommandBuffer* cb, const Uploads& up) {
    const bool any = std::any_of(g_renderer.shadows.episodes.begin(), g_renderer.shadows.episodes.end(),
                                 [](const ShadowEpisode& e) { return e.has_casters; });
    // The atlas is left untouched here, and the false result tells the caller that it holds no
    // shadows for this frame.
    if (!g_renderer.device.shadow_texture || !any) return false;
    SDL_GPUColorTargetInfo info{};
    info.texture = g_renderer.device.shadow_texture;
    info.load_op = SDL_GPU_LOADOP_CLEAR;
    info.store_op = SDL_GPU_STOREOP_STORE;
    info.clear_color = {0.0f, 0.0f, 0.0f, 0.0f};
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cb, &info, 1, nullptr);
    if (!pass) {
        LogGpuFailure("SDL_BeginGPURenderPass(shadow)");
        return false;
    }
    SDL_GPUSampler* sampler = GetSampler(0, SamplerIndex(false, true, true));
    const SDL_GPUTextureSamplerBinding white[2] = {{g_renderer.device.white_texture, sampler},
                                                   {g_renderer.device.white_texture, sampler}};
    SDL_GPUGraphicsPipeline* bound = nullptr;
    bool stream_bound = false;
    bool drew = false;
    // The atlas is a grid of 4 by 4 tiles, so episodes from the seventeenth on get none. Episode 6
    // lands in column 2, row 1, at (1024, 512).
    for (size_t i = 0; i < g_renderer.shadows.episodes.size() && i < 16; ++i) {
        const ShadowEpisode& episode = g_renderer.shadows.episodes[i];
        if (!episode.has_casters) continue;
        const float x = static_cast<float>(i % 4) * 512.0f;
        const float y = static_cast<float>(i / 4) * 512.0f;
        const SDL_GPUViewport viewport{x, y, 512.0f, 512.0f, 0.0f, 1.0f};
        SDL_SetGPUViewport(pass, &viewport);
        // Two pixels on each side of the tile stay at the clear colour, whatever the casters
        // cover.
        const SDL_Rect inset{static_cast<int>(x) + 2, static_cast<int>(y) + 2, 508, 508};
        SDL_SetGPUScissor(pass, &inset);
        // An episode may claim an end beyond the recorded draws; clamping keeps the index in
        // range.
        const size_t end = std::min<uint64_t>(episode.end_draw, g_renderer.frame.draws.size());
        for (size_t d = episode.first_draw; d < end; ++d) {
            const DrawCommand& c = g_renderer.frame.draws[d];
            // The range may also hold draws that cast nothing or belong to another episode.
            if (!c.shadow_caster || c.shadow_episode != static_cast<int32_t>(i)) continue;
            // The layout picks the caster pipeline and must match the vertex data bound later. A
            // draw whose data was not uploaded is skipped.
            MeshPipelineLayout layout = kLayoutStreamed;
            if (c.resident) {
                if (!up.colours || !c.resident_mesh) continue;
                layout = kLayoutCached;
            } else if (c.mesh) {
                if (!MeshCommandReady(c, up.colours, up.animated)) continue;
                layout = c.animated ? kLayoutAnimated : kLayoutCached;
            } else if (!up.vertices || !g_renderer.frame_buffers.vertex_buffer) {
                continue;
            }
            SDL_GPUGraphicsPipeline* pipeline = g_renderer.pipelines.shadow_casters[layout];
            if (!pipeline) continue;
            if (pipeline != bound) {
                SDL_BindGPUGraphicsPipeline(pass, pipeline);
                bound = pipeline;
            }
            // The matrices go into the shared uniform block, and the whole block is pushed before
            // each draw because every caster has its own.
            PutUniformFloats(192, c.clip_matrix, 16);
            PutUniformFloats(0, c.world_matrix, 16);
            SDL_PushGPUVertexUniformData(cb, 0, g_renderer.uniforms.bytes, sizeof g_renderer.uniforms.bytes);
            SDL_PushGPUFragmentUniformData(cb, 0, g_renderer.uniforms.bytes, sizeof g_renderer.uniforms.bytes);
            // Casters sample plain white in place of a texture of their own.
            SDL_BindGPUFragmentSamplers(pass, 0, white, 2);
            if (c.resident) {
                // The draw call stands on the left of the or on purpose: with `drew` first,
                // short-circuiting would skip every mesh after the first one drawn.
                drew = DrawResidentMesh(pass, c) || drew;
                // The mesh draw may have bound other vertex buffers, so the next streamed caster
                // must bind the stream again.
                stream_bound = false;
            } else if (c.mesh) {
                drew = DrawCachedMesh(pass, c) || drew;
                stream_bound = false;
            } else {
                if (!stream_bound) {
                    const SDL_GPUBufferBinding stream{g_renderer.frame_buffers.vertex_buffer, 0};
                    SDL_BindGPUVertexBuffers(pass, 0, &stream, 1);
                    stream_bound = true;
                }
                SDL_DrawGPUPrimitives(pass, c.vertex_count, 1, c.first_vertex, 0);
                drew = true;
            }
        }
    }
    SDL_EndGPURenderPass(pass);
    return drew;
}

// Everything the range loop needs to know about this present.
struct Present {
    SDL_GPUCommandBuffer* cb;
    // An extra present blends between game frames; it reuses the shadow atlas, work frames and
    // mirror of the main present.
    bool extra;
    uint32_t width, height;  // render size
    SDL_GPUTexture* scene;   // null when the scene cannot be sampled
    SDL_GPUTexture* work_msaa;
    bool multisampled;
    Uploads up;
};

// A capture point: the scene (or a captured slot) blitted onto the slot.
void RecordCapture(const Present& p, const CapturePoint& point) {
    if (point.slot < 0 || static_cast<size_t>(point.slot) >= g_renderer.captures.slots.size()) return;
    CaptureSlot& slot = g_renderer.captures.slots[point.slot];
    if (!slot.texture) return;
    SDL_GPUTexture* source = nullptr;
    PresentRect from{};
    if (point.source_slot < 0) {
        // The scene is up to date here because each pass before the last one stores it or resolves
        // into it.
        if (!p.scene) return;
        source = p.scene;
        from = Whole(p.width, p.height);
    } else if (static_cast<size_t>(point.source_slot) < g_renderer.captures.slots.size()) {
        const CaptureSlot& other = g_renderer.captures.slots[point.source_slot];
        // A slot can serve as source only once it has been captured itself, so the order of the
        // points matters.
        if (!other.texture || !other.captured) return;
        source = other.texture;
        from = Whole(other.texture_width, other.texture_height);
    }
    // Catches a source index beyond the slots, which leaves `source` null, and a slot copied onto
    // itself, which a blit cannot do.
    if (!source || source == slot.texture) return;
    Blit(p.cb, source, from, slot.texture, Whole(slot.texture_width, slot.texture_height), SDL_GPU_FILTER_LINEAR,
         SDL_GPU_LOADOP_DONT_CARE);
    // From here on, later points may copy from this slot.
    slot.captured = true;
}

// The draws [first, last) of an open work frame into its slot (main
// present only). `clear` says the work frame has not been drawn yet.
void RecordWorkRange(const Present& p, SceneTargets& st, int32_t slot_index, size_t first, size_t last, bool clear) {
    if (p.extra || slot_index < 0 || static_cast<size_t>(slot_index) >= g_renderer.captures.slots.size()) return;
    const CaptureSlot& slot = g_renderer.captures.slots[slot_index];
    // The slot shares the scene's depth target, so it must have its size.
    if (!slot.texture || slot.texture_width != p.width || slot.texture_height != p.height) return;
    // The shared depth target is multisampled here, and the attachments of a pass must have equal
    // sample counts, so drawing straight into the slot is not possible.
    if (p.multisampled && !p.work_msaa) return;
    SDL_GPURenderPass* pass = BeginWorkPass(p.cb, slot.texture, p.multisampled ? p.work_msaa : nullptr, clear, st);
    if (!pass) return;
    // With `first` equal to `last` nothing is drawn, but the pass has still cleared the slot when
    // `clear` is set.
    DrawQueuedSprites(pass, p.cb, p.width, p.height, p.up.vertices, p.up.colours, p.up.animated, first, last, false);
    SDL_EndGPURenderPass(pass);
}

// The scene in ranges cut at the capture points, then the last pass.
void RecordScene(const Present& p, SceneTargets& st) {
    const size_t count = g_renderer.frame.draws.size();
    // With nothing uploaded no draw can run; the single pass still clears the scene, and no
    // capture point is handled.
    if (!p.up.vertices && !p.up.colours && !p.up.animated) {
        if (SDL_GPURenderPass* pass = BeginScenePass(p.cb, st, true)) SDL_EndGPURenderPass(pass);
        return;
    }
    // Extra presents redo only the points marked for every present, and
    // still follow the work frames so as to leave their draws out.
    static std::vector<const CapturePoint*> points;
    // Static only to keep its capacity between presents. The pointers refer to the list of capture
    // points, which must not change while this function runs.
    points.clear();
    for (const CapturePoint& point : g_renderer.captures.points) {
        // A work_slot of 0 or more opens a work frame, -1 closes it, and -2 marks a copy or a
        // glow.
        if (!p.extra || point.work_slot != -2 || point.every_present) points.push_back(&point);
    }
    // Points placed beyond the last draw count as standing right after it.
    auto index_of = [count](const CapturePoint* point) { return std::min<uint64_t>(point->draw_index, count); };

    // `e` is the first draw not yet dealt with and `f` the next point. `work` is the slot of the
    // open work frame, -1 while draws go to the scene; `work_fresh` says that slot still needs its
    // clear.
    size_t e = 0, f = 0;
    int32_t work = -1;
    bool work_fresh = false;
    for (;;) {
        if (work < 0 && f >= points.size()) break;  // the rest goes into the last pass
        const size_t limit = f < points.size() ? index_of(points[f]) : count;
        // Never moves back: a point that lies behind `e` is handled at `e`, so no draw is recorded
        // twice.
        const size_t end = std::max(e, limit);
        if (work < 0) {
            if (e < limit) {
                if (SDL_GPURenderPass* pass = BeginScenePass(p.cb, st, false)) {
                    DrawQueuedSprites(pass, p.cb, p.width, p.height, p.up.vertices, p.up.colours, p.up.animated, e, end,
                                      false);
                    SDL_EndGPURenderPass(pass);
                }
            } else {
                // Nothing to draw before the point: the scene keeps what it
                // holds, and that is what the point captures.
                st.colour_loaded = true;
            }
        } else if (e < limit || work_fresh) {
            // Extra presents return from this call at once, yet `e` still moves past the range,
            // which is how the work frame's draws stay out of their scene.
            RecordWorkRange(p, st, work, e, end, work_fresh);
            work_fresh = false;
        }
        // Several points can share one position and are handled in list order, all after the draws
        // before them and with no pass open.
        while (f < points.size() && index_of(points[f]) <= end) {
            const CapturePoint& point = *points[f++];
            if (point.work_slot >= 0) {
                work = point.work_slot;
                work_fresh = true;
                break;  // its slot is cleared even when it holds no draw
            }
            if (point.work_slot == -1) {
                // Points after this one at the same position act on the scene again.
                work = -1;
            } else if (point.glow_request >= 0) {
                if (p.scene && p.width && p.height) {
                    // Needs a scene that can be sampled, and runs between passes like the
                    // captures.
                    RecordRoomGlowRequest(p.cb, point.glow_request, p.scene, p.width, p.height);
                }
            } else {
                RecordCapture(p, point);
            }
        }
        e = end;
        // Ends the loop when the last point leaves a work frame open, which the exit at the top
        // does not catch. `e` has then reached `count`, so the last pass has nothing to draw.
        if (work >= 0 && f >= points.size() && e >= count) break;
    }
    // Begun even when no draws are left, since a multisampled scene needs its final resolve and a
    // scene not yet touched needs its clear.
    if (SDL_GPURenderPass* pass = BeginScenePass(p.cb, st, true)) {
        if (e < count) {
            DrawQueuedSprites(pass, p.cb, p.width, p.height, p.up.vertices, p.up.colours, p.up.animated, e, count,
                              false);
        }
        SDL_EndGPURenderPass(pass);
    }
}

// The flag is set only once the copy is recorded; if there is no mirror texture it keeps the
// caller's value.
void RefreshScreenMirror(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* scene, bool* mirror_refreshed) {
    if (!EnsureScreenMirror()) return;
    const PresentRect centre = ComputeMirrorSource(g_renderer.frame.render_width, g_renderer.frame.render_height,
                                                   {g_renderer.frame.view_extend_x, g_renderer.frame.view_extend_y});
    Blit(cb, scene, centre, g_renderer.captures.mirror_texture,
         Whole(g_renderer.captures.mirror_width, g_renderer.captures.mirror_height), SDL_GPU_FILTER_LINEAR,
         SDL_GPU_LOADOP_DONT_CARE);
    *mirror_refreshed = true;
}

void PresentScene(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* scene, SDL_GPUTexture* target, uint32_t width,
                  uint32_t height, bool direct) {
    // A direct scene was drawn into the target itself, so it fills the whole of it and has no
    // bars.
    const PresentRect rect =
        direct ? Whole(width, height)
               : ComputeLetterbox(g_renderer.frame.render_width, g_renderer.frame.render_height, width, height);
    if (std::memcmp(&rect, &g_renderer.frame.present_rect, sizeof rect) != 0) {
        // Stored and logged only on a change, so a steady window size does not fill the log.
        g_renderer.frame.present_rect = rect;
        SDL_Log("Vantor SDL_GPU: presenting %ux%u at +%u+%u in %ux%u", static_cast<unsigned>(rect.width),
                static_cast<unsigned>(rect.height), static_cast<unsigned>(rect.x), static_cast<unsigned>(rect.y),
                width, height);
    }
    // Scene and target are the same texture here, so there is nothing to copy.
    if (direct) return;
    // Black bars are needed only if the picture leaves part of the target free. The blit below
    // loads the target so that these bars survive.
    if (rect.x != 0 || rect.y != 0 || static_cast<uint32_t>(rect.width) != width ||
        static_cast<uint32_t>(rect.height) != height) {
        ClearPass(cb, target, {0.0f, 0.0f, 0.0f, 1.0f});
    }
    Blit(cb, scene, Whole(g_renderer.frame.render_width, g_renderer.frame.render_height), target, rect,
         g_renderer.settings.upscale_filter ? SDL_GPU_FILTER_LINEAR : SDL_GPU_FILTER_NEAREST, SDL_GPU_LOADOP_LOAD);
}

void DrawUiLayers(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* target, uint32_t width, uint32_t height) {
    // Both are prepared before the pass opens, because SDL allows no other pass to be recorded
    // inside an open render pass. Each has its own statement, so that neither result can skip the
    // other call.
    const bool menus = VantorRml::PrepareDrawData(cb);
    const bool overlay = VantorUi::PrepareDrawData(cb);
    if (!menus && !overlay) return;
    SDL_GPUColorTargetInfo info{};
    info.texture = target;
    info.load_op = SDL_GPU_LOADOP_LOAD;
    info.store_op = SDL_GPU_STOREOP_STORE;
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cb, &info, 1, nullptr);
    if (!pass) return;
    // Menus first, so the overlay lies on top. Both are drawn at target size and are not scaled
    // with the scene.
    if (menus) VantorRml::RenderDrawData(cb, pass, width, height);
    if (overlay) VantorUi::RenderDrawData(cb, pass);
    SDL_EndGPURenderPass(pass);
}

Grade CurrentGrade() {
    // Filled by position, so the order must follow the members of Grade.
    return {g_renderer.settings.grade_brightness, g_renderer.settings.grade_contrast, g_renderer.settings.grade_gamma,
            g_renderer.settings.grade_saturation};
}

// The output texture onto the swapchain through the grade and the output
// encoding.
void RecordPresentPass(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* swapchain, uint32_t width, uint32_t height) {
    SDL_GPURenderPass* pass = BeginFullTargetPass(cb, swapchain, "SDL_BeginGPURenderPass(present)");
    if (!pass) return;
    float paper_white = 0.0f, peak = 0.0f;
    // The block needs the effective values for the current display, which can differ from the
    // settings.
    EffectiveHdr(g_renderer.settings.hdr_paper_white, g_renderer.settings.hdr_peak, CurrentDisplayHdr(), &paper_white,
                 &peak);
    float block[16];
    BuildPresentBlock(block, CurrentGrade(), g_renderer.device.hdr_composition, paper_white, peak,
                      g_renderer.settings.hdr_expansion, g_renderer.settings.hdr_expansion_knee, width, height);
    SDL_BindGPUGraphicsPipeline(pass, g_renderer.pipelines.present);
    SDL_PushGPUFragmentUniformData(cb, 0, block, sizeof block);
    // The output texture has the swapchain's size, so nearest sampling reads one texel for each
    // pixel.
    const SDL_GPUTextureSamplerBinding picture{g_output_texture.texture, GetSampler(0, SamplerIndex(false, false, false))};
    SDL_BindGPUFragmentSamplers(pass, 0, &picture, 1);
    // One triangle covers the target. No vertex buffer is bound, so the vertex shader must build
    // the corners from the vertex index.
    SDL_DrawGPUPrimitives(pass, 3, 1, 0, 0);
    SDL_EndGPURenderPass(pass);
}

}  // namespace

// The old contents are not loaded, so the caller must draw over every pixel. The caller also ends
// the pass, and must check for null, which is logged here under `what`.
SDL_GPURenderPass* BeginFullTargetPass(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* target, const char* what) {
    SDL_GPUColorTargetInfo info{};
    info.texture = target;
    info.load_op = SDL_GPU_LOADOP_DONT_CARE;
    info.store_op = SDL_GPU_STOREOP_STORE;
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cb, &info, 1, nullptr);
    if (!pass) LogGpuFailure(what);
    return pass;
}

// Records only and does not submit. The steps depend on their order: targets are chosen before any
// pass, shadows come before the scene that uses them, and the mirror is taken before menus are
// drawn. `mirror_refreshed` is written only by a main present that refreshed the mirror.
void RecordFramePasses(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* swapchain, uint32_t width, uint32_t height,
                       bool extra_present, bool* pause_copied, bool* mirror_refreshed) {
    (void)pause_copied;  // nothing asks for a pause capture
    const uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_RRECORD);

    // 1. The target: the output texture when the present pass is needed.
    SDL_GPUTexture* target = swapchain;
    // Follows `target` through the choices below, because the fallback in step 2 compares it with
    // the scene format.
    SDL_GPUTextureFormat target_format = g_renderer.device.swapchain_format;
    bool use_output = false;
    if (PresentPassNeeded(g_renderer.device.hdr_composition, CurrentGrade(), g_renderer.device.output_format,
                          g_renderer.device.swapchain_format)) {
        // If the pipeline or the texture cannot be had, `target` remains the swapchain and the
        // frame is shown without grading.
        if (EnsurePresentPipeline() && width && height &&
            EnsureKept(g_output_texture, g_renderer.device.output_format, kSampledTarget, width, height, 1,
                       "SDL_CreateGPUTexture(output target)", "Vantor SDL_GPU: output target %ux%u")) {
            target = g_output_texture.texture;
            target_format = g_renderer.device.output_format;
            use_output = true;
        } else if (g_renderer.settings.hdr_mode != 0) {
            SDL_Log("Vantor SDL_GPU: present pass unavailable; disabling HDR");
            g_renderer.settings.hdr_mode = 0;  // the next frame begin returns the swapchain to SDR
        }
    }

    // 2. The scene texture. Drawn straight into the output texture, that
    // texture serves as the scene for captures and the mirror as well.
    ComputeRenderSize(width, height, &g_renderer.frame.render_width, &g_renderer.frame.render_height);
    const uint32_t rw = g_renderer.frame.render_width, rh = g_renderer.frame.render_height;
    SDL_GPUTexture* scene = nullptr;
    SDL_GPUTexture* sampled_scene = nullptr;
    bool direct = false;
    // Equal size and format make a separate scene texture needless and save a copy.
    if (use_output && rw == width && rh == height &&
        g_renderer.device.output_format == g_renderer.device.scene_format) {
        scene = sampled_scene = g_output_texture.texture;
        direct = true;
    } else if (EnsureKept(g_scene_texture, g_renderer.device.scene_format, kSampledTarget, rw, rh, 1,
                          "SDL_CreateGPUTexture(scene target)", "Vantor SDL_GPU: scene target %ux%u")) {
        scene = sampled_scene = g_scene_texture.texture;
    } else if (g_renderer.device.scene_format != SDL_GPU_TEXTUREFORMAT_INVALID &&
               g_renderer.device.scene_format == target_format) {
        // Last way to show the scene when its own texture could not be made. `sampled_scene` stays
        // null, so copies from the scene, room glow and the mirror are skipped.
        scene = target;
        direct = true;
    } else {
        // No texture can take the scene, so the target is only cleared to black. The profiler
        // phase must be closed on this early return too.
        ClearPass(cb, target, {0.0f, 0.0f, 0.0f, 1.0f});
        Vantor_ProfilerEndPhase(VANTOR_PHASE_RRECORD, phase);
        return;
    }
    const uint32_t sizes[4] = {rw, rh, width, height};
    if (std::memcmp(sizes, g_logged_sizes, sizeof sizes) != 0) {
        std::memcpy(g_logged_sizes, sizes, sizeof sizes);
        SDL_Log("Vantor gpu: render %ux%u -> swapchain %ux%u%s", rw, rh, width, height, direct ? " (direct)" : "");
    }

    // 3. Multisampling and depth.
    int samples = 1;
    SDL_GPUTexture* msaa = nullptr;
    // If the texture cannot be made, `samples` stays 1 and the frame is drawn without
    // multisampling.
    if (g_renderer.device.msaa_active > 1 &&
        EnsureKept(g_msaa_color_texture, g_renderer.device.scene_format, SDL_GPU_TEXTUREUSAGE_COLOR_TARGET, rw, rh,
                   g_renderer.device.msaa_active, "SDL_CreateGPUTexture(MSAA colour target)",
                   "Vantor SDL_GPU: MSAA target %ux%u at %dx")) {
        samples = g_renderer.device.msaa_active;
        msaa = g_msaa_color_texture.texture;
    }
    bool depth = EnsureDepthTexture(rw, rh, samples);
    // Colour and depth must have the same sample count. If no multisampled depth can be had,
    // multisampling is given up to keep the depth test; if the second try fails too, the scene is
    // drawn without depth.
    if (!depth && samples > 1) {
        samples = 1;
        msaa = nullptr;
        depth = EnsureDepthTexture(rw, rh, 1);
    }
    // Set before any scene draw, since a pipeline must match the sample count of the pass it is
    // used in. It holds the count really in use, after the fallbacks above.
    g_renderer.device.pipeline_sample_count = samples;
    const float output_size[2] = {static_cast<float>(width), static_cast<float>(height)};
    // Written before the shadow pass, which pushes the whole uniform block. This is the target's
    // size, not the render size.
    PutUniformFloats(688, output_size, 2);
    // Both loaded flags start false, so the first pass of this present clears colour and depth.
    SceneTargets st{msaa ? msaa : scene, msaa ? scene : nullptr,
                    depth ? g_renderer.frame_buffers.depth_texture : nullptr, false, false};

    // 4. The shadow atlas; extra presents reuse the main present's.
    const Uploads up{g_renderer.frame.upload[1], g_renderer.frame.upload[2], g_renderer.frame.upload[3]};
    if (!extra_present) g_renderer.shadows.valid = RecordShadowAtlas(cb, up);

    // 5. The work frames' multisampled target.
    SDL_GPUTexture* work_msaa = nullptr;
    // The texture is made only when some point opens a work frame, so other frames do not pay for
    // it. Without it RecordWorkRange skips its draws when multisampled.
    if (!extra_present && samples > 1 &&
        std::any_of(g_renderer.captures.points.begin(), g_renderer.captures.points.end(),
                    [](const CapturePoint& point) { return point.work_slot >= 0; }) &&
        EnsureKept(g_work_msaa_texture, g_renderer.device.scene_format, SDL_GPU_TEXTUREUSAGE_COLOR_TARGET, rw, rh,
                   samples, "SDL_CreateGPUTexture(MSAA work frame)", nullptr)) {
        work_msaa = g_work_msaa_texture.texture;
    }

    // 6. The scene in ranges.
    const Present present{cb, extra_present, rw, rh, sampled_scene, work_msaa, samples > 1, up};
    RecordScene(present, st);

    // 7. The screen mirror (main present).
    if (!extra_present && sampled_scene) RefreshScreenMirror(cb, sampled_scene, mirror_refreshed);

    // 8 to 10. Presentation, menus and overlay, present pass.
    PresentScene(cb, scene, target, width, height, direct);
    // Drawn before the present pass, so menus and overlay are graded and encoded together with the
    // picture.
    DrawUiLayers(cb, target, width, height);
    if (use_output) RecordPresentPass(cb, swapchain, width, height);
    Vantor_ProfilerEndPhase(VANTOR_PHASE_RRECORD, phase);
}

// The next present makes the textures it needs again through EnsureKept.
void ReleasePassTargets() {
    ReleaseKept(g_output_texture);
    ReleaseKept(g_scene_texture);
    ReleaseMultisampledTargets();
}

// Separate from the full release, so multisampling memory can be given back while the scene and
// output textures stay.
void ReleaseMultisampledTargets() {
    ReleaseKept(g_msaa_color_texture);
    ReleaseKept(g_work_msaa_texture);
}

}  // namespace VantorRenderer

namespace VantorRendererTest {

int MultisampledTargetsHeld() {
    using namespace VantorRenderer;
    // From 0 to 2; the work frame texture counts only after a multisampled main present with a
    // work frame.
    return (g_msaa_color_texture.texture ? 1 : 0) + (g_work_msaa_texture.texture ? 1 : 0);
}

// Holds until set again, and shows from the next scene pass that clears.
void SetSceneClearColour(float r, float g, float b, float a) { VantorRenderer::g_scene_clear = {r, g, b, a}; }

}  // namespace VantorRendererTest
