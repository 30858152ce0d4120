// Baking room lighting into the vertex colour records of static SGD models,
// and clearing it.
#include "game/graph3d/gra3dPrelight.h"

#include <cstring>

#include "game/graph3d/g3dCore.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dVu1Light.h"
#include "game/common/utility.h"

namespace {

// Works out the room's lighting for each vertex of a static model and stores the colour in the
// mesh's own records. Bake places the model and starts a prelight draw; SgPreRenderPrim then walks
// a unit's chunks, setting header, material and transform before the meshes that use them.
// BakeMesh lights a mesh in several passes, because the core takes three lights of a type at once,
// and these counters tell LoadPass where to resume.
int iCount_GRA3DDL = 0;
int iCount_GRA3DPL = 0;
int iCount_GRA3DSL = 0;

// Turns y and z over: (1, 2, 3) becomes (1, -2, -3). Bake applies it before the placement.
const Vu0Matrix s_matConvertPrelight = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};

uint32_t FirstWord(const float* record) {
    uint32_t w;
    std::memcpy(&w, record, 4);
    return w;
}

// Visits the colour records of a bakeable mesh: f(record, vertex, strip).
template <class F>
void ForEachColourRecord(uint8_t* mesh, F f) {
    const uint8_t kind = mesh[13];
    // Accepts kinds 0x10, 0x12 and 0x32; other meshes are left untouched.
    if ((kind & 0xFD) != 0x10 && kind != 0x32) return;
    int16_t c;
    std::memcpy(&c, mesh + 22, 2);
    const int strips = mesh[14];
    if (c == 0 || strips == 0) return;
    auto* p = reinterpret_cast<uint32_t*>(mesh + 4 * c);
    // Runs on across strips, since positions are numbered through the whole mesh.
    int j = 0;
    for (int s = 0; s < strips; ++s) {
        p = GetNextUnpackAddr(p);
        const int n = (*p >> 16) & 0xFF;
        auto* record = reinterpret_cast<float*>(p + 1);
        for (int k = 0; k < n; ++k, ++j) f(record + 3 * k, j, s);
        p += 1 + 3 * n;
    }
}

// Copies the qualifying game lights of one type into its three core slots.
void LoadPass(int* counter, int last, int firstLight, int firstSlot) {
    // The counter moves past each light examined, so the next call goes on from there. With five
    // qualifying point lights, the first pass takes three and the second takes two.
    int copied = 0;
    while (*counter <= last && copied < 3) {
        const int light = firstLight + (*counter)++;
        if (gra3dIsLightEnable(light) && gra3dIsLightEnableToPrelight(light))
            g3dSetLight(firstSlot + copied++, gra3dGetLightRef(light));
    }
    // Switches off unfilled slots; otherwise a light from the previous pass would be added again.
    for (int k = 0; k < 3; ++k) g3dLightEnable(firstSlot + k, k < copied);
}

// Adds up the lighting over as many passes as the point and spot lights need. The three
// directional lights fit in the first pass, and later ones leave their slots off.
void BakeMesh(uint8_t* mesh, uint8_t* header) {
    iCount_GRA3DDL = iCount_GRA3DPL = iCount_GRA3DSL = 0;
    const uint8_t kind = mesh[13];
    int16_t first = 0;
    if (header) std::memcpy(&first, header + 10, 2);
    const auto* records = reinterpret_cast<const float*>(header + 56);
    for (bool firstPass = true;; firstPass = false) {
        LoadPass(&iCount_GRA3DDL, 2, 0, 0);
        LoadPass(&iCount_GRA3DPL, 26, 3, 3);
        LoadPass(&iCount_GRA3DSL, 8, 30, 6);
        g3dApplyLight();
        ForEachColourRecord(mesh, [&](float* rec, int j, int s) {
            // A low half of 1 marks a record that holds no colour, so it must survive the bake.
            if ((FirstWord(rec) & 0xFFFF) == 1) return;
            float pos[4], normal[4];
            // In paired kinds vertex 4 has its position at entry 8 and its normal at 9. Kind 0x32
            // has one normal per strip, at the start of the table, and positions from `first` on.
            const float* pr = (kind & 0xFD) == 0x10 ? records + 3 * (2 * j) : records + 3 * (first + j);
            const float* nr = (kind & 0xFD) == 0x10 ? records + 3 * (2 * j + 1) : records + 3 * s;
            std::memcpy(pos, pr, 12);
            std::memcpy(normal, nr, 12);
            pos[3] = 1.0f, normal[3] = 0.0f;
            // The first pass starts from black, dropping any earlier bake; later passes add to the
            // stored colour.
            float base[4] = {0, 0, 0, 0};
            if (!firstPass) std::memcpy(base, rec, 12);
            float out[4];
            gra3dCalcVertexColor(out, pos, normal, base);
            std::memcpy(rec, out, 12);
            uint32_t w = FirstWord(rec);
            // A computed colour can happen to look like the marker. Raising the word by one, such
            // as 0x43000001 to 0x43000002, barely changes the red value and keeps the next pass
            // from skipping it.
            if ((w & 0xFFFF) == 1) {
                w += 1;
                std::memcpy(rec, &w, 4);
            }
        });
        if (!(iCount_GRA3DPL <= 26 || iCount_GRA3DSL <= 8)) break;
    }
}

