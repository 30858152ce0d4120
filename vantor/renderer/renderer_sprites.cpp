// The sprite pass: executes a range of the frame's draw list inside a render
// pass its caller opened. Per command, in list order: whether it can be
// drawn here, its pipeline, blend constant and scissor, the shared uniform
// block and the light blocks, its texture and the shadow texture, its
// vertices and the draw. The list itself is never changed, so every present
// of a game frame can run it again.
#include <cstring>
#include <limits>

#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

namespace {

// Stands for no light block pushed yet. A real index is checked against its list's size first, so
// it cannot equal this value.
constexpr size_t kNone = std::numeric_limits<size_t>::max();

// What one call has bound and pushed so far.
struct PassState {
    SDL_GPUGraphicsPipeline* pipeline = nullptr;
    bool scissor_set = false;
    // True while vertex slot 0 holds the streamed vertex buffer. Mesh draws put their own buffers
    // there, so they clear it.
    bool stream_bound = false;
    size_t fragment_light = kNone;
    size_t vertex_light = kNone;
};

// Copies the bits unconverted, so the shader has to read this offset as an integer and not as a
// float.
void PutUint(size_t offset, uint32_t value) { std::memcpy(g_uniforms.bytes + offset, &value, sizeof value); }

void PutFloat(size_t offset, float value) { PutUniformFloats(offset, &value, 1); }

// The order matters: a resident command is settled first, whatever its mesh and animated flags
// say, and a command that is neither resident nor a mesh takes its vertices from the frame's
// stream.
MeshPipelineLayout LayoutOf(const DrawCommand& c) {
    if (c.resident) return kLayoutCached;
    if (c.mesh) return c.animated ? kLayoutAnimated : kLayoutCached;
    return kLayoutStreamed;
}

// The skipping rules that do not depend on pipelines.
bool Drawable(const DrawCommand& c, bool have_vertex_stream, bool have_mesh_colours, bool have_animated,
              bool depth_only) {
    if (c.shadow_caster) return false;  // casters go only into the shadow atlas
    if (c.resident) {
        if (!have_mesh_colours || !c.resident_mesh) return false;
    } else if (c.mesh) {
        if (!MeshCommandReady(c, have_mesh_colours, have_animated)) return false;
    } else if (!have_vertex_stream || !g_vertex_buffer) {
        return false;
    }
    // A receiver is worth drawing only when the atlas was filled and its own episode has casters.
    // The range check here is also what lets PutReceiverUniforms index the episodes without a
    // check of its own.
    if (c.shadow_receiver) {
        if (!g_renderer.shadows.valid || !g_renderer.device.shadow_texture || c.shadow_episode < 0 ||
            static_cast<size_t>(c.shadow_episode) >= g_renderer.shadows.episodes.size() ||
            !g_renderer.shadows.episodes[c.shadow_episode].has_casters) {
            return false;
        }
    }
    // A depth-only pass takes just the draws that both test and write depth; the others would
    // leave nothing right in the depth buffer for it.
    return !depth_only || (c.depth_test && c.depth_write);
}

SDL_GPUGraphicsPipeline* PipelineOf(const DrawCommand& c, bool depth_only) {
    const MeshPipelineLayout layout = LayoutOf(c);
    const bool transformed = c.mesh || c.mesh_transform;
    // The special cases come before the general pipeline and in this order: a depth-only pass
    // overrides the finder mask, and the mask overrides the receiver pipeline.
    if (depth_only) return VisibilityPipeline(layout, transformed, c.depth_compare);
    if (c.finder_mask) return FinderMaskPipeline();
    if (c.shadow_receiver) return ShadowReceiverPipeline(layout);
    // The no-depth debug view draws everything untested but the depth-only
    // reset of mirrors.
    const bool depth_test =
        g_renderer.settings.dbg_nodepth ? c.depth_test && c.blend_mode == kBlendDepthOnly : c.depth_test;
    return GetPipeline(layout, transformed, depth_test, c.depth_compare, c.depth_write,
                       g_renderer.settings.dbg_wireframe, c.blend_mode, c.fragment_lit, c.mirror_winding);
}

// What a shadow receiver needs of the episode it receives.
void PutReceiverUniforms(int32_t index) {
    const ShadowEpisode& e = g_renderer.shadows.episodes[static_cast<size_t>(index)];
    PutUniformFloats(384, e.light_view_projection, 16);
    PutFloat(804, e.strength);
    PutUniformFloats(1104, e.projector_plane, 4);
    PutUniformFloats(1120, e.projector_direction, 3);
    // Fills the fourth float after the three of the direction, 1120 + 12 = 1132, so the flag
    // shares their vec4-sized slot. The 1.0 at 1148 follows the viewer position in the same way.
    PutFloat(1132, e.projector_valid ? 1.0f : 0.0f);
    PutUniformFloats(1136, e.viewer_position, 3);
    PutFloat(1148, 1.0f);
    // Scale, then offset, of the episode's tile in a 4 by 4 atlas. Episode 6 gives column 6 % 4 =
    // 2 and row 6 / 4 = 1, so its offset is 0.5, 0.25. The 16 episodes allowed fill the grid
    // exactly.
    const float tile[4] = {0.25f, 0.25f, static_cast<float>(index % 4) * 0.25f, static_cast<float>(index / 4) * 0.25f};
    PutUniformFloats(656, tile, 4);
    // The second value is the width of one texel in the 2048 pixel wide atlas and must change with
    // the texture's size.
    const float sampling[2] = {static_cast<float>(g_renderer.settings.shadow_filter), 1.0f / 2048.0f};
    PutUniformFloats(1024, sampling, 2);
}

// The uniform block is shared and keeps its contents from draw to draw. A flag that one command
// sets must therefore be cleared for the next, which is why the zero branches below write too.
void PutDrawUniforms(const DrawCommand& c) {
    static const float kZeros[2] = {0.0f, 0.0f};
    if (c.mesh_transform) {
        PutUniformFloats(192, c.clip_matrix, 16);
        // The world matrix is written only for draws of these kinds; for the rest the block keeps
        // whatever matrix was there before.
        if (c.fragment_lit || c.animated || c.shadow_receiver) PutUniformFloats(0, c.world_matrix, 16);
    }
    PutUniformFloats(1008, c.alpha_test, 4);
    const float shape[2] = {g_renderer.settings.alpha_sharpen, g_renderer.settings.alpha_cutoff};
    PutUniformFloats(1072, shape, 2);
    PutUniformFloats(1080, kZeros, 2);
    PutFloat(1088, c.scene_depth ? 1.0f : 0.0f);
    float follow[16];
    // Overwrites the clip matrix written at offset 192 above, so this has to come after it. When
    // no follow matrix can be had, the command keeps its own matrix and the flag is 0.
    if (c.follow != kFollowNone && CommandFollowMatrix(c, follow)) {
        PutUniformFloats(192, follow, 16);
        PutFloat(1092, 1.0f);
    } else {
        PutFloat(1092, 0.0f);
    }
    PutUniformFloats(1096, kZeros, 2);
    if (c.finder_mask) PutUniformFloats(1040, &c.finder_params[0][0], 8);
    PutUniformFloats(624, g_renderer.gs.fog, 4);
    float fog_colour[4] = {g_renderer.gs.fog_color[0], g_renderer.gs.fog_color[1], g_renderer.gs.fog_color[2],
                           g_renderer.gs.fog_color[3]};
    if (!c.mesh_transform) fog_colour[3] = 0.0f;  // fog is for 3D geometry only
    PutUniformFloats(640, fog_colour, 4);
    const float texture_size[2] = {static_cast<float>(c.texture_width), static_cast<float>(c.texture_height)};
    PutUniformFloats(672, texture_size, 2);
    if (c.shadow_receiver) {
        PutReceiverUniforms(c.shadow_episode);
    } else {
        // Clears the filter and texel size that an earlier receiver may have left in the block.
        PutUniformFloats(1024, kZeros, 2);
    }
}

// Pushes the command's light blocks unless the same one was pushed last;
// false when an index lies beyond its list (the command is not drawn).
bool PushLightStates(const DrawCommand& c, SDL_GPUCommandBuffer* cmd, bool depth_only, PassState& state) {
    if (!depth_only && c.fragment_lit) {
        const size_t index = c.fragment_light_index;
        if (index >= g_fragment_light_states.size()) return false;
        // Pushed uniform data stays in force for later draws on the command buffer, so neighbours
        // with the same light index need only one push.
        if (index != state.fragment_light) {
            SDL_PushGPUFragmentUniformData(cmd, 1, &g_fragment_light_states[index], sizeof(VantorLightState));
            state.fragment_light = index;
        }
    }
    if (c.animated) {
        const size_t index = c.vertex_light_index;
        if (index >= g_vertex_light_states.size()) return false;
        if (index != state.vertex_light) {
            // Works on a copy because the stored block is used again by passes that do light.
            // Clearing bit 0 turns a word of 5 into 4 and leaves its other bits alone.
            VantorLightState block = g_vertex_light_states[index];
            if (depth_only) block.words[1] &= ~1u;  // depth needs no lighting
            SDL_PushGPUVertexUniformData(cmd, 1, &block, sizeof block);
            state.vertex_light = index;
        }
    }
    return true;
}

void SetScissor(SDL_GPURenderPass* pass, const ScissorBox& box, unsigned width, unsigned height, PassState& state) {
    if (box.use == ScissorUse::kRect) {
        const SDL_Rect rect{box.x, box.y, box.width, box.height};
        SDL_SetGPUScissor(pass, &rect);
        state.scissor_set = true;
    } else if (state.scissor_set) {
        const SDL_Rect full{0, 0, static_cast<int>(width), static_cast<int>(height)};
        SDL_SetGPUScissor(pass, &full);
        state.scissor_set = false;
    }
}

}  // namespace

