// What a frame records: the draw commands and the vertices and colours they
// draw from.
#pragma once

#include <SDL3/SDL.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "vantor/renderer/renderer_gs_state.h"

namespace VantorRenderer {

// One vertex of the frame vertex stream, 48 bytes.
struct SpriteVertex {
    float u, v;
    float normal[2];
    float r, g, b, a;
    float x, y, z, w;
};
static_assert(sizeof(SpriteVertex) == 48, "the vertex layout is shared with the shaders");

// A vertex whose position can be drawn.
inline bool IsFinitePoint(const SpriteVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

enum DrawSource : int32_t { kDrawSourceGeneral = 0, kDrawSourceBillboard = 1, kDrawSourceSky = 2 };
enum CameraFollow : int32_t { kFollowNone = 0, kFollowCamera = 1, kFollowQuadAnchor = 2, kFollowSky = 3 };

struct MeshCacheEntry;
struct ResidentMesh;

// One recorded draw. A command starts with every field 0 but the three -1
// indices; it owns only its two shared pointers, and destroying it releases
// the resident mesh first, then the cache entry.
struct DrawCommand {
    DrawSource source = kDrawSourceGeneral;
    SDL_GPUTexture* texture = nullptr;  // not owned
    int32_t texture_width = 0;
    int32_t texture_height = 0;
    uint32_t first_vertex = 0;
    uint32_t vertex_count = 0;
    bool depth_test = false;
    GsDepthCompare depth_compare = kDepthNever;
    bool wrap = false;
    bool linear_min = false;
    bool linear_mag = false;
    bool screen_2d = false;
    bool mesh_transform = false;
    bool scene_depth = false;
    CameraFollow follow = kFollowNone;
    float anchor[4] = {0, 0, 0, 0};
    float anchor_gain = 0;
    int32_t frame_camera = -1;
    bool mesh = false;
    bool animated = false;
    bool fragment_lit = false;
    uint32_t colour_first = 0;
    uint32_t animated_first = 0;
    std::shared_ptr<MeshCacheEntry> mesh_entry;
    bool resident = false;
    std::shared_ptr<ResidentMesh> resident_mesh;
    uint32_t mesh_range[4] = {0, 0, 0, 0};
    float clip_matrix[16] = {};
    float world_matrix[16] = {};
    float alpha_test[4] = {0, 0, 0, 0};  // enabled, AREF/128, ATST, 0
    GsBlendMode blend_mode = kBlendNormal;
    float blend_constant = 0;
    bool depth_write = false;
    bool mirror_winding = false;
    int32_t scissor[4] = {0, 0, 0, 0};  // x0, y0, x1, y1, inclusive frame pixels
    bool scissor_anchored = false;
    float scissor_anchor[4] = {0, 0, 0, 0};
    int32_t scissor_anchor_camera = -1;
    uint32_t fragment_light_index = 0;
    uint32_t vertex_light_index = 0;
    bool shadow_caster = false;
    bool shadow_receiver = false;
    bool mesh_clipped = false;
    const void* mesh_source = nullptr;
    bool finder_mask = false;
    float finder_params[2][4] = {};
    int32_t shadow_episode = -1;
};

// One colour of the frame's mesh-colour stream, and one vertex of its
// animated-vertex stream.
struct MeshColour {
    float rgba[4];
};
struct AnimatedMeshVertex {
    float normal[4];
    float position[4];
};

// Per-source statistics of the frame: record 0 (general) is never counted.
struct DrawSourceMetrics {
    uint64_t commands, vertices, vertex_bytes, joinable, texture_lookups, texture_first_level_misses;
};

}  // namespace VantorRenderer
