// The mesh arenas (two large GPU buffers for vertex and index data of cached
// meshes) and the renderer's exit shutdown, which releases the GPU objects
// the renderer owns before the device goes.
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_profiler.h"

namespace VantorRenderer {

bool g_mesh_cache_available = false;
uint64_t g_mesh_cache_frame = 0;
// No cached mesh draw records a vertex light block yet.
std::vector<VantorLightState> g_vertex_light_states;

namespace {

struct MeshArenaRange {
    uint32_t offset;
    uint32_t size;
};

struct MeshArenaPage {
    SDL_GPUBuffer* buffer;
    uint32_t size;
    std::vector<MeshArenaRange> free_ranges;
};

struct MeshArena {
    SDL_GPUBufferUsageFlags usage;
    const char* label;
    std::vector<MeshArenaPage> pages;
    uint64_t total_bytes;
};

MeshArena g_mesh_vertex_arena{SDL_GPU_BUFFERUSAGE_VERTEX, "SDL_CreateGPUBuffer(mesh vertex arena)", {}, 0};
MeshArena g_mesh_index_arena{SDL_GPU_BUFFERUSAGE_INDEX, "SDL_CreateGPUBuffer(mesh index arena)", {}, 0};

constexpr uint64_t kMiB = 1ull << 20;

bool AddMeshArenaPage(MeshArena& arena, uint64_t bytes) {
    bytes = (bytes + 15) & ~uint64_t{15};
    const uint64_t held = g_mesh_vertex_arena.total_bytes + g_mesh_index_arena.total_bytes;
    if (held > (bytes == 32 * kMiB ? 96 * kMiB : 64 * kMiB) || bytes > UINT32_MAX) return false;
    SDL_GPUBufferCreateInfo info{};
    info.usage = arena.usage;
    info.size = static_cast<uint32_t>(bytes);
    SDL_GPUBuffer* buffer = SDL_CreateGPUBuffer(g_device, &info);
    if (!buffer) {
        LogGpuFailure(arena.label);
        return false;
    }
    MeshArenaPage page{buffer, info.size, {}};
    page.free_ranges.reserve(4097);
    page.free_ranges.push_back({0, info.size});
    arena.pages.push_back(std::move(page));
    arena.total_bytes += bytes;
    return true;
}

void ReleaseMeshArena(MeshArena& arena) {
    for (MeshArenaPage& page : arena.pages) {
        if (g_device) SDL_ReleaseGPUBuffer(g_device, page.buffer);
    }
    arena.pages.clear();
    arena.total_bytes = 0;
}

void ReleaseBuffer(SDL_GPUBuffer** buffer, uint32_t* size) {
    if (*buffer) SDL_ReleaseGPUBuffer(g_device, *buffer);
    *buffer = nullptr;
    *size = 0;
}

}  // namespace

bool CreateMeshArenas() {
    if (AddMeshArenaPage(g_mesh_vertex_arena, 64 * kMiB) && AddMeshArenaPage(g_mesh_index_arena, 32 * kMiB)) {
        return true;
    }
    ReleaseMeshArena(g_mesh_vertex_arena);
    ReleaseMeshArena(g_mesh_index_arena);
    return false;
}

uint64_t MeshArenaBytes() { return g_mesh_vertex_arena.total_bytes + g_mesh_index_arena.total_bytes; }

size_t MeshArenaPages() { return g_mesh_vertex_arena.pages.size() + g_mesh_index_arena.pages.size(); }

// The game draws no cached mesh, so the cache holds nothing.
size_t MeshCacheEntries() { return 0; }
size_t MeshCacheEntriesWaiting() { return 0; }
uint64_t MeshCacheBytes() { return 0; }

void RecordCopyOnlyUploads(SDL_GPUCommandBuffer* cb, const char* label) {
    uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_RUPLOAD);
    const TextureUploadResult textures = UploadPendingTextures(cb);
    Vantor_ProfilerEndPhase(VANTOR_PHASE_RUPLOAD, phase);
    phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_RSUBMIT);
    const bool submitted = SDL_SubmitGPUCommandBuffer(cb);
    Vantor_ProfilerEndPhase(VANTOR_PHASE_RSUBMIT, phase);
    if (submitted) {
        CommitTextureUploads(textures);
    } else {
        LogGpuFailure(label);
    }
    for (SDL_GPUTransferBuffer* transfer : textures.transfer_buffers) SDL_ReleaseGPUTransferBuffer(g_device, transfer);
}

void ShutdownMeshCache() {
    if (!g_device) return;
    SDL_WaitForGPUIdle(g_device);
    g_draws.clear();
    ReleaseResidentMeshes();
    g_pending_texture_uploads.clear();
    ReleaseMeshArena(g_mesh_vertex_arena);
    ReleaseMeshArena(g_mesh_index_arena);
    g_mesh_cache_available = false;
    ReleaseBuffer(&g_mesh_colour_buffer, &g_mesh_colour_buffer_size);
    ReleaseBuffer(&g_animated_mesh_buffer, &g_animated_mesh_buffer_size);
    g_animated_mesh_vertices_stream.clear();
    ReleaseCachedShaders();
    ReleasePipelines();
    ReleaseSamplers();
    ReleasePassTargets();
    ReleaseCaptureTargets();
    ReleaseRetiredTextures();
    ReleaseVisibilityProbes();
    ReleaseRoomGlowTextures();
}

}  // namespace VantorRenderer
