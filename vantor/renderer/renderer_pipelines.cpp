// Graphics pipelines: the draw pipelines kept in one cache slot per key and
// sample count (built ahead for the common states, on first use for the
// rest, each failure remembered), the vertex layouts they share, and the
// special pipelines: present, room glow, shadow casters and receivers, the
// viewfinder surround and the depth-only visibility variants.
#include <time.h>

#include <cstring>

#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

namespace {

// Filled by LookUp alone, one slot per normalised key and sample count. Pipelines of an earlier
// sample count stay here when the setting changes, so switching back finds them again. The cache
// owns its entries, and callers only borrow them.
SDL_GPUGraphicsPipeline* g_pipeline_cache[kPipelineSlots] = {};
// Set to 1 when a build for the slot fails, so that LookUp goes straight to its fallback on later
// draws instead of creating the same pipeline again each time.
uint8_t g_pipeline_failed[kPipelineSlots] = {};
// When set, it replaces CreatePipelineVariant for draw cache misses only; the special pipelines do
// not go through it.
PipelineBuilder g_pipeline_builder = nullptr;  // tests only

// The swapchain format that the present pipeline was built for. A pipeline is tied to the format
// of its colour target, so a different swapchain format forces a rebuild.
SDL_GPUTextureFormat g_present_pipeline_format = SDL_GPU_TEXTUREFORMAT_INVALID;
// The last format whose present pipeline failed. INVALID means none so far, and it can never match
// by accident because EnsurePresentPipeline turns away an INVALID swapchain format before
// comparing.
SDL_GPUTextureFormat g_present_failed_format = SDL_GPU_TEXTUREFORMAT_INVALID;
// Shared by the present pipeline and both room glow pipelines. Whichever is needed first loads it,
// and it stays loaded until ReleasePipelines.
SDL_GPUShader* g_present_vertex_shader = nullptr;
SDL_GPUShader* g_present_fragment_shader = nullptr;
bool g_room_glow_failed = false;
SDL_GPUShader* g_room_glow_shaders[2] = {nullptr, nullptr};

// Indexed by SampleCountIndex, then by layout. A row is filled in layout order, and its last entry
// tells whether the row is complete.
SDL_GPUGraphicsPipeline* g_shadow_receiver_pipelines[4][3] = {};
bool g_shadow_receiver_failed[4] = {};
// Indexed by SampleCountIndex, like the failure flags beside it, so a failure at one sample count
// leaves the others usable.
SDL_GPUGraphicsPipeline* g_finder_pipelines[4] = {};
bool g_finder_failed[4] = {};
// Indexed by layout, transformed (0 or 1) and depth comparison. There is no sample count index
// because these are built single-sampled.
SDL_GPUGraphicsPipeline* g_visibility_pipelines[3][2][4] = {};
bool g_visibility_failed[3][2][4] = {};

// Vertex input of a pipeline layout; `lit_attribute` adds the fourth
// attribute of lit cached meshes.
struct VertexLayout {
    SDL_GPUVertexBufferDescription buffers[2];
    SDL_GPUVertexAttribute attributes[4];
    // Points into the two arrays above. A copied VertexLayout would still point at the original's
    // arrays, so fill it in place and keep it alive until the pipeline has been created.
    SDL_GPUVertexInputState state;
};

// Writes the buffers and attributes of one layout and points the state at them. Each attribute is
// a FLOAT4, 16 bytes, which is where all strides and offsets come from: a streamed vertex holds
// three of them in one buffer, 3 * 16 = 48 bytes, at offsets 0, 16 and 32. The numbers must agree
// with the code that fills the vertex buffers and with the inputs of the shaders.
void DescribeLayout(MeshPipelineLayout layout, bool lit_attribute, VertexLayout* out) {
    *out = VertexLayout{};
    auto buffer = [&](uint32_t slot, uint32_t pitch) {
        out->buffers[slot] = {slot, pitch, SDL_GPU_VERTEXINPUTRATE_VERTEX, 0};
    };
    auto attribute = [&](uint32_t location, uint32_t slot, uint32_t offset) {
        out->attributes[location] = {location, slot, SDL_GPU_VERTEXELEMENTFORMAT_FLOAT4, offset};
    };
    // The defaults fit the streamed layout; the other cases raise the counts where they use more.
    // Only the counted entries are read, the rest stay zeroed.
    uint32_t buffers = 1, attributes = 3;
    switch (layout) {
        case kLayoutStreamed:
            buffer(0, 48);
            attribute(0, 0, 0);
            attribute(1, 0, 16);
            attribute(2, 0, 32);
            break;
        case kLayoutCached:
            // Attribute 1 has a buffer of its own with a 16 byte stride, so it can be replaced
            // without touching the 48 byte vertices in buffer 0.
            buffer(0, 48);
            buffer(1, 16);
            buffers = 2;
            attribute(0, 0, 0);
            attribute(1, 1, 0);
            attribute(2, 0, 16);
            // The stride is 48 either way. An unlit pipeline skips the bytes from 32 to 47, so the
            // same vertex buffer serves lit and unlit draws.
            if (lit_attribute) {
                attribute(3, 0, 32);
                attributes = 4;
            }
            break;
        case kLayoutAnimated:
            // Here the split is the other way round: attribute 0 is alone in buffer 0, while
            // attributes 1 and 2 are interleaved in buffer 1 at offsets 0 and 16 of a 32 byte
            // stride.
            buffer(0, 16);
            buffer(1, 32);
            buffers = 2;
            attribute(0, 0, 0);
            attribute(1, 1, 0);
            attribute(2, 1, 16);
            break;
    }
    out->state.vertex_buffer_descriptions = out->buffers;
    out->state.num_vertex_buffers = buffers;
    out->state.vertex_attributes = out->attributes;
    out->state.num_vertex_attributes = attributes;
}

// Translates a blend equation into SDL's state, replacing whatever the state held. The colour
// operation comes from the equation, but alpha is always combined by addition.
void SetBlend(SDL_GPUColorTargetBlendState* state, const BlendEquation& equation) {
    *state = SDL_GPUColorTargetBlendState{};
    state->enable_blend = equation.enabled;
    state->src_color_blendfactor = equation.colour_source;
    state->dst_color_blendfactor = equation.colour_destination;
    state->color_blend_op = equation.colour_op;
    state->src_alpha_blendfactor = equation.alpha_source;
    state->dst_alpha_blendfactor = equation.alpha_destination;
    state->alpha_blend_op = SDL_GPU_BLENDOP_ADD;
    if (!equation.enabled) {
        // Depth only: no colour channel is written.
        state->enable_color_write_mask = true;
        // SDL looks at this mask only when the enable flag above is set. With the flag off, as for
        // an enabled equation, all four channels are written.
        state->color_write_mask = 0;
    }
}

// Maps the numeric depth test to SDL. The value 2 and anything outside 0 to 3 become
// GREATER_OR_EQUAL. Larger depth values win under these tests, so depth has to grow towards the
// viewer.
SDL_GPUCompareOp CompareOp(int32_t compare) {
    switch (compare) {
        case 0: return SDL_GPU_COMPAREOP_NEVER;
        case 1: return SDL_GPU_COMPAREOP_ALWAYS;
        case 3: return SDL_GPU_COMPAREOP_GREATER;
        default: return SDL_GPU_COMPAREOP_GREATER_OR_EQUAL;
    }
}

// What every pipeline here shares: filled triangle lists with depth
// clipping into one colour target (none when `colour` is null). The
// vertex input (null: none) and the colour description stay the caller's.
SDL_GPUGraphicsPipelineCreateInfo TriangleListInfo(SDL_GPUShader* vertex, SDL_GPUShader* fragment,
                                                   const VertexLayout* input, SDL_GPUCullMode cull,
                                                   SDL_GPUFrontFace front, int samples,
                                                   const SDL_GPUColorTargetDescription* colour) {
    // The result keeps the `colour` pointer and the array pointers inside `input`, so both must
    // outlive the BuildGraphicsPipeline call. Depth is left off and without a target until
    // AttachDepth is called.
    SDL_GPUGraphicsPipelineCreateInfo info{};
    info.vertex_shader = vertex;
    info.fragment_shader = fragment;
    // Without an input the state stays zeroed and no vertex buffer is read, so the vertex shader
    // has to produce its positions by itself.
    if (input) info.vertex_input_state = input->state;
    info.primitive_type = SDL_GPU_PRIMITIVETYPE_TRIANGLELIST;
    info.rasterizer_state.fill_mode = SDL_GPU_FILLMODE_FILL;
    info.rasterizer_state.cull_mode = cull;
    info.rasterizer_state.front_face = front;
    info.rasterizer_state.enable_depth_clip = true;
    info.multisample_state.sample_count = MsaaSampleCount(samples);
    info.target_info.color_target_descriptions = colour;
    info.target_info.num_color_targets = colour ? 1 : 0;
    return info;
}

// Scene pipelines test against the renderer's depth target.
void AttachDepth(SDL_GPUGraphicsPipelineCreateInfo* info, bool test, SDL_GPUCompareOp compare, bool write) {
    info->depth_stencil_state.enable_depth_test = test;
    info->depth_stencil_state.compare_op = compare;
    info->depth_stencil_state.enable_depth_write = write;
    info->target_info.depth_stencil_format = g_renderer.device.depth_format;
    info->target_info.has_depth_stencil_target = true;
}

// A pipeline without vertex input drawing one full-target triangle into a
// colour target of `format`.
SDL_GPUGraphicsPipeline* CreateFullTargetPipeline(SDL_GPUShader* vertex, SDL_GPUShader* fragment,
                                                  SDL_GPUTextureFormat format) {
    // Only the format is set. The zeroed blend state means no blending and no write mask, so the
    // triangle overwrites the target. It is single-sampled and has no depth target, and the pass
    // that uses it must match that.
    SDL_GPUColorTargetDescription colour{};
    colour.format = format;
    const SDL_GPUGraphicsPipelineCreateInfo info = TriangleListInfo(
        vertex, fragment, nullptr, SDL_GPU_CULLMODE_NONE, SDL_GPU_FRONTFACE_COUNTER_CLOCKWISE, 1, &colour);
    return BuildGraphicsPipeline(g_renderer.device.gpu, &info);
}

// The single way from a cache miss to a build. `samples` is passed on apart from the key, since
// the key does not hold it, and the depth-only switch is always off here.
bool BuildPipeline(SDL_GPUGraphicsPipeline** out, const PipelineKey& key, int samples) {
    if (g_pipeline_builder) return g_pipeline_builder(out, key, samples);
    return CreatePipelineVariant(out, key.transformed, key.depth_test, static_cast<GsDepthCompare>(key.compare),
                                 key.depth_write, key.wireframe, static_cast<GsBlendMode>(key.blend),
                                 static_cast<MeshPipelineLayout>(key.layout), key.fragment_lit, samples, false,
                                 key.mirror_winding);
}

// Returns the cached pipeline, builds it on the first request, or falls back to plain alpha
// blending. For example, a failed kBlendBrighten key without depth write is marked as failed and
// retried as kBlendNormal with depth write. Later lookups of the same key skip the build and go
// directly to that fallback slot. The fallback is not copied into the failed slot, so each
// pipeline has one owner and is released once.
SDL_GPUGraphicsPipeline* LookUp(PipelineKey key) {
    // Must come before the slot is computed, so that keys which normalise to the same value share
    // one slot and one build.
    key = NormalisePipelineKey(key);
    const size_t slot = PipelineSlot(key, g_renderer.device.pipeline_sample_count);
    if (g_pipeline_cache[slot]) return g_pipeline_cache[slot];
    if (!g_pipeline_failed[slot]) {
        SDL_GPUGraphicsPipeline* made = nullptr;
        if (BuildPipeline(&made, key, g_renderer.device.pipeline_sample_count) && made) {
            g_pipeline_cache[slot] = made;
            return made;
        }
        g_pipeline_failed[slot] = 1;
        g_pipeline_cache[slot] = nullptr;
    }
    // A broken variant degrades to plain alpha blending rather than to
    // nothing; plain alpha blending itself has nothing to fall back to.
    if (key.blend == kBlendNormal && key.depth_write) return nullptr;
    // Layout, transform, depth test, comparison, wireframe and lighting are kept, so the fallback
    // still accepts the vertex buffers bound for the original draw.
    key.blend = kBlendNormal;
    key.depth_write = true;
    key.mirror_winding = false;
    return LookUp(key);
}

// Only gathers the arguments. LookUp and CreatePipelineVariant normalise the key themselves.
PipelineKey Key(MeshPipelineLayout layout, bool transformed, bool depth_test, GsDepthCompare compare,
                bool depth_write, bool wireframe, GsBlendMode blend, bool lit, bool mirror) {
    PipelineKey key;
    key.layout = layout;
    key.transformed = transformed;
    key.depth_test = depth_test;
    key.compare = compare;
    key.depth_write = depth_write;
    key.wireframe = wireframe;
    key.blend = blend;
    key.fragment_lit = lit;
    key.mirror_winding = mirror;
    return key;
}

// SDL needs the device to release a pipeline, so once the device pointer is gone the handle is
// merely cleared. Release pipelines before dropping the device. Clearing the pointer makes a
// second call do nothing.
void Release(SDL_GPUGraphicsPipeline** pipeline) {
    if (*pipeline && g_renderer.device.gpu) SDL_ReleaseGPUGraphicsPipeline(g_renderer.device.gpu, *pipeline);
    *pipeline = nullptr;
}

void ReleaseShader(SDL_GPUShader** shader) {
    if (*shader && g_renderer.device.gpu) SDL_ReleaseGPUShader(g_renderer.device.gpu, *shader);
    *shader = nullptr;
}

// CPU time used by the calling thread, in nanoseconds: 2 s and 500 ns give 2000000500. Time spent
// waiting, or in a driver's other threads, is not counted. Returns 0 when the clock cannot be
// read.
uint64_t ThreadCpuNs() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
    return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

}  // namespace

