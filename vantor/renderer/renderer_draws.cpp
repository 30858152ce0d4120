// The frame's draw list and its streams: the vertex stream every 2D,
// clip-space and streamed-mesh draw appends to, and the mesh-colour and
// animated-vertex streams of cached meshes. All live from one frame begin to
// the next, through every present of the frame. Draws are recorded here, not
// executed: the two builders below turn every 2D and clip-space draw into a
// command that carries a copy of the GS state in force.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

// The order of this list is the drawing order, and the capture points refer to it by index.
// Inserting or removing a draw in the middle would shift every capture recorded after it.
std::vector<DrawCommand> g_draws;
// Each command owns the range of vertex_count vertices from first_vertex, so vertices are only
// added at the end.
std::vector<SpriteVertex> g_vertices;
std::vector<MeshColour> g_mesh_colours;
std::vector<AnimatedMeshVertex> g_animated_mesh_vertices_stream;
// Indexed by the DrawSource value. RecordDrawSourceMetrics counts only billboards and sky, so the
// remaining entry stays zero there.
DrawSourceMetrics g_draw_source_metrics[3] = {};

namespace {

// The largest 32-bit value. Commands store first_vertex and vertex_count in 32 bits, and the
// builders refuse a draw that would pass this limit rather than let the cast wrap.
constexpr uint64_t kMaxVertexIndex = 4294967295u;

// The fields a new 2D or clip-space command takes from its builder.
void PrepareCommand(DrawCommand& command, DrawSource source, SDL_GPUTexture* texture, int32_t texture_width,
                    int32_t texture_height, bool depth_test, GsDepthCompare depth_compare, bool wrap, bool screen_2d,
                    bool scene_depth) {
    // The source has to be set before ApplyGsDrawEnv runs, which chooses the alpha test and depth
    // write by it.
    command.source = source;
    command.texture = texture;
    command.texture_width = texture_width;
    command.texture_height = texture_height;
    command.depth_test = depth_test;
    command.depth_compare = depth_compare;
    command.wrap = wrap;
    command.screen_2d = screen_2d;
    command.scene_depth = scene_depth;
}

// Ties a command to the armed quad anchor, with the camera and matrix stored for that anchor
// instead of the current ones. Must run after ApplyGsDrawEnv, which would otherwise overwrite
// frame_camera with the current camera's row.
void FollowQuadAnchor(DrawCommand& command) {
    command.follow = kFollowQuadAnchor;
    std::memcpy(command.anchor, g_renderer.anchors.quad_anchor, sizeof command.anchor);
    command.anchor_gain = g_renderer.anchors.quad_anchor_gain;
    command.frame_camera = g_renderer.anchors.quad_anchor_camera;
    std::memcpy(command.world_matrix, g_renderer.anchors.quad_anchor_view_projection, sizeof command.world_matrix);
}

// Compares bits, not numbers: 0.0 and -0.0 count as different. At worst a possible join is not
// counted.
bool SameMatrix(const float a[16], const float b[16]) { return std::memcmp(a, b, 16 * sizeof(float)) == 0; }

// Whether `next` could have been drawn in one call with `last`.
bool Joinable(const DrawCommand& last, const DrawCommand& next) {
    if (last.source != next.source || last.mesh || next.mesh) return false;
    // One call can only cover vertices that lie in a row: after a draw of 6 vertices from 0, the
    // next must start at 6. The sum is made in 64 bits so that it cannot wrap.
    if (static_cast<uint64_t>(last.first_vertex) + last.vertex_count != next.first_vertex) return false;
    if (last.texture != next.texture || last.texture_width != next.texture_width ||
        last.texture_height != next.texture_height || last.depth_test != next.depth_test ||
        last.depth_compare != next.depth_compare || last.wrap != next.wrap || last.linear_min != next.linear_min ||
        last.linear_mag != next.linear_mag || last.screen_2d != next.screen_2d ||
        last.mesh_transform != next.mesh_transform || last.scene_depth != next.scene_depth ||
        last.follow != next.follow || last.frame_camera != next.frame_camera ||
        last.scissor_anchored != next.scissor_anchored || last.animated != next.animated ||
        last.fragment_lit != next.fragment_lit || last.blend_mode != next.blend_mode ||
        last.blend_constant != next.blend_constant || last.depth_write != next.depth_write ||
        std::memcmp(last.scissor, next.scissor, sizeof last.scissor) != 0 ||
        std::memcmp(last.alpha_test, next.alpha_test, sizeof last.alpha_test) != 0) {
        return false;
    }
    // The matrices matter only to draws that use them. For plain 2D draws they are not compared,
    // so differing contents do not prevent a join.
    if (last.mesh_transform &&
        (!SameMatrix(last.clip_matrix, next.clip_matrix) || !SameMatrix(last.world_matrix, next.world_matrix))) {
        return false;
    }
    if (last.follow != kFollowNone &&
        (!SameMatrix(last.world_matrix, next.world_matrix) ||
         std::memcmp(last.anchor, next.anchor, sizeof last.anchor) != 0 || last.anchor_gain != next.anchor_gain)) {
        return false;
    }
    // Both draws have the same fragment_lit here, as it was compared above; the light index counts
    // only when it is set.
    return !last.fragment_lit || last.fragment_light_index == next.fragment_light_index;
}

}  // namespace

