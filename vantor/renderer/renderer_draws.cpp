// The frame's draw list and its streams: the vertex stream every 2D,
// clip-space and streamed-mesh draw appends to, and the mesh-colour and
// animated-vertex streams of cached meshes. All live from one frame begin to
// the next, through every present of the frame.
#include <algorithm>

#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

std::vector<DrawCommand> g_draws;
std::vector<SpriteVertex> g_vertices;
std::vector<MeshColour> g_mesh_colours;
std::vector<AnimatedMeshVertex> g_animated_mesh_vertices_stream;

void NarrowLogicalScreen(std::vector<DrawCommand>& draws, std::vector<SpriteVertex>& vertices, float extend_x,
                         float extend_y) {
    const float sx = 1.0f / extend_x;
    const float sy = 1.0f / extend_y;
    if (sx == 1.0f && sy == 1.0f) return;
    for (const DrawCommand& draw : draws) {
        if (draw.mesh || !draw.screen_2d) continue;
        const size_t first = draw.first_vertex;
        const size_t end = std::min(vertices.size(), first + draw.vertex_count);
        for (size_t i = first; i < end; ++i) {
            vertices[i].x *= sx;
            vertices[i].y *= sy;
        }
    }
}

}  // namespace VantorRenderer