// The pipelines in this file are all created through here, which is what makes the figures of
// ReportPipelineBuilds complete for them. The build count goes up whether or not SDL returns a
// pipeline; the caller checks for null and logs.
SDL_GPUGraphicsPipeline* BuildGraphicsPipeline(SDL_GPUDevice* gpu, const SDL_GPUGraphicsPipelineCreateInfo* info) {
    const uint64_t begun = ThreadCpuNs();
    SDL_GPUGraphicsPipeline* made = SDL_CreateGPUGraphicsPipeline(gpu, info);
    Statistics& stats = g_renderer.stats;
    stats.pipeline_build_cpu_ns += ThreadCpuNs() - begun;
    stats.pipelines_built += 1;
    return made;
}

// Logs what was built since the last report, next to the running totals, and stays silent when
// nothing was. With 40 built and 10 already reported it prints 30, then 40 in all. Times are kept
// in nanoseconds, and dividing by 1e6 gives milliseconds.
void ReportPipelineBuilds() {
    Statistics& stats = g_renderer.stats;
    if (stats.pipelines_built == stats.pipelines_reported) return;
    SDL_Log("Vantor SDL_GPU: %u pipelines built in %.1f ms of CPU (%u in all, %.1f ms)",
            stats.pipelines_built - stats.pipelines_reported,
            double(stats.pipeline_build_cpu_ns - stats.pipeline_reported_cpu_ns) / 1e6, stats.pipelines_built,
            double(stats.pipeline_build_cpu_ns) / 1e6);
    // Moves the baseline up to the present totals, so the next report covers only later builds.
    stats.pipelines_reported = stats.pipelines_built;
    stats.pipeline_reported_cpu_ns = stats.pipeline_build_cpu_ns;
}