// Shrinks the 2D draws towards the centre of a picture that shows more than the logical screen.
// With extend_x 1.25, sx is 0.8 and x from -1 to 1 becomes -0.8 to 0.8. The vertices are changed
// in place, so a second call on the same list would shrink them again. Neither factor may be 0.
void NarrowLogicalScreen(std::vector<DrawCommand>& draws, std::vector<SpriteVertex>& vertices, float extend_x,
                         float extend_y) {
    const float sx = 1.0f / extend_x;
    const float sy = 1.0f / extend_y;
    if (sx == 1.0f && sy == 1.0f) return;
    for (const DrawCommand& draw : draws) {
        // Meshes and clip-space draws keep their positions, as do work frame draws whose screen_2d
        // flag RemapWorkFrameDraws has cleared.
        if (draw.mesh || !draw.screen_2d) continue;
        const size_t first = draw.first_vertex;
        const size_t end = std::min(vertices.size(), first + draw.vertex_count);
        for (size_t i = first; i < end; ++i) {
            vertices[i].x *= sx;
            vertices[i].y *= sy;
        }
    }
}

// Turns four corners in pixels of the 640x448 frame, y pointing down, into clip-space vertices.
// The uvs are in texels and are divided by the texture size, which must not be 0 then; without uvs
// all corners get 0.
void BuildQuadVertices(SpriteVertex out[4], const float positions[8], const float* uvs, float texture_width,
                       float texture_height, float r, float g, float b, float a, float z) {
    for (int i = 0; i < 4; ++i) {
        SpriteVertex& v = out[i];
        v.u = uvs ? uvs[2 * i] / texture_width : 0.0f;
        v.v = uvs ? uvs[2 * i + 1] / texture_height : 0.0f;
        v.normal[0] = 0.0f;
        v.normal[1] = 0.0f;
        v.r = r;
        v.g = g;
        v.b = b;
        v.a = a;
        // Pixel x 160 becomes 160 / 640 * 2 - 1 = -0.5, and pixel y 112 becomes 1 - 112 / 448 * 2
        // = 0.5. The sign of y turns because clip space points up.
        v.x = positions[2 * i] / 640.0f * 2.0f - 1.0f;
        v.y = 1.0f - positions[2 * i + 1] / 448.0f * 2.0f;
        v.z = z;
        v.w = 1.0f;
    }
}

