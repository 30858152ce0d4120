// Drawing relocated SGD files: the entry with its render types, the chunk
// walkers, culling, light selection, the material and lighting caches, the
// post unit's CPU blend and the calls into the mesh bridge.
#include "game/graph3d/gra3dSGD.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "game/graph3d/g3dCore.h"
#include "game/graph3d/g3dDma.h"
#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dBoundingBox.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gra3dMirror.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/graph3d/gra3dSGD_internal.h"
#include "game/graph3d/gra3dShadow.h"
#include "game/graph3d/gra3dTRI2.h"
#include "game/graph3d/gra3dVu1Light.h"
#include "game/graph3d/gs_reg.h"
#include "vantor/vantor_graph3d.h"

using gra3dsgd::g_state;

namespace {

// Walks the chunk chains of a relocated SGD file and turns them into texture uploads, culling,
// light and material setup and mesh calls. _gra3dDrawSGD stores the file and its coordinates in
// g_state, then picks the static or the dynamic path. Chunk order carries meaning: a vertex
// header, a material and a bounding box leave their results in g_state or the renderer, and the
// meshes after them in the unit use these. The later functions edit texture coordinates, colours
// and alpha in the loaded file, or measure a unit on screen.
SGDPROCUNITHEADER* const kSendAtOnce = reinterpret_cast<SGDPROCUNITHEADER*>(~uintptr_t{0});

// Copies the value out bytewise, so a field may sit at any byte offset of the chunk without
// alignment or aliasing trouble.
template <class T>
T Field(const void* chunk, size_t at) {
    T v;
    std::memcpy(&v, static_cast<const uint8_t*>(chunk) + at, sizeof v);
    return v;
}

uint8_t* Bytes(SGDPROCUNITHEADER* c) { return reinterpret_cast<uint8_t*>(c); }

SGDCOORDINATE* Coord(int i) { return g_state.coordBase + i; }

// Entries of the vector info block are four words each, starting at word 1, so word 12 is the last
// word of entry 2. sgdRemap zeroes it when it drops the table, and a null result then tells the
// callers that no CPU blend takes place.
uint32_t* BlendTable(const SGDFILEHEADER* h) {
    if (!h->vectorInfo) return nullptr;
    auto* v = sgdPtr<uint32_t>(h->vectorInfo);
    return v[0] >= 4 && v[12] ? sgdPtr<uint32_t>(v[12]) : nullptr;
}

// Uploads the textures of one chunk unless it was the last one sent. The number of texture files
// is at byte 8 and the first file starts at 16 plus the offset at byte 12: an offset of 16 puts it
// at byte 32.
void SendTri2(SGDPROCUNITHEADER* chunk) {
    if (chunk == g_state.previousTri2) return;
    g_state.previousTri2 = chunk;
    auto* first = reinterpret_cast<SGDTRI2FILEHEADER*>(Bytes(chunk) + 16 + Field<int32_t>(chunk, 12));
    first->transferCode = 0x11000000;
    gra3dLoadTRI2FileToVRAM(Field<int32_t>(chunk, 8), first, 1);
    g3dSetGsRegister(0, 0x3F, 0);
}

void SendDeferred() {
    // Both slots are emptied whether or not they were sent, so a later visible box in the same
    // draw uploads nothing again. The marker value is tested first because it points at no chunk.
    for (SGDPROCUNITHEADER** p : {&g_state.saveTri2, &g_state.saveBw}) {
        if (*p && *p != kSendAtOnce && *p != g_state.previousTri2) SendTri2(*p);
        *p = nullptr;
    }
}

// Unit 0 of a dynamic model.
void SgSortPreProcess(SGDPROCUNITHEADER* unit) {
    // All textures go out while the unit is walked, with no wait for a visible box: the object
    // units of a dynamic model have no deferred upload.
    for (SGDPROCUNITHEADER* c = unit; c; c = sgdNextChunk(c)) {
        if (c->type == SGD_CHUNK_TRI2 || (c->type == SGD_CHUNK_TRI2_MONO && gra3dIsMonotoneDrawEnable())) SendTri2(c);
        else if (c->type == SGD_CHUNK_GSIMAGE) Vantor_Graph3dUploadGsImage(c);
    }
}

// Unit 0 of a static model: textures wait for the first visible object.
void SgSortPreProcessP(SGDPROCUNITHEADER* unit) {
    for (SGDPROCUNITHEADER* c = unit; c; c = sgdNextChunk(c)) {
        // A monotone chunk gets no slot while monotone drawing is off; it then matches neither
        // branch below and is skipped.
        SGDPROCUNITHEADER** saved = c->type == SGD_CHUNK_TRI2 ? &g_state.saveTri2
                                    : c->type == SGD_CHUNK_TRI2_MONO && gra3dIsMonotoneDrawEnable() ? &g_state.saveBw
                                                                                                     : nullptr;
        if (saved) {
            // The marker serves one chunk. The slot is null afterwards, so a further chunk of the
            // same kind is stored for SendDeferred, and of several stored ones the last remains.
            if (*saved == kSendAtOnce) {
                SendTri2(c);
                *saved = nullptr;
            } else {
                *saved = c;
            }
        } else if (c->type == SGD_CHUNK_GSIMAGE) {
            Vantor_Graph3dUploadGsImage(c);
        }
    }
}

// Compares a stored light selection with the current one. Slots count only while their light type
// is enabled, so two disabled selections match whatever their slots still hold.
bool SameIndexCache(const GRA3DMATERIALINDEXCACHE& point, const GRA3DMATERIALINDEXCACHE& spot) {
    GRA3DMATERIALINDEXCACHE now[2];
    gra3dGetCurrentIndexCache(1, &now[0]);
    gra3dGetCurrentIndexCache(2, &now[1]);
    const GRA3DMATERIALINDEXCACHE* cached[2] = {&point, &spot};
    for (int t = 0; t < 2; ++t) {
        if ((cached[t]->enabled != 0) != (now[t].enabled != 0)) return false;
        if (now[t].enabled && std::memcmp(cached[t]->slot, now[t].slot, sizeof now[t].slot) != 0) return false;
    }
    return true;
}

// The lighting cache holds for coordinate i.
bool CheckCoordCache(int i) {
    CoordCache& c = g_state.cache;
    // The valid test comes first, since c.index means nothing before the first fill. Matrices are
    // compared by content, so two coordinates with equal world matrices share one upload;
    // edgeCheck is part of the key as well.
    if (c.valid != -1 && c.edgeCheck == g_state.edgeCheck && SameIndexCache(c.point, c.spot) &&
        std::memcmp(Coord(i)->world, Coord(c.index)->world, 64) == 0) {
        return true;
    }
    // On a miss the new key is stored at once. The false result therefore obliges the caller to
    // upload the light data for coordinate i, or the next check would accept data that was not
    // set.
    c.valid = 1;
    c.edgeCheck = g_state.edgeCheck;
    c.index = i;
    gra3dGetCurrentIndexCache(1, &c.point);
    gra3dGetCurrentIndexCache(2, &c.spot);
    return false;
}

// Material packets: spot block, point block, directional block, each a
// 16-byte head and 7 quadwords of image.
void SetMaterialDataVU(SGDMATERIAL* m) {
    // A stored packet is used again only while the light selection it was built for still holds;
    // otherwise the images are calculated anew further down.
    if (m->cacheState >= 0 && m->cachePacket != 0 && SameIndexCache(m->pointCache, m->spotCache)) {
        if (m == g_state.matOld) return;
        g_state.matOld = m;
        gra3dSetMaterial(m);
        auto* block = reinterpret_cast<float(*)[4]>(Vantor_GetHostPointer(m->cachePacket));
        const float(*spot)[4] = nullptr;
        const float(*point)[4] = nullptr;
        // Optional blocks shift those behind them by 8 quadwords, and the extra 1 skips the head.
        // With spot and point both enabled the directional image starts at quadword 17; with
        // neither, at quadword 1.
        if (m->spotCache.enabled) spot = block + 1, block += 8;
        if (m->pointCache.enabled) point = block + 1, block += 8;
        gra3dRestoreVu1MaterialData(block + 1, point, spot);
        return;
    }
    g_state.matOld = m;
    GRA3DMATERIALINDEXCACHE point, spot;
    gra3dGetCurrentIndexCache(1, &point);
    gra3dGetCurrentIndexCache(2, &spot);
    // The directional block is always present, so a packet takes 8, 16 or 24 quadwords.
    const int qwc = 8 + (point.enabled ? 8 : 0) + (spot.enabled ? 8 : 0);
    auto* block = static_cast<float(*)[4]>(g3dDmaReservePacket(qwc));
    gra3dSetMaterial(m);
    // The three calculations still run, just without a packet to write to. The state of -1 keeps
    // this material from being taken as cached on its next use.
    if (!block) {  // no room in the chain this frame: no cache
        gra3dCalcVu1MaterialDataSpot(nullptr);
        gra3dCalcVu1MaterialDataPoint(nullptr);
        gra3dCalcVu1MaterialDataDirectional(nullptr);
        m->cacheState = -1;
        return;
    }
    // The images start one quadword into each block, so this clearing is what gives the heads
    // defined contents.
    std::memset(block, 0, 16 * static_cast<size_t>(qwc));
    m->cachePacket = static_cast<uint32_t>(Vantor_GetPs2Address(block)) & 0x0FFFFFFF;
    m->cacheQwords = qwc;
    float(*at)[4] = block;
    // This order must match the reading order in the reuse path above, which finds each block by
    // counting the enabled types and not by a tag.
    if (spot.enabled) gra3dCalcVu1MaterialDataSpot(at + 1), at += 8;
    if (point.enabled) gra3dCalcVu1MaterialDataPoint(at + 1), at += 8;
    gra3dCalcVu1MaterialDataDirectional(at + 1);
    g3dDmaClosePacket(block + qwc);
    m->spotCache = spot;
    m->pointCache = point;
}

// sgdRemap has replaced the material index at byte 8 by the address of the record, so this works
// on relocated files only.
void SetMaterialChunk(SGDPROCUNITHEADER* c) { SetMaterialDataVU(sgdPtr<SGDMATERIAL>(Field<uint32_t>(c, 8))); }

// The corners of a box chunk and the world matrix of its coordinate.
const float (*Corners(SGDPROCUNITHEADER* c))[4] { return reinterpret_cast<const float(*)[4]>(Bytes(c) + 16); }

// Culls a box chunk and leaves the guard band result in g_state.edgeCheck. It has to run before
// BoundingBoxCalcP and CheckCoordCache, which both read that value. A culled box returns early and
// leaves the old value in place.
bool CheckBoundingBox(SGDPROCUNITHEADER* c) {
    const GRA3DCAMERA* cam = gra3dGetCamera();
    const float(*W)[4] = Coord(Field<int32_t>(c, 8))->world;
    Vu0Matrix clip, guard;
    sceVu0MulMatrix(clip, cam->worldClip, W);
    sceVu0MulMatrix(guard, cam->worldClipGuard, W);
    float guarded[8][4], projected[8][4];
    if (!gra3dIsBBInViewvolume(guarded, projected, Corners(c), clip, guard)) return false;
    g_state.edgeCheck = 0;
    for (int j = 0; j < 8; ++j) {
        const float p[4] = {Corners(c)[j][0], Corners(c)[j][1], Corners(c)[j][2], 1.0f};
        float g[4];
        sceVu0ApplyMatrix(g, guard, p);
        const float w = std::fabs(g[3]);
        // One corner outside the guard band is enough. A corner at x = 5 with w = 4 sets the flag,
        // one at x = 3 does not; taking the absolute w lets corners behind the camera be compared
        // too.
        if (std::fabs(g[0]) > w || std::fabs(g[1]) > w || std::fabs(g[2]) > w) g_state.edgeCheck = 1;
    }
    return true;
}

// Picks up to three lights of one type for a box: numbers 3 to 29 for type 1, 30 to 38 for type 2.
// Strength is the sum of the diffuse colour times the range, divided by the distance to the box
// centre.
template <int N>
void _SelectLightByType(int type, const float (*box)[4], const float* centre) {
    const int first = type == 1 ? 3 : 30, last = type == 1 ? 29 : 38;
    float power[N];
    int id[N];
    int kept = 0;
    for (int i = first; i <= last; ++i) {
        if (!gra3dIsLightEnable(i) || !g3dIsBBLightingup(gra3dGetLightRef(i), box)) continue;
        const G3DLIGHT* l = gra3dGetLightRef(i);
        float d[3];
        for (int a = 0; a < 3; ++a) d[a] = l->position[a] - centre[a];
        const float dist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const float num = (l->diffuse[0] + l->diffuse[1] + l->diffuse[2]) * l->range;
        // A light exactly at the centre would divide by zero, so it gets the largest finite float
        // with the sign of its strength.
        const float p = dist == 0.0f ? std::copysign(3.4028235e38f, num) : num / dist;
        // The minimum strength applies to type 2 only, and only when the draw parameter switches
        // it on.
        if (type == 2 && gra3dGetDrawParamI() != 0 && p < gra3dGetDrawParamF()) continue;
        // Written as a negation so that a NaN strength is dropped along with zero and negative
        // ones.
        if (!(p > 0.0f)) continue;
        // Keep the three largest, earlier lights winning ties.
        int at = kept < 3 ? kept : 3;
        while (at > 0 && p > power[at - 1]) --at;
        if (at >= 3) continue;
        // Moves weaker entries down one place. With 5, 3, 1 kept and a new 4, the 3 moves to the
        // last place, the 1 falls out and the list becomes 5, 4, 3.
        for (int k = std::min(kept, 2); k > at; --k) power[k] = power[k - 1], id[k] = id[k - 1];
        power[at] = p, id[at] = i - first;
        if (kept < 3) ++kept;
    }
    // All three slots are switched off first; otherwise lights chosen for the previous box would
    // stay on when this one finds fewer.
    for (int k = 0; k < 3; ++k) g3dLightEnable((type == 1 ? 3 : 6) + k, 0);
    for (int k = 0; k < kept; ++k) gra3dSetValidLightId(type, k, id[k]);
}

// Sets the matrices of a visible box's coordinate and chooses its lights. Transform 2 is the world
// matrix StaticMeshCall reads later, so the box must come before its meshes in the unit.
void BoundingBoxCalcP(SGDPROCUNITHEADER* c) {
    const GRA3DCAMERA* cam = gra3dGetCamera();
    const float(*W)[4] = Coord(Field<int32_t>(c, 8))->world;
    gra3dSetTransform(2, W);
    Vu0Matrix m;
    sceVu0MulMatrix(m, cam->worldScreen, W);
    gra3dSetTransform(5, m);
    // A box that crosses the guard band is clipped against the plain clip matrix, the others
    // against the guard band's.
    sceVu0MulMatrix(m, g_state.edgeCheck ? cam->worldClip : cam->worldClipGuard, W);
    gra3dSetTransform(4, m);
    float box[8][4];
    gra3dbbApplyMatrix(box, Corners(c), W);
    float centre[4];
    // Corners 0 and 7 are diagonally opposite, so their mean is the centre: (0,0,0) and (2,4,6)
    // give (1,2,3).
    for (int a = 0; a < 4; ++a) centre[a] = (box[0][a] + box[7][a]) * 0.5f;
    _SelectLightByType<4>(1, box, centre);
    _SelectLightByType<4>(2, box, centre);
}

// Kinds other than these three are passed over without a call. Recording and drawing get the same
// world matrix, the one BoundingBoxCalcP stored last.
void StaticMeshCall(SGDPROCUNITHEADER* mesh) {
    const uint8_t kind = Bytes(mesh)[13];
    if (kind != 0x10 && kind != 0x12 && kind != 0x32) return;
    Vantor_Graph3dOtsRecordPresetMesh(g_state.top, g_state.vuvn, mesh, gra3dGetTransformRef(2));
    Vantor_Graph3dDrawPresetMesh(g_state.top, g_state.vuvn, mesh, gra3dGetTransformRef(2));
}

void gra3dsgdDrawPresetDataObject(SGDPROCUNITHEADER* unit) {
    for (SGDPROCUNITHEADER* c = unit; c; c = sgdNextChunk(c)) {
        switch (c->type) {
        case SGD_CHUNK_VUVN: g_state.vuvn = c; break;
        case SGD_CHUNK_MESH: StaticMeshCall(c); break;
        case SGD_CHUNK_MATERIAL: SetMaterialChunk(c); break;
        case SGD_CHUNK_BOUNDINGBOX: {
            // A box out of view ends the whole unit, not just the meshes up to the next box.
            if (!CheckBoundingBox(c)) return;
            // The lights must be chosen before CheckCoordCache, because the current selection is
            // part of its key.
            BoundingBoxCalcP(c);
            const int i = Field<int32_t>(c, 8);
            if (!CheckCoordCache(i)) g3dSetVu1LightData(nullptr, Coord(i), nullptr);
            SendDeferred();
            break;
        }
        case SGD_CHUNK_GSIMAGE: Vantor_Graph3dUploadGsImage(c); break;
        case SGD_CHUNK_END: return;
        default: break;
        }
    }
}

// The transform handed with a dynamic mesh.
const float (*RuntimeTransform())[4] {
    static Vu0Matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // The CPU blend has already applied the world matrices to these vertices, and a second
    // transform would move them again.
    if (g_state.vuvn && Bytes(g_state.vuvn)[13] > 1 && BlendTable(g_state.top)) return identity;
    if (!g_state.coordBase) return identity;
    const int units = static_cast<int>(g_state.top->unitCount);
    const CoordCache& c = g_state.cache;
    // There is one coordinate fewer than units: a file of 5 units has coordinates 0 to 3. An
    // invalid cache, as the post unit leaves it, falls back to coordinate 0.
    if (c.valid != -1 && c.index >= 0 && c.index <= units - 2) return Coord(c.index)->world;
    return Coord(0)->world;
}

void SgSortUnitPrim(SGDPROCUNITHEADER* unit) {
    for (SGDPROCUNITHEADER* c = unit; c; c = sgdNextChunk(c)) {
        switch (c->type) {
        case SGD_CHUNK_VUVN: g_state.vuvn = c; break;
        case SGD_CHUNK_MESH: {
            // The mask ignores bits 0x20, 0x08 and 0x04, so kind 0x22 is drawn like 0x02. Bit
            // 0x10, which marks the static kinds, survives the mask and keeps those meshes out.
            const uint8_t k = Bytes(c)[13] & 0xD3;
            if (k == 0x00 || k == 0x02 || k == 0x42 || k == 0x80 || k == 0x82)
                Vantor_Graph3dDrawRuntimeMesh(g_state.top, g_state.vuvn, c, RuntimeTransform());
            break;
        }
        case SGD_CHUNK_MATERIAL: SetMaterialChunk(c); break;
        case SGD_CHUNK_BOUNDINGBOX: {
            // Lights are not chosen per box here; DrawDynamic has set one selection for the whole
            // model.
            if (!CheckBoundingBox(c)) return;
            const int i = Field<int32_t>(c, 8);
            if (!CheckCoordCache(i)) g3dSetVu1LightData(nullptr, Coord(i), nullptr);
            break;
        }
        case SGD_CHUNK_GSIMAGE: Vantor_Graph3dUploadGsImage(c); break;
        default: break;
        }
    }
}

// out = A applied to a (with translation) x w + B applied to b x (1 - w).
void Blend(float* out, const float (*A)[4], const float* a, const float (*B)[4], const float* b, float w, float wb,
           bool translate) {
    for (int k = 0; k < 3; ++k) {
        float va = a[0] * A[0][k] + a[1] * A[1][k] + a[2] * A[2][k];
        float vb = b[0] * B[0][k] + b[1] * B[1][k] + b[2] * B[2][k];
        // Positions take the translation row, normals leave it out. With w = 0.75 and wb = 0.25
        // the result lies a quarter of the way from the first point to the second.
        if (translate) va += A[3][k], vb += B[3][k];
        out[k] = va * w + vb * wb;
    }
    out[3] = 1.0f;
}

void _BlendVectorWeighted(float (*out)[4], const float* v, const float* n, const float (*A)[4], const float (*B)[4]) {
    Blend(out[0], A, v, B, v + 4, v[3], 1.0f - v[3], true);
    Blend(out[1], A, n, B, n + 4, v[3], 1.0f - n[3], false);
    for (int k = 0; k < 3; ++k) out[1][k] *= A[3][3];
}

void SetVUVNDataPost(SGDPROCUNITHEADER* header) {
    // The buffer is static because g_state.postVerts keeps pointing at it after the return, until
    // the next header overwrites it. A 16-bit count reaches 32767 at most and so fits.
    static float pairs[32768][2][4];
    const int count = Field<int16_t>(header, 8);
    const uint8_t kind = Bytes(header)[13];
    const bool blend = BlendTable(g_state.top) != nullptr;
    if (kind == 1) std::memset(pairs, 0, sizeof(float) * 8 * static_cast<size_t>(count > 0 ? count : 0));
    // Kind 1 has no filled address pairs, because relocation leaves them out, so its addresses are
    // not followed.
    for (int i = 0; i < count && kind != 1; ++i) {
        const uint32_t va = Field<uint32_t>(header, 48 + 8 * i), na = Field<uint32_t>(header, 52 + 8 * i);
        const float* v = sgdPtr<const float>(va);
        const float* n = sgdPtr<const float>(na);
        if ((kind == 2 || kind == 3) && !blend) {
            // Kind 2 names one pair of coordinates for the whole header, kind 3 a pair in bytes 28
            // and 29 of each vertex record.
            const int a = kind == 2 ? Bytes(header)[44] : reinterpret_cast<const uint8_t*>(v)[28];
            const int b = kind == 2 ? Bytes(header)[45] : reinterpret_cast<const uint8_t*>(v)[29];
            _BlendVectorWeighted(pairs[i], v, n, Coord(a)->world, Coord(b)->world);
        } else {
            std::memcpy(pairs[i][0], v, 16);
            std::memcpy(pairs[i][1], n, 16);
        }
    }
    g_state.postVerts = pairs;
}

// Blends the vertex list and then the normal list into the global buffers that the headers'
// address pairs point to after relocation. Each entry names two coordinates and a count of 8-float
// records. Output runs on across entries: counts 3 and 2 fill places 0 to 2 and 3 to 4.
void CpuBlend(SGDFILEHEADER* h) {
    auto* v = sgdPtr<uint32_t>(h->vectorInfo);
    auto* list = BlendTable(h);
    const float* src[2] = {sgdPtr<const float>(v[10]), sgdPtr<const float>(v[11])};
    float(*dst[2])[4] = {g_state.globalVertex, g_state.globalNormal};
    for (int l = 0; l < 2; ++l) {
        const int32_t n = static_cast<int32_t>(list[0]);
        const auto* e = reinterpret_cast<const uint16_t*>(list + 1);
        int out = 0;
        const float* rec = src[l];
        for (int32_t i = 0; i < n; ++i, e += 4) {
            const float(*A)[4] = Coord(static_cast<int16_t>(e[0]))->world;
            const float(*B)[4] = Coord(static_cast<int16_t>(e[1]))->world;
            float s = 1.0f;
            if (l == 1) {
                float sum = 0.0f;
                // Adds up the column lengths of the first matrix; 3 / sum then undoes its average
                // scale. A uniform scale of 2 gives a sum of 6 and a factor of 0.5, and a zero
                // matrix gives 0 instead of a division by zero.
                for (int k = 0; k < 3; ++k) sum += std::sqrt(A[0][k] * A[0][k] + A[1][k] * A[1][k] + A[2][k] * A[2][k]);
                s = sum == 0.0f ? 0.0f : 3.0f / sum;
            }
            for (int r = 0; r < e[2]; ++r, rec += 8, ++out) {
                Blend(dst[l][out], A, rec, B, rec + 4, rec[3], 1.0f - rec[3], l == 0);
                if (l == 1)
                    for (int k = 0; k < 3; ++k) dst[l][out][k] *= s;
            }
        }
        // The normal list starts right behind the last vertex entry, which is where e now stands.
        list = reinterpret_cast<uint32_t*>(const_cast<uint16_t*>(e));
    }
}

void SgSortUnitPrimPost(SGDPROCUNITHEADER* unit) {
    for (SGDPROCUNITHEADER* c = unit; c; c = sgdNextChunk(c)) {
        switch (c->type) {
        case SGD_CHUNK_VUVN: g_state.vuvn = c; break;
        case SGD_CHUNK_MESH: {
            const uint8_t k = Bytes(c)[13] & 0x53;
            if (k == 0x00 || k == 0x02) {
                SetVUVNDataPost(g_state.vuvn);
                // Blended pairs are handed over only for weighted headers of a file with a blend
                // table; otherwise the argument is null and the mesh is described by its header
                // and transform.
                const bool pairs = Bytes(g_state.vuvn)[13] > 1 && BlendTable(g_state.top);
                Vantor_Graph3dDrawRuntimeMeshPost(g_state.top, g_state.vuvn, c, RuntimeTransform(),
                                                  pairs ? g_state.postVerts : nullptr);
            } else if (k == 0x42) {
                Vantor_Graph3dDrawRuntimeMesh(g_state.top, g_state.vuvn, c, RuntimeTransform());
            }
            break;
        }
        case SGD_CHUNK_MATERIAL: SetMaterialChunk(c); break;
        case SGD_CHUNK_COORDINATE: {
            const int a = Field<int32_t>(c, 8), b = Field<int32_t>(c, 12);
            if (b != 0) g3dSetVu1LightData(nullptr, a ? Coord(a) : nullptr, Coord(b));
            // The light data now belongs to a pair of coordinates, which the single-coordinate
            // cache cannot describe.
            g_state.cache.valid = -1;
            // Must happen before the meshes behind this chunk, since they read the global buffers
            // filled here.
            if (b != 0 && BlendTable(g_state.top)) CpuBlend(g_state.top);
            break;
        }
        case SGD_CHUNK_GSIMAGE: Vantor_Graph3dUploadGsImage(c); break;
        default: break;
        }
    }
}

// Both ends are included, and an empty range such as 1 to 0 does nothing. A missing unit is passed
// on as null.
template <class F>
void ForUnits(SGDFILEHEADER* h, int from, int to, F f) {
    for (int u = from; u <= to; ++u) f(sgdGetUnit(h, u));
}

// Unit 0 carries the textures. Drawing all units stores them until the first visible box; drawing
// one object unit uploads nothing stored, so unit 0 must have been processed earlier.
void DrawStatic(SGDFILEHEADER* h, int unit) {
    const int units = static_cast<int>(h->unitCount);
    if (unit < 0) {
        g_state.saveTri2 = g_state.saveBw = nullptr;
        SgSortPreProcessP(sgdGetUnit(h, 0));
        if (units > 1) ForUnits(h, 1, units - 1, gra3dsgdDrawPresetDataObject);
    } else if (unit == 0) {
        // No object follows in this call to trigger the deferred upload, hence the marker.
        g_state.saveTri2 = g_state.saveBw = kSendAtOnce;
        SgSortPreProcessP(sgdGetUnit(h, 0));
    } else {
        g_state.saveTri2 = g_state.saveBw = nullptr;
        gra3dsgdDrawPresetDataObject(sgdGetUnit(h, unit));
    }
}

void DrawDynamic(SGDFILEHEADER* h, int unit) {
    for (int k = 0; k < 3; ++k) {
        // The first three lights of each type go straight into the renderer's slots: 3 to 5 stay 3
        // to 5, 30 to 32 become 6 to 8. A disabled light still switches its slot off.
        const int lights[2] = {3 + k, 30 + k};
        const int slots[2] = {3 + k, 6 + k};
        for (int t = 0; t < 2; ++t) {
            const int on = gra3dIsLightEnable(lights[t]);
            g3dLightEnable(slots[t], on);
            if (on) g3dSetLight(slots[t], gra3dGetLightRef(lights[t]));
        }
    }
    const int units = static_cast<int>(h->unitCount);
    if (unit < 0) {
        SgSortPreProcess(sgdGetUnit(h, 0));
        if (units >= 3) ForUnits(h, 1, units - 2, SgSortUnitPrim);
        // The last unit is the post unit: of 5 units, 1 to 3 are ordinary and 4 is post. A file
        // with a single unit yields null here and draws nothing more.
        const int last = units <= 2 ? 1 : units - 1;
        if (SGDPROCUNITHEADER* p = sgdGetUnit(h, last)) SgSortUnitPrimPost(p);
    } else if (unit == 0) {
        SgSortPreProcess(sgdGetUnit(h, 0));
    } else if (unit == units - 1) {
        SgSortUnitPrimPost(sgdGetUnit(h, unit));
    } else {
        SgSortUnitPrim(sgdGetUnit(h, unit));
    }
}

// Runs f on units 1 to unitCount - 1 (unit < 0) or on the one unit given.
template <class F>
void ObjectUnits(SGDFILEHEADER* h, int unit, F f) {
    if (unit < 0) ForUnits(h, 1, static_cast<int>(h->unitCount) - 1, f);
    else if (unit > 0) f(sgdGetUnit(h, unit));
}

// Visits the meshes of units 1 to unitCount - 2, leaving out unit 0 and the last unit.
template <class F>
void ForMeshes(SGDFILEHEADER* h, F f) {
    const int units = static_cast<int>(h->unitCount);
    for (int u = 1; u <= units - 2; ++u)
        for (SGDPROCUNITHEADER* c = sgdGetUnit(h, u); c; c = sgdNextChunk(c))
            if (c->type == SGD_CHUNK_MESH) f(Bytes(c));
}

}  // namespace