// Builds one pipeline without caching it; the caller owns the result. `*out` is cleared first, so
// it is null after every failure, which lets VisibilityPipeline pass its cache entry directly.
// `depth_only` drops the colour target, while the fragment shader is still bound.
bool CreatePipelineVariant(SDL_GPUGraphicsPipeline** out, bool transformed, bool depth_test, GsDepthCompare compare,
                           bool depth_write, bool wireframe, GsBlendMode blend, MeshPipelineLayout layout,
                           bool fragment_lit, int sample_count, bool depth_only, bool mirror_winding) {
    *out = nullptr;
    if (!g_renderer.device.gpu) return false;
    PipelineKey key = Key(layout, transformed, depth_test, compare, depth_write, wireframe, blend, fragment_lit,
                          mirror_winding);
    // The shaders, the layout and the blend state below are all taken from the normalised key.
    // Reading the raw arguments instead could pair a shader with a vertex layout it does not
    // expect.
    key = NormalisePipelineKey(key);
    const PipelineShaderNames names = PipelineShaders(key);
    SDL_GPUShader* vertex = CachedPipelineShader(names.vertex, SDL_GPU_SHADERSTAGE_VERTEX);
    SDL_GPUShader* fragment = CachedPipelineShader(names.fragment, SDL_GPU_SHADERSTAGE_FRAGMENT);
    if (!vertex || !fragment) return false;

    VertexLayout input;
    DescribeLayout(static_cast<MeshPipelineLayout>(key.layout), key.fragment_lit, &input);
    SDL_GPUColorTargetDescription colour{};
    colour.format = g_renderer.device.scene_format;
    SetBlend(&colour.blend_state, BlendForMode(key.blend));
    // Back faces are culled only in depth tested draws that are transformed or animated. Other
    // draws, such as untransformed ones in the streamed layout, show both sides, so their winding
    // does not matter.
    const bool cull = key.depth_test && (key.transformed || key.layout == kLayoutAnimated);
    // Mirroring geometry reverses the order of its triangles' corners. Swapping the front face
    // keeps the culling on the same side of the surface.
    SDL_GPUGraphicsPipelineCreateInfo info = TriangleListInfo(
        vertex, fragment, &input, cull ? SDL_GPU_CULLMODE_BACK : SDL_GPU_CULLMODE_NONE,
        key.mirror_winding ? SDL_GPU_FRONTFACE_CLOCKWISE : SDL_GPU_FRONTFACE_COUNTER_CLOCKWISE, sample_count,
        depth_only ? nullptr : &colour);
    if (key.wireframe) info.rasterizer_state.fill_mode = SDL_GPU_FILLMODE_LINE;
    // Depth is written only together with the test; a key that asks for the write alone gets
    // neither.
    AttachDepth(&info, key.depth_test, CompareOp(key.compare), key.depth_test && key.depth_write);
    *out = BuildGraphicsPipeline(g_renderer.device.gpu, &info);
    if (!*out) {
        LogGpuFailure("SDL_CreateGPUGraphicsPipeline");
        return false;
    }
    return true;
}

