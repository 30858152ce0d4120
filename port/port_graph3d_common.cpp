// The mesh bridge's shared pieces: chunk views, TEX0 reading, the static
// mesh decoder, the per-thread scratch and the test record.
#include <cmath>

#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGDData.h"
#include "port/port_graph3d_internal.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

namespace VantorGraph3d {

int32_t g_dbgBlockId = -1;
// The last texture register found, kept across units by PickTex0. The separate flag is needed
// because 0 could not be told from a value never set.
uint64_t g_last_tex0 = 0;
bool g_last_tex0_valid = false;
int g_forced_bound = 0;
// Called through a pointer so that SetResidentMeshFactory can swap it.
uint32_t (*g_create_resident_mesh)(const void*, uint32_t, const uint32_t*, uint32_t) = Vantor_RendererCreateResidentMesh;

namespace {
// Calls are recorded only once a test has asked for the record.
bool s_recording = false;
}  // namespace

// A chunk starts with the address of the next one, and 0 there means it runs to the end of the
// file. With a chunk at 0x1080 and next at 0x10C0 the view is 0x40 bytes long. A chunk outside the
// file gives an empty view.
ByteView ChunkView(const SGDFILEHEADER* file, const void* chunk) {
    const uint64_t size = sgdGetFileSize(file);
    if (size == 0 || !chunk) return {};
    const uint64_t base = Vantor_GetPs2Address(file);
    const uint64_t at = Vantor_GetPs2Address(chunk);
    if (base == 0 || at < base || at + 8 > base + size) return {};
    uint32_t next;
    std::memcpy(&next, chunk, 4);
    uint64_t end = base + size;
    if (next != 0) {
        // The next chunk must lie further on and inside the file, which keeps the length above
        // zero.
        if (next <= at || next > end) return {};
        end = next;
    }
    return {static_cast<uint8_t*>(const_cast<void*>(chunk)), end - at};
}

void* ChunkAt(uint32_t address) {
    uint64_t host = 0;
    if (address == 0 || !Vantor_TryGetHostPointer(address, &host)) return nullptr;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(host));
}

// Returns 0 for a file without a size or a unit past its count; ChunkAt turns that 0 into null.
uint32_t UnitAddress(const SGDFILEHEADER* file, uint32_t unit) {
    if (sgdGetFileSize(file) == 0 || unit >= file->unitCount) return 0;
    return file->units[unit];
}

// length is in bytes. Null is returned when fewer than that remain from the address on, so callers
// may read the whole range.
const float* ConsoleFloats(uint32_t address, uint64_t length) {
    uint64_t host = 0;
    if (address == 0 || !Vantor_TryGetHostPointer(address, &host)) return nullptr;
    const auto* p = reinterpret_cast<const float*>(static_cast<uintptr_t>(host));
    return Vantor_Ps2BytesFrom(p) >= length ? p : nullptr;
}

bool FlatColourView() { return (Vantor_RendererGetDebugViewFlags() & 4u) != 0; }
bool NoLightingView() { return (Vantor_RendererGetDebugViewFlags() & 8u) != 0; }

// A filter for values that may not be texture registers at all. The sizes are powers of two, so tw
// = 8 means 256 texels; th starts at bit 30 and crosses the 32-bit half, which is why the value is
// shifted as 64 bits.
bool PlausibleTex0(uint64_t tex0) {
    const uint32_t tw = (tex0 >> 26) & 15, th = (tex0 >> 30) & 15;
    const uint32_t tbw = (tex0 >> 14) & 63, psm = (tex0 >> 20) & 63;
    if (tw == 0 || th == 0 || tw > 12 || th > 12 || tbw == 0) return false;
    switch (psm) {
    case 0: case 2: case 10: case 19: case 20: case 27: case 36: case 44: return true;
    default: return false;
    }
}

// The mask drops the lowest bit, so registers 6 and 7, TEX0 of either drawing context, both match.
bool NamesTex0(uint64_t reg) { return (reg & 0x7E) == 6; }

// Tries the usual place first, the value at 56 with its register number at 64. Failing that it
// scans the chunk, where the last match wins.
bool ReadPresetUnitTex0(const ByteView& mesh, uint64_t* out) {
    const int16_t words = mesh.Get<int16_t>(22);
    if (words == 0) return false;
    if (mesh.In(0, 72) && NamesTex0(mesh.Get<uint64_t>(64)) && PlausibleTex0(mesh.Get<uint64_t>(56))) {
        *out = mesh.Get<uint64_t>(56);
        return true;
    }
    // The count is read as unsigned here: a stored -1 stands for 65535 words, or 262140 bytes.
    // In() still bounds the scan by the chunk.
    const uint64_t end = 4ull * static_cast<uint16_t>(words);
    bool found = false;
    // A value is followed by its register number, and such a pair may start at any multiple of 8,
    // hence steps of 8 over 16-byte reads.
    for (uint64_t at = 16; at + 16 <= end && mesh.In(at, 16); at += 8) {
        const uint64_t value = mesh.Get<uint64_t>(at);
        if (NamesTex0(mesh.Get<uint64_t>(at + 8)) && PlausibleTex0(value)) *out = value, found = true;
    }
    return found;
}

