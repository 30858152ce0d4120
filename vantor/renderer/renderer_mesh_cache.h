// The mesh cache: indexed meshes kept on the GPU under an identity the
// caller chooses, placed in slices of two mesh arenas.
#pragma once

#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace VantorRenderer {

struct MeshArenaRange {
    uint32_t offset;
    uint32_t size;
};
struct MeshArenaPage {
    SDL_GPUBuffer* buffer;
    uint32_t size;                            // a multiple of 16
    std::vector<MeshArenaRange> free_ranges;  // sorted by offset
};
struct MeshArena {
    SDL_GPUBufferUsageFlags usage;
    const char* label;
    std::deque<MeshArenaPage> pages;  // pages never move
    uint64_t total_bytes;
};
// A piece of an arena page; no page when empty.
struct MeshArenaSlice {
    MeshArenaPage* page = nullptr;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// The identity of a cached mesh.
struct MeshCacheKey {
    uint64_t owner;
    uint64_t first;
    uint64_t second;
    uint32_t kind;  // 1 static, lit by the caller; 2 animated, lit by the renderer
    uint64_t generation;
    bool operator==(const MeshCacheKey& o) const {
        return owner == o.owner && first == o.first && second == o.second && kind == o.kind &&
               generation == o.generation;
    }
};
struct MeshCacheKeyHash {
    size_t operator()(const MeshCacheKey& k) const {
        uint64_t h = k.owner;
        for (uint64_t v : {k.first, k.second, uint64_t{k.kind}, k.generation}) h ^= v + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};

// A mesh kept on the GPU by the mesh cache: its data and its slices of the
// mesh arenas.
struct MeshCacheEntry {
    MeshCacheKey key{};
    SDL_GPUBuffer* vertex_buffer = nullptr;
    SDL_GPUBuffer* index_buffer = nullptr;
    uint32_t vertex_offset = 0;
    uint32_t index_offset = 0;
    MeshArenaSlice vertex_slice;
    MeshArenaSlice index_slice;
    uint32_t vertex_count = 0;
    uint32_t index_count = 0;
    uint32_t triangle_count = 0;
    uint32_t dropped_triangles = 0;
    uint64_t gpu_bytes = 0;
    uint64_t accounted_bytes = 0;
    uint64_t last_used = 0;
    uint64_t upload_frame = 0;  // cache frame of the upload in flight, 0 once resident
    bool resident = false;
    std::vector<float> static_vertices;    // kind 1: 12 floats a vertex
    std::vector<float> animated_vertices;  // kind 2: 4 floats a vertex
    std::vector<uint32_t> indices;
};
// Owned by renderer_mesh_cache.cpp, whose entries, reservations and
// submissions stay private to it; renderer_mesh_arenas.cpp hands out the
// arenas' slices. The arenas get their first pages at the start, which
// makes the cache available when both could be had, and are released by
// the exit shutdown, which makes it unavailable. The cache frame advances
// at every frame begin.
struct MeshCacheState {
    bool available = false;
    uint64_t frame = 0;
    MeshArena vertex_arena{SDL_GPU_BUFFERUSAGE_VERTEX, "SDL_CreateGPUBuffer(mesh vertex arena)", {}, 0};
    MeshArena index_arena{SDL_GPU_BUFFERUSAGE_INDEX, "SDL_CreateGPUBuffer(mesh index arena)", {}, 0};
};

}  // namespace VantorRenderer
