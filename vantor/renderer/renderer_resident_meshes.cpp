// Resident meshes: static models uploaded once and kept on the GPU, drawn by
// ranges every frame with the per-vertex colours of the range. Adjacent
// ranges of one mesh drawn in a row with the same state become one draw.
#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_gpu_upload.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

// Keeps models in GPU buffers under ids and queues ranges of them as draw commands. Creation
// checks and uploads a mesh once; each draw call then adds only the range's colours to a buffer
// shared by the frame and a command that points at both. DrawResidentMesh later turns the command
// into GPU calls. The id table and the queued commands share ownership, so a mesh released in
// mid-frame lives until its last command is gone. Merging relies on colours being appended in the
// same order as the commands.
bool g_resident_meshes_enabled = true;
std::unordered_map<uint32_t, std::shared_ptr<ResidentMesh>> g_resident_meshes;
// The id 0 is never given out, because it is the failure result of creation.
uint32_t g_next_resident_mesh_id = 1;
uint64_t g_resident_mesh_bytes = 0;

// SDL takes buffer sizes and offsets as 32-bit numbers, so vertices and indices together must stay
// within this.
constexpr uint64_t kMaxBytes = std::numeric_limits<uint32_t>::max();
// The largest count whose byte offset at 16 bytes a colour still fits in 32 bits: 4294967295 / 16,
// rounded down.
constexpr size_t kMaxColours = 268435455;

// The deleter of every resident mesh: its buffers go with its last
// reference.
void DestroyResidentMesh(ResidentMesh* mesh) {
    // Without a device there is nothing to release, but the byte count and the object are still
    // dealt with.
    if (g_renderer.device.gpu) {
        if (mesh->vertex_buffer) SDL_ReleaseGPUBuffer(g_renderer.device.gpu, mesh->vertex_buffer);
        if (mesh->index_buffer) SDL_ReleaseGPUBuffer(g_renderer.device.gpu, mesh->index_buffer);
    }
    // The minimum keeps the unsigned total from wrapping below zero.
    g_resident_mesh_bytes -= std::min(g_resident_mesh_bytes, mesh->bytes);
    delete mesh;
}

SDL_GPUBuffer* CreateBuffer(SDL_GPUBufferUsageFlags usage, uint32_t size) {
    SDL_GPUBufferCreateInfo info{};
    info.usage = usage;
    info.size = size;
    SDL_GPUBuffer* buffer = SDL_CreateGPUBuffer(g_renderer.device.gpu, &info);
    if (!buffer) LogGpuFailure("SDL_CreateGPUBuffer(resident mesh)");
    return buffer;
}

// Copies both parts into the mesh's buffers with a command buffer of its
// own, not waited for.
bool UploadResidentMesh(const ResidentMesh& mesh, const void* vertices, uint32_t vertex_bytes, const uint32_t* indices,
                        uint32_t index_bytes) {
    // One transfer buffer holds the vertices followed by the indices, so the second copy starts at
    // vertex_bytes. The sum cannot overflow, because creation has checked it against kMaxBytes.
    return Vantor_GpuUploadOnce(
        g_renderer.device.gpu, vertex_bytes + index_bytes, "resident mesh",
        [&](uint8_t* mapped) {
            std::memcpy(mapped, vertices, vertex_bytes);
            std::memcpy(mapped + vertex_bytes, indices, index_bytes);
        },
        [&](SDL_GPUCopyPass* pass, SDL_GPUTransferBuffer* transfer) {
            const SDL_GPUTransferBufferLocation from_vertices{transfer, 0};
            const SDL_GPUBufferRegion to_vertices{mesh.vertex_buffer, 0, vertex_bytes};
            SDL_UploadToGPUBuffer(pass, &from_vertices, &to_vertices, false);
            const SDL_GPUTransferBufferLocation from_indices{transfer, vertex_bytes};
            const SDL_GPUBufferRegion to_indices{mesh.index_buffer, 0, index_bytes};
            SDL_UploadToGPUBuffer(pass, &from_indices, &to_indices, false);
        });
}

// Compares bits and not values, so 0.0 and -0.0 differ. That costs at most a merge and never joins
// draws with different state.
bool SameFloats(const float* a, const float* b, size_t count) { return std::memcmp(a, b, count * sizeof(float)) == 0; }

