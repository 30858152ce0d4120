// One renderer frame per game frame, and its presents: the frame's flags and
// the GPU buffers its streams are uploaded into.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

namespace VantorRenderer {

// Owned by renderer_frame.cpp. The presents grow each stream buffer
// (doubling, never shrinking, the old one kept when a new one cannot be
// made) and copy the frame's streams into it: the first present all three,
// an extra present with moving geometry the vertex stream again. The passes
// have the depth target remade when the render size or sample count of a
// present changes. The start makes the three buffers at their first sizes;
// the exit shutdown releases the mesh-colour and animated buffers.
struct FrameBuffers {
    SDL_GPUBuffer* vertex_buffer = nullptr;
    uint32_t vertex_buffer_size = 0;
    SDL_GPUBuffer* mesh_colour_buffer = nullptr;
    uint32_t mesh_colour_buffer_size = 0;
    SDL_GPUBuffer* animated_mesh_buffer = nullptr;
    uint32_t animated_mesh_buffer_size = 0;
    SDL_GPUTexture* depth_texture = nullptr;
    uint32_t depth_width = 0;
    uint32_t depth_height = 0;
    int depth_samples = 1;
};

}  // namespace VantorRenderer
