// Mesh streams: 3D geometry handed over triangle by triangle into one
// contiguous range of the frame vertex stream, and what every 3D draw
// shares: the light-block snapshot, the normal encoding, the command's 3D
// settings and its texture.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

// Only one stream is open at a time, held here; a stream_id of 0 means none. Begin fills it,
// Append writes vertices to the end of g_vertices, and Commit or Abort resets it. Until commit,
// the stream owns the tail of g_vertices from first_vertex on.
MeshStreamState g_mesh_stream;
uint32_t g_next_mesh_stream_token = 1;
// Light blocks copied for the draws, which refer to them by index because growth of the vector can
// move the elements.
std::vector<VantorLightState> g_fragment_light_states;

namespace {

const void* g_next_mesh_stream_source = nullptr;
int g_w_column_messages = 0;

// Vertex positions are kept as uint32_t in the stream and its command, so g_vertices must not
// outgrow that type.
constexpr size_t kMaxStreamVertices = std::numeric_limits<uint32_t>::max();

// Warns when the matrix isn't affine, allowing a tolerance of 0.0001. It only logs, at most 16
// times in a run, and the draw goes ahead unchanged.
void CheckWColumn(const float* m, const void* source) {
    const float off = std::fabs(m[3]) + std::fabs(m[7]) + std::fabs(m[11]);
    if (!(off > 0.0001f) && !(std::fabs(m[15] - 1.0f) > 0.0001f)) return;
    if (g_w_column_messages >= 16) return;
    g_w_column_messages += 1;
    SDL_Log("Renderer: a mesh's local-to-world matrix has w column (%g, %g, %g, %g), not (0, 0, 0, 1) "
               "(stream source %p)",
               m[3], m[7], m[11], m[15], source);
}

// Grows by doubling, so that many small streams don't each cause a reallocation. With a capacity
// of 4096 and 10000 needed, it reserves 16384.
void ReserveVertices(size_t needed) {
    if (g_vertices.capacity() >= needed) return;
    size_t capacity = std::max<size_t>(4096, g_vertices.capacity());
    while (capacity < needed) capacity *= 2;
    g_vertices.reserve(capacity);
}

// Without a colour the vertex is white. Alpha comes from the corner's own alpha field, not from a
// fourth colour component.
void BuildStreamVertex(SpriteVertex& out, const VantorMeshCorner& in, bool lit) {
    out.u = in.u;
    out.v = in.v;
    if (lit) {
        EncodeMeshNormal(out.normal, in.normal);
    } else {
        out.normal[0] = out.normal[1] = 0.0f;
    }
    out.r = in.colour ? ClampMeshColour(in.colour[0], 2.0f) : 1.0f;
    out.g = in.colour ? ClampMeshColour(in.colour[1], 2.0f) : 1.0f;
    out.b = in.colour ? ClampMeshColour(in.colour[2], 2.0f) : 1.0f;
    out.a = ClampMeshColour(in.alpha, 1.0f);
    out.x = in.position[0];
    out.y = in.position[1];
    out.z = in.position[2];
    out.w = 1.0f;
}

}  // namespace

// Gives the command an index into g_fragment_light_states, or leaves it unlit when there is no
// state or its words[2] is 0. Only the latest snapshot is compared, so blocks A, A, B, A get
// indices 0, 0, 1, 2.
void SnapshotFragmentLights(DrawCommand& command, const VantorLightState* state) {
    command.fragment_lit = false;
    command.fragment_light_index = 0;
    if (!state || state->words[2] == 0) return;
    if (!g_fragment_light_states.empty() &&
        std::memcmp(&g_fragment_light_states.back(), state, sizeof *state) == 0) {
        command.fragment_lit = true;
        command.fragment_light_index = static_cast<uint32_t>(g_fragment_light_states.size() - 1);
        return;
    }
    if (g_fragment_light_states.size() >= std::numeric_limits<uint32_t>::max()) return;
    g_fragment_light_states.push_back(*state);
    command.fragment_lit = true;
    command.fragment_light_index = static_cast<uint32_t>(g_fragment_light_states.size() - 1);
}

// Octahedral encoding of a normal into two values from 0 to 1. A missing, non-finite or near-zero
// normal gives (0.5, 0.5), the same as +z.
void EncodeMeshNormal(float out[2], const float* normal) {
    out[0] = out[1] = 0.5f;
    if (!normal || !std::isfinite(normal[0]) || !std::isfinite(normal[1]) || !std::isfinite(normal[2])) return;
    float x = normal[0], y = normal[1], z = normal[2];
    const float length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.000001f)) return;
    x /= length, y /= length, z /= length;
    const float sum = std::fabs(x) + std::fabs(y) + std::fabs(z);
    x /= sum, y /= sum, z /= sum;
    float ox = x, oy = y;
    // The lower half is folded outwards over the diagonals. Both results need the unfolded x and
    // y, hence the separate ox and oy. Example: (0, 0, -2) normalises to (0, 0, -1), folds to (1,
    // 1) and is stored as (1, 1).
    if (z < 0) {
        ox = (1 - std::fabs(y)) * (x >= 0 ? 1.0f : -1.0f);
        oy = (1 - std::fabs(x)) * (y >= 0 ? 1.0f : -1.0f);
    }
    out[0] = ox * 0.5f + 0.5f;
    out[1] = oy * 0.5f + 0.5f;
}