// The result belongs to the cache and stays valid until the cache is emptied; do not release it.
// It may be the plain alpha fallback instead of the requested state, and it is null when that
// fails too, so check it before binding.
SDL_GPUGraphicsPipeline* GetPipeline(MeshPipelineLayout layout, bool transformed, bool depth_test,
                                     GsDepthCompare compare, bool depth_write, bool wireframe, GsBlendMode blend,
                                     bool fragment_lit, bool mirror_winding) {
    return LookUp(Key(layout, transformed, depth_test, compare, depth_write, wireframe, blend, fragment_lit,
                      mirror_winding));
}

// Fills the draw cache ahead of time, so these states do not cause a build in the middle of a
// frame. It uses the current pipeline sample count, which therefore has to be set before the call.
// On false, the pipelines already made remain in the cache for ReleasePipelines.
bool CreatePipelines() {
    // The states every frame uses: plain alpha blending of each layout,
    // transformed or not, with and without depth test and wireframe. These
    // must exist.
    for (bool transformed : {false, true}) {
        for (bool depth : {false, true}) {
            for (bool wireframe : {false, true}) {
                for (bool lit : {false, true}) {
                    // Lighting is requested only for transformed vertices. That leaves 4 streamed
                    // lookups untransformed and 8 transformed, 12 in all.
                    if (lit && !transformed) continue;
                    if (!GetPipeline(kLayoutStreamed, transformed, depth, kDepthGequal, true, wireframe, kBlendNormal,
                                     lit, false)) {
                        return false;
                    }
                }
            }
        }
    }
    for (bool depth : {false, true}) {
        for (bool wireframe : {false, true}) {
            if (!GetPipeline(kLayoutCached, true, depth, kDepthGequal, true, wireframe, kBlendNormal, false, false) ||
                !GetPipeline(kLayoutCached, true, depth, kDepthGequal, true, wireframe, kBlendNormal, true, false) ||
                !GetPipeline(kLayoutAnimated, true, depth, kDepthGequal, true, wireframe, kBlendNormal, false,
                             false)) {
                return false;
            }
        }
    }
    // The blend modes the game draws with every frame; a failure here falls
    // back like any lookup.
    struct Kind {
        MeshPipelineLayout layout;
        bool transformed;
        bool lit;
    };
    // The combinations of layout, transform and lighting that the loops above also use, each now
    // paired with every blend mode from kBlendNormal to kBlendBrighten.
    const Kind kinds[] = {{kLayoutStreamed, false, false}, {kLayoutStreamed, true, false}, {kLayoutStreamed, true, true},
                          {kLayoutCached, true, false},    {kLayoutCached, true, true},    {kLayoutAnimated, true, false}};
    for (const Kind& kind : kinds) {
        for (int blend = kBlendNormal; blend <= kBlendBrighten; ++blend) {
            const GsBlendMode mode = static_cast<GsBlendMode>(blend);
            // Three depth states per mode: no test, test without write, and test with write.
            // States already built above are found in the cache and cost no second build. The
            // results are ignored because LookUp has stored both the pipelines and the failures.
            GetPipeline(kind.layout, kind.transformed, false, kDepthGequal, true, false, mode, kind.lit, false);
            GetPipeline(kind.layout, kind.transformed, true, kDepthGequal, false, false, mode, kind.lit, false);
            GetPipeline(kind.layout, kind.transformed, true, kDepthGequal, true, false, mode, kind.lit, false);
        }
    }
    return true;
}

