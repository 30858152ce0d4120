// One renderer frame per game frame, and its presents: what the frame
// records and the GPU buffers its streams are uploaded into.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <vector>

#include "vantor/renderer/renderer_draws.h"
#include "vantor/renderer/renderer_rules.h"
#include "vantor/vantor_light_state.h"

namespace VantorRenderer {

// Owned by renderer_frame.cpp, whose frame begin empties the lists, resets
// the upload flags and the source statistics and works out the view
// extents, and whose frame end closes the frame. The drawing files append
// to the lists while the frame is open (active); the lists stay valid
// through every present of the frame until the next frame begin. The mesh
// cache's frame step empties the animated stream and both light block
// lists at frame begin.
struct FrameRecording {
    bool active = false;
    // Frame begins so far.
    uint64_t index = 0;
    // Game frames closed since the present interval was last set.
    int present_counter = 0;
    // The first present ran its uploads; the vertex, mesh-colour and
    // animated uploads succeeded.
    bool upload[4] = {false, false, false, false};
    // How far the view reaches beyond the 640x448 picture on each axis (1
    // without a window).
    float view_extend_x = 1.0f;
    float view_extend_y = 1.0f;
    // The scene size and the picture's rectangle of the last present (the
    // passes set them); 0 before the first.
    uint32_t render_width = 0;
    uint32_t render_height = 0;
    PresentRect present_rect = {0, 0, 0, 0};
    std::vector<DrawCommand> draws;
    std::vector<SpriteVertex> vertices;
    std::vector<MeshColour> mesh_colours;
    std::vector<AnimatedMeshVertex> animated_vertices;
    DrawSourceMetrics source_metrics[3] = {};
    // The light blocks the draws index.
    std::vector<VantorLightState> fragment_lights;
    std::vector<VantorLightState> vertex_lights;
};

// The upload buffer a stream is copied through: kept from present to
// present, mapped cycling (a present still in flight keeps its copy, and
// the device reuses a copy once its present is done), remade at the size of
// its stream buffer when that grows.
struct StreamUpload {
    SDL_GPUTransferBuffer* buffer = nullptr;
    uint32_t size = 0;
};

// Owned by renderer_frame.cpp. The presents grow each stream buffer
// (doubling, never shrinking, the old one kept when a new one cannot be
// made) and copy the frame's streams into it through the stream's upload
// buffer: the first present all three, an extra present with moving
// geometry the vertex stream again. The passes have the depth target remade
// when the render size or sample count of a present changes. The start
// makes the three buffers at their first sizes; the exit shutdown releases
// the mesh-colour and animated buffers and the three upload buffers.
struct FrameBuffers {
    SDL_GPUBuffer* vertex_buffer = nullptr;
    uint32_t vertex_buffer_size = 0;
    SDL_GPUBuffer* mesh_colour_buffer = nullptr;
    uint32_t mesh_colour_buffer_size = 0;
    SDL_GPUBuffer* animated_mesh_buffer = nullptr;
    uint32_t animated_mesh_buffer_size = 0;
    StreamUpload vertex_upload, mesh_colour_upload, animated_mesh_upload;
    SDL_GPUTexture* depth_texture = nullptr;
    uint32_t depth_width = 0;
    uint32_t depth_height = 0;
    int depth_samples = 1;
};

}  // namespace VantorRenderer