// Copies the camera product, world matrix and alpha test into the command, so later changes to the
// renderer's state don't alter these copies. The caller must have checked that the cameras are
// valid.
void PrepareMeshCommand(DrawCommand& command, const float* local_to_world, const VantorLightState* light,
                        const void* source) {
    command.source = kDrawSourceGeneral;
    command.depth_test = true;
    command.depth_compare = kDepthGequal;
    command.wrap = command.linear_min = command.linear_mag = command.mesh_transform = true;
    command.frame_camera = command.scissor_anchor_camera = command.shadow_episode = -1;
    command.mesh_source = source;
    MarkShadowDraw(command);
    SnapshotFragmentLights(command, light);
    ApplyGsDrawEnv(command);
    CheckWColumn(local_to_world, source);
    MulMatrix4(command.clip_matrix, local_to_world, g_renderer.cameras.view_projection);
    std::memcpy(command.world_matrix, local_to_world, sizeof command.world_matrix);
    std::memcpy(command.alpha_test, g_renderer.gs.alpha_test, sizeof command.alpha_test);
}

// An already resolved entry wins over tex0, which is looked up only without one. With no usable
// texture, or under the flat colour setting, the 1x1 white texture stands in.
void ChooseMeshTexture(DrawCommand& command, const sceGsTex0* tex0, const TextureEntry* resolved) {
    const TextureEntry* entry = resolved ? resolved : (tex0 ? GetTexture(tex0) : nullptr);
    if (!entry || !entry->texture || g_renderer.settings.dbg_flatcolor) {
        command.texture = g_renderer.device.white_texture;
        command.texture_width = command.texture_height = 1;
        return;
    }
    command.texture = entry->texture;
    command.texture_width = static_cast<int32_t>(entry->width);
    command.texture_height = static_cast<int32_t>(entry->height);
}

// Cuts g_vertices back to where the stream began. The size test matters because resize would
// otherwise add vertices if the vector had already become shorter.
void AbortActiveMeshStream() {
    if (g_mesh_stream.stream_id == 0) return;
    if (g_vertices.size() > g_mesh_stream.first_vertex) g_vertices.resize(g_mesh_stream.first_vertex);
    g_mesh_stream = MeshStreamState{};
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

namespace {

bool AllFinite16(const float* m) {
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(m[i])) return false;
    }
    return true;
}

// Opening once the arguments have been checked; 0 when memory runs out.
int OpenStream(const sceGsTex0* tex0, int vertex_count, const float* local_to_world, const VantorLightState* light,
               const TextureEntry* resolved, const void* source) {
    // Built locally and moved into g_mesh_stream only at the end, so running out of memory in the
    // reservations below leaves no stream open.
    MeshStreamState stream;
    stream.first_vertex = static_cast<uint32_t>(g_vertices.size());
    stream.vertex_count = static_cast<uint32_t>(vertex_count);
    stream.command.first_vertex = stream.first_vertex;
    PrepareMeshCommand(stream.command, local_to_world, light, source);
    try {
        // Finite inputs can still overflow in the product. The stream opens all the same with a
        // valid id, but each triangle is counted as dropped and commit queues no draw.
        if (!AllFinite16(stream.command.clip_matrix)) {
            stream.drop_all = true;
            stream.command.texture = g_renderer.device.white_texture;
            stream.command.texture_width = stream.command.texture_height = 1;
        } else {
            ChooseMeshTexture(stream.command, tex0, resolved);
            ReserveVertices(g_vertices.size() + static_cast<size_t>(vertex_count));
        }
        ReserveGeometric(g_draws, g_draws.size() + 1, 256);
    } catch (const std::exception&) {
        return 0;
    }
    // Skips 0 when the counter wraps, since 0 means no stream. Ids above 0x7FFFFFFF reach the
    // caller as negative ints, and IsOpenStream casts them back; only 0 signals failure.
    uint32_t id = g_next_mesh_stream_token == 0 ? 1 : g_next_mesh_stream_token;
    g_next_mesh_stream_token = id + 1;
    stream.stream_id = id;
    g_mesh_stream = std::move(stream);
    return static_cast<int>(id);
}

bool IsOpenStream(int stream) { return stream != 0 && static_cast<uint32_t>(stream) == g_mesh_stream.stream_id; }

}  // namespace

