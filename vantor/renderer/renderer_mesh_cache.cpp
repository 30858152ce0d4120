// The mesh cache: indexed meshes kept on the GPU under an identity the
// caller chooses, so that a mesh drawn again later needs no upload. A probe
// reserves a build within the frame's budgets, the draw builds the entry
// and records its command, and presents place new entries in the mesh
// arenas and upload them. Submissions that read cached data are fenced, and
// the entries they read are pinned until the fence signals.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_profiler.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

// While this is false the probe answers -2 and the draw returns 0, so no entry is built or drawn.
bool g_mesh_cache_available = false;
// Advanced once by each MeshCacheFrameStep. It stamps last_used and measures retry deadlines.
uint64_t g_mesh_cache_frame = 0;
std::vector<VantorLightState> g_vertex_light_states;

namespace {

using EntryRef = std::shared_ptr<MeshCacheEntry>;

constexpr uint64_t kMiB = 1ull << 20;
// Compared with accounted bytes, which are twice an entry's vertex and index data, so the limit is
// reached at 64 MiB of mesh data.
constexpr uint64_t kCacheBytes = 128 * kMiB;
constexpr size_t kCacheEntries = 4096;
constexpr uint64_t kFrameReservations = 4;
constexpr uint64_t kFrameReservedBytes = 2 * kMiB;
constexpr uint32_t kEvictionsPerFrame = 8;
constexpr uint64_t kUploadEntries = 4;
constexpr uint64_t kUploadBytes = 2 * kMiB;
constexpr uint64_t kRetryFrames = 120;
constexpr uint64_t kMaxDataBytes = 32 * kMiB;
constexpr uint64_t kMaxIndices = 8388608;

// The pins are shared references. They keep use_count above 1, so EvictOne passes these entries
// over, and they keep the arena slices from being handed out again while the GPU may still read
// them.
struct InflightSubmission {
    SDL_GPUFence* fence;
    std::vector<EntryRef> pins;
};

std::unordered_map<MeshCacheKey, EntryRef, MeshCacheKeyHash> g_mesh_cache;
// An owner without a record here counts as generation 0.
std::unordered_map<uint64_t, uint64_t> g_mesh_cache_owner_generations;
// Maps a key to the bytes its probe set aside. The draw consumes the record, and the next frame
// step drops those left over.
std::unordered_map<MeshCacheKey, uint64_t, MeshCacheKeyHash> g_mesh_cache_build_reservations;
std::unordered_map<MeshCacheKey, uint64_t, MeshCacheKeyHash> g_mesh_cache_retry_after;
// Deadlines are appended as the frame counter rises, so the front of the queue is the earliest to
// lapse.
std::deque<std::pair<MeshCacheKey, uint64_t>> g_mesh_cache_retry_expiries;
std::vector<InflightSubmission> g_inflight_mesh_submissions;
uint64_t g_mesh_cache_bytes = 0;
uint64_t g_mesh_cache_reserved_bytes = 0;
uint64_t g_mesh_cache_build_entries = 0;
uint64_t g_mesh_cache_build_bytes = 0;
uint64_t g_mesh_cache_build_start = 0;
uint32_t g_mesh_arena_evictions_this_frame = 0;
uint64_t (*g_mesh_cache_clock)(void) = SDL_GetPerformanceCounter;
uint64_t (*g_mesh_cache_clock_frequency)(void) = SDL_GetPerformanceFrequency;

// This is the deleter of EntryRef, so it runs when the last holder lets go, be it the map, a draw
// command, a pin or an upload list. Only then do the slices return to the arenas. The subtraction
// stops at zero because the total is unsigned.
void ReleaseMeshCacheEntry(MeshCacheEntry* entry) {
    FreeMeshArenaSlice(&entry->vertex_slice);
    FreeMeshArenaSlice(&entry->index_slice);
    g_mesh_cache_bytes -= std::min(g_mesh_cache_bytes, entry->accounted_bytes);
    delete entry;
}

// The generation is part of the key, so raising it makes an owner's older entries impossible to
// find without touching them.
uint64_t Generation(uint64_t owner) {
    const auto found = g_mesh_cache_owner_generations.find(owner);
    return found == g_mesh_cache_owner_generations.end() ? 0 : found->second;
}

bool Placed(const MeshCacheEntry& e) {
    return e.vertex_buffer && e.index_buffer && e.vertex_slice.page && e.index_slice.page;
}

// Kind 2 keeps its vertices in animated_vertices, the other kind in static_vertices. A static mesh
// whose triangles were all dropped has no indices and fails this test.
bool HasKindData(const MeshCacheEntry& e) {
    return !(e.key.kind == 2 ? e.animated_vertices.empty() : e.static_vertices.empty()) && !e.indices.empty();
}

// Kind 2 stores 4 floats a vertex, 16 bytes, and kind 1 stores 12 floats, 48 bytes.
uint64_t VertexBytes(const MeshCacheEntry& e) {
    return e.key.kind == 2 ? e.animated_vertices.size() * sizeof(float) : e.static_vertices.size() * sizeof(float);
}

const void* VertexData(const MeshCacheEntry& e) {
    return e.key.kind == 2 ? static_cast<const void*>(e.animated_vertices.data())
                           : static_cast<const void*>(e.static_vertices.data());
}

uint64_t IndexBytes(const MeshCacheEntry& e) { return e.indices.size() * sizeof(uint32_t); }

// Evicts the preferred victim among the entries only the cache holds that
// `allowed` admits; false when there is none.
template <typename Allowed>
bool EvictOne(Allowed allowed) {
    auto victim = g_mesh_cache.end();
    for (auto it = g_mesh_cache.begin(); it != g_mesh_cache.end(); ++it) {
        // A count of 1 means that only the map holds the entry. Erasing one that a draw or pin
        // still holds would free no memory.
        if (it->second.use_count() != 1 || !allowed(*it->second)) continue;
        if (victim == g_mesh_cache.end() || PreferMeshCacheVictim(*it->second, *victim->second)) victim = it;
    }
    if (victim == g_mesh_cache.end()) return false;
    // This drops the last reference, so the deleter lowers g_mesh_cache_bytes and frees the slices
    // at once. Callers that loop on those totals see the change on their next test.
    g_mesh_cache.erase(victim);
    g_renderer.stats.counters.mesh_cache_evictions += 1;
    return true;
}

bool AnyEntry(const MeshCacheEntry&) { return true; }

// A lapsed block is removed when it is looked up, so the answer does not depend on the frame step
// having reached its queue record.
bool MeshCacheRetryBlocked(const MeshCacheKey& key) {
    const auto found = g_mesh_cache_retry_after.find(key);
    if (found == g_mesh_cache_retry_after.end()) return false;
    if (found->second > g_mesh_cache_frame) return true;
    g_mesh_cache_retry_after.erase(found);
    return false;
}

// A key blocked at frame 10 gets the deadline 130: it is refused through frame 129 and accepted
// again at 130. If either container cannot grow, the block is dropped, so no map record is left
// without its queue record.
void BlockKey(const MeshCacheKey& key) {
    const uint64_t until = g_mesh_cache_frame + kRetryFrames;
    try {
        g_mesh_cache_retry_after[key] = until;
        g_mesh_cache_retry_expiries.emplace_back(key, until);
    } catch (const std::bad_alloc&) {
        g_mesh_cache_retry_after.erase(key);
    }
}

void DeferBuild() { g_renderer.stats.counters.mesh_cache_build_deferred += 1; }

bool AllFinite(const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

// Builds a new entry's data; null when the data cannot make one.
EntryRef BuildEntry(const MeshCacheKey& key, const float* positions, const float* texcoords, const float* normals,
                    uint32_t vertex_count, const uint32_t* indices, uint32_t index_count) {
    // The deleter is attached from the start, so a null return or a failed allocation below also
    // cleans up through ReleaseMeshCacheEntry.
    EntryRef entry(new MeshCacheEntry, ReleaseMeshCacheEntry);
    entry->key = key;
    entry->vertex_count = vertex_count;
    entry->triangle_count = index_count / 3;
    // Cleared for vertices without a finite position, so that the triangle loop can drop what
    // touches them.
    std::vector<uint8_t> usable(vertex_count, 1);
    if (key.kind == 1) {
        // Floats 0 and 1 hold the texture coordinates, 4 to 6 the position, 7 is 1, and 8 to 10
        // hold the normal. The others keep the zero that resize gave them.
        entry->static_vertices.resize(static_cast<size_t>(vertex_count) * 12);
        for (uint32_t v = 0; v < vertex_count; ++v) {
            float* r = &entry->static_vertices[static_cast<size_t>(v) * 12];
            const float* p = positions + 3 * static_cast<size_t>(v);
            const float* t = texcoords + 2 * static_cast<size_t>(v);
            const float* n = normals + 3 * static_cast<size_t>(v);
            r[0] = std::isfinite(t[0]) ? t[0] : 0.0f;
            r[1] = std::isfinite(t[1]) ? t[1] : 0.0f;
            if (AllFinite(p, 3)) {
                r[4] = p[0], r[5] = p[1], r[6] = p[2];
            } else {
                usable[v] = 0;
            }
            r[7] = 1.0f;
            if (AllFinite(n, 3)) {
                r[8] = n[0], r[9] = n[1], r[10] = n[2];
            } else {
                // A normal that is not finite becomes (0, 0, 1), and the vertex stays usable.
                r[10] = 1.0f;
            }
        }
    } else {
        // Only texture coordinates are cached for kind 2. Positions and normals arrive with each
        // draw and go to g_animated_mesh_vertices_stream, so floats 2 and 3 stay zero.
        entry->animated_vertices.resize(static_cast<size_t>(vertex_count) * 4);
        for (uint32_t v = 0; v < vertex_count; ++v) {
            entry->animated_vertices[4 * static_cast<size_t>(v)] = texcoords[2 * static_cast<size_t>(v)];
            entry->animated_vertices[4 * static_cast<size_t>(v) + 1] = texcoords[2 * static_cast<size_t>(v) + 1];
        }
    }
    entry->indices.reserve(index_count);
    for (uint32_t t = 0; t + 2 < index_count; t += 3) {
        const uint32_t* tri = indices + t;
        const bool bad = tri[0] >= vertex_count || tri[1] >= vertex_count || tri[2] >= vertex_count ||
                         !usable[tri[0]] || !usable[tri[1]] || !usable[tri[2]];
        if (bad) {
            // Kind 2 did not clear any usable flag, so a bad triangle here means an index out of
            // range, and the whole mesh is refused. A static mesh loses just the triangle.
            if (key.kind == 2) return nullptr;
            entry->dropped_triangles += 1;
            continue;
        }
        entry->indices.insert(entry->indices.end(), tri, tri + 3);
    }
    // Counts the indices that were kept, while triangle_count keeps the number passed in. 30
    // indices with 2 bad triangles give triangle_count 10, dropped_triangles 2 and index_count 24.
    entry->index_count = static_cast<uint32_t>(entry->indices.size());
    return entry;
}

// Fills the result's lists for the mesh commands whose entries are not
// resident, and stages and records their uploads.
struct MeshUploadResult {
    // Uploaded entries have a recorded copy, invalid ones lack data, failed ones met an arena or
    // GPU error, and deferred ones exceeded the batch limits. A present converts the draws of the
    // last three.
    std::vector<EntryRef> uploaded, invalid, failed, deferred;
    // The caller releases these after it has submitted the command buffer that reads them.
    std::vector<SDL_GPUTransferBuffer*> transfer_buffers;
};

// Several draws may share an entry, so each is taken once, in order of first use. The upload
// limits therefore favour the meshes drawn first.
std::vector<EntryRef> CollectPendingMeshCacheEntries() {
    std::vector<EntryRef> pending;
    std::unordered_set<const MeshCacheEntry*> seen;
    for (const DrawCommand& c : g_draws) {
        if (!c.mesh || !c.mesh_entry || c.mesh_entry->resident) continue;
        if (seen.insert(c.mesh_entry.get()).second) pending.push_back(c.mesh_entry);
    }
    return pending;
}

// Gives the entry a slice in both arenas or in neither. Each failed pass evicts one entry and
// tries again, until the slices fit, the frame's eviction limit is reached or no victim is left.
bool PlaceEntry(MeshCacheEntry& e) {
    if (Placed(e)) return true;
    for (;;) {
        MeshArenaSlice vertex, index;
        if (AllocateMeshArenaSlice(g_mesh_vertex_arena, VertexBytes(e), &vertex) &&
            AllocateMeshArenaSlice(g_mesh_index_arena, IndexBytes(e), &index)) {
            FreeMeshArenaSlice(&e.vertex_slice);
            FreeMeshArenaSlice(&e.index_slice);
            e.vertex_slice = vertex;
            e.index_slice = index;
            e.vertex_buffer = vertex.page->buffer;
            e.index_buffer = index.page->buffer;
            e.vertex_offset = vertex.offset;
            e.index_offset = index.offset;
            g_renderer.stats.counters.mesh_cache_promotions += 1;
            return true;
        }
        // One of the two may have been allocated. It goes back before the next attempt, and
        // freeing the empty one does nothing.
        FreeMeshArenaSlice(&vertex);
        FreeMeshArenaSlice(&index);
        // The probe draws on the same count, so evictions made there leave fewer for placement in
        // this frame.
        if (g_mesh_arena_evictions_this_frame >= kEvictionsPerFrame) return false;
        const MeshCacheEntry* self = &e;
        // Only placed entries hold arena space, so evicting one that was not placed would not help
        // this allocation.
        if (!EvictOne([self](const MeshCacheEntry& other) { return &other != self && Placed(other); })) return false;
        g_mesh_arena_evictions_this_frame += 1;
    }
}

// Sorts the pending entries into the result's lists, gives the accepted ones arena slices, and
// copies them through one shared transfer buffer. It records commands only, so the entries become
// resident later, in MakeUploadedResident.
void UploadPendingMeshCacheEntries(SDL_GPUCommandBuffer* cb, const std::vector<EntryRef>& pending,
                                   MeshUploadResult* result) {
    uint64_t entries = 0, bytes = 0, staging = 0;
    struct Staged {
        EntryRef entry;
        uint64_t vertex_at, index_at;
    };
    std::vector<Staged> staged;
    for (const EntryRef& e : pending) {
        if (!HasKindData(*e)) {
            result->invalid.push_back(e);
            continue;
        }
        const uint64_t vb = VertexBytes(*e), ib = IndexBytes(*e);
        // Any single entry fits an empty batch: a reservation is at most 2 MiB, and the draw
        // requires it to cover twice the data, so an entry holds at most 1 MiB.
        if (entries >= kUploadEntries || bytes + vb + ib > kUploadBytes) {
            result->deferred.push_back(e);
            continue;
        }
        if (vb >= (1ull << 32) || ib >= (1ull << 32) || !PlaceEntry(*e)) {
            result->failed.push_back(e);
            g_renderer.stats.counters.mesh_cache_upload_failures += 1;
            continue;
        }
        // Both parts start on 16-byte boundaries. Three static vertices and 3 indices give
        // vertex_at 0, index_at 144 and an end at 156, so the next entry starts at 160.
        const uint64_t vertex_at = (staging + 15) & ~uint64_t{15};
        const uint64_t index_at = (vertex_at + vb + 15) & ~uint64_t{15};
        if (vertex_at > 4294967280ull || index_at + ib > 0xFFFFFFFFull) {
            result->deferred.push_back(e);
            continue;
        }
        staged.push_back({e, vertex_at, index_at});
        // Advanced only for accepted entries, so a deferred one leaves no gap in the transfer
        // buffer.
        staging = index_at + ib;
        entries += 1;
        bytes += vb + ib;
    }
    g_renderer.stats.counters.mesh_cache_upload_deferred += static_cast<int32_t>(result->deferred.size());
    if (staged.empty() || !g_renderer.device.gpu) {
        for (Staged& s : staged) result->failed.push_back(s.entry);
        return;
    }
    // The batch stands or falls as a whole, so every staged entry is listed as failed. They keep
    // their arena slices, and a later attempt finds them already placed.
    auto fail = [&](const char* what, SDL_GPUTransferBuffer* transfer) {
        LogGpuFailure(what);
        if (transfer) SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, transfer);
        for (Staged& s : staged) result->failed.push_back(s.entry);
    };
    SDL_GPUTransferBufferCreateInfo info{};
    info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD;
    info.size = static_cast<uint32_t>(staging);
    SDL_GPUTransferBuffer* transfer = SDL_CreateGPUTransferBuffer(g_renderer.device.gpu, &info);
    if (!transfer) return fail("SDL_CreateGPUTransferBuffer(mesh cache batch)", nullptr);
    auto* mapped = static_cast<uint8_t*>(SDL_MapGPUTransferBuffer(g_renderer.device.gpu, transfer, true));
    if (!mapped) return fail("SDL_MapGPUTransferBuffer(mesh cache batch)", transfer);
    for (const Staged& s : staged) {
        std::memcpy(mapped + s.vertex_at, VertexData(*s.entry), VertexBytes(*s.entry));
        std::memcpy(mapped + s.index_at, s.entry->indices.data(), IndexBytes(*s.entry));
    }
    // The mapping has to end before the copy pass reads the buffer.
    SDL_UnmapGPUTransferBuffer(g_renderer.device.gpu, transfer);
    SDL_GPUCopyPass* pass = SDL_BeginGPUCopyPass(cb);
    if (!pass) return fail("SDL_BeginGPUCopyPass(mesh cache batch)", transfer);
    for (const Staged& s : staged) {
        MeshCacheEntry& e = *s.entry;
        const SDL_GPUTransferBufferLocation vertex_from{transfer, static_cast<uint32_t>(s.vertex_at)};
        const SDL_GPUBufferRegion vertex_to{e.vertex_buffer, e.vertex_offset, static_cast<uint32_t>(VertexBytes(e))};
        // The last argument must stay false: the arena buffer also holds other meshes, and cycling
        // it would give up their contents.
        SDL_UploadToGPUBuffer(pass, &vertex_from, &vertex_to, false);
        const SDL_GPUTransferBufferLocation index_from{transfer, static_cast<uint32_t>(s.index_at)};
        const SDL_GPUBufferRegion index_to{e.index_buffer, e.index_offset, static_cast<uint32_t>(IndexBytes(e))};
        SDL_UploadToGPUBuffer(pass, &index_from, &index_to, false);
        e.upload_frame = g_mesh_cache_frame;
        result->uploaded.push_back(s.entry);
    }
    SDL_EndGPUCopyPass(pass);
    result->transfer_buffers.push_back(transfer);
}

// After a successful submission: the uploaded entries are resident.
void MakeUploadedResident(const MeshUploadResult& result) {
    for (const EntryRef& e : result.uploaded) {
        // An entry that is already resident is passed over, so its bytes are counted once.
        if (e->resident) continue;
        e->resident = true;
        e->upload_frame = 0;
        g_renderer.stats.counters.mesh_cache_upload_bytes += e->gpu_bytes;
    }
}

void DisableMeshCacheEntries(const std::vector<EntryRef>& invalid) {
    for (const EntryRef& e : invalid) {
        BlockKey(e->key);
        const auto found = g_mesh_cache.find(e->key);
        // The key may by now belong to a newer entry, so the map record is erased only if it still
        // holds this very object.
        if (found != g_mesh_cache.end() && found->second == e) g_mesh_cache.erase(found);
        g_renderer.stats.counters.mesh_cache_upload_failures += 1;
    }
}

// Turns the mesh commands whose entries are in `entries` into streamed
// geometry of the frame vertex stream.
void ConvertMeshDrawsToStreamed(const std::unordered_set<const MeshCacheEntry*>& entries) {
    // Expands each affected command on the CPU from the data the entry still holds, one vertex per
    // index. Commands that fail a check below are left as they are.
    for (DrawCommand& c : g_draws) {
        if (!c.mesh || !c.mesh_entry || entries.count(c.mesh_entry.get()) == 0) continue;
        const MeshCacheEntry& e = *c.mesh_entry;
        const bool animated = e.key.kind == 2;
        // Static data has 12 floats a vertex and animated data 4. Dividing the static size by 3
        // lets both be compared with vertex_count * 4.
        if (e.index_count < 1 || !HasKindData(e) ||
            (animated ? e.animated_vertices.size() : e.static_vertices.size() / 3) != size_t{e.vertex_count} * 4) {
            continue;
        }
        const size_t first_extra = animated ? c.animated_first : c.colour_first;
        const size_t available = animated ? g_animated_mesh_vertices_stream.size() : g_mesh_colours.size();
        // The first test must come before the subtraction, which would wrap if first_extra were
        // past the end of the stream.
        if (first_extra > available || available - first_extra < e.vertex_count) continue;
        if (g_vertices.size() + e.index_count > 0xFFFFFFFFull) continue;
        bool in_range = true;
        // All indices are checked before the first push, so a refused command leaves no partial
        // geometry in g_vertices.
        for (uint32_t index : e.indices) in_range = in_range && index < e.vertex_count;
        if (!in_range) continue;
        const VantorLightState* light =
            animated && c.vertex_light_index < g_vertex_light_states.size() ? &g_vertex_light_states[c.vertex_light_index]
                                                                             : nullptr;
        const uint32_t first = static_cast<uint32_t>(g_vertices.size());
        for (uint32_t index : e.indices) {
            SpriteVertex v{};
            if (animated) {
                const float* r = &e.animated_vertices[4 * static_cast<size_t>(index)];
                const AnimatedMeshVertex& a = g_animated_mesh_vertices_stream[first_extra + index];
                float colour[4];
                // Lighting is worked out here for each expanded vertex, from the light state and
                // world matrix recorded with the command.
                LightAnimatedVertex(light, c.world_matrix, a.position, a.normal, colour);
                v.u = r[0], v.v = r[1];
                v.r = colour[0], v.g = colour[1], v.b = colour[2], v.a = colour[3];
                v.x = a.position[0], v.y = a.position[1], v.z = a.position[2], v.w = 1.0f;
            } else {
                const float* r = &e.static_vertices[12 * static_cast<size_t>(index)];
                // Colours belong to the draw, not to the entry, so they are read from the frame
                // stream at the command's own offset.
                const MeshColour& colour = g_mesh_colours[first_extra + index];
                v.u = r[0], v.v = r[1];
                if (c.fragment_lit) EncodeMeshNormal(v.normal, r + 8);
                v.r = colour.rgba[0], v.g = colour.rgba[1], v.b = colour.rgba[2], v.a = colour.rgba[3];
                v.x = r[4], v.y = r[5], v.z = r[6], v.w = 1.0f;
            }
            g_vertices.push_back(v);
        }
        c.first_vertex = first;
        c.vertex_count = e.index_count;
        // From here the command is a plain range of g_vertices, and the pin, upload and conversion
        // loops pass over it.
        c.mesh = false;
        c.animated = false;
        c.mesh_entry.reset();
        const uint64_t moved = e.index_count;
        // These vertices are expanded after all, so they leave the avoided counter, which stops at
        // zero, and join the direct stream counter.
        g_renderer.stats.counters.expanded_vertices_avoided -=
            std::min(g_renderer.stats.counters.expanded_vertices_avoided, moved);
        g_renderer.stats.counters.direct_stream_vertices += moved;
    }
}

// Gathers what the submission touches: entries drawn from the arenas and, if a result is given,
// entries its copy pass writes. Converted draws read g_vertices instead and add no pin.
std::vector<EntryRef> BuildMeshSubmissionPins(const MeshUploadResult* result) {
    std::vector<EntryRef> pins;
    for (const DrawCommand& c : g_draws) {
        if (c.mesh && c.mesh_entry && Placed(*c.mesh_entry)) pins.push_back(c.mesh_entry);
    }
    if (result) {
        for (const EntryRef& e : result->uploaded) {
            if (Placed(*e)) pins.push_back(e);
        }
    }
    // Sorting by address brings duplicates together for unique, so an entry shared by many draws
    // is pinned once.
    std::sort(pins.begin(), pins.end(), [](const EntryRef& a, const EntryRef& b) { return a.get() < b.get(); });
    pins.erase(std::unique(pins.begin(), pins.end()), pins.end());
    return pins;
}

bool SubmitMeshCommandBuffer(SDL_GPUCommandBuffer* cb, std::vector<EntryRef> pins) {
    // With no cached data involved there is nothing to hold back, so no fence is needed.
    if (pins.empty()) return SDL_SubmitGPUCommandBuffer(cb);
    try {
        // Room is made before submitting, so that the push_back after it cannot fail and drop the
        // pins while the GPU still uses the entries.
        if (g_inflight_mesh_submissions.capacity() == g_inflight_mesh_submissions.size()) {
            g_inflight_mesh_submissions.reserve(std::max<size_t>(8, g_inflight_mesh_submissions.capacity() * 2));
        }
    } catch (const std::bad_alloc&) {
        const bool submitted = SDL_SubmitGPUCommandBuffer(cb);
        // Without room to store the pins, waiting for the GPU takes the place of the fence, and
        // the pins may go when this returns.
        SDL_WaitForGPUIdle(g_renderer.device.gpu);
        return submitted;
    }
    SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(cb);
    if (!fence) {
        // Without a fence nothing could say when the pins may go, so the GPU is drained before
        // they are destroyed.
        SDL_WaitForGPUIdle(g_renderer.device.gpu);
        return false;
    }
    g_inflight_mesh_submissions.push_back({fence, std::move(pins)});
    return true;
}

// Carries the upload result from RecordMeshCacheUploads through SubmitPresentCommandBuffer to
// FinishPresentUploads, which empties it.
MeshUploadResult g_present_upload;

}  // namespace

