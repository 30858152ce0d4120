// Runtime meshes: skinned and unlit chunks whose vertices the 3D layer
// computes every frame, coloured on the CPU (or per fragment) and streamed
// strip by strip. Nothing stays on the GPU between frames.
#include <algorithm>
#include <cmath>

#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gra3dVu1Light.h"
#include "port/port_graph3d_internal.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_profiler.h"
#include "vantor/vantor_renderer.h"

namespace VantorGraph3d {

namespace {

// 0xFFFFF is 1048575, or 349525 whole triangles, so the cap never cuts a triangle in two.
constexpr uint32_t kCornerCap = 0xFFFFF;
constexpr uint32_t kCornerLimit = 0x100000;

// The header whose vertices the two arrays hold, compared by address only; null means nothing is
// cached. DrawRuntimeMeshPost fills all three.
const void* s_cachedPostVUVNSource = nullptr;
std::vector<float> s_cachedPostVUVNPositions;
std::vector<float> s_cachedPostVUVNNormals;

// Where a runtime vertex's position and normal come from.
struct RuntimeSource {
    const ByteView* block;
    bool unskinned;
    const float* positions;  // 4 floats a vertex, or null
    const float* normals;

    // Hands out pointers into the block, the given arrays or console memory, so they last only as
    // long as that storage. An unskinned block ignores the given arrays. False means the vertex
    // can't be read.
    bool Vertex(uint32_t i, const float** position, const float** normal) const {
        if (unskinned) {
            // Position and normal lie together, 12 bytes each: vertex 2 has its position at 104
            // and its normal at 116.
            const uint64_t at = 56 + 24ull * i;
            if (!block->In(at, 24)) return false;
            *position = reinterpret_cast<const float*>(block->p + at);
            *normal = reinterpret_cast<const float*>(block->p + at + 12);
            return true;
        }
        *position = positions ? positions + 4ull * i : ConsoleFloats(block->Get<uint32_t>(48 + 8ull * i), 16);
        *normal = normals ? normals + 4ull * i : ConsoleFloats(block->Get<uint32_t>(52 + 8ull * i), 16);
        // The check can follow the reads because Get gives 0 outside the block. It is needed only
        // when the addresses came from the block.
        if (!positions && !block->In(48 + 8ull * i, 8)) return false;
        return *position && *normal;
    }
};

// Leaves the array empty when lighting is switched off or there is no matrix; the draw then passes
// null colours. Otherwise it holds four floats for each counted vertex.
void BuildRuntimeVertexColors(std::vector<float>& colours, uint32_t count, const RuntimeSource& source,
                              const float (*world)[4], uint32_t flags,
                              const VantorRenderer::VantorLightState& light) {
    const uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_MESHLIT);
    colours.clear();
    if (!NoLightingView() && !FlatColourView() && count > 0 && world) {
        // With bit 0 set the vertex adds no colour of its own and carries only the material alpha.
        // The light block was filled in, since flags is not 0.
        if (flags & 1) {
            const float alpha = MaterialAlpha(light);
            for (uint32_t i = 0; i < count; ++i) colours.insert(colours.end(), {0.0f, 0.0f, 0.0f, alpha});
        } else {
            // Must live through the whole loop, because the draw's world matrix is in place only
            // during its lifetime.
            const CpuLighting cpu(world, flags);
            // Starts from opaque white, which a vertex keeps if its source can't be read.
            colours.assign(4ull * count, 1.0f);
            for (uint32_t i = 0; i < count; ++i) {
                const float *p, *n;
                if (source.Vertex(i, &p, &n)) cpu.Colour(&colours[4ull * i], p, n, nullptr);
            }
        }
    }
    Vantor_ProfilerEndPhase(VANTOR_PHASE_MESHLIT, phase);
}

// A null colour gives alpha 1, and null st gives texture coordinates of 0.
void PushRuntimeStripTriangle(int stream, const float* const positions[3], const float* const normals[3],
                              const float* const colours[3], const float (*st)[2]) {
    VantorMeshCorner corners[3];
    for (int k = 0; k < 3; ++k) {
        corners[k] = {positions[k], normals[k], colours[k], st ? st[k][0] : 0.0f, st ? st[k][1] : 0.0f,
                      colours[k] ? colours[k][3] : 1.0f};
    }
    Vantor_RendererAppendMeshTriangle(stream, corners);
}

// Draws in two passes: the first sizes the stream from the strip counts, the second repairs
// markers and appends triangles. Null positions and normals make a skinned chunk read its vertices
// through the addresses in its block.
void DrawRuntimeMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                     const float (*world)[4], const float* positions, const float* normals) {
    if (!header || !mesh || !world) return;
    const ByteView chunk = ChunkView(file, mesh);
    const ByteView block = ChunkView(file, header);
    const uint8_t kind = chunk.Get<uint8_t>(13);
    const uint32_t groups = chunk.Get<uint8_t>(14);
    const int32_t vertexCount = block.Get<int16_t>(8);
    // Kind 0x42 passes the first test and 0x80 the second, having none of the bits in 0x51; 0x10
    // fails both and is not drawn.
    if (((kind & 0xD3) != 0x42 && (kind & 0x51) != 0) || groups == 0 || vertexCount <= 0) return;
    const bool textured = (kind & 2) != 0;
    const bool unskinned = (kind & 0xD1) == 0x80;

    sceGsTex0 tex0{};
    bool hasTex0 = false;
    if (textured) {
        ApplyTestRegisters(chunk, 16, 16 + 8 * 6);
        uint64_t read = 0, value = 0;
        const bool found = ReadRuntimeUnitTex0(chunk, &read);
        hasTex0 = PickTex0(found, read, &value);
        if (hasTex0) std::memcpy(&tex0, &value, sizeof tex0);
    }

    const uint32_t n = static_cast<uint32_t>(vertexCount);
    // Strips of 5 and 4 vertices give 9 counted vertices and 9 + 6 = 15 corners. A strip of one or
    // two vertices still counts, since later strips' vertex indices start after it, but adds no
    // corners.
    uint32_t corners = 0, counted = 0;
    for (uint32_t s = 0; s < groups; ++s) {
        const int32_t v = chunk.Get<int32_t>(68 + 8ull * s);
        if (!chunk.In(68 + 8ull * s, 4)) break;
        if (v <= 0) continue;
        // A strip that would run past the block's vertices ends the walk; the drawing pass stops
        // at the same strip.
        if (counted + static_cast<uint32_t>(v) > n) break;
        counted += static_cast<uint32_t>(v);
        if (v > 2) corners = std::min<uint64_t>(kCornerCap, corners + 3ull * (static_cast<uint32_t>(v) - 2));
    }
    if (corners == 0 || counted == 0) return;

    VantorRenderer::VantorLightState light;
    const uint32_t flags = BuildFragmentLightState(&light, world);
    const RuntimeSource source{&block, unskinned, positions, normals};
    MeshDecodeScratch& scratch = Scratch();
    BuildRuntimeVertexColors(scratch.colours, counted, source, world, flags, light);
    const std::vector<float>& colours = scratch.colours;

    Vantor_RendererSetNextMeshStreamSource(mesh);
    // The light block is passed only when flags is not 0, as otherwise it was never filled in.
    const int id = Vantor_RendererBeginMeshStream(hasTex0 ? &tex0 : nullptr, static_cast<int>(corners), &world[0][0],
                                                  flags != 0 ? &light : nullptr, nullptr);
    // No stream was opened, so there is nothing to commit or abort. Past this point each path must
    // do one of the two.
    if (id == 0) return;
    try {
        uint32_t running = 0, appended = 0;
        // Texture coordinates follow the strip table, each strip's pairs after a 4-byte word. With
        // 2 groups st starts at 92 and the first pair at 96; a 5-vertex strip then moves st on by
        // 44 to 136.
        uint64_t st = 76 + 8ull * groups;
        for (uint32_t s = 0; s < groups; ++s) {
            const int32_t sv = chunk.Get<int32_t>(68 + 8ull * s);
            if (sv <= 0) continue;
            const uint32_t v = static_cast<uint32_t>(sv);
            // The room test asks for 3 corners per vertex, slightly more than the 3 * (v - 2) a
            // strip makes, so appended can't pass the limit.
            if (running + v > n || (kCornerLimit - appended) / 3 < v) break;
            const bool hasSt = textured && chunk.In(st + 4, 8ull * v);
            if (hasSt) {
                // A second coordinate with the bit pattern 1 is a marker for the value two
                // vertices earlier. Going upwards lets markers chain: vertex 4 copies from vertex
                // 2 after that one is repaired. The repair is written into the chunk itself.
                for (uint32_t i = 2; i < v; ++i) {
                    const uint64_t t = st + 4 + 8ull * i + 4;
                    if (chunk.Get<uint32_t>(t) == 1u) std::memmove(chunk.p + t, chunk.p + t - 16, 4);
                }
            }
            for (uint32_t k = 0; k + 2 < v; ++k) {
                // Odd triangles swap their first two corners to keep the strip's winding constant:
                // 0,1,2 then 2,1,3 then 2,3,4.
                const uint32_t order[3] = {(k & 1) ? k + 1 : k, (k & 1) ? k : k + 1, k + 2};
                const float* p[3];
                const float* nrm[3];
                const float* c[3];
                float uv[3][2] = {};
                bool complete = true;
                for (int j = 0; j < 3 && complete; ++j) {
                    const uint32_t vi = running + order[j];
                    complete = source.Vertex(vi, &p[j], &nrm[j]);
                    c[j] = colours.size() >= 4ull * (vi + 1) ? &colours[4ull * vi] : nullptr;
                    if (hasSt) std::memcpy(uv[j], chunk.p + st + 4 + 8ull * order[j], 8);
                }
                // An unreadable vertex costs only the triangles that use it; the strip goes on.
                if (!complete) continue;
                PushRuntimeStripTriangle(id, p, nrm, c, hasSt ? uv : nullptr);
                appended += 3;
            }
            running += v;
            // Moves on even if this strip's coordinates weren't used, so the next strip finds its
            // own.
            st += 4 + 8ull * v;
        }
    } catch (...) {
        Vantor_RendererAbortMeshStream(id);
        return;
    }
    Vantor_RendererCommitMeshStream(id);
}

}  // namespace