// Call this before presenting. It is cheap while the swapchain format stays the same, rebuilds
// when the format changes, and returns false when there is nothing to present with.
bool EnsurePresentPipeline() {
    DeviceState& device = g_renderer.device;
    if (!device.gpu || device.swapchain_format == SDL_GPU_TEXTUREFORMAT_INVALID) return false;
    // The pointer has to be tested along with the format, since ReleasePipelines clears the
    // pointer but leaves the remembered format as it was.
    if (g_renderer.pipelines.present && g_present_pipeline_format == device.swapchain_format) return true;
    // Stops a failing format from being built and logged again on each call. A different format
    // still gets its own attempt.
    if (g_present_failed_format == device.swapchain_format) return false;
    Release(&g_renderer.pipelines.present);
    g_present_pipeline_format = SDL_GPU_TEXTUREFORMAT_INVALID;
    if (!g_present_vertex_shader) g_present_vertex_shader = LoadShader("present.vert", SDL_GPU_SHADERSTAGE_VERTEX, 0, 0);
    if (!g_present_fragment_shader) {
        g_present_fragment_shader = LoadShader("present.frag", SDL_GPU_SHADERSTAGE_FRAGMENT, 1, 1);
    }
    // A missing shader leaves the pipeline null, so load failures and creation failures share the
    // handling below.
    if (g_present_vertex_shader && g_present_fragment_shader) {
        g_renderer.pipelines.present =
            CreateFullTargetPipeline(g_present_vertex_shader, g_present_fragment_shader, device.swapchain_format);
    }
    if (!g_renderer.pipelines.present) {
        LogGpuFailure("SDL_CreateGPUGraphicsPipeline(present)");
        g_present_failed_format = device.swapchain_format;
        return false;
    }
    g_present_pipeline_format = device.swapchain_format;
    return true;
}

