// Mesh streams: 3D geometry handed over triangle by triangle into one
// contiguous range of the frame vertex stream.
#pragma once

#include <cstdint>

#include "vantor/renderer/renderer_draws.h"

namespace VantorRenderer {

// The open mesh stream; id 0 when none is open. While one is open the frame
// vertex stream must stay contiguous for it, so other draws are refused.
// Owned by renderer_mesh_stream.cpp: a stream opens and closes within one
// frame; the frame begin and the frame end throw away one left open.
struct MeshStreamState {
    uint32_t stream_id = 0;
    uint32_t first_vertex = 0;
    uint32_t vertex_count = 0;
    uint32_t triangles_appended = 0;
    uint32_t triangles_dropped = 0;
    bool drop_all = false;
    DrawCommand command;
};

}  // namespace VantorRenderer