void _gra3dDrawSGD(SGDFILEHEADER* h, int type, SGDCOORDINATE* coords, int unit) {
    // A coordinate table handed in must be aligned to 16 bytes; null passes this test and is
    // replaced by the file's own table below.
    if (!sgdIsRemapped(h) || (reinterpret_cast<uintptr_t>(coords) & 15) != 0) return;
    if (unit >= static_cast<int>(h->unitCount)) return;  // no such unit
    g_state.top = h;
    if (!coords) coords = sgdGetCoordinates(h);
    g_state.coordBase = coords;
    const bool isStatic = (h->flags & 1) != 0;
    switch (type) {
    case SGD_RENDER_DRAW: {
        if (!coords) return;  // every object needs its coordinates
        // Both caches start empty in every draw, so no material packet or light upload from an
        // earlier draw is taken over.
        sgdResetMaterialCache(h);
        g_state.cache.valid = -1;
        const GRA3DCAMERA* cam = gra3dGetCamera();
        // Camera-only matrices serve as the start values; for a static model each visible box
        // replaces them with its own.
        gra3dSetTransform(5, cam->worldScreen);
        gra3dSetTransform(4, cam->worldClipGuard);
        isStatic ? DrawStatic(h, unit) : DrawDynamic(h, unit);
        break;
    }
    case SGD_RENDER_SHADOW: {
        g_state.cache.valid = -1;
        const int units = static_cast<int>(h->unitCount);
        if (!coords || units < 3) return;
        for (int i = 1; i <= units - 2; ++i)
            if (coords[i].shadow != 0)
                if (SGDPROCUNITHEADER* u = sgdGetUnit(h, i)) AssignShadowPrim(u);
        break;
    }
    case SGD_RENDER_PRELIGHT:
        if (isStatic && coords) ObjectUnits(h, unit, SgPreRenderPrim);
        break;
    case SGD_RENDER_CLEAR: ObjectUnits(h, unit, SgClearPreRenderPrim); break;
    default: break;
    }
}