// Both pipelines are needed, so the result is true only when both exist. A missing device or scene
// format returns false without setting the failure flag, and a later call tries again; a failed
// load or build is final.
bool EnsureRoomGlowPipelines() {
    if (g_renderer.pipelines.room_glow_prefilter && g_renderer.pipelines.room_glow_blur) return true;
    if (g_room_glow_failed || !g_renderer.device.gpu ||
        g_renderer.device.scene_format == SDL_GPU_TEXTUREFORMAT_INVALID) {
        return false;
    }
    if (!g_present_vertex_shader) g_present_vertex_shader = LoadShader("present.vert", SDL_GPU_SHADERSTAGE_VERTEX, 0, 0);
    const char* names[2] = {"room_glow_prefilter.frag", "room_glow_blur.frag"};
    for (int i = 0; i < 2; ++i) {
        if (!g_room_glow_shaders[i]) g_room_glow_shaders[i] = LoadShader(names[i], SDL_GPU_SHADERSTAGE_FRAGMENT, 1, 1);
    }
    if (!g_present_vertex_shader || !g_room_glow_shaders[0] || !g_room_glow_shaders[1]) {
        SDL_Log("Vantor: the room glow's shaders could not be loaded; the glow is off for this session.");
        g_room_glow_failed = true;
        return false;
    }
    // Each pipeline is built only if it is missing, so one that already exists is neither replaced
    // nor leaked.
    if (!g_renderer.pipelines.room_glow_prefilter) {
        g_renderer.pipelines.room_glow_prefilter =
            CreateFullTargetPipeline(g_present_vertex_shader, g_room_glow_shaders[0], g_renderer.device.scene_format);
    }
    if (!g_renderer.pipelines.room_glow_blur) {
        g_renderer.pipelines.room_glow_blur =
            CreateFullTargetPipeline(g_present_vertex_shader, g_room_glow_shaders[1], g_renderer.device.scene_format);
    }
    if (!g_renderer.pipelines.room_glow_prefilter || !g_renderer.pipelines.room_glow_blur) {
        LogGpuFailure("SDL_CreateGPUGraphicsPipeline(room glow)");
        g_room_glow_failed = true;
        return false;
    }
    return true;
}