bool MeshCommandReady(const DrawCommand& c, bool have_mesh_colours, bool have_animated) {
    // Animated meshes need the animated stream and the others the colour stream; without the right
    // one the second vertex binding would have no data.
    if (!(c.animated ? have_animated : have_mesh_colours) || !c.mesh_entry) return false;
    // An entry that is not resident counts only if its upload belongs to the current cache frame.
    return c.mesh_entry->resident || c.mesh_entry->upload_frame == g_mesh_cache_frame;
}

// Slot 0 gets the geometry shared through the cache and slot 1 this draw's own colours or animated
// vertices. False means a buffer was missing and nothing was bound or drawn.
bool DrawCachedMesh(SDL_GPURenderPass* pass, const DrawCommand& c) {
    const MeshCacheEntry& entry = *c.mesh_entry;
    SDL_GPUBuffer* second = c.animated ? g_animated_mesh_buffer : g_mesh_colour_buffer;
    if (!entry.vertex_buffer || !entry.index_buffer || !second) return false;
    // Turns element numbers into bytes: animated_first 10 starts at 320, colour_first 10 at 160.
    // The strides must match the vertex layouts of the pipelines.
    const uint32_t second_offset = c.animated ? c.animated_first * 32u : c.colour_first * 16u;
    const SDL_GPUBufferBinding buffers[2] = {{entry.vertex_buffer, entry.vertex_offset}, {second, second_offset}};
    SDL_BindGPUVertexBuffers(pass, 0, buffers, 2);
    const SDL_GPUBufferBinding indices{entry.index_buffer, entry.index_offset};
    SDL_BindGPUIndexBuffer(pass, &indices, SDL_GPU_INDEXELEMENTSIZE_32BIT);
    // The first index and vertex offset are 0 because the buffer bindings already carry the
    // entry's offsets.
    SDL_DrawGPUIndexedPrimitives(pass, entry.index_count, 1, 0, 0, 0);
    return true;
}