// Entries of an outdated generation go first, because no lookup can reach them; otherwise the
// least recently used goes. A stale entry used at frame 90 is evicted before a current one last
// used at frame 10.
bool PreferMeshCacheVictim(const MeshCacheEntry& a, const MeshCacheEntry& b) {
    const bool stale_a = a.key.generation != Generation(a.key.owner);
    const bool stale_b = b.key.generation != Generation(b.key.owner);
    if (stale_a != stale_b) return stale_a;
    return a.last_used < b.last_used;
}

// Retires finished submissions first, so that entries they pinned can already be evicted by the
// loop at the end. In between it starts a new frame: streams emptied, counter advanced, budgets
// reset.
void MeshCacheFrameStep() {
    for (size_t i = 0; i < g_inflight_mesh_submissions.size();) {
        InflightSubmission& s = g_inflight_mesh_submissions[i];
        if (!s.fence || !g_renderer.device.gpu || SDL_QueryGPUFence(g_renderer.device.gpu, s.fence)) {
            if (s.fence && g_renderer.device.gpu) SDL_ReleaseGPUFence(g_renderer.device.gpu, s.fence);
            // The next submission moves into slot i, so i is not advanced.
            g_inflight_mesh_submissions.erase(g_inflight_mesh_submissions.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Commands refer to these streams by index, so offsets recorded before this point no longer
    // lead to their data.
    g_animated_mesh_vertices_stream.clear();
    g_vertex_light_states.clear();
    g_fragment_light_states.clear();
    g_mesh_cache_frame += 1;
    // At most 8 queue records are handled per frame, and the first one still in the future ends
    // the loop, since those behind it are no earlier.
    for (int n = 0; n < 8 && !g_mesh_cache_retry_expiries.empty(); ++n) {
        const auto& [key, frame] = g_mesh_cache_retry_expiries.front();
        if (frame > g_mesh_cache_frame) break;
        const auto found = g_mesh_cache_retry_after.find(key);
        // A key blocked again has a later deadline and a queue record of its own. Comparing the
        // frames keeps the older record from lifting the newer block.
        if (found != g_mesh_cache_retry_after.end() && found->second == frame) g_mesh_cache_retry_after.erase(found);
        // key and frame refer into the front element, so it is removed last.
        g_mesh_cache_retry_expiries.pop_front();
    }
    g_mesh_cache_build_reservations.clear();
    g_mesh_cache_build_entries = 0;
    g_mesh_cache_build_bytes = 0;
    // Zero marks the clock as not started. The first probe of the frame that passes its argument
    // checks sets it.
    g_mesh_cache_build_start = 0;
    g_mesh_cache_reserved_bytes = 0;
    g_mesh_arena_evictions_this_frame = 0;
    // The per-frame eviction limit does not apply here. The loop also ends when no entry is free
    // to go, so the totals can stay above the limits while draws or pins hold entries.
    while ((g_mesh_cache_bytes > kCacheBytes || g_mesh_cache.size() > kCacheEntries) && EvictOne(AnyEntry)) {
    }
}

size_t MeshCacheEntries() { return g_mesh_cache.size(); }

// Counts the entries in the map that are not resident yet.
size_t MeshCacheEntriesWaiting() {
    size_t waiting = 0;
    for (const auto& [key, entry] : g_mesh_cache) waiting += entry->resident ? 0 : 1;
    return waiting;
}

uint64_t MeshCacheBytes() { return g_mesh_cache_bytes; }

bool MeshUploadsPending() {
    for (const DrawCommand& c : g_draws) {
        if (c.mesh && c.mesh_entry && !c.mesh_entry->resident) return true;
    }
    return false;
}

// Uploads what the batch limits allow and turns the remaining mesh draws into streamed geometry,
// so that they need no arena data. True means conversion was attempted, so g_vertices and the draw
// commands may have changed.
bool RecordMeshCacheUploads(SDL_GPUCommandBuffer* cb, bool colours_ok, bool animated_ok, bool colours_empty,
                            bool animated_empty) {
    g_present_upload = MeshUploadResult{};
    const std::vector<EntryRef> pending = CollectPendingMeshCacheEntries();
    if (!pending.empty()) UploadPendingMeshCacheEntries(cb, pending, &g_present_upload);
    std::unordered_set<const MeshCacheEntry*> convert;
    for (const auto* list : {&g_present_upload.invalid, &g_present_upload.failed, &g_present_upload.deferred}) {
        for (const EntryRef& e : *list) convert.insert(e.get());
    }
    if (!colours_ok && !colours_empty) g_renderer.stats.counters.mesh_cache_upload_failures += 1;
    if (!animated_ok && !animated_empty) g_renderer.stats.counters.mesh_cache_upload_failures += 1;
    for (const DrawCommand& c : g_draws) {
        if (!c.mesh || !c.mesh_entry) continue;
        // Even a resident mesh needs its per-draw stream, colours for static draws and lit
        // vertices for animated ones. If that stream failed, the draw is converted too.
        if ((!c.animated && !colours_ok) || (c.animated && !animated_ok)) convert.insert(c.mesh_entry.get());
    }
    const bool reset = !convert.empty();
    if (reset) ConvertMeshDrawsToStreamed(convert);
    DisableMeshCacheEntries(g_present_upload.invalid);
    return reset;
}

// Only the first present carries the recorded uploads, so later ones pin just the entries their
// draws read.
bool SubmitPresentCommandBuffer(SDL_GPUCommandBuffer* cb, bool first_present) {
    std::vector<EntryRef> pins;
    try {
        pins = BuildMeshSubmissionPins(first_present ? &g_present_upload : nullptr);
    } catch (const std::bad_alloc&) {
        const bool submitted = SDL_SubmitGPUCommandBuffer(cb);
        // If the pin list cannot be built, waiting for the GPU protects the entries in its place.
        SDL_WaitForGPUIdle(g_renderer.device.gpu);
        return submitted;
    }
    return SubmitMeshCommandBuffer(cb, std::move(pins));
}

void FinishPresentUploads(bool submitted) {
    // After a failed submission the entries stay not resident, and the next collection picks them
    // up again if a draw uses them.
    if (submitted) MakeUploadedResident(g_present_upload);
    for (SDL_GPUTransferBuffer* transfer : g_present_upload.transfer_buffers) {
        SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, transfer);
    }
    // Dropping the references matters as well: an entry still listed here would have a use_count
    // above 1 and could not be evicted.
    g_present_upload = MeshUploadResult{};
}

// Uploads textures and meshes without rendering. Deferred and failed meshes are not converted
// here; their commands keep them pending for a later pass.
void RecordCopyOnlyUploads(SDL_GPUCommandBuffer* cb, const char* label) {
    uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_RUPLOAD);
    const TextureUploadResult textures = UploadPendingTextures(cb);
    MeshUploadResult mesh;
    const std::vector<EntryRef> pending = CollectPendingMeshCacheEntries();
    if (!pending.empty()) UploadPendingMeshCacheEntries(cb, pending, &mesh);
    DisableMeshCacheEntries(mesh.invalid);
    Vantor_ProfilerEndPhase(VANTOR_PHASE_RUPLOAD, phase);
    phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_RSUBMIT);
    std::vector<EntryRef> pins;
    // This command buffer holds copies and no draws, so only the entries it writes need a pin.
    for (const EntryRef& e : mesh.uploaded) {
        if (Placed(*e)) pins.push_back(e);
    }
    const bool submitted = SubmitMeshCommandBuffer(cb, std::move(pins));
    Vantor_ProfilerEndPhase(VANTOR_PHASE_RSUBMIT, phase);
    // Textures and meshes count as uploaded only once the command buffer went through. The
    // transfer buffers are released in either case.
    if (submitted) {
        CommitTextureUploads(textures);
        MakeUploadedResident(mesh);
    } else {
        LogGpuFailure(label);
    }
    for (SDL_GPUTransferBuffer* transfer : textures.transfer_buffers) {
        SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, transfer);
    }
    for (SDL_GPUTransferBuffer* transfer : mesh.transfer_buffers) {
        SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, transfer);
    }
}