// Shifts texture coordinates in the file's own data, so repeated calls add up: two calls with ds =
// 0.1 move by 0.2.
void gra3dChangeST(SGDFILEHEADER* h, float ds, float dt) {
    if (!sgdIsRemapped(h)) return;
    Vantor_Graph3dNotifyUVChange(h);
    g_state.top = h;
    if (h->unitCount < 3) return;
    const bool isStatic = (h->flags & 1) != 0;
    ForMeshes(h, [&](uint8_t* mesh) {
        const uint8_t kind = mesh[13];
        const int strips = mesh[14];
        if (isStatic && (kind & 0xDF) == 0x12) {
            // The offset at byte 20 counts 4-byte words. Each strip is a head word with the vertex
            // count in bits 16 to 23, then two floats per vertex, so 4 vertices take 9 words.
            auto* p = reinterpret_cast<uint32_t*>(mesh + 4 * Field<int16_t>(mesh, 20) + 12);
            for (int s = 0; s < strips; ++s) {
                const int n = (*p >> 16) & 0xFF;
                auto* uv = reinterpret_cast<float*>(p + 1);
                for (int k = 0; k < n; ++k) uv[2 * k] += ds, uv[2 * k + 1] += dt;
                p += 1 + 2 * n;
            }
        } else if (!isStatic && (kind & 0x53) == 0x02) {
            // The strip table starts at byte 64 with 8 bytes per strip, and 16 more bytes lie
            // before the coordinates: 3 strips put them at byte 104.
            auto* uv = reinterpret_cast<float*>(mesh + 80 + 8 * strips);
            for (int s = 0; s < strips; ++s) {
                const int n = Field<int32_t>(mesh, 64 + 8 * s + 4);
                for (int k = 0; k < n; ++k, uv += 2) uv[0] += ds, uv[1] += dt;
            }
        }
    });
}