// Builds either half of the shadow drawing. Casters are single-sampled, without depth target,
// blending or culling. Receivers follow the scene's sample count, blend over it and cull back
// faces. The device must exist. If a shader is missing, `*out` is left untouched.
bool CreateShadowPipeline(SDL_GPUGraphicsPipeline** out, MeshPipelineLayout layout, const char* vertex,
                          const char* fragment, bool receiver, int sample_count) {
    SDL_GPUShader* vs = CachedPipelineShader(vertex, SDL_GPU_SHADERSTAGE_VERTEX);
    SDL_GPUShader* fs = CachedPipelineShader(fragment, SDL_GPU_SHADERSTAGE_FRAGMENT);
    if (!vs || !fs) return false;

    VertexLayout input;
    DescribeLayout(layout, false, &input);
    SDL_GPUColorTargetDescription colour{};
    colour.format = g_renderer.device.scene_format;
    if (receiver) SetBlend(&colour.blend_state, BlendForMode(kBlendNormal));
    // Casters fill their atlas tile; receivers darken the scene where the
    // surface was drawn.
    SDL_GPUGraphicsPipelineCreateInfo info =
        TriangleListInfo(vs, fs, &input, receiver ? SDL_GPU_CULLMODE_BACK : SDL_GPU_CULLMODE_NONE,
                         SDL_GPU_FRONTFACE_COUNTER_CLOCKWISE, receiver ? sample_count : 1, &colour);
    // The surface is already in the depth buffer when its shadow is drawn over it. The equal part
    // of the test lets the same depth pass again, and with the write off the stored depth stays as
    // it was.
    if (receiver) AttachDepth(&info, true, SDL_GPU_COMPAREOP_GREATER_OR_EQUAL, false);
    *out = BuildGraphicsPipeline(g_renderer.device.gpu, &info);
    if (!*out) {
        LogGpuFailure("SDL_CreateGPUGraphicsPipeline(shadow)");
        return false;
    }
    return true;
}

// Returns the receiver pipeline for a layout at the current sample count, building all three
// layouts on first use. `layout` is used as an index unchecked, so it must be one of the three.
// Null means that no receiver can be drawn.
SDL_GPUGraphicsPipeline* ShadowReceiverPipeline(MeshPipelineLayout layout) {
    const int index = SampleCountIndex(g_renderer.device.pipeline_sample_count);
    if (!g_renderer.device.gpu || !g_renderer.device.shadow_texture || g_shadow_receiver_failed[index]) return nullptr;
    SDL_GPUGraphicsPipeline** row = g_shadow_receiver_pipelines[index];
    // The loop below runs in layout order and stops at the first failure, so an animated entry
    // implies that the two before it exist.
    if (!row[kLayoutAnimated]) {
        for (int l = kLayoutStreamed; l <= kLayoutAnimated; ++l) {
            if (row[l]) continue;
            if (!CreateShadowPipeline(&row[l], static_cast<MeshPipelineLayout>(l), "shadow_receiver.vert",
                                      "shadow_receiver.frag", true, g_renderer.device.pipeline_sample_count)) {
                // One failure turns off receivers for all layouts at this sample count. Entries
                // built before it stay in the row and are released with the rest.
                g_shadow_receiver_failed[index] = true;
                return nullptr;
            }
        }
    }
    return row[layout];
}

// Built on first use for each sample count. It uses the streamed vertex layout, so the surround is
// drawn from the same kind of vertices as other streamed draws.
SDL_GPUGraphicsPipeline* FinderMaskPipeline() {
    const int index = SampleCountIndex(g_renderer.device.pipeline_sample_count);
    if (g_finder_pipelines[index]) return g_finder_pipelines[index];
    if (g_finder_failed[index] || !g_renderer.device.gpu) return nullptr;
    SDL_GPUShader* vertex = CachedPipelineShader("sprite.vert", SDL_GPU_SHADERSTAGE_VERTEX);
    SDL_GPUShader* fragment = CachedPipelineShader("finder_mask.frag", SDL_GPU_SHADERSTAGE_FRAGMENT);
    if (!vertex || !fragment) {
        SDL_Log("Vantor: the viewfinder surround is disabled -- finder_mask.frag could not be loaded.");
        g_finder_failed[index] = true;
        return nullptr;
    }
    VertexLayout input;
    DescribeLayout(kLayoutStreamed, false, &input);
    SDL_GPUColorTargetDescription colour{};
    colour.format = g_renderer.device.scene_format;
    // Colour is blended by source alpha, but the target's alpha is replaced by the source's. Black
    // at alpha 0.25 over a colour of 0.8 leaves 0.8 * 0.75 = 0.6, and the stored alpha becomes
    // 0.25.
    SetBlend(&colour.blend_state, {true, SDL_GPU_BLENDFACTOR_SRC_ALPHA, SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                   SDL_GPU_BLENDOP_ADD, SDL_GPU_BLENDFACTOR_ONE, SDL_GPU_BLENDFACTOR_ZERO});
    SDL_GPUGraphicsPipelineCreateInfo info =
        TriangleListInfo(vertex, fragment, &input, SDL_GPU_CULLMODE_NONE, SDL_GPU_FRONTFACE_COUNTER_CLOCKWISE,
                         g_renderer.device.pipeline_sample_count, &colour);
    // The surround neither tests nor changes depth, so it covers whatever has been drawn. The
    // depth target is still declared to match the scene pass.
    AttachDepth(&info, false, SDL_GPU_COMPAREOP_ALWAYS, false);
    g_finder_pipelines[index] = BuildGraphicsPipeline(g_renderer.device.gpu, &info);
    if (!g_finder_pipelines[index]) {
        LogGpuFailure("SDL_CreateGPUGraphicsPipeline(finder mask)");
        g_finder_failed[index] = true;
    }
    return g_finder_pipelines[index];
}

