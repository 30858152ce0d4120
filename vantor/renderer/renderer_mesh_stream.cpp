// Mesh streams: 3D geometry handed over triangle by triangle into one
// contiguous range of the frame vertex stream.
#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

MeshStreamState g_mesh_stream = {0, 0};
// No stream carries a light block yet.
std::vector<VantorLightState> g_fragment_light_states;

// Nothing opens a stream yet; an open one would be cut back to its first
// vertex here.
void AbortActiveMeshStream() {
    if (g_mesh_stream.stream_id == 0) return;
    if (g_vertices.size() > g_mesh_stream.first_vertex) g_vertices.resize(g_mesh_stream.first_vertex);
    g_mesh_stream = {0, 0};
}

}  // namespace VantorRenderer
