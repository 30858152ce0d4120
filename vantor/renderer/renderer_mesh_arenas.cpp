// The mesh arenas: two large GPU buffers (vertex and index data of cached
// meshes) handed out in slices of 16-byte granules, best fit, with free
// ranges merged when slices come back.
#include <algorithm>

#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

// Both arenas start without pages. total_bytes is the sum of the page sizes in its arena, and the
// limit in MeshArenaPageAllowed counts the two arenas together.
MeshArena g_mesh_vertex_arena{SDL_GPU_BUFFERUSAGE_VERTEX, "SDL_CreateGPUBuffer(mesh vertex arena)", {}, 0};
MeshArena g_mesh_index_arena{SDL_GPU_BUFFERUSAGE_INDEX, "SDL_CreateGPUBuffer(mesh index arena)", {}, 0};

namespace {

constexpr uint64_t kMiB = 1ull << 20;

}  // namespace

bool MeshArenaPageAllowed(uint64_t bytes) {
    // A size within 15 of the 64-bit maximum wraps to 0 here, which the bytes > 0 test then
    // rejects.
    bytes = (bytes + 15) & ~uint64_t{15};
    const uint64_t held = g_mesh_vertex_arena.total_bytes + g_mesh_index_arena.total_bytes;
    // The limit applies to what is held before the new page: 32 MiB pages may be added until more
    // than 96 MiB is held, other sizes until more than 64 MiB. 0xFFFFFFF0 is the largest multiple
    // of 16 that fits the 32-bit size field.
    return held <= (bytes == 32 * kMiB ? 96 * kMiB : 64 * kMiB) && bytes <= 0xFFFFFFF0u && bytes > 0;
}

void AppendMeshArenaPage(MeshArena& arena, uint32_t bytes, SDL_GPUBuffer* buffer) {
    MeshArenaPage page{buffer, bytes, {}};
    page.free_ranges.reserve(4097);
    page.free_ranges.push_back({0, bytes});
    arena.pages.push_back(std::move(page));
    arena.total_bytes += bytes;
}

bool AddMeshArenaPage(MeshArena& arena, uint64_t bytes) {
    bytes = (bytes + 15) & ~uint64_t{15};
    if (!MeshArenaPageAllowed(bytes)) return false;
    SDL_GPUBufferCreateInfo info{};
    info.usage = arena.usage;
    info.size = static_cast<uint32_t>(bytes);
    SDL_GPUBuffer* buffer = SDL_CreateGPUBuffer(g_renderer.device.gpu, &info);
    if (!buffer) {
        LogGpuFailure(arena.label);
        return false;
    }
    AppendMeshArenaPage(arena, info.size, buffer);
    return true;
}

void ReleaseMeshArena(MeshArena& arena) {
    for (MeshArenaPage& page : arena.pages) {
        if (g_renderer.device.gpu && page.buffer) SDL_ReleaseGPUBuffer(g_renderer.device.gpu, page.buffer);
    }
    arena.pages.clear();
    arena.total_bytes = 0;
}

// The smallest range that fits wins across all pages. A request for 100 bytes becomes 112, and
// with free ranges of 4096 and 128 it takes the front of the second and leaves 16. slice->page
// points into arena.pages, so slices must not be used after ReleaseMeshArena clears them.
bool AllocateMeshArenaSlice(MeshArena& arena, uint64_t bytes, MeshArenaSlice* slice) {
    *slice = MeshArenaSlice{};
    if (bytes == 0 || bytes > 0xFFFFFFF0u || arena.pages.empty()) return false;
    const uint32_t size = static_cast<uint32_t>((bytes + 15) & ~uint64_t{15});
    MeshArenaPage* best_page = nullptr;
    size_t best_range = 0;
    for (MeshArenaPage& page : arena.pages) {
        for (size_t r = 0; r < page.free_ranges.size(); ++r) {
            const uint32_t available = page.free_ranges[r].size;
            if (available < size) continue;
            if (!best_page || available < best_page->free_ranges[best_range].size) {
                best_page = &page;
                best_range = r;
            }
        }
    }
    if (!best_page) return false;
    MeshArenaRange& range = best_page->free_ranges[best_range];
    slice->page = best_page;
    slice->offset = range.offset;
    slice->size = size;
    range.offset += size;
    range.size -= size;
    if (range.size == 0) best_page->free_ranges.erase(best_page->free_ranges.begin() + best_range);
    return true;
}

// The slice is emptied at the end, so freeing it again, or freeing one that was never filled,
// changes nothing.
void FreeMeshArenaSlice(MeshArenaSlice* slice) {
    MeshArenaPage* page = slice->page;
    if (page && uint64_t{slice->offset} + slice->size <= page->size) {
        std::vector<MeshArenaRange>& ranges = page->free_ranges;
        ranges.push_back({slice->offset, slice->size});
        std::sort(ranges.begin(), ranges.end(),
                  [](const MeshArenaRange& a, const MeshArenaRange& b) { return a.offset < b.offset; });
        // Ranges are sorted by offset, so only neighbours can touch, and they merge in place:
        // {0,16}, {16,32}, {64,16} becomes {0,48}, {64,16}.
        size_t kept = 0;
        for (size_t i = 1; i < ranges.size(); ++i) {
            if (uint64_t{ranges[kept].offset} + ranges[kept].size == ranges[i].offset) {
                ranges[kept].size += ranges[i].size;
            } else {
                ranges[++kept] = ranges[i];
            }
        }
        ranges.resize(kept + 1);
    }
    *slice = MeshArenaSlice{};
}

bool CreateMeshArenas() {
    if (AddMeshArenaPage(g_mesh_vertex_arena, 64 * kMiB) && AddMeshArenaPage(g_mesh_index_arena, 32 * kMiB)) {
        return true;
    }
    // The vertex page may exist when the index page fails, so both arenas are released and no
    // half-made pair remains.
    ReleaseMeshArena(g_mesh_vertex_arena);
    ReleaseMeshArena(g_mesh_index_arena);
    return false;
}

uint64_t MeshArenaBytes() { return g_mesh_vertex_arena.total_bytes + g_mesh_index_arena.total_bytes; }

size_t MeshArenaPages() { return g_mesh_vertex_arena.pages.size() + g_mesh_index_arena.pages.size(); }

}  // namespace VantorRenderer
