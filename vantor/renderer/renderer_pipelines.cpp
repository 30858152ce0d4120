// Graphics pipelines: the vertex layouts shared by every pipeline and the
// shadow pipelines that draw casters into the shadow atlas and receivers
// into the scene.
#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

SDL_GPUGraphicsPipeline* g_shadow_caster_pipelines[3] = {nullptr, nullptr, nullptr};

namespace {

// Vertex input of a pipeline layout; `lit_attribute` adds the fourth
// attribute of lit cached meshes.
struct VertexLayout {
    SDL_GPUVertexBufferDescription buffers[2];
    SDL_GPUVertexAttribute attributes[4];
    SDL_GPUVertexInputState state;
};

void DescribeLayout(MeshPipelineLayout layout, bool lit_attribute, VertexLayout* out) {
    *out = VertexLayout{};
    auto buffer = [&](uint32_t slot, uint32_t pitch) {
        out->buffers[slot] = {slot, pitch, SDL_GPU_VERTEXINPUTRATE_VERTEX, 0};
    };
    auto attribute = [&](uint32_t location, uint32_t slot, uint32_t offset) {
        out->attributes[location] = {location, slot, SDL_GPU_VERTEXELEMENTFORMAT_FLOAT4, offset};
    };
    uint32_t buffers = 1, attributes = 3;
    switch (layout) {
        case kLayoutStreamed:
            buffer(0, 48);
            attribute(0, 0, 0);
            attribute(1, 0, 16);
            attribute(2, 0, 32);
            break;
        case kLayoutCached:
            buffer(0, 48);
            buffer(1, 16);
            buffers = 2;
            attribute(0, 0, 0);
            attribute(1, 1, 0);
            attribute(2, 0, 16);
            if (lit_attribute) {
                attribute(3, 0, 32);
                attributes = 4;
            }
            break;
        case kLayoutAnimated:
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

}  // namespace

bool CreatePipelines() {
    // The draw pipelines are built on first use; the sprite pass is what
    // asks for them.
    return true;
}

bool CreateShadowPipeline(SDL_GPUGraphicsPipeline** out, MeshPipelineLayout layout, const char* vertex,
                          const char* fragment, bool receiver, int sample_count) {
    SDL_GPUShader* vs = CachedPipelineShader(vertex, SDL_GPU_SHADERSTAGE_VERTEX);
    SDL_GPUShader* fs = CachedPipelineShader(fragment, SDL_GPU_SHADERSTAGE_FRAGMENT);
    if (!vs || !fs) return false;

    VertexLayout input;
    DescribeLayout(layout, false, &input);
    SDL_GPUColorTargetDescription colour{};
    colour.format = g_scene_format;
    if (receiver) {
        SDL_GPUColorTargetBlendState& blend = colour.blend_state;
        blend.enable_blend = true;
        blend.src_color_blendfactor = SDL_GPU_BLENDFACTOR_SRC_ALPHA;
        blend.dst_color_blendfactor = SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        blend.color_blend_op = SDL_GPU_BLENDOP_ADD;
        blend.src_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ONE;
        blend.dst_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        blend.alpha_blend_op = SDL_GPU_BLENDOP_ADD;
    }

    SDL_GPUGraphicsPipelineCreateInfo info{};
    info.vertex_shader = vs;
    info.fragment_shader = fs;
    info.vertex_input_state = input.state;
    info.primitive_type = SDL_GPU_PRIMITIVETYPE_TRIANGLELIST;
    info.rasterizer_state.fill_mode = SDL_GPU_FILLMODE_FILL;
    info.rasterizer_state.cull_mode = receiver ? SDL_GPU_CULLMODE_BACK : SDL_GPU_CULLMODE_NONE;
    info.rasterizer_state.front_face = SDL_GPU_FRONTFACE_COUNTER_CLOCKWISE;
    info.rasterizer_state.enable_depth_clip = true;
    info.multisample_state.sample_count = receiver ? MsaaSampleCount(sample_count) : SDL_GPU_SAMPLECOUNT_1;
    if (receiver) {
        info.depth_stencil_state.enable_depth_test = true;
        info.depth_stencil_state.compare_op = SDL_GPU_COMPAREOP_GREATER_OR_EQUAL;
        info.target_info.depth_stencil_format = g_depth_format;
        info.target_info.has_depth_stencil_target = true;
    }
    info.target_info.color_target_descriptions = &colour;
    info.target_info.num_color_targets = 1;
    *out = SDL_CreateGPUGraphicsPipeline(g_device, &info);
    if (!*out) {
        LogGpuFailure("SDL_CreateGPUGraphicsPipeline(shadow)");
        return false;
    }
    return true;
}

void ReleasePipelines() {
    for (SDL_GPUGraphicsPipeline*& pipeline : g_shadow_caster_pipelines) {
        if (pipeline) SDL_ReleaseGPUGraphicsPipeline(g_device, pipeline);
        pipeline = nullptr;
    }
}

}  // namespace VantorRenderer