// The value at 40 is accepted for being plausible alone, without its register number; the scan
// that follows does ask for the number.
bool ReadRuntimeUnitTex0(const ByteView& mesh, uint64_t* out) {
    if (mesh.In(40, 8) && PlausibleTex0(mesh.Get<uint64_t>(40))) {
        *out = mesh.Get<uint64_t>(40);
        return true;
    }
    bool found = false;
    for (uint64_t at = 16; at <= 48; at += 8) {
        if (!mesh.In(at, 16)) break;
        const uint64_t value = mesh.Get<uint64_t>(at);
        if (NamesTex0(mesh.Get<uint64_t>(at + 8)) && PlausibleTex0(value)) *out = value, found = true;
    }
    return found;
}

// A unit without a texture register of its own takes the last one found, so the order of the units
// matters. False is returned only while none has been found yet.
bool PickTex0(bool found, uint64_t read, uint64_t* out) {
    if (found) {
        g_last_tex0 = read;
        g_last_tex0_valid = true;
    }
    if (!g_last_tex0_valid) return false;
    *out = g_last_tex0;
    return true;
}

void ApplyTestRegisters(const ByteView& mesh, uint64_t from, uint64_t end) {
    for (uint64_t at = from; at + 16 <= end && mesh.In(at, 16); at += 8) {
        const uint64_t reg = mesh.Get<uint64_t>(at + 8), value = mesh.Get<uint64_t>(at);
        // Registers 0x47 and 0x48 are the GS's TEST for its two contexts; a value with bits above
        // 18 set is not taken for one.
        if ((reg == 0x47 || reg == 0x48) && value < 0x80000) Vantor_RendererSetGsTestRegister(value);
    }
}

// The finite check comes first because a NaN would fail both comparisons and pass through.
float Channel(float v, float hi) {
    if (!std::isfinite(v)) return 1.0f;
    return v < 0.0f ? 0.0f : (v > hi ? hi : v);
}

// 128 is full strength, so a diffuse alpha of 64 gives 0.5.
float MaterialAlpha(const VantorRenderer::VantorLightState& light) {
    float dir[4];
    VantorRenderer::GetLightVector(light, VantorRenderer::LightBlock::kDirDiffuse, dir);
    return Channel(dir[3] / 128.0f, 1.0f);
}

// Replaces transform 2 with world for as long as the object lives, since the lighting is worked
// out against it. The old matrix must be copied before the set, and the destructor puts it back,
// so these objects have to be nested, not interleaved.
CpuLighting::CpuLighting(const float (*world)[4], uint32_t flags) {
    std::memcpy(saved_, gra3dGetTransformRef(2), sizeof saved_);
    gra3dSetTransform(2, world);
    std::memset(&snap_, 0, sizeof snap_);
    gra3dSnapshotVu1Lighting(&snap_);
    // Flag 2 takes bit 1 out of the snapshot's flags and flag 4 takes bit 2 out, so Colour leaves
    // those parts out.
    if (flags & 2) snap_.flags &= ~1;
    if (flags & 4) snap_.flags &= ~2;
}

CpuLighting::~CpuLighting() { gra3dSetTransform(2, saved_); }

void CpuLighting::Colour(float out[4], const float position[3], const float normal[3], const float* prelit) const {
    float c[4];
    gra3dCalcVu1VertexColor(c, &snap_, position, normal, prelit);
    // Colours may go up to twice full strength, alpha only to 1: 192 gives 1.5 here but would give
    // 1 as alpha.
    for (int a = 0; a < 3; ++a) out[a] = Channel(c[a] / 128.0f, 2.0f);
    out[3] = Channel(c[3] / 128.0f, 1.0f);
}

void MeshDecodeScratch::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colours.clear();
    runtime.clear();
    indices.clear();
}

// One set of buffers per thread, reused between meshes. A second user on the same thread
// overwrites what the first decoded.
MeshDecodeScratch& Scratch() {
    thread_local MeshDecodeScratch scratch;
    return scratch;
}

