// What the mesh bridge's units share: bounded views of SGD chunks, the
// remembered texture, the static mesh decoder, the per-thread scratch and
// the registry of static models with their resident meshes and textures.
// Game thread only.
#pragma once

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "game/graph3d/gra3dVu1Light.h"
#include "port/port_graph3d.h"
#include "vantor/vantor_light_state.h"

struct SGDTRI2FILEHEADER;
namespace VantorRenderer {
struct TextureEntry;
}

namespace VantorGraph3d {

// A byte range of console memory; reads outside it give 0.
struct ByteView {
    uint8_t* p = nullptr;
    uint64_t size = 0;

    bool In(uint64_t at, uint64_t length) const { return p && at <= size && length <= size - at; }
    template <class T>
    T Get(uint64_t at) const {
        T v{};
        if (In(at, sizeof v)) std::memcpy(&v, p + at, sizeof v);
        return v;
    }
    template <class T>
    void Put(uint64_t at, T v) const {
        if (In(at, sizeof v)) std::memcpy(p + at, &v, sizeof v);
    }
};

// The chunk's bytes up to the next chunk (or the end of the file): empty
// unless the file is one the SGD layer relocated and the chunk lies in it.
ByteView ChunkView(const SGDFILEHEADER* file, const void* chunk);
// Calls visit(chunk, type) for each chunk of unit `unit` of the file, in
// chain order.
template <class F>
void ForEachChunk(const SGDFILEHEADER* file, uint32_t unit, F visit);
// Host memory behind a console address, `length` bytes long, or null.
const float* ConsoleFloats(uint32_t address, uint64_t length);

// The debug view's switches (flat colours, no lighting).
bool FlatColourView();
bool NoLightingView();

// TEX0 values of mesh chunks.
bool PlausibleTex0(uint64_t tex0);
bool NamesTex0(uint64_t reg);
bool ReadPresetUnitTex0(const ByteView& mesh, uint64_t* out);
bool ReadRuntimeUnitTex0(const ByteView& mesh, uint64_t* out);
// The TEX0 of the most recent textured chunk, static or runtime.
extern uint64_t g_last_tex0;
extern bool g_last_tex0_valid;
// The chunk's TEX0, else the remembered one; false: draw untextured.
bool PickTex0(bool found, uint64_t read, uint64_t* out);
// Passes each TEST_1/TEST_2 value below 0x80000 among the (value, register)
// pairs at `from`, `from` + 8, ... below `end` to the renderer.
void ApplyTestRegisters(const ByteView& mesh, uint64_t from, uint64_t end);

// A colour channel clamped to 0..hi; one that is not finite gives 1.
float Channel(float v, float hi);
// The material alpha of a light block (vector 9 w / 128) as 0..1.
float MaterialAlpha(const VantorRenderer::VantorLightState& light);

// CPU vertex lighting of one draw: while it lives, the 3D layer's transform
// 2 is the draw's world matrix; the lights done per fragment (mode flags 2
// spots, 4 points) are left out.
class CpuLighting {
public:
    CpuLighting(const float (*world)[4], uint32_t flags);
    ~CpuLighting();
    CpuLighting(const CpuLighting&) = delete;
    CpuLighting& operator=(const CpuLighting&) = delete;
    // One vertex colour (r, g, b 0..2, a 0..1), prelit colour optional.
    void Colour(float out[4], const float position[3], const float normal[3], const float* prelit) const;

private:
    float saved_[4][4];
    GRA3DVU1LIGHTSNAPSHOT snap_;
};

// Per-thread arrays reused by every draw.
struct MeshDecodeScratch {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> uvs;
    std::vector<float> colours;
    std::vector<float> runtime;
    std::vector<uint32_t> indices;
    void Clear();
};
MeshDecodeScratch& Scratch();

// One strip of a static mesh chunk: its vertex count, where its first vertex
// lies in the vertex block, its group, and its colour triples and (s, t)
// pairs in the chunk (uv -1: none). Markers are already repaired.
struct PresetStrip {
    uint32_t count;
    uint32_t first;
    uint32_t group;
    uint64_t colours;
    int64_t uvs;
};
// Walks the chunk's strips as far as the vertex block holds them; calls
// visit for each; false when the chunk has no strip data.
template <class F>
bool WalkPresetStrips(const ByteView& mesh, uint32_t vertexCount, F visit);
// Position and normal of vertex `index` of a static vertex block for a chunk
// of `kind`, in group `group`; false outside the block.
bool PresetVertex(const ByteView& block, uint8_t kind, uint32_t index, uint32_t group, float position[3],
                  float normal[3]);

// Decodes a static mesh chunk into positions (3 floats a vertex), normals,
// UVs (2 floats) and triangle indices; the vertex count in out_count. True
// when it made a triangle.
bool BuildPresetStaticGeometry(const ByteView& vertexBlock, const ByteView& mesh, uint8_t kind, uint32_t groups,
                               std::vector<float>& positions, std::vector<float>& normals, std::vector<float>& uvs,
                               std::vector<uint32_t>& indices, uint32_t* out_count);

// ---- Registry of static models ------------------------------------------------

struct UnitRange {
    const void* vertexBlock;
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t firstIndex;
    uint32_t indexCount;
};

struct Tri2Unit {
    SGDTRI2FILEHEADER* data;
    int32_t count;
};

struct ResidentTextureBinding {
    bool captured = false;
    bool failed = false;
    std::unordered_map<uint64_t, VantorRenderer::TextureEntry*> map;
};

struct ResidentPresetModel {
    bool tried = false;
    int32_t mesh = 0;
    uint64_t buildFrame = 0;
    std::unordered_map<const void*, UnitRange> units;
    std::vector<uint64_t> tex0s;
    std::vector<Tri2Unit> normalTri2;
    std::vector<Tri2Unit> monoTri2;
    bool coverage[2] = {true, true};
    std::vector<uint64_t> borrowed;
    ResidentTextureBinding bindings[2];
    uint64_t lastUse = 0;
};

std::unordered_map<const void*, ResidentPresetModel>& ResidentModels();
std::unordered_map<const void*, uint64_t>& VolatileUntil();
extern uint64_t s_resident_last_sweep;
// Finds or creates the model's entry (the texture part is read on
// creation) and stamps its last use with the renderer's frame.
ResidentPresetModel& RegisterModel(SGDFILEHEADER* file);
// Reads the model's TEX0 values and TRI2 units into a new entry.
void RegisterModelTextures(SGDFILEHEADER* file, ResidentPresetModel& model);

// The renderer texture bound to tex0 for this static model, or null.
VantorRenderer::TextureEntry* ResolveResidentTexture(SGDFILEHEADER* file, uint64_t tex0);
// Forgets the texture notes of a model that goes away.
void RetireTextureNotes(const void* file);

// The skinned vertices kept for the post unit's further chunks.
void ClearSkinCache();

// Appends one call to the test record.
void Record(const char* name, const void* file, const void* header, const void* chunk,
            const float (*matrix)[4] = nullptr, bool pairs = false);
// Not 0 when tests force the upload-bound answer.
extern int g_forced_bound;
// Creates a resident mesh (the renderer's, unless a test replaced it).
extern uint32_t (*g_create_resident_mesh)(const void*, uint32_t, const uint32_t*, uint32_t);

// ---- Template bodies ---------------------------------------------------------

void* ChunkAt(uint32_t address);
uint32_t UnitAddress(const SGDFILEHEADER* file, uint32_t unit);

template <class F>
void ForEachChunk(const SGDFILEHEADER* file, uint32_t unit, F visit) {
    void* chunk = ChunkAt(UnitAddress(file, unit));
    while (chunk) {
        const ByteView view = ChunkView(file, chunk);
        if (!view.In(0, 8)) return;
        visit(view, view.Get<uint32_t>(4));
        const uint32_t next = view.Get<uint32_t>(0);
        chunk = next != 0 ? ChunkAt(next) : nullptr;
    }
}

template <class F>
bool WalkPresetStrips(const ByteView& mesh, uint32_t vertexCount, F visit) {
    const int16_t gsWords = mesh.Get<int16_t>(22);
    if (gsWords <= 0) return false;
    const uint32_t groups = mesh.Get<uint8_t>(14);
    const int16_t uvWords = mesh.Get<int16_t>(20);
    uint64_t at = 4ull * static_cast<uint16_t>(gsWords);
    int64_t uv = uvWords > 0 ? 4ll * uvWords + 12 : -1;
    uint32_t v = 0;
    for (uint32_t group = 0; group < groups; ++group) {
        while (mesh.In(at, 4) && (mesh.Get<uint32_t>(at) & 0x60000000u) != 0x60000000u) at += 4;
        if (!mesh.In(at, 4)) break;
        const uint32_t count = mesh.Get<uint8_t>(at + 2);
        if (count == 0 || v + count > vertexCount) break;
        const uint64_t colours = at + 4;
        if (!mesh.In(colours, 12ull * count)) break;
        if (uv >= 0 && !mesh.In(static_cast<uint64_t>(uv) + 4, 8ull * count)) break;
        // Markers (the value 1) repeat the vertex two places earlier.
        for (uint32_t i = 2; i < count; ++i) {
            const uint64_t c = colours + 12ull * i;
            if (mesh.Get<uint32_t>(c) == 1u) std::memmove(mesh.p + c, mesh.p + c - 24, 12);
            if (uv >= 0) {
                const uint64_t t = static_cast<uint64_t>(uv) + 4 + 8ull * i + 4;
                if (mesh.Get<uint32_t>(t) == 1u) std::memmove(mesh.p + t, mesh.p + t - 16, 4);
            }
        }
        visit(PresetStrip{count, v, group, colours, uv >= 0 ? uv + 4 : -1});
        v += count;
        at = colours + 12ull * count;
        if (uv >= 0) uv += 4 + 8ll * count;
    }
    return true;
}

}  // namespace VantorGraph3d

// The bridge's entries (vantor/vantor_graph3d.h describes each).
namespace PortGraph3d {

void ApplyCamera(const GRA3DCAMERA* camera, const float worldView[4][4]);
void DrawPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                    const float localToWorld[4][4]);
void OtsRecordPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                         const float localToWorld[4][4]);
void DrawRuntimeMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                     const float transform[4][4]);
void DrawRuntimeMeshPost(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                         const float transform[4][4], const float pairs[][2][4]);
void UploadGsImage(SGDPROCUNITHEADER* chunk);
void InvalidateSkinCache(SGDFILEHEADER* file);
void NotifyUVChange(SGDFILEHEADER* file);
int TextureUploadBound(const void* firstTri2);
void NoteTextureUpload(const void* firstTri2);
void DrawEffectQuad(const float (*points)[4], int count, const float (*uvs)[2], int r, int g, int b, int a,
                    uint64_t tex0, float z);
void DrawGouraudTriangles(const float (*points)[4], const uint8_t (*colours)[4], int count);
void BeginWorldAnchor(const float* point, float value);
void BeginScissorAnchor(const float* point);

}  // namespace PortGraph3d