// Overwrites baked colours. A negative index means all vertices; otherwise it counts across the
// strips of one mesh and starts again at 0 in the next, so it can hit one vertex in each mesh.
void gra3dSetVertexColorPreset(SGDFILEHEADER* h, int index, const float* rgb) {
    if (!sgdIsRemapped(h) || h->unitCount < 3) return;
    g_state.top = h;
    ForMeshes(h, [&](uint8_t* mesh) {
        const uint8_t kind = mesh[13];
        const int16_t c = Field<int16_t>(mesh, 22);
        if (c == 0 || ((kind & 0xFD) != 0x10 && kind != 0x32)) return;
        auto* p = reinterpret_cast<uint32_t*>(mesh + 4 * c);
        int j = 0;
        for (int s = 0; s < mesh[14]; ++s) {
            p = GetNextUnpackAddr(p);
            const int n = (*p >> 16) & 0xFF;
            for (int k = 0; k < n; ++k, ++j) {
                uint32_t* rec = p + 1 + 3 * k;
                // A first word of integer 1 marks a record that must keep its contents.
                if (*rec == 1 || (index >= 0 && index != j)) continue;
                std::memcpy(rec, rgb, 12);
                // Keeps a new colour from looking like such a marker: red bits of 0x3F800001
                // become 0x3F800002, the next float up.
                if ((*rec & 0xFFFF) == 1) *rec += 1;
            }
            p += 1 + 3 * n;
        }
    });
}