extern "C" {

void Vantor_RendererSetNextMeshStreamSource(const void* source) { g_next_mesh_stream_source = source; }

int Vantor_RendererBeginMeshStream(const sceGsTex0* tex0, int vertex_count, const float* local_to_world,
                                   const VantorLightState* light, const TextureEntry* resolved) {
    // The source serves one Begin call and is cleared even when that call is refused, so it can't
    // attach to a later mesh.
    const void* source = g_next_mesh_stream_source;
    g_next_mesh_stream_source = nullptr;
    if (vertex_count <= 0 || !local_to_world || !g_renderer.cameras.valid || !g_frame_active || vertex_count % 3 != 0 ||
        g_mesh_stream.stream_id != 0 || !EnsureRenderer() ||
        g_vertices.size() + static_cast<size_t>(vertex_count) > kMaxStreamVertices) {
        return 0;
    }
    return OpenStream(tex0, vertex_count, local_to_world, light, resolved, source);
}

// Stores a triangle whole or not at all, which keeps the stored count a multiple of 3. Calls with
// a stale id do nothing.
void Vantor_RendererAppendMeshTriangle(int stream, const VantorMeshCorner corners[3]) {
    if (!IsOpenStream(stream)) return;
    MeshStreamState& s = g_mesh_stream;
    s.triangles_appended += 1;
    const size_t stored = g_vertices.size() - s.first_vertex;
    // Triangles beyond the announced count are dropped: with 6 vertices announced, a third
    // triangle finds 6 stored, and 9 exceeds 6.
    bool keep = !s.drop_all && corners && stored + 3 <= s.vertex_count;
    for (int i = 0; keep && i < 3; ++i) {
        const float* p = corners[i].position;
        keep = p && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
    }
    if (!keep) {
        s.triangles_dropped += 1;
        return;
    }
    const size_t base = g_vertices.size();
    g_vertices.resize(base + 3);  // room was reserved at open
    for (int i = 0; i < 3; ++i) BuildStreamVertex(g_vertices[base + i], corners[i], s.command.fragment_lit);
}

// Queues one draw over the vertices actually kept. If 9 were announced and one of three triangles
// was dropped, the draw has 6 vertices, mesh_clipped is set, and the counters rise by 3 submitted
// and 1 clipped.
void Vantor_RendererCommitMeshStream(int stream) {
    if (!IsOpenStream(stream)) return;
    MeshStreamState& s = g_mesh_stream;
    g_renderer.stats.counters.mesh_triangles_submitted += static_cast<int32_t>(s.triangles_appended);
    g_renderer.stats.counters.mesh_triangles_clipped += static_cast<int32_t>(s.triangles_dropped);
    const size_t k = g_vertices.size() - s.first_vertex;
    // A range that isn't whole triangles is discarded entirely, with no draw queued.
    if (k != 0 && (k % 3 != 0 || k > kMaxStreamVertices)) {
        g_vertices.resize(s.first_vertex);
    } else if (k != 0) {
        s.command.vertex_count = static_cast<uint32_t>(k);
        s.command.mesh_clipped = s.triangles_dropped != 0;
        g_draws.push_back(std::move(s.command));
        g_renderer.stats.counters.direct_stream_vertices += k;
    }
    // Closes the stream, so its id is no longer accepted by Append, Commit or Abort.
    g_mesh_stream = MeshStreamState{};
}

void Vantor_RendererAbortMeshStream(int stream) {
    if (IsOpenStream(stream)) AbortActiveMeshStream();
}

// Draws unlit triangles from tightly packed arrays: 3 floats a position, 2 a texture coordinate, 4
// a colour. Missing colours become opaque white and missing coordinates 0.
void Vantor_RendererDrawMeshTriangles(const sceGsTex0* tex0, const float* positions, const float* texcoords,
                                      const float* colours, int vertex_count, const float* local_to_world) {
    const int stream = Vantor_RendererBeginMeshStream(tex0, vertex_count, local_to_world, nullptr, nullptr);
    if (stream == 0 || !positions) {
        // Closes the stream if it opened but positions is null; for id 0 this does nothing.
        Vantor_RendererAbortMeshStream(stream);
        return;
    }
    static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int t = 0; t + 2 < vertex_count; t += 3) {
        VantorMeshCorner corners[3];
        for (int i = 0; i < 3; ++i) {
            const int v = t + i;
            const float* colour = colours ? colours + 4 * v : kWhite;
            corners[i] = VantorMeshCorner{positions + 3 * v, nullptr, colour, texcoords ? texcoords[2 * v] : 0.0f,
                                          texcoords ? texcoords[2 * v + 1] : 0.0f, colour[3]};
        }
        Vantor_RendererAppendMeshTriangle(stream, corners);
    }
    Vantor_RendererCommitMeshStream(stream);
}

}  // extern "C"
