// Static models: each mesh chunk drawn from one resident mesh per model
// (decoded and uploaded once, drawn by ranges with fresh vertex colours), or
// streamed triangle by triangle when that is off or fails.
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gra3dVu1Light.h"
#include "port/port_graph3d_internal.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_ots_geometry.h"
#include "vantor/vantor_profiler.h"
#include "vantor/vantor_renderer.h"

namespace VantorGraph3d {

// Keeps decoded static models resident on the renderer and draws their mesh chunks. DrawPresetMesh
// hands each chunk to DrawPreset, which settles texture and light state, asks ResidentRange for
// the chunk's slice of the model's mesh, computes colours into the shared scratch, then tries the
// resident draw before falling back to StreamPreset. The maps below are keyed by the file header's
// address, so InvalidateSkinCache has to run before data at that address is replaced, and
// NotifyUVChange after its texture coordinates change. Lifetimes are counted in renderer frames,
// and Sweep drops entries that have gone unused.
uint64_t s_resident_last_sweep = 0;

std::unordered_map<const void*, ResidentPresetModel>& ResidentModels() {
    static std::unordered_map<const void*, ResidentPresetModel> s_resident_models;
    return s_resident_models;
}

// Kept apart from the model entries because InvalidateSkinCache erases the entry while the hold on
// rebuilding must outlive it.
std::unordered_map<const void*, uint64_t>& VolatileUntil() {
    static std::unordered_map<const void*, uint64_t> s_resident_volatile_until;
    return s_resident_volatile_until;
}

// The texture scan runs once, when the entry is created; later calls just refresh lastUse, which
// is what keeps Sweep from dropping the model. The returned reference survives rehashing but not
// an erase of this entry.
ResidentPresetModel& RegisterModel(SGDFILEHEADER* file) {
    auto [it, created] = ResidentModels().try_emplace(file);
    if (created) RegisterModelTextures(file, it->second);
    it->second.lastUse = Vantor_RendererGetFrameIndex();
    return it->second;
}

namespace {

constexpr uint64_t kSweepEvery = 64;
// Counted from lastUse, in frames like the other three limits.
constexpr uint64_t kUnusedFor = 1800;
// Wait after a build that gave no mesh, so a failing model is not decoded again on each draw.
constexpr uint64_t kRetryAfter = 150;
constexpr uint64_t kVolatileFor = 300;

constexpr float kPalette[8][3] = {{1.0f, 0.2f, 0.2f}, {0.2f, 1.0f, 0.2f}, {0.3f, 0.5f, 1.0f}, {1.0f, 1.0f, 0.2f},
                                  {1.0f, 0.3f, 1.0f}, {0.2f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.1f}, {1.0f, 1.0f, 1.0f}};

// 18 and 50 are 0x12 and 0x32, the pair RegisterModelTextures matches with its 0xDF mask; 16 takes
// the untextured path in DrawPreset.
bool IsStaticKind(uint8_t kind) { return kind == 16 || kind == 18 || kind == 50; }

// Zero stands for no mesh, so clearing the handle makes a second call harmless.
void ReleaseMesh(ResidentPresetModel& model) {
    if (model.mesh != 0) Vantor_RendererReleaseResidentMesh(static_cast<uint32_t>(model.mesh));
    model.mesh = 0;
}

// A model rebuilt in the frame after its last build stays streamed a while.
void MarkVolatileIfFresh(const void* file, const ResidentPresetModel& model, uint64_t frame) {
    // A mesh built in frame 100 and changed in frame 101 is streamed until frame 401; changed in
    // frame 102 it may be rebuilt at once. A model without a mesh is not marked, so this must run
    // before ReleaseMesh.
    if (model.mesh != 0 && model.buildFrame + 1 >= frame) VolatileUntil()[file] = frame + kVolatileFor;
}

void Sweep(uint64_t frame) {
    if (frame < s_resident_last_sweep + kSweepEvery) return;
    s_resident_last_sweep = frame;
    auto& models = ResidentModels();
    for (auto it = models.begin(); it != models.end();) {
        // With lastUse 1000 the entry goes at the first sweep after frame 2800. The mesh is
        // released first, since erasing the entry loses its handle.
        if (it->second.lastUse + kUnusedFor < frame) {
            ReleaseMesh(it->second);
            it = models.erase(it);
        } else {
            ++it;
        }
    }
    auto& volatiles = VolatileUntil();
    for (auto it = volatiles.begin(); it != volatiles.end();) it = frame >= it->second ? volatiles.erase(it) : ++it;
}

// Decodes every drawing unit of the model into one vertex and index buffer
// and uploads it.
void BuildResidentMesh(SGDFILEHEADER* file, ResidentPresetModel& model) {
    // Colours are left out because they change per draw and are passed separately to the resident
    // draw.
    struct Vertex {
        float uv[4];
        float position[4];
        float normal[4];
    };
    // The upload call receives a pointer and a vertex count but no stride, so the size of this
    // layout must not drift.
    static_assert(sizeof(Vertex) == 48);
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<float> positions, normals, uvs;
    std::vector<uint32_t> chunkIndices;
    model.units.clear();
    const uint32_t units = file->unitCount;
    // Skips the first and last unit: 5 units give 1, 2 and 3. Adding to u instead of subtracting
    // from units keeps a count of 0 from wrapping around.
    for (uint32_t u = 1; u + 1 < units; ++u) {
        // Declared per unit, so a mesh chunk cannot pair with a vertex block from the unit before
        // it.
        ByteView block;
        const void* blockAt = nullptr;
        ForEachChunk(file, u, [&](const ByteView& chunk, uint32_t type) {
            if (type == SGD_CHUNK_VUVN) {
                // Applies to the mesh chunks that follow in this unit, until another vertex block
                // replaces it.
                block = chunk, blockAt = chunk.p;
                return;
            }
            const uint8_t kind = chunk.Get<uint8_t>(13);
            if (type != SGD_CHUNK_MESH || !blockAt || !IsStaticKind(kind) || chunk.Get<uint8_t>(14) == 0) return;
            uint32_t count = 0;
            BuildPresetStaticGeometry(block, chunk, kind, chunk.Get<uint8_t>(14), positions, normals, uvs,
                                      chunkIndices, &count);
            // The copy below indexes these arrays by count, so a decode with mismatched sizes is
            // dropped. A chunk skipped here gets no range and is left to streaming.
            if (count == 0 || positions.size() != 3ull * count || normals.size() != 3ull * count ||
                uvs.size() != 2ull * count)
                return;
            // The totals must still fit a signed int after this chunk is added.
            if (vertices.size() + count > INT_MAX || indices.size() + chunkIndices.size() > INT_MAX) return;
            const auto first = static_cast<uint32_t>(vertices.size());
            const auto firstIndex = static_cast<uint32_t>(indices.size());
            for (uint32_t i = 0; i < count; ++i) {
                // Starts with normal (0, 0, 1), which stays in place when the decoded one is too
                // short or not finite to normalise.
                Vertex v = {{uvs[2 * i], uvs[2 * i + 1], 0, 0},
                            {positions[3 * i], positions[3 * i + 1], positions[3 * i + 2], 1},
                            {0, 0, 1, 0}};
                const float* n = &normals[3 * i];
                const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                if (std::isfinite(length) && length > 1e-6f) {
                    for (int a = 0; a < 3; ++a) v.normal[a] = n[a] / length;
                }
                vertices.push_back(v);
            }
            for (size_t t = 0; t + 2 < chunkIndices.size(); t += 3) {
                // Drops triangles with a non-finite corner but keeps their vertices, so the vertex
                // count still matches the one colour per strip vertex that ComputeColours
                // produces.
                bool finite = true;
                for (int k = 0; k < 3; ++k) {
                    const float* p = &positions[3ull * chunkIndices[t + k]];
                    finite = finite && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
                }
                if (!finite) continue;
                // Chunk indices start at 0 while the buffer is shared: with 100 vertices already
                // stored, index 5 becomes 105.
                for (int k = 0; k < 3; ++k) indices.push_back(first + chunkIndices[t + k]);
            }
            // Remembers the vertex block used for decoding, so ResidentRange can refuse a draw
            // that pairs this mesh with another one.
            model.units[chunk.p] = UnitRange{blockAt, first, count, firstIndex,
                                             static_cast<uint32_t>(indices.size()) - firstIndex};
        });
    }
    if (!vertices.empty() && !indices.empty()) {
        model.mesh = static_cast<int32_t>(g_create_resident_mesh(
            vertices.data(), static_cast<uint32_t>(vertices.size()), indices.data(),
            static_cast<uint32_t>(indices.size())));
    }
    // Ranges without a mesh behind them would be meaningless, so a failed upload drops them too.
    if (model.mesh == 0) model.units.clear();
}

// The resident range of this chunk, or null when it must be streamed.
const UnitRange* ResidentRange(SGDFILEHEADER* file, const void* header, const void* mesh) {
    const uint64_t frame = Vantor_RendererGetFrameIndex();
    // Runs before any reference or iterator into the maps is taken, because it may erase entries.
    Sweep(frame);
    auto& volatiles = VolatileUntil();
    auto v = volatiles.find(file);
    if (v != volatiles.end()) {
        if (frame < v->second) return nullptr;
        volatiles.erase(v);
    }
    ResidentPresetModel& model = RegisterModel(file);
    // Builds on first use, and again after a failure: one in frame 200 is retried from frame 350
    // on.
    if (!model.tried || (model.mesh == 0 && frame >= model.buildFrame + kRetryAfter)) {
        model.tried = true;
        model.buildFrame = frame;
        BuildResidentMesh(file, model);
    }
    if (model.mesh == 0) return nullptr;
    auto it = model.units.find(mesh);
    if (it == model.units.end() || it->second.vertexBlock != header) return nullptr;
    return &it->second;
}

// One colour (r, g, b, a) per strip vertex into `colours`.
void ComputeColours(const ByteView& block, const ByteView& mesh, uint8_t kind, const float (*world)[4],
                    uint32_t flags, const VantorRenderer::VantorLightState& light, std::vector<float>& colours) {
    const uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_MESHLIT);
    const uint32_t vertexCount = block.Get<uint16_t>(8);
    const bool flat = FlatColourView(), unlit = NoLightingView();
    // With bit 0 of flags set, the colours carry just the stored values and the material alpha,
    // and the light state goes to the renderer with the draw. Either debug view turns this off.
    const bool fragment = !flat && !unlit && (flags & 1);
    const bool mono = gra3dIsMonotoneDrawEnable() != 0;
    const float alpha = fragment ? MaterialAlpha(light) : 1.0f;
    std::optional<CpuLighting> cpu;
    // Built just for the CPU path; the loop below uses its presence to choose that path.
    if (!flat && !unlit && !fragment) cpu.emplace(world, flags);
    WalkPresetStrips(mesh, vertexCount, [&](const PresetStrip& s) {
        for (uint32_t i = 0; i < s.count; ++i) {
            float c[4] = {1, 1, 1, 1};
            float prelit[3];
            std::memcpy(prelit, mesh.p + s.colours + 12ull * i, 12);
            if (flat) {
                // A negative block id gives entry 7, white; others wrap, so 10 gives entry 2.
                const float* p = kPalette[g_dbgBlockId < 0 ? 7 : (g_dbgBlockId & 7)];
                c[0] = p[0], c[1] = p[1], c[2] = p[2];
            } else if (cpu) {
                float position[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
                PresetVertex(block, kind, s.first + i, s.group, position, normal);
                cpu->Colour(c, position, normal, prelit);
            } else {
                // A stored 128 becomes 1.0 and 192 becomes 1.5 before Channel. The unlit view
                // comes through here as well, with alpha 1.
                for (int a = 0; a < 3; ++a) c[a] = Channel(prelit[a] / 128.0f, 2.0f);
                c[3] = alpha;
                // Monotone averages the channels, so (1.0, 0.5, 0.0) turns into 0.5 in all three.
                if (fragment && mono) c[0] = c[1] = c[2] = Channel((c[0] + c[1] + c[2]) / 3.0f, 2.0f);
            }
            colours.insert(colours.end(), c, c + 4);
        }
    });
    // Destroyed before the phase ends so that its teardown is counted in the timing.
    cpu.reset();
    Vantor_ProfilerEndPhase(VANTOR_PHASE_MESHLIT, phase);
}

// Decodes the chunk again into the shared scratch and expects ComputeColours to have filled
// s.colours for the same chunk just before.
void StreamPreset(const ByteView& block, const ByteView& mesh, uint8_t kind, const void* meshAt,
                  const float (*world)[4], const sceGsTex0* tex0, const VantorRenderer::VantorLightState* light,
                  const VantorRenderer::TextureEntry* resolved) {
    MeshDecodeScratch& s = Scratch();
    uint32_t count = 0;
    if (!BuildPresetStaticGeometry(block, mesh, kind, mesh.Get<uint8_t>(14), s.positions, s.normals, s.uvs,
                                   s.indices, &count))
        return;
    if (s.colours.size() != 4ull * count || s.positions.size() != 3ull * count || s.normals.size() != 3ull * count ||
        s.uvs.size() != 2ull * count)
        return;
    const size_t n = s.indices.size();
    // Sizes and indices are checked in full before the stream opens, so a bad chunk leaves nothing
    // half drawn.
    if (n % 3 != 0 || n < 3 || n > INT_MAX) return;
    for (uint32_t i : s.indices)
        if (i >= count) return;
    // Has to come before the begin call, as it applies to the next stream.
    Vantor_RendererSetNextMeshStreamSource(meshAt);
    const int id = Vantor_RendererBeginMeshStream(tex0, static_cast<int>(n), &world[0][0], light, resolved);
    if (id == 0) return;
    try {
        for (size_t t = 0; t < n; t += 3) {
            VantorMeshCorner corners[3];
            for (int k = 0; k < 3; ++k) {
                const uint32_t i = s.indices[t + k];
                corners[k] = {&s.positions[3ull * i], &s.normals[3ull * i], &s.colours[4ull * i], s.uvs[2ull * i],
                              s.uvs[2ull * i + 1], s.colours[4ull * i + 3]};
            }
            Vantor_RendererAppendMeshTriangle(id, corners);
        }
    } catch (...) {
        // An exception while appending must not leave the stream open, so it is aborted and the
        // chunk goes undrawn.
        Vantor_RendererAbortMeshStream(id);
        return;
    }
    Vantor_RendererCommitMeshStream(id);
}

void DrawPreset(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh, const float (*world)[4]) {
    MeshDecodeScratch& scratch = Scratch();
    // ComputeColours appends, so colours left from the previous chunk would spoil the size checks.
    scratch.Clear();
    const ByteView chunk = ChunkView(file, mesh);
    const ByteView block = ChunkView(file, header);
    const uint8_t kind = chunk.Get<uint8_t>(13);
    const int16_t gsWords = chunk.Get<int16_t>(22);
    // The 16 bytes cover the vertex count that ComputeColours reads at offset 8.
    if (!IsStaticKind(kind) || chunk.Get<uint8_t>(14) == 0 || gsWords == 0 || !block.In(0, 16)) return;

    bool textured = false;
    sceGsTex0 tex0{};
    VantorRenderer::TextureEntry* resolved = nullptr;
    if (kind != 16) {
        // Going through uint16_t avoids sign extension: a stored 0x8000 gives 131072, not a huge
        // 64-bit value.
        ApplyTestRegisters(chunk, 16, 4ull * static_cast<uint16_t>(gsWords));
        uint64_t read = 0, value = 0;
        const bool found = ReadPresetUnitTex0(chunk, &read);
        textured = PickTex0(found, read, &value);
        if (textured) {
            std::memcpy(&tex0, &value, sizeof tex0);
            resolved = ResolveResidentTexture(file, value);
        }
    }

    VantorRenderer::VantorLightState light;
    const uint32_t flags = BuildFragmentLightState(&light, world);
    const VantorRenderer::VantorLightState* lightArg = flags != 0 ? &light : nullptr;
    // Null when resident meshes are off or the chunk has no usable range, which leads straight to
    // streaming.
    const UnitRange* range = Vantor_RendererGetResidentMeshes() ? ResidentRange(file, header, mesh) : nullptr;

    ComputeColours(block, chunk, kind, world, flags, light, scratch.colours);
    const sceGsTex0* tex0Arg = textured ? &tex0 : nullptr;
    // The colours must match the range one to one. ResidentRange has already registered this file,
    // so the lookup finds its entry; a result of 0 falls through to streaming.
    if (range && scratch.colours.size() == 4ull * range->vertexCount &&
        Vantor_RendererDrawResidentMesh(static_cast<int>(ResidentModels()[file].mesh), range->firstVertex,
                                        range->vertexCount, range->firstIndex, range->indexCount,
                                        scratch.colours.data(), tex0Arg, &world[0][0], lightArg, resolved) != 0)
        return;
    StreamPreset(block, chunk, kind, mesh, world, tex0Arg, lightArg, resolved);
}

}  // namespace

}  // namespace VantorGraph3d