void Bake(SGDFILEHEADER* h, const float (*placement)[4]) {
    if (!h || h->magic != SGD_MAGIC) return;
    Vu0Matrix L;
    sceVu0MulMatrix(L, placement, s_matConvertPrelight);
    sgdCalcCoordinate(h, L);
    _gra3dDrawSGD(h, SGD_RENDER_PRELIGHT, nullptr, -1);
    // The coordinates now hold the bake's placement, so the root is marked as not calculated.
    if (SGDCOORDINATE* c = sgdGetCoordinates(h)) c[0].calculated = 0;
}

}  // namespace

// Takes and returns colours on a 0 to 255 scale, while the core works on 0 to 1. In monotone mode
// (90, 120, 30) becomes 80 in all three channels.
void gra3dCalcVertexColor(float* out, const float* pos, const float* normal, const float* base) {
    const float b[4] = {base[0] / 255.0f, base[1] / 255.0f, base[2] / 255.0f, base[3] / 255.0f};
    g3dCalcVertexColor(out, pos, normal, b);
    for (int i = 0; i < 4; ++i) out[i] *= 255.0f;
    if (gra3dIsMonotoneDrawEnable()) {
        const float m = (out[0] + out[1] + out[2]) / 3.0f;
        out[0] = out[1] = out[2] = m;
    }
}

// State set by one chunk holds for the meshes after it, so chunk order matters.
void SgPreRenderPrim(SGDPROCUNITHEADER* unit) {
    uint8_t* header = nullptr;
    for (SGDPROCUNITHEADER* c = unit; c; c = sgdNextChunk(c)) {
        auto* bytes = reinterpret_cast<uint8_t*>(c);
        switch (c->type) {
        case SGD_CHUNK_VUVN:
            header = bytes;
            _SetVUVNPRIM(c);
            break;
        case SGD_CHUNK_MATERIAL: {
            uint32_t m;
            std::memcpy(&m, bytes + 8, 4);
            gra3dSetMaterial(sgdPtr<SGDMATERIAL>(m));
            break;
        }
        case SGD_CHUNK_COORDINATE: {
            int32_t i;
            std::memcpy(&i, bytes + 8, 4);
            gra3dSetTransform(2, gra3dsgdGetCoordinate(i)->world);
            break;
        }
        case SGD_CHUNK_MESH:
            // A mesh before any header has nothing to bake from.
            if (header) BakeMesh(bytes, header);
            break;
        default: break;
        }
    }
}

void SgClearPreRenderPrim(SGDPROCUNITHEADER* unit) {
    for (SGDPROCUNITHEADER* c = unit; c; c = sgdNextChunk(c)) {
        if (c->type != SGD_CHUNK_MESH) continue;
        ForEachColourRecord(reinterpret_cast<uint8_t*>(c), [](float* rec, int, int) {
            // Zeroing a record whose first word is 1 would destroy its marker.
            if (FirstWord(rec) != 1) rec[0] = rec[1] = rec[2] = 0.0f;
        });
    }
}

void gra3dExecPrelight(SGDFILEHEADER* h, const float* pos, const float* rot) {
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    const float angles[4] = {NormalizeAngle(rot[0]), NormalizeAngle(rot[1]), NormalizeAngle(rot[2]), 0.0f};
    sceVu0RotMatrix(m, m, angles);
    // Written after the rotation, so the position itself is not turned.
    m[3][0] = pos[0], m[3][1] = pos[1], m[3][2] = pos[2], m[3][3] = 1.0f;
    Bake(h, m);
}

void gra3dExecPrelightMatrix(SGDFILEHEADER* h, const float (*m)[4]) { Bake(h, m); }