// Whether `next` continues `last`'s ranges with the same state.
bool Mergeable(const DrawCommand& last, const DrawCommand& next) {
    // A range is first vertex, vertex count, first index, index count. After {100, 50, 300, 90}
    // with colours from 1000, the next range must start at vertex 150, index 390 and colour 1050.
    // The sums are formed in 64 bits so that a wrapped end cannot look adjacent. That both
    // commands use the same mesh is checked by the caller.
    const uint32_t* a = last.mesh_range;
    const uint32_t* b = next.mesh_range;
    return b[2] == uint64_t{a[2]} + a[3] && b[0] == uint64_t{a[0]} + a[1] &&
           next.colour_first == uint64_t{last.colour_first} + a[1] && last.source == next.source &&
           last.texture == next.texture && last.texture_width == next.texture_width &&
           last.texture_height == next.texture_height && last.depth_test == next.depth_test &&
           last.depth_compare == next.depth_compare && last.wrap == next.wrap && last.linear_min == next.linear_min &&
           last.linear_mag == next.linear_mag && last.screen_2d == next.screen_2d &&
           last.mesh_transform == next.mesh_transform && last.fragment_lit == next.fragment_lit &&
           (!last.fragment_lit || last.fragment_light_index == next.fragment_light_index) &&
           last.blend_mode == next.blend_mode && last.blend_constant == next.blend_constant &&
           last.depth_write == next.depth_write && std::memcmp(last.scissor, next.scissor, sizeof last.scissor) == 0 &&
           SameFloats(last.alpha_test, next.alpha_test, 4) && SameFloats(last.clip_matrix, next.clip_matrix, 16) &&
           SameFloats(last.world_matrix, next.world_matrix, 16) && last.shadow_caster == next.shadow_caster &&
           last.shadow_receiver == next.shadow_receiver && last.shadow_episode == next.shadow_episode &&
           !last.finder_mask && !next.finder_mask;
}

// Enters a mesh under the first free id from the next one on.
uint32_t RegisterResidentMesh(std::shared_ptr<ResidentMesh> mesh) {
    // The counter becomes 0 after the largest id and then starts again at 1. Ids still in use are
    // skipped, so a long-lived mesh is not replaced.
    uint32_t id = g_next_resident_mesh_id == 0 ? 1 : g_next_resident_mesh_id;
    while (g_resident_meshes.count(id)) id = id == std::numeric_limits<uint32_t>::max() ? 1 : id + 1;
    g_resident_meshes.emplace(id, std::move(mesh));
    g_next_resident_mesh_id = id + 1;
    return id;
}

std::shared_ptr<ResidentMesh> MakeResidentMesh(uint32_t vertex_count, uint32_t index_count) {
    // With this deleter, creation can return at any step and the buffers made so far are released.
    auto mesh = std::shared_ptr<ResidentMesh>(new ResidentMesh, DestroyResidentMesh);
    mesh->vertex_count = vertex_count;
    mesh->index_count = index_count;
    return mesh;
}

// Extending the last draw would move the new triangles before a capture noted after it, and they
// would show up in the captured picture. With five draws queued, a point at 5 forbids the merge
// and one at 4 allows it. Looking at the last point is enough because points are added as the
// queue grows.
bool NoCapturePointAfter(size_t command_count) {
    return g_renderer.captures.points.empty() || g_renderer.captures.points.back().draw_index < command_count;
}

}  // namespace

size_t ResidentMeshCount() { return g_resident_meshes.size(); }
uint64_t ResidentMeshBytes() { return g_resident_mesh_bytes; }
// Drops only the table's references; meshes still named by queued commands go with those commands.
void ReleaseResidentMeshes() { g_resident_meshes.clear(); }