void DrawQueuedSprites(SDL_GPURenderPass* pass, SDL_GPUCommandBuffer* cmd, unsigned width, unsigned height,
                       bool have_vertex_stream, bool have_mesh_colours, bool have_animated, size_t first, size_t last,
                       bool depth_only) {
    const SDL_GPUViewport viewport{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f};
    SDL_SetGPUViewport(pass, &viewport);
    const float target[2] = {static_cast<float>(width), static_cast<float>(height)};
    PutUniformFloats(784, target, 2);
    PutUint(948, g_renderer.shadows.valid ? 1u : 0u);
    PutUint(952, g_renderer.settings.dbg_shadow_view ? 1u : 0u);
    int set = SamplerSetForActiveLevel(g_renderer.device.anisotropy_active);
    // One sampler is tried as a probe for the whole set; if it is missing, set 0 is used, which
    // the renderer's start requires.
    if (!GetSampler(set, SamplerIndex(true, true, true))) set = 0;
    if (first >= last) return;

    // Tracks bindings for this call alone, so the first draw that needs a pipeline, stream or
    // light block sets it afresh.
    PassState state;
    for (size_t i = first; i < last; ++i) {
        const DrawCommand& c = g_draws[i];
        if (!Drawable(c, have_vertex_stream, have_mesh_colours, have_animated, depth_only)) continue;
        double shift[2];
        // The shift is filled in only when AnchorStep succeeds; otherwise null is passed on and
        // the scissor stays where it was recorded.
        const bool shifted =
            c.scissor_anchored && AnchorStep(c.scissor_anchor, c.scissor_anchor_camera, &shift[0], &shift[1]);
        const ScissorBox box = ConvertScissor(c.scissor, c.screen_2d, g_view_extend_x, g_view_extend_y,
                                              shifted ? shift : nullptr, width, height);
        if (box.use == ScissorUse::kNothing) continue;  // a rectangle that admits nothing
        SDL_GPUGraphicsPipeline* pipeline = PipelineOf(c, depth_only);
        if (!pipeline) continue;
        if (pipeline != state.pipeline) {
            SDL_BindGPUGraphicsPipeline(pass, pipeline);
            state.pipeline = pipeline;
        }
        if (c.blend_mode == kBlendConstant && !depth_only) {
            const SDL_FColor k{c.blend_constant, c.blend_constant, c.blend_constant, c.blend_constant};
            SDL_SetGPUBlendConstants(pass, k);
        }
        SetScissor(pass, box, width, height, state);
        PutDrawUniforms(c);
        // SDL copies the block at each push, so the next command can rewrite g_uniforms without
        // touching draws already recorded.
        SDL_PushGPUVertexUniformData(cmd, 0, g_uniforms.bytes, sizeof g_uniforms.bytes);
        SDL_PushGPUFragmentUniformData(cmd, 0, g_uniforms.bytes, sizeof g_uniforms.bytes);
        // Skipping this late is harmless to the draws that follow: the pipeline and scissor set
        // above are recorded in state, and the uniform block is pushed again for each draw.
        if (!PushLightStates(c, cmd, depth_only, state)) continue;

        // Both sampler slots are bound for every draw, with the white texture filling in where a
        // command has no texture or receives no shadow.
        const SDL_GPUTextureSamplerBinding samplers[2] = {
            {c.texture ? c.texture : g_renderer.device.white_texture,
             GetSampler(set, SamplerIndex(c.wrap, c.linear_min, c.linear_mag))},
            {c.shadow_receiver ? g_renderer.device.shadow_texture : g_renderer.device.white_texture,
             GetSampler(0, SamplerIndex(false, true, true))}};
        SDL_BindGPUFragmentSamplers(pass, 0, samplers, 2);

        if (c.resident) {
            DrawResidentMesh(pass, c);
            state.stream_bound = false;
        } else if (c.mesh) {
            DrawCachedMesh(pass, c);
            state.stream_bound = false;
        } else {
            if (!state.stream_bound) {
                // Bound at offset 0 once for a run of streamed draws; first_vertex then picks out
                // each command's part of the buffer.
                const SDL_GPUBufferBinding stream{g_vertex_buffer, 0};
                SDL_BindGPUVertexBuffers(pass, 0, &stream, 1);
                state.stream_bound = true;
            }
            SDL_DrawGPUPrimitives(pass, c.vertex_count, 1, c.first_vertex, 0);
        }
    }
}

}  // namespace VantorRenderer