// Copies the GS state into the command, so that state changes after this draw do not reach back to
// it. The source and mesh fields must already be set, and whatever overrides these values must
// come after the call.
void ApplyGsDrawEnv(DrawCommand& command) {
    command.depth_write = g_renderer.gs.depth_write;
    command.blend_constant = g_renderer.gs.blend_constant;
    command.blend_mode = g_renderer.gs.blend_mode;
    command.mirror_winding = g_renderer.gs.mirror_winding;
    std::memcpy(command.scissor, g_renderer.gs.scissor, sizeof command.scissor);
    command.frame_camera = g_renderer.cameras.frame_camera;
    if (g_renderer.anchors.scissor_anchor_armed) {
        command.scissor_anchored = true;
        std::memcpy(command.scissor_anchor, g_renderer.anchors.scissor_anchor, sizeof command.scissor_anchor);
        command.scissor_anchor_camera = g_renderer.anchors.scissor_anchor_camera;
    }
    // Only normal blending has a variant here that keeps the destination alpha; other modes stay
    // as copied. Must come after blend_mode is copied above.
    if (g_renderer.gs.dest_alpha_test && command.blend_mode == kBlendNormal) command.blend_mode = kBlendNormalKeepAlpha;
    // The 2D alpha test reaches only general draws without a mesh or matrix, and only while its
    // scope counter is above 0. Other draws keep the alpha test they already had.
    if (g_renderer.gs.alpha_test_scope_2d > 0 && command.source == kDrawSourceGeneral && !command.mesh_transform &&
        !command.mesh) {
        std::memcpy(command.alpha_test, g_renderer.gs.alpha_test_raw, sizeof command.alpha_test);
    } else if (command.source == kDrawSourceBillboard &&
               (command.blend_mode == kBlendAddAlpha || command.blend_mode == kBlendAdd ||
                command.blend_mode == kBlendSourceMinusDest)) {
        // Overrides the depth write copied above. A billboard that adds or subtracts light does
        // not cover what is behind it, and writing its depth could hide later draws there.
        command.depth_write = false;
    }
}

// Counts billboard and sky draws, and how many of them could have been joined with the draw just
// before. This is only a measurement: no draws are merged here. `last` is null for the first draw
// of the list.
void RecordDrawSourceMetrics(const DrawCommand& command, const DrawCommand* last) {
    if (command.source != kDrawSourceBillboard && command.source != kDrawSourceSky) return;
    DrawSourceMetrics& m = g_draw_source_metrics[command.source];
    m.commands += 1;
    m.vertices += command.vertex_count;
    m.vertex_bytes += uint64_t{command.vertex_count} * sizeof(SpriteVertex);
    if (last && Joinable(*last, command)) m.joinable += 1;
}

// Makes room by doubling, so that a list growing step by step is not reallocated at each step.
// With no capacity yet, a minimum of 256 and 1000 needed, it goes 256, 512, 1024. The minimum must
// be above 0 for a list without capacity, since doubling 0 leads nowhere.
void ReserveGeometric(std::vector<DrawCommand>& list, size_t needed, size_t minimum) {
    if (list.capacity() >= needed) return;
    if (needed > list.max_size()) throw std::length_error("draw list");
    size_t capacity = std::max(list.capacity(), minimum);
    while (capacity < needed) {
        // Another doubling would wrap around size_t, so the exact need is taken instead.
        if (capacity > std::numeric_limits<size_t>::max() / 2) {
            capacity = needed;
            break;
        }
        capacity *= 2;
    }
    list.reserve(capacity);
}