bool DrawResidentMesh(SDL_GPURenderPass* pass, const DrawCommand& command) {
    const ResidentMesh* mesh = command.resident_mesh.get();
    if (!mesh || !mesh->vertex_buffer || !mesh->index_buffer || !g_renderer.frame_buffers.mesh_colour_buffer ||
        command.mesh_range[3] == 0) {
        return false;
    }
    // Both vertex buffers are bound at the start of the range, because the colour buffer holds
    // colours for the range alone. A mesh vertex takes 48 bytes and a colour 16.
    const SDL_GPUBufferBinding buffers[2] = {{mesh->vertex_buffer, command.mesh_range[0] * 48u},
                                             {g_renderer.frame_buffers.mesh_colour_buffer, command.colour_first * 16u}};
    SDL_BindGPUVertexBuffers(pass, 0, buffers, 2);
    const SDL_GPUBufferBinding indices{mesh->index_buffer, 0};
    SDL_BindGPUIndexBuffer(pass, &indices, SDL_GPU_INDEXELEMENTSIZE_32BIT);
    // Indices count from the start of the mesh, so the negative vertex offset takes the range's
    // first vertex off again. In a range from vertex 100, index 150 becomes 50 and reads mesh
    // vertex 150 and the range's colour 50. This relies on a range's indices naming only vertices
    // of that range.
    SDL_DrawGPUIndexedPrimitives(pass, command.mesh_range[3], 1, command.mesh_range[2],
                                 -static_cast<int32_t>(command.mesh_range[0]), 0);
    return true;
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

namespace VantorRendererTest {

void SetNextResidentMeshId(uint32_t id) { g_next_resident_mesh_id = id; }

// Registers a mesh without GPU buffers, as a device-less renderer can.
uint32_t RegisterResidentMeshWithoutDevice(uint32_t vertex_count, uint32_t index_count) {
    return RegisterResidentMesh(MakeResidentMesh(vertex_count, index_count));
}

}  // namespace VantorRendererTest

extern "C" {

// Takes a list of whole triangles and returns the new id, or 0 on failure. The data is copied into
// a transfer buffer during the call.
uint32_t Vantor_RendererCreateResidentMesh(const void* vertices, uint32_t vertex_count, const uint32_t* indices,
                                           uint32_t index_count) {
    if (!vertices || !indices || vertex_count == 0 || index_count == 0 || index_count % 3 != 0 || !EnsureRenderer()) {
        return 0;
    }
    const uint64_t vertex_bytes = uint64_t{vertex_count} * 48, index_bytes = uint64_t{index_count} * 4;
    if (vertex_bytes > kMaxBytes || index_bytes > kMaxBytes || vertex_bytes + index_bytes > kMaxBytes) return 0;
    // Checked once here, so that drawing does not have to look at the indices again.
    for (uint32_t i = 0; i < index_count; ++i) {
        if (indices[i] >= vertex_count) return 0;
    }
    if (!g_renderer.device.gpu) return 0;
    std::shared_ptr<ResidentMesh> mesh = MakeResidentMesh(vertex_count, index_count);
    mesh->vertex_buffer = CreateBuffer(SDL_GPU_BUFFERUSAGE_VERTEX, static_cast<uint32_t>(vertex_bytes));
    mesh->index_buffer = mesh->vertex_buffer ? CreateBuffer(SDL_GPU_BUFFERUSAGE_INDEX, static_cast<uint32_t>(index_bytes))
                                             : nullptr;
    // Counted before the upload, so that when it fails the deleter takes off exactly what was
    // added.
    if (mesh->vertex_buffer) mesh->bytes += vertex_bytes;
    if (mesh->index_buffer) mesh->bytes += index_bytes;
    g_resident_mesh_bytes += mesh->bytes;
    if (!mesh->index_buffer || !UploadResidentMesh(*mesh, vertices, static_cast<uint32_t>(vertex_bytes), indices,
                                                   static_cast<uint32_t>(index_bytes))) {
        return 0;  // the mesh and its bytes go with `mesh`
    }
    g_renderer.stats.counters.resident_creates += 1;
    return RegisterResidentMesh(std::move(mesh));
}

// Returns 1 when the range is dealt with, which includes being skipped or merged, and 0 when
// nothing was recorded. Ranges are refused while a mesh stream is open.
int Vantor_RendererDrawResidentMesh(int mesh_id, uint32_t first_vertex, uint32_t vertex_count, uint32_t first_index,
                                    uint32_t index_count, const float* colours, const sceGsTex0* tex0,
                                    const float* local_to_world, const VantorLightState* light,
                                    const TextureEntry* resolved) {
    if (!g_resident_meshes_enabled || !colours || !local_to_world || vertex_count == 0 || index_count == 0 ||
        !g_renderer.cameras.valid || !g_renderer.frame.active || index_count % 3 != 0 ||
        g_renderer.mesh_stream.stream_id != 0 || !EnsureRenderer()) {
        return 0;
    }
    // The id arrives signed; the cast gives back ids above 2147483647 unchanged.
    const auto found = g_resident_meshes.find(static_cast<uint32_t>(mesh_id));
    if (found == g_resident_meshes.end()) return 0;
    const ResidentMesh& mesh = *found->second;
    // The sums are formed in 64 bits, so a large start with a large count cannot wrap round into
    // the mesh.
    if (uint64_t{first_vertex} + vertex_count > mesh.vertex_count ||
        uint64_t{first_index} + index_count > mesh.index_count ||
        g_renderer.frame.mesh_colours.size() + vertex_count > kMaxColours) {
        return 0;
    }
    // All the room is reserved before anything is recorded. If memory runs out, the call returns 0
    // with the colours and the queue as they were.
    try {
        if (g_renderer.frame.mesh_colours.capacity() < g_renderer.frame.mesh_colours.size() + vertex_count) {
            // Grows by doubling from at least 4096: for 9000 colours it goes through 8192 to
            // 16384. Reserving the exact size would move the whole array on nearly every range.
            size_t capacity = std::max<size_t>(4096, g_renderer.frame.mesh_colours.capacity());
            while (capacity < g_renderer.frame.mesh_colours.size() + vertex_count) capacity *= 2;
            g_renderer.frame.mesh_colours.reserve(capacity);
        }
        ReserveGeometric(g_renderer.frame.draws, g_renderer.frame.draws.size() + 1, 256);
    } catch (const std::exception&) {
        return 0;
    }

    DrawCommand command;
    PrepareMeshCommand(command, local_to_world, light, nullptr);
    const int32_t triangles = static_cast<int32_t>(index_count / 3);
    for (float value : command.clip_matrix) {
        // A matrix that is not finite cannot place the triangles, so they are counted as clipped
        // and reported as dealt with. This comes before the colours are added, so no unused
        // colours stay behind.
        if (!std::isfinite(value)) {
            g_renderer.stats.counters.mesh_triangles_submitted += triangles;
            g_renderer.stats.counters.mesh_triangles_clipped += triangles;
            return 1;
        }
    }
    ChooseMeshTexture(command, tex0, resolved);
    command.resident = true;
    // The command's own reference keeps the buffers alive if the host releases the id before the
    // frame is drawn.
    command.resident_mesh = found->second;
    command.mesh_range[0] = first_vertex;
    command.mesh_range[1] = vertex_count;
    command.mesh_range[2] = first_index;
    command.mesh_range[3] = index_count;
    // Read before the colours are added, so it is the place of the range's first one.
    command.colour_first = static_cast<uint32_t>(g_renderer.frame.mesh_colours.size());
    for (uint32_t i = 0; i < vertex_count; ++i) {
        const float* c = colours + 4 * static_cast<size_t>(i);
        // Red, green and blue may reach 2 to brighten the texture, while alpha ends at 1.
        g_renderer.frame.mesh_colours.push_back({{ClampMeshColour(c[0], 2.0f), ClampMeshColour(c[1], 2.0f),
                                                  ClampMeshColour(c[2], 2.0f), ClampMeshColour(c[3], 1.0f)}});
    }
    g_renderer.stats.counters.resident_units += 1;
    g_renderer.stats.counters.mesh_triangles_submitted += triangles;

    if (!g_renderer.frame.draws.empty()) {
        DrawCommand& last = g_renderer.frame.draws.back();
        if (last.resident && last.resident_mesh == command.resident_mesh &&
            NoCapturePointAfter(g_renderer.frame.draws.size()) && Mergeable(last, command)) {
            // The new colours already lie directly behind those of the last draw, so only the two
            // counts grow. Three adjacent ranges with equal state count as three resident units
            // but one resident draw.
            last.mesh_range[1] += vertex_count;
            last.mesh_range[3] += index_count;
            return 1;
        }
    }
    g_renderer.frame.draws.push_back(std::move(command));
    g_renderer.stats.counters.resident_draws += 1;
    return 1;
}

void Vantor_RendererReleaseResidentMesh(uint32_t mesh) {
    // An unknown id has no effect, and commands already queued still draw the mesh.
    if (mesh != 0) g_resident_meshes.erase(mesh);
}

// Switching off makes draw calls return 0 but keeps the meshes, so they can be drawn again without
// another upload.
void Vantor_RendererSetResidentMeshes(int on) { g_resident_meshes_enabled = on != 0; }
int Vantor_RendererGetResidentMeshes(void) { return g_resident_meshes_enabled ? 1 : 0; }

}  // extern "C"