bool PresetVertex(const ByteView& block, uint8_t kind, uint32_t index, uint32_t group, float position[3],
                  float normal[3]) {
    // Kind 50 stores one normal per group first and the positions after them: with 5 normals,
    // position 3 is at 56 + 12 * 8 = 152. Other kinds store position and normal together in 24
    // bytes, so vertex 2 is at 104.
    if (kind == 50) {
        const uint64_t normals = block.Get<uint16_t>(10);
        const uint64_t p = 56 + 12 * (normals + index), n = 56 + 12ull * group;
        if (!block.In(p, 12) || !block.In(n, 12)) return false;
        std::memcpy(position, block.p + p, 12);
        std::memcpy(normal, block.p + n, 12);
        return true;
    }
    const uint64_t at = 56 + 24ull * index;
    if (!block.In(at, 24)) return false;
    std::memcpy(position, block.p + at, 12);
    std::memcpy(normal, block.p + at + 12, 12);
    return true;
}

// Turns the chunk's strips into one indexed triangle list. The buffers are cleared first, and on
// false their contents must not be used.
bool BuildPresetStaticGeometry(const ByteView& vertexBlock, const ByteView& mesh, uint8_t kind, uint32_t groups,
                               std::vector<float>& positions, std::vector<float>& normals, std::vector<float>& uvs,
                               std::vector<uint32_t>& indices, uint32_t* out_count) {
    (void)groups;  // the walk stops after the chunk's own group count
    if (out_count) *out_count = 0;
    if (mesh.Get<int16_t>(22) == 0) return false;
    positions.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
    const uint32_t vertexCount = vertexBlock.Get<uint16_t>(8);
    bool broken = false;
    uint32_t made = 0;
    WalkPresetStrips(mesh, vertexCount, [&](const PresetStrip& s) {
        // The callback cannot stop the walk, so after a bad vertex the remaining strips are
        // skipped.
        if (broken) return;
        for (uint32_t i = 0; i < s.count; ++i) {
            float p[3], n[3];
            if (!PresetVertex(vertexBlock, kind, s.first + i, s.group, p, n)) {
                broken = true;
                return;
            }
            positions.insert(positions.end(), p, p + 3);
            normals.insert(normals.end(), n, n + 3);
            float st[2] = {0, 0};
            if (s.uvs >= 0) std::memcpy(st, mesh.p + s.uvs + 8ull * i, 8);
            uvs.insert(uvs.end(), st, st + 2);
        }
        for (uint32_t i = s.first + 2; i < s.first + s.count; ++i) {
            // Every second triangle of a strip has its first two corners swapped to keep the
            // winding: a strip of vertices 0 to 3 gives 0, 1, 2 and then 2, 1, 3.
            if (((i - s.first - 2) & 1) == 0) {
                indices.insert(indices.end(), {i - 2, i - 1, i});
            } else {
                indices.insert(indices.end(), {i - 1, i - 2, i});
            }
        }
        made = s.first + s.count;
    });
    if (broken) return false;
    if (out_count) *out_count = made;
    // Indices count from s.first while vertices are simply appended, so the two agree only if the
    // strips follow each other without gap or overlap. A strip starting at 5 after one ending at 3
    // fails here.
    if (positions.size() != 3ull * made || normals.size() != 3ull * made || uvs.size() != 2ull * made) return false;
    return !indices.empty();
}

void Record(const char* name, const void* file, const void* header, const void* chunk, const float (*matrix)[4],
            bool pairs) {
    if (!s_recording) return;
    VantorGraph3dTest::Call call;
    call.name = name;
    call.file = static_cast<uint32_t>(Vantor_GetPs2Address(file));
    call.header = static_cast<uint32_t>(Vantor_GetPs2Address(header));
    call.chunk = static_cast<uint32_t>(Vantor_GetPs2Address(chunk));
    if (matrix) std::memcpy(call.matrix, matrix, sizeof call.matrix);
    call.pairs = pairs;
    auto& calls = VantorGraph3dTest::Calls();
    if (calls.size() >= 65536) calls.clear();  // the game would otherwise grow it every frame
    calls.push_back(call);
}

}  // namespace VantorGraph3d

namespace VantorGraph3dTest {

std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    // The first call switches recording on for good, so a test must call this before the draws it
    // wants to see.
    VantorGraph3d::s_recording = true;
    return calls;
}

void SetTextureUploadBound(int bound) { VantorGraph3d::g_forced_bound = bound; }

void SetResidentMeshFactory(uint32_t (*make)(const void*, uint32_t, const uint32_t*, uint32_t)) {
    VantorGraph3d::g_create_resident_mesh = make ? make : Vantor_RendererCreateResidentMesh;
}

}  // namespace VantorGraph3dTest