// Returns a single-sampled pipeline that tests and writes depth but has no colour target, so its
// render pass must be single-sampled and without colour as well.
SDL_GPUGraphicsPipeline* VisibilityPipeline(MeshPipelineLayout layout, bool transformed, GsDepthCompare compare) {
    // The values index fixed arrays, so they are forced into range first: an unknown layout
    // becomes streamed and an unknown comparison becomes greater or equal.
    const int l = layout >= kLayoutStreamed && layout <= kLayoutAnimated ? layout : kLayoutStreamed;
    const int t = transformed ? 1 : 0;
    const int c = compare >= kDepthNever && compare <= kDepthGreater ? compare : kDepthGequal;
    if (g_visibility_pipelines[l][t][c]) return g_visibility_pipelines[l][t][c];
    if (g_visibility_failed[l][t][c]) return nullptr;
    if (!CreatePipelineVariant(&g_visibility_pipelines[l][t][c], transformed, true, static_cast<GsDepthCompare>(c),
                               true, false, kBlendNormal, static_cast<MeshPipelineLayout>(l), false, 1, true, false)) {
        g_visibility_failed[l][t][c] = true;
        // A single failed variant switches the support flag off for visibility as a whole, not
        // just for this combination.
        g_renderer.visibility.supported = false;
        return nullptr;
    }
    return g_visibility_pipelines[l][t][c];
}

// Releases the pipelines and the shaders held here. Call it while the device still exists, because
// Release only clears pointers without one. The shadow casters are kept in g_renderer but are
// released here too.
void ReleasePipelines() {
    for (SDL_GPUGraphicsPipeline*& pipeline : g_pipeline_cache) Release(&pipeline);
    // Gives failed draw states a fresh attempt when the cache is filled again.
    std::memset(g_pipeline_failed, 0, sizeof g_pipeline_failed);
    for (SDL_GPUGraphicsPipeline*& pipeline : g_renderer.pipelines.shadow_casters) Release(&pipeline);
    for (auto& row : g_shadow_receiver_pipelines) {
        for (SDL_GPUGraphicsPipeline*& pipeline : row) Release(&pipeline);
    }
    for (SDL_GPUGraphicsPipeline*& pipeline : g_finder_pipelines) Release(&pipeline);
    for (auto& layout : g_visibility_pipelines) {
        for (auto& row : layout) {
            for (SDL_GPUGraphicsPipeline*& pipeline : row) Release(&pipeline);
        }
    }
    Release(&g_renderer.pipelines.present);
    Release(&g_renderer.pipelines.room_glow_prefilter);
    Release(&g_renderer.pipelines.room_glow_blur);
    ReleaseShader(&g_present_vertex_shader);
    ReleaseShader(&g_present_fragment_shader);
    for (SDL_GPUShader*& shader : g_room_glow_shaders) ReleaseShader(&shader);
}

}  // namespace VantorRenderer

namespace VantorRendererTest {

// Installs a replacement builder, or restores the real one when given null. Pipelines and failures
// from the previous builder are dropped first, so every later lookup reaches the new one.
void SetPipelineBuilder(VantorRenderer::PipelineBuilder build) {
    using namespace VantorRenderer;
    if (g_renderer.device.gpu) {
        for (SDL_GPUGraphicsPipeline*& pipeline : g_pipeline_cache) Release(&pipeline);
    } else {
        // Without a device there is nothing to hand the entries back to, so they are simply
        // forgotten.
        std::memset(g_pipeline_cache, 0, sizeof g_pipeline_cache);
    }
    std::memset(g_pipeline_failed, 0, sizeof g_pipeline_failed);
    g_pipeline_builder = build;
}

}  // namespace VantorRendererTest