// Reads the first material only. The value is cut to a whole number and to 8 bits, so 127.6 gives
// 127; without a usable table the answer is 128.
int gra3dGetSGDMaterialAlpha(SGDFILEHEADER* h) {
    SGDMATERIAL* m = sgdIsRemapped(h) ? sgdGetMaterials(h) : nullptr;
    if (!m) return 128;
    return static_cast<int>(m[0].diffuse[3]) & 0xFF;
}

// Needs the material table to lie before the vector info block, whose address bounds the records.
// If 3.5 records fit and the header counts 5, three are changed; with no such block nothing is.
void gra3dSetSGDMaterialAlpha(SGDFILEHEADER* h, uint8_t a) {
    if (!sgdIsRemapped(h) || !h->materials || h->vectorInfo <= h->materials) return;
    // Records from the table up to the vector info block (the materials the
    // file holds at most).
    const uint32_t records = std::min<uint32_t>((h->vectorInfo - h->materials) / sizeof(SGDMATERIAL), h->materialCount);
    SGDMATERIAL* m = sgdGetMaterials(h);
    for (uint32_t i = 0; i < records; ++i) m[i].diffuse[3] = a;
}

// Returns the screen rectangle result of the first mesh, or the visibility of the last box if no
// mesh follows. g_state.coordBase must already belong to this unit's file, because it is read here
// but not set.
int SgCalcScreenRectPrim(GRA3DCAMERA* camera, SGDPROCUNITHEADER* unit) {
    Vu0Matrix L;
    sceVu0UnitMatrix(L);
    int visible = 0;
    for (SGDPROCUNITHEADER* c = unit; c; c = sgdNextChunk(c)) {
        switch (c->type) {
        case SGD_CHUNK_COORDINATE: {
            std::memcpy(L, Coord(Field<int32_t>(c, 8))->world, 64);
            Vu0Matrix m;
            sceVu0MulMatrix(m, camera->worldScreen, L);
            gra3dSetTransform(5, m);
            break;
        }
        case SGD_CHUNK_VUVN: g_state.vuvn = c; break;
        case SGD_CHUNK_BOUNDINGBOX: {
            visible = CheckBoundingBox(c) ? 1 : 0;
            Vu0Matrix m;
            sceVu0MulMatrix(m, camera->worldClip, L);
            gra3dSetTransform(4, m);
            break;
        }
        case SGD_CHUNK_MESH: {
            Vu0Matrix view;
            sceVu0MulMatrix(view, camera->worldView, L);
            // The rectangle function receives only the chunk, so the matrices have to be loaded
            // before it is called.
            Vu0LoadMatrices_4_25_8(view, gra3dGetTransformRef(4), gra3dGetTransformRef(5));
            return gra3dCalcMeshScreenRect(c);
        }
        default: break;
        }
    }
    return visible;
}