using namespace VantorGraph3d;

namespace PortGraph3d {

void DrawPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                    const float localToWorld[4][4]) {
    // Recorded ahead of the null checks, so rejected calls are recorded too.
    Record("DrawPresetMesh", file, header, mesh, localToWorld);
    if (!file || !header || !mesh || !localToWorld) return;
    const uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_MESHCPU);
    DrawPreset(file, header, mesh, localToWorld);
    Vantor_ProfilerEndPhase(VANTOR_PHASE_MESHCPU, phase);
}

// Forgets everything held for this file, texture bindings included, so its next use registers the
// model from scratch.
void InvalidateSkinCache(SGDFILEHEADER* file) {
    Record("InvalidateSkinCache", file, nullptr, nullptr);
    Vantor_OtsGeomForgetOwner(file);
    ClearSkinCache();
    RetireTextureNotes(file);
    auto& models = ResidentModels();
    auto it = models.find(file);
    if (it == models.end()) return;
    MarkVolatileIfFresh(file, it->second, Vantor_RendererGetFrameIndex());
    ReleaseMesh(it->second);
    models.erase(it);
}

// Drops the mesh but keeps the entry, because the texture bindings do not depend on the decoded
// coordinates.
void NotifyUVChange(SGDFILEHEADER* file) {
    Record("NotifyUVChange", file, nullptr, nullptr);
    ClearSkinCache();
    auto& models = ResidentModels();
    auto it = models.find(file);
    if (it == models.end() || !it->second.tried) return;
    ResidentPresetModel& model = it->second;
    MarkVolatileIfFresh(file, model, Vantor_RendererGetFrameIndex());
    ReleaseMesh(model);
    model.units.clear();
    // Lets the next resident lookup rebuild without the retry wait, unless the model was just
    // marked volatile.
    model.tried = false;
}

}  // namespace PortGraph3d