// With the key null, a later post draw without pairs can't match the cache and reads its vertices
// through the block.
void ClearSkinCache() {
    s_cachedPostVUVNSource = nullptr;
    s_cachedPostVUVNPositions.clear();
    s_cachedPostVUVNNormals.clear();
}

}  // namespace VantorGraph3d

using namespace VantorGraph3d;

namespace PortGraph3d {

void DrawRuntimeMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                     const float transform[4][4]) {
    Record("DrawRuntimeMesh", file, header, mesh, transform);
    const uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_MESHCPU);
    VantorGraph3d::DrawRuntimeMesh(file, header, mesh, transform, nullptr, nullptr);
    Vantor_ProfilerEndPhase(VANTOR_PHASE_MESHCPU, phase);
}

// Given pairs, it copies them and draws from the copy. Without pairs it reuses that copy if the
// header is the same, and otherwise draws as DrawRuntimeMesh does. The call with pairs must
// therefore come first for each header.
void DrawRuntimeMeshPost(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                         const float transform[4][4], const float pairs[][2][4]) {
    Record("DrawRuntimeMeshPost", file, header, mesh, transform, pairs != nullptr);
    if (!header) return;
    const uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_MESHCPU);
    const int32_t count = ChunkView(file, header).Get<int16_t>(8);
    const uint64_t n = count > 0 ? static_cast<uint64_t>(count) : 0;
    if (pairs && n > 0) {
        // Each vertex takes four floats in both arrays, matching the stride in RuntimeSource. The
        // pairs are copied because later calls draw from them without passing them again.
        s_cachedPostVUVNPositions.resize(4 * n);
        s_cachedPostVUVNNormals.resize(4 * n);
        for (uint64_t i = 0; i < n; ++i) {
            std::memcpy(&s_cachedPostVUVNPositions[4 * i], pairs[i][0], 16);
            std::memcpy(&s_cachedPostVUVNNormals[4 * i], pairs[i][1], 16);
        }
        s_cachedPostVUVNSource = header;
        VantorGraph3d::DrawRuntimeMesh(file, header, mesh, transform, s_cachedPostVUVNPositions.data(),
                                       s_cachedPostVUVNNormals.data());
    } else if (!pairs && header == s_cachedPostVUVNSource && n > 0 && s_cachedPostVUVNPositions.size() >= 4 * n) {
        // The size test matters as well as the address: a count that has grown since the copy
        // would read past the arrays.
        VantorGraph3d::DrawRuntimeMesh(file, header, mesh, transform, s_cachedPostVUVNPositions.data(),
                                       s_cachedPostVUVNNormals.data());
    } else {
        VantorGraph3d::DrawRuntimeMesh(file, header, mesh, transform, nullptr, nullptr);
    }
    Vantor_ProfilerEndPhase(VANTOR_PHASE_MESHCPU, phase);
}

}  // namespace PortGraph3d