// The fences are released without being waited for, so the GPU must have finished with the pinned
// entries before this is called.
void ReleaseMeshSubmissions() {
    for (InflightSubmission& s : g_inflight_mesh_submissions) {
        if (s.fence) SDL_ReleaseGPUFence(g_renderer.device.gpu, s.fence);
    }
    g_inflight_mesh_submissions.clear();
}

void ReleaseMeshCache() {
    // The map is cleared before the arenas because deleting an entry returns its slices to their
    // pages. References held elsewhere, such as pins and draw commands, must be gone by then for
    // the same reason.
    g_mesh_cache.clear();
    g_mesh_cache_retry_after.clear();
    g_mesh_cache_retry_expiries.clear();
    g_mesh_cache_build_reservations.clear();
    g_mesh_cache_owner_generations.clear();
    g_mesh_cache_reserved_bytes = 0;
    ReleaseMeshArena(g_mesh_vertex_arena);
    ReleaseMeshArena(g_mesh_index_arena);
    g_mesh_cache_available = false;
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

namespace VantorRendererTest {

// A null argument restores the matching SDL function. The two must agree, since the probe compares
// elapsed counts with the frequency.
void SetMeshCacheClock(uint64_t (*counter)(void), uint64_t (*frequency)(void)) {
    g_mesh_cache_clock = counter ? counter : SDL_GetPerformanceCounter;
    g_mesh_cache_clock_frequency = frequency ? frequency : SDL_GetPerformanceFrequency;
}

}  // namespace VantorRendererTest

extern "C" {

// Answers 1 when an entry is ready to draw, 0 when a build is reserved, and -2 when the caller
// should not build now. Unusable arguments or a missing renderer or frame also give 0, but without
// a reservation the draw will not build.
int Vantor_RendererHasIndexedMesh(uint64_t owner, uint64_t first, uint64_t second, uint32_t kind,
                                  int vertex_count) {
    if (!owner || !first || !second || (kind != 1 && kind != 2) || !g_frame_active || !EnsureRenderer()) return 0;
    if (g_mesh_cache_build_start == 0) g_mesh_cache_build_start = g_mesh_cache_clock();
    if (!g_mesh_cache_available) {
        g_renderer.stats.counters.mesh_cache_misses += 1;
        DeferBuild();
        return -2;
    }
    const MeshCacheKey key{owner, first, second, kind, Generation(owner)};
    if (MeshCacheRetryBlocked(key)) {
        g_renderer.stats.counters.mesh_cache_misses += 1;
        DeferBuild();
        return -2;
    }
    const auto found = g_mesh_cache.find(key);
    if (found != g_mesh_cache.end()) {
        const MeshCacheEntry& e = *found->second;
        // An entry waiting for its upload still counts as a hit, because its CPU data can be
        // uploaded or expanded at present.
        const bool ready = e.resident ? Placed(e) : HasKindData(e);
        if (ready) {
            g_renderer.stats.counters.mesh_cache_hits += 1;
            // Marks the entry as just used, so that evictions made before its draw arrives turn to
            // older ones first.
            found->second->last_used = g_mesh_cache_frame;
            return 1;
        }
        // The unusable entry leaves the map, so the same key can be reserved and built again
        // below.
        g_mesh_cache.erase(found);
    }
    g_renderer.stats.counters.mesh_cache_misses += 1;
    // A repeated probe gets the same answer without being charged against the budgets twice.
    if (g_mesh_cache_build_reservations.count(key)) return 0;
    if (vertex_count <= 0) {
        DeferBuild();
        return -2;
    }
    // Allows 12 bytes of indices, three per vertex, on top of 16 or 48 bytes of vertex data, then
    // doubles the sum as accounted_bytes does. 1000 static vertices reserve 120000 bytes, which
    // admits up to 3000 indices in the draw.
    const uint64_t bytes = static_cast<uint64_t>(vertex_count) * (kind == 2 ? 28 : 60) * 2;
    const uint64_t elapsed = g_mesh_cache_clock() - g_mesh_cache_build_start;
    // True once a millisecond has passed since the frame's first probe, but only after one build
    // was reserved, so a slow frame still gets one.
    const bool late = g_mesh_cache_build_entries >= 1 && elapsed * 1000 >= g_mesh_cache_clock_frequency();
    // The frame's 2 MiB admit a single static mesh of up to 17476 vertices, at 120 bytes each.
    // Larger ones are deferred in every frame.
    if (late || std::min(g_mesh_cache_build_bytes, kFrameReservedBytes) + bytes > kFrameReservedBytes ||
        g_mesh_cache_build_entries >= kFrameReservations || g_mesh_cache_reserved_bytes + bytes > kCacheBytes) {
        DeferBuild();
        return -2;
    }
    // Reservations count as if already built, so that the draws which follow cannot push the cache
    // over its limits.
    while (g_mesh_cache_bytes + g_mesh_cache_reserved_bytes + bytes > kCacheBytes ||
           g_mesh_cache.size() + g_mesh_cache_build_reservations.size() >= kCacheEntries) {
        // Evictions already made are kept even if the loop then gives up, so a later probe starts
        // with more room.
        if (g_mesh_arena_evictions_this_frame >= kEvictionsPerFrame || !EvictOne(AnyEntry)) {
            DeferBuild();
            return -2;
        }
        g_mesh_arena_evictions_this_frame += 1;
    }
    try {
        g_mesh_cache_build_reservations[key] = bytes;
    } catch (const std::bad_alloc&) {
        DeferBuild();
        return -2;
    }
    // These two totals last for the whole frame, while g_mesh_cache_reserved_bytes falls again
    // when a draw consumes its reservation.
    g_mesh_cache_build_entries += 1;
    g_mesh_cache_build_bytes += bytes;
    g_mesh_cache_reserved_bytes += bytes;
    return 0;
}

// Records one mesh draw, from an existing entry or from one built under a reservation. It returns
// 1 when the draw is dealt with, 0 when it is refused, and -1 when the cached entry does not fit
// the call or a static build lacks positions.
int Vantor_RendererDrawIndexedMesh(uint64_t owner, uint64_t first, uint64_t second, uint32_t kind,
                                   const sceGsTex0* tex0, const float* positions, const float* texcoords,
                                   const float* normals, const float* colours, int vertex_count,
                                   const uint32_t* indices, int index_count, const float* local_to_world,
                                   const VantorLightState* vertex_light, const VantorLightState* fragment_light) {
    if (!owner || !first || !second || (kind != 1 && kind != 2) || vertex_count < 1 ||
        (kind == 2 && (!positions || !normals || !vertex_light)) || !local_to_world || !g_renderer.cameras.valid ||
        !g_frame_active || g_mesh_stream.stream_id != 0 || !g_mesh_cache_available) {
        return 0;
    }
    const uint32_t count = static_cast<uint32_t>(vertex_count);
    const MeshCacheKey key{owner, first, second, kind, Generation(owner)};
    if (MeshCacheRetryBlocked(key)) return 0;
    // Animated positions and normals are new in each draw and are not cached, so they are checked
    // each time. Static ones are checked once, in BuildEntry.
    if (kind == 2 && (!AllFinite(positions, size_t{count} * 3) || !AllFinite(normals, size_t{count} * 3))) return 0;

    EntryRef entry;
    const auto found = g_mesh_cache.find(key);
    if (found != g_mesh_cache.end()) {
        const MeshCacheEntry& e = *found->second;
        // Per-draw streams are addressed by the cached indices, so a different vertex count would
        // make them read the wrong values.
        if (e.vertex_count != count || (e.resident ? !Placed(e) : !HasKindData(e))) return -1;
        entry = found->second;
    } else {
        const auto reservation = g_mesh_cache_build_reservations.find(key);
        if (reservation == g_mesh_cache_build_reservations.end()) return 0;
        const uint64_t reserved = reservation->second;
        // The reservation is spent before the data is checked, so after a refused build the caller
        // has to probe again.
        g_mesh_cache_build_reservations.erase(reservation);
        g_mesh_cache_reserved_bytes -= std::min(g_mesh_cache_reserved_bytes, reserved);
        if (kind == 1 && !positions) return -1;
        const bool complete = texcoords && indices && index_count > 0 && (kind == 2 || (positions && normals));
        const uint64_t vertex_bytes = uint64_t{count} * (kind == 2 ? 16 : 48);
        const uint64_t index_bytes = static_cast<uint64_t>(std::max(index_count, 0)) * 4;
        // The reservation must cover twice the real data. 1000 static vertices with 3003 indices
        // need 120024 bytes against the 120000 reserved, and are refused.
        if (!complete || index_count % 3 != 0 || static_cast<uint64_t>(index_count) > kMaxIndices ||
            vertex_bytes > kMaxDataBytes || vertex_bytes + index_bytes > kMaxDataBytes ||
            reserved < 2 * (vertex_bytes + index_bytes)) {
            return 0;
        }
        try {
            entry = BuildEntry(key, positions, texcoords, normals, count, indices, static_cast<uint32_t>(index_count));
            if (!entry) return 0;
            entry->gpu_bytes = vertex_bytes + index_bytes;
            // Doubled because the entry keeps its CPU arrays besides the arena copy;
            // ConvertMeshDrawsToStreamed reads them even after the upload.
            entry->accounted_bytes = 2 * entry->gpu_bytes;
            g_mesh_cache[key] = entry;
        } catch (const std::bad_alloc&) {
            return 0;
        }
        g_mesh_cache_bytes += entry->accounted_bytes;
        g_renderer.stats.counters.mesh_cache_creates += 1;
    }

    const int32_t triangles = static_cast<int32_t>(entry->triangle_count);
    DrawCommand command;
    PrepareMeshCommand(command, local_to_world, kind == 1 ? fragment_light : nullptr, nullptr);
    // With a clip matrix that is not finite nothing can be drawn, so all triangles are counted as
    // clipped and the call reports success. The entry stays cached.
    if (!AllFinite(command.clip_matrix, 16)) {
        g_renderer.stats.counters.mesh_triangles_submitted += triangles;
        g_renderer.stats.counters.mesh_triangles_clipped += triangles;
        return 1;
    }
    try {
        if (kind == 2) {
            if (g_animated_mesh_vertices_stream.size() + count > 134217727u) return 0;
            command.animated_first = static_cast<uint32_t>(g_animated_mesh_vertices_stream.size());
            for (uint32_t v = 0; v < count; ++v) {
                const float* n = normals + 3 * static_cast<size_t>(v);
                const float* p = positions + 3 * static_cast<size_t>(v);
                g_animated_mesh_vertices_stream.push_back({{n[0], n[1], n[2], 0.0f}, {p[0], p[1], p[2], 1.0f}});
            }
            // Only the latest state is compared. Draws lit by A, A, B, A store three states and
            // get the indices 0, 0, 1 and 2.
            if (g_vertex_light_states.empty() ||
                std::memcmp(&g_vertex_light_states.back(), vertex_light, sizeof(VantorLightState)) != 0) {
                g_vertex_light_states.push_back(*vertex_light);
            }
            command.vertex_light_index = static_cast<uint32_t>(g_vertex_light_states.size() - 1);
        } else {
            if (g_mesh_colours.size() + count > 268435455u) return 0;
            command.colour_first = static_cast<uint32_t>(g_mesh_colours.size());
            for (uint32_t v = 0; v < count; ++v) {
                static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                // Missing colours become white, so the stream gains one colour per vertex in any
                // case, as colour_first + index requires.
                const float* c = colours ? colours + 4 * static_cast<size_t>(v) : kWhite;
                g_mesh_colours.push_back({{ClampMeshColour(c[0], 2.0f), ClampMeshColour(c[1], 2.0f),
                                           ClampMeshColour(c[2], 2.0f), ClampMeshColour(c[3], 1.0f)}});
            }
        }
        command.mesh = true;
        command.animated = kind == 2;
        // The reference in the command keeps the entry from being evicted between this draw and
        // its submission.
        command.mesh_entry = entry;
        ChooseMeshTexture(command, tex0, nullptr);
        ReserveGeometric(g_draws, g_draws.size() + 1, 256);
        g_draws.push_back(std::move(command));
    } catch (const std::exception&) {
        // Values already appended to the streams stay there unused, because no command refers to
        // them. An entry built above stays cached for a later draw.
        return 0;
    }
    entry->last_used = g_mesh_cache_frame;
    g_renderer.stats.counters.mesh_triangles_clipped += static_cast<int32_t>(entry->dropped_triangles);
    g_renderer.stats.counters.mesh_triangles_submitted += triangles;
    // Compares one vertex per triangle corner with the shared vertices: 100 triangles over 60
    // vertices avoid 240. A mesh with more vertices than corners adds nothing.
    const int64_t avoided = 3 * static_cast<int64_t>(triangles) - static_cast<int64_t>(count);
    if (avoided > 0) {
        g_renderer.stats.counters.expanded_vertices_avoided += static_cast<uint64_t>(avoided);
        if (kind == 2) g_renderer.stats.counters.animated_expanded_vertices_avoided += static_cast<uint64_t>(avoided);
    }
    if (kind == 2) g_renderer.stats.counters.animated_mesh_vertices += count;
    return 1;
}

// Raising the generation is normally enough: later lookups miss, and the old entries become the
// preferred victims. Draws already recorded keep their references and are not affected.
void Vantor_RendererInvalidateMeshCache(uint64_t owner) {
    if (!owner) return;
    bool wipe = false;
    try {
        uint64_t& generation = g_mesh_cache_owner_generations[owner];
        // Raising the maximum would wrap to 0 and bring old keys back to life, so the owner's
        // records are wiped instead.
        if (generation == UINT64_MAX) {
            wipe = true;
        } else {
            generation += 1;
        }
    } catch (const std::bad_alloc&) {
        // No generation could be stored, so the entries have to be removed directly.
        wipe = true;
    }
    if (wipe) {
        // Without a record the owner is back at generation 0, so its entries and retry blocks must
        // all go, or old ones could match again. Leftover queue records do no harm, as the frame
        // step checks the map first.
        g_mesh_cache_owner_generations.erase(owner);
        for (auto it = g_mesh_cache.begin(); it != g_mesh_cache.end();) {
            it = it->first.owner == owner ? g_mesh_cache.erase(it) : std::next(it);
        }
        for (auto it = g_mesh_cache_retry_after.begin(); it != g_mesh_cache_retry_after.end();) {
            it = it->first.owner == owner ? g_mesh_cache_retry_after.erase(it) : std::next(it);
        }
    }
    // Reservations are cancelled in either case and their bytes returned, so a build probed before
    // the invalidation is refused by the draw. The frame's build totals stay charged.
    for (auto it = g_mesh_cache_build_reservations.begin(); it != g_mesh_cache_build_reservations.end();) {
        if (it->first.owner == owner) {
            g_mesh_cache_reserved_bytes -= std::min(g_mesh_cache_reserved_bytes, it->second);
            it = g_mesh_cache_build_reservations.erase(it);
        } else {
            ++it;
        }
    }
    g_renderer.stats.counters.mesh_cache_invalidations += 1;
}

}  // extern "C"