void QueueQuad(SDL_GPUTexture* texture, int32_t texture_width, int32_t texture_height, const SpriteVertex vertices[4],
               bool screen_2d, bool wrap, bool linear_min, bool linear_mag, DrawSource source, bool depth_test,
               GsDepthCompare depth_compare, bool scene_depth) {
    // An open mesh stream appends to the same g_vertices, so a quad added now would land among its
    // vertices. The quad is dropped without notice.
    if (!texture || !vertices || g_mesh_stream.stream_id != 0) return;
    if (g_vertices.size() > kMaxVertexIndex - 6) return;
    // A corner that is no point would draw garbage: the quad is left out.
    for (int i = 0; i < 4; ++i) {
        if (!IsFinitePoint(vertices[i])) return;
    }
    const size_t base = g_vertices.size();
    // Two triangles, 0-1-2 and 2-1-3, share the edge between corners 1 and 2. The corners must
    // therefore come in strip order, such as top left, top right, bottom left, bottom right; in
    // order around the edge the quad would be torn.
    for (int corner : {0, 1, 2, 2, 1, 3}) g_vertices.push_back(vertices[corner]);

    // The command is made in its place in the list, from a copy of a fresh
    // command (cheaper than clearing one field by field).
    static const DrawCommand kFresh;
    // The reference is good only until g_draws grows again.
    DrawCommand& command = g_draws.emplace_back(kFresh);
    PrepareCommand(command, source, texture, texture_width, texture_height, depth_test, depth_compare, wrap, screen_2d,
                   scene_depth);
    command.first_vertex = static_cast<uint32_t>(base);
    command.vertex_count = 6;
    // The smooth_2d setting can only turn linear filtering on, never off, and has no effect on
    // sources whose value has bit 2 set.
    const bool smooth = (source & 2) == 0 && g_renderer.settings.smooth_2d;
    command.linear_min = linear_min || smooth;
    command.linear_mag = linear_mag || smooth;
    ApplyGsDrawEnv(command);
    // Without a valid camera there is nothing to follow and the command keeps its default. An
    // armed sky layer comes before an armed quad anchor.
    if (g_renderer.cameras.valid) {
        if (g_renderer.anchors.sky_layer_armed) {
            command.follow = kFollowSky;
        } else if (g_renderer.anchors.quad_anchor_armed) {
            FollowQuadAnchor(command);
        }
    }
    // The new command is already in the list, so the one before it is at size - 2. Called last,
    // because the comparison needs the command's final values.
    RecordDrawSourceMetrics(command, g_draws.size() > 1 ? &g_draws[g_draws.size() - 2] : nullptr);
}

void QueueTriangleList(SDL_GPUTexture* texture, int32_t texture_width, int32_t texture_height,
                       const SpriteVertex* vertices, size_t count, bool depth_test, bool wrap, bool screen_2d,
                       const float* alpha_override, DrawSource source, bool scene_depth, CameraFollow follow) {
    // Only whole triangles are taken: a count of 7 drops the whole call, not just the odd vertex.
    if (!texture || !vertices || count < 1 || count % 3 != 0 || g_mesh_stream.stream_id != 0) return;
    // Testing count first keeps the subtraction after it from going below zero and wrapping.
    if (count > kMaxVertexIndex || g_vertices.size() > kMaxVertexIndex - count) return;
    const size_t base = g_vertices.size();
    // The source must not lie inside g_vertices itself, as growing the vector can move it while it
    // is being read.
    g_vertices.insert(g_vertices.end(), vertices, vertices + count);
    DrawCommand& command = g_draws.emplace_back();
    PrepareCommand(command, source, texture, texture_width, texture_height, depth_test, kDepthGequal, wrap, screen_2d,
                   scene_depth);
    command.first_vertex = static_cast<uint32_t>(base);
    command.vertex_count = static_cast<uint32_t>(count);
    command.linear_min = true;
    command.linear_mag = true;
    ApplyGsDrawEnv(command);
    // A caller asking for kFollowCamera gets the current view-projection, ahead of an armed sky
    // layer or quad anchor. Any other request gives way to those two and stands only when neither
    // is armed.
    if (!g_renderer.cameras.valid) {
        follow = kFollowNone;
    } else if (follow == kFollowCamera) {
        std::memcpy(command.world_matrix, g_renderer.cameras.view_projection, sizeof command.world_matrix);
    } else if (g_renderer.anchors.sky_layer_armed) {
        follow = kFollowSky;
    } else if (g_renderer.anchors.quad_anchor_armed) {
        FollowQuadAnchor(command);
        // Repeated in the local variable because the assignment below would otherwise replace what
        // FollowQuadAnchor has set.
        follow = kFollowQuadAnchor;
    }
    command.follow = follow;
    // Must come after ApplyGsDrawEnv, so that the caller's alpha test wins over the GS one.
    if (alpha_override) std::memcpy(command.alpha_test, alpha_override, sizeof command.alpha_test);
    RecordDrawSourceMetrics(command, g_draws.size() > 1 ? &g_draws[g_draws.size() - 2] : nullptr);
}

}  // namespace VantorRenderer
