// CPU evaluation of the console's vector-unit lighting.
#include "game/graph3d/gra3dVu1Light.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/graph3d/g3dCore.h"
#include "game/graph3d/g3dGeom.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"

namespace {

// Last image built by g3dSetVu1LightData. Rows 0-5 carry the directional and half vectors, 6-8
// spot positions, 9 and 10 spot cutoffs and their scales, 11-13 spot axes as given, 14-16 the unit
// spot axes by component, 17-19 point positions.
GRA3DVU1LIGHTDATA s_Vu1LightImage;
// Filled by g3dSetVu1LightData and read later by the point and spot material calculations, so
// those see the lights as they were at that call.
GRA3DVU1LIGHTWORK s_PointWork, s_SpotWork;
uint32_t s_Vu1MaterialHeader[12];
uint32_t s_MaterialKind = 0;
// All three material images share one layout: rows 1-3 diffuse and rows 4-6 specular, one row per
// light. Row 0 is the ambient term here, but the power of each light in the point and spot images.
float s_Vu1MaterialDirImage[7][4];
float s_Vu1MaterialPointImage[7][4];
float s_Vu1MaterialSpotImage[7][4];

float Gamma() { return s_MaterialKind == 1 ? 192.0f : 255.0f; }
float Alpha() { return s_MaterialKind == 1 ? 128.0f : 255.0f; }
float SpecularBase() { return s_MaterialKind == 1 ? 43.0f : 86.0f; }

const G3DMATERIAL& Material() { return *g3dGetMaterialRef(); }

// The sum of the channels, not their average, sets the strength: specular (1, 1, 1) gives 258, or
// 129 for material kind 1.
float Phi() {
    const float* s = Material().specular;
    return SpecularBase() * (s[0] + s[1] + s[2]);
}

// Light colour times material colour, averaged in monochrome mode; alpha as
// the plain product.
void Product(float* out, const float* light, const float* material, float scale) {
    // Monochrome averages the products, not the two colours separately: light (1, 0.5, 0) on a
    // white material gives 0.5 times scale in each channel.
    if (gra3dIsMonotoneDrawEnable()) {
        const float m = (light[0] * material[0] + light[1] * material[1] + light[2] * material[2]) / 3.0f * scale;
        out[0] = out[1] = out[2] = m;
    } else {
        for (int i = 0; i < 3; ++i) out[i] = light[i] * material[i] * scale;
    }
    out[3] = light[3] * material[3] * scale;
}

bool AnyOn(int firstSlot) {
    for (int k = 0; k < 3; ++k)
        if (g3dIsLightEnable(firstSlot + k)) return true;
    return false;
}

void FillWork(GRA3DVU1LIGHTWORK* w, int firstSlot) {
    // Entries past count stay zero, so they later get zero power and black colours and add no
    // light.
    std::memset(w, 0, sizeof *w);
    for (int k = 0; k < 3; ++k) {
        if (!g3dIsLightEnable(firstSlot + k)) continue;
        const G3DLIGHT* l = g3dGetLightRef(firstSlot + k);
        // Enabled lights are packed to the front while slot remembers where each came from: with
        // slots 0 and 2 on, count is 2 and slot is {0, 2, 0}.
        const int p = w->count++;
        w->range[p] = l->range;
        std::memcpy(w->diffuse[p], l->diffuse, 16);
        std::memcpy(w->specular[p], l->specular, 16);
        w->slot[p] = k;
    }
}

void LocalImage(float (*out)[4], const float (*prepared)[4], const float (*R)[4]) {
    // Columns of `prepared` are world vectors; entry i := R^T applied.
    for (int i = 0; i < 3; ++i) {
        const float v[3] = {prepared[0][i], prepared[1][i], prepared[2][i]};
        for (int a = 0; a < 3; ++a) out[i][a] = R[0][a] * v[0] + R[1][a] * v[1] + R[2][a] * v[2];
        out[i][3] = 0.0f;
    }
}

// Moves each light's brightness out of its colour and into its power. A diffuse product of (127.5,
// 51, 0) gives m 0.5, colour (255, 102, 0) and, for range 100, power 50. The vertex calculation
// can then cap the power term at 1 and reach at most the full colour.
void CalcTypeImage(float (*out)[4], const GRA3DVU1LIGHTWORK& w) {
    const float gamma = Gamma(), phi = Phi();
    float m[3];
    for (int k = 0; k < 3; ++k) {
        float c[4];
        Product(c, w.diffuse[k], Material().diffuse, gamma);
        m[k] = std::max({c[0], c[1], c[2]}) / 255.0f;
        float phik = phi;
        // A black product has no brightness to divide by; m becomes 1 and the range passes through
        // unchanged.
        if (m[k] == 0.0f) {
            m[k] = 1.0f;
        } else {
            for (float& x : c) x /= m[k];
            // Specular is divided by the same m, since its falloff term is also driven by the
            // scaled power.
            phik = phi / m[k];
        }
        std::memcpy(out[1 + k], c, 16);
        Product(out[4 + k], w.specular[k], Material().specular, phik);
    }
    for (int k = 0; k < 3; ++k) out[0][k] = m[k] * w.range[k];
}

float Dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

void g3dSetVu1LightData(GRA3DVU1LIGHTDATA* out, SGDCOORDINATE* coord, SGDCOORDINATE* second) {
    GRA3DVU1LIGHTDATA img = {};
    const GRA3DPREPAREDLIGHTS* prep = gra3dGetPreparedLights();
    GRA3DSCRATCHPADLAYOUT* layout = gra3dGetScratchpadLayout();
    Vu0Matrix R;
    sceVu0UnitMatrix(R);
    // A second coordinate, or none at all, means the light vectors are used unrotated and both
    // scratchpad matrices become identity.
    if (second || !coord) {
        sceVu0UnitMatrix(layout->lightRotation);
        sceVu0UnitMatrix(layout->localWorld);
        for (int i = 0; i < 3; ++i) {
            std::memcpy(img.v[i], prep->direction[i], 16);
            std::memcpy(img.v[3 + i], prep->half[i], 16);
        }
    } else {
        for (int c = 0; c < 3; ++c) {
            const float col[3] = {coord->world[0][c], coord->world[1][c], coord->world[2][c]};
            const float len = g3dvec::Length3(col);
            // Scale is taken out column by column: (0, 3, 4) becomes (0, 0.6, 0.8). A column of
            // zero length stays zero rather than being divided.
            for (int r = 0; r < 3; ++r) R[r][c] = len == 0.0f ? 0.0f : col[r] / len;
        }
        std::memcpy(layout->localWorld, coord->world, 64);
        sceVu0TransposeMatrix(layout->lightRotation, R);
        for (int a = 0; a < 3; ++a) layout->lightRotation[3][a] = 0.0f, layout->lightRotation[a][3] = 0.0f;
        layout->lightRotation[3][3] = 1.0f;
        LocalImage(img.v, prep->direction, R);
        LocalImage(img.v + 3, prep->half, R);
    }
    // Same condition as the branch above, so the spot axes are rotated exactly when the
    // directional vectors were.
    const bool local = !second && coord;
    // The works must be filled before the loops below, which use slot to get from a packed
    // position back to the light, and before the point and spot material images are calculated.
    FillWork(&s_PointWork, 3);
    for (int p = 0; p < s_PointWork.count; ++p) {
        const G3DLIGHT* l = g3dGetLightRef(3 + s_PointWork.slot[p]);
        std::memcpy(img.v[17 + p], l->position, 16);
        const float d = (l->diffuse[0] + l->diffuse[1] + l->diffuse[2]) * l->intensity * l->range;
        // Position w carries the reciprocal of summed diffuse times intensity times range: diffuse
        // (1, 1, 1), intensity 2 and range 10 give 1/60. Zero intensity stores 0 instead of
        // dividing.
        img.v[17 + p][3] = l->intensity == 0.0f ? 0.0f : 1.0f / d;
    }
    FillWork(&s_SpotWork, 6);
    for (int p = 0; p < s_SpotWork.count; ++p) {
        const G3DLIGHT* l = g3dGetLightRef(6 + s_SpotWork.slot[p]);
        std::memcpy(img.v[6 + p], l->position, 16);
        img.v[9][p] = l->intensity;
        // A spot's intensity serves as its cutoff on the squared cosine. The scale stretches what
        // lies above it to 0..1: with 0.75 the scale is 4, so a squared cosine of 0.875 gives 0.5.
        // This needs an intensity below 1.
        img.v[10][p] = 1.0f / (1.0f - l->intensity);
        std::memcpy(img.v[11 + p], l->direction, 16);
        float d[3];
        for (int a = 0; a < 3; ++a)
            d[a] = local ? R[0][a] * l->direction[0] + R[1][a] * l->direction[1] + R[2][a] * l->direction[2]
                         : l->direction[a];
        g3dvec::Normalize3(d, d);
        // Stored by component, one spot per column, unlike rows 11-13, which keep one whole axis
        // each and are what the snapshot reads.
        for (int a = 0; a < 3; ++a) img.v[14 + a][p] = d[a];
    }
    s_Vu1LightImage = img;
    if (out) *out = img;
}

// Makes m the current material for every calculation here. The kind must be stored before Gamma()
// and Phi() are called, since both scales depend on it.
void gra3dSetMaterial(SGDMATERIAL* m) {
    m->cacheState = 1;
    std::memcpy(s_Vu1MaterialHeader, m->vu1Header, 48);
    s_MaterialKind = m->kind;
    GRA3DPREPAREDLIGHTS* prep = gra3dGetPreparedLights();
    G3DMATERIAL core = {};
    std::memcpy(core.diffuse, m->diffuse, 16);
    std::memcpy(core.ambient, m->ambient, 16);
    std::memcpy(core.specular, m->specular, 16);
    std::memcpy(core.emissive, m->emission, 16);
    core.power = 1.0f;
    // Has to come before the Phi() call below, which reads the specular colour back through the
    // current g3d material.
    g3dSetMaterial(&core);
    prep->diffuseColor[0][3] = Gamma();
    prep->specularColor[0][3] = 255.0f;
    prep->specularColor[1][3] = Phi();
}

void gra3dCalcVu1MaterialDataDirectional(float (*out)[4]) {
    float D[7][4] = {};
    const float* amb = g3dGetAmbientRef();
    const G3DMATERIAL& mat = Material();
    const float alpha = Alpha();
    float A[3];
    for (int i = 0; i < 3; ++i) A[i] = amb[i] * mat.ambient[i] + mat.emissive[i];
    if (gra3dIsMonotoneDrawEnable()) {
        const float avg = (amb[0] * mat.ambient[0] + amb[1] * mat.ambient[1] + amb[2] * mat.ambient[2]) / 3.0f;
        // Only the ambient product is averaged; emissive is added afterwards and keeps its
        // separate channels.
        for (int i = 0; i < 3; ++i) A[i] = avg + mat.emissive[i];
    }
    for (int i = 0; i < 3; ++i) D[0][i] = A[i] * alpha;
    // Travels through the snapshot as ambientTerm[3], the upper limit gra3dCalcVu1VertexColor
    // clamps colours to.
    D[0][3] = 255.0f;
    for (int i = 0; i < 3; ++i) {
        // Rows of disabled lights stay zero, which is why the vertex calculation can add all three
        // directional lights without an enable flag.
        if (!gra3dIsLightEnable(i)) continue;
        const float* d = gra3dGetLightRef(i)->diffuse;
        Product(D[1 + i], d, mat.diffuse, Gamma());
        Product(D[4 + i], d, mat.specular, Phi());
    }
    // Must follow the loop, because Product also writes w. This value becomes the vertex alpha,
    // even when light 0 is off.
    D[1][3] = mat.diffuse[3];
    D[4][3] = mat.diffuse[3];
    std::memcpy(s_Vu1MaterialDirImage, D, sizeof D);
    if (out) std::memcpy(out, D, sizeof D);
}

void gra3dCalcVu1MaterialDataPoint(float (*out)[4]) {
    // With no point light on, neither the stored image nor out is touched, so both keep their
    // earlier contents; callers must go by the enable state. The spot version behaves alike.
    if (!AnyOn(3)) return;
    CalcTypeImage(s_Vu1MaterialPointImage, s_PointWork);
    if (out) std::memcpy(out, s_Vu1MaterialPointImage, sizeof s_Vu1MaterialPointImage);
}

void gra3dCalcVu1MaterialDataSpot(float (*out)[4]) {
    if (!AnyOn(6)) return;
    CalcTypeImage(s_Vu1MaterialSpotImage, s_SpotWork);
    if (out) std::memcpy(out, s_Vu1MaterialSpotImage, sizeof s_Vu1MaterialSpotImage);
}

// Puts back images saved earlier through the out arguments of the three calculations. A null
// argument leaves that type's image as it is; the light image and the works are not restored.
void gra3dRestoreVu1MaterialData(const float (*dir)[4], const float (*point)[4], const float (*spot)[4]) {
    if (dir) std::memcpy(s_Vu1MaterialDirImage, dir, sizeof s_Vu1MaterialDirImage);
    if (point) std::memcpy(s_Vu1MaterialPointImage, point, sizeof s_Vu1MaterialPointImage);
    if (spot) std::memcpy(s_Vu1MaterialSpotImage, spot, sizeof s_Vu1MaterialSpotImage);
}

GRA3DVU1LIGHTWORK* g3dGetVu1MaterialCache(int type, int) {
    return type == 1 ? &s_PointWork : type == 2 ? &s_SpotWork : nullptr;
}

void gra3dGetCurrentIndexCache(int type, GRA3DMATERIALINDEXCACHE* out) {
    const GRA3DVU1LIGHTWORK& w = type == 1 ? s_PointWork : s_SpotWork;
    // The enable state is read now, but the slots date from the last g3dSetVu1LightData call. When
    // the type is off, all slots read as 0.
    out->enabled = AnyOn(type == 1 ? 3 : 6) ? 1 : 0;
    for (int k = 0; k < 3; ++k) out->slot[k] = out->enabled ? w.slot[k] : 0;
}

// Gathers the current light and material images, so g3dSetVu1LightData and the material
// calculations must already have run for this object and material.
void gra3dSnapshotVu1Lighting(GRA3DVU1LIGHTSNAPSHOT* s) {
    if (!s) return;
    std::memset(s, 0, sizeof *s);
    // The flags matter to the reader: the point and spot material images are copied below even if
    // their type is off, and may then be left from an earlier material.
    s->flags = (AnyOn(6) ? 1 : 0) | (AnyOn(3) ? 2 : 0);
    s->valid = 1;
    const GRA3DPREPAREDLIGHTS* prep = gra3dGetPreparedLights();
    const GRA3DVU1LIGHTDATA& L = s_Vu1LightImage;
    std::memcpy(s->ambientTerm, s_Vu1MaterialDirImage[0], 16);
    std::memcpy(s->spotPower, s_Vu1MaterialSpotImage[0], 12);
    std::memcpy(s->spotCutoff, L.v[9], 12);
    std::memcpy(s->spotCutoffScale, L.v[10], 12);
    std::memcpy(s->pointPower, s_Vu1MaterialPointImage[0], 12);
    for (int i = 0; i < 3; ++i) {
        for (int a = 0; a < 3; ++a) {
            // Directional vectors come from the prepared lights, by column, because the light
            // image may hold them rotated for one object.
            s->dirDirection[i][a] = prep->direction[a][i];
            s->dirHalf[i][a] = prep->half[a][i];
        }
        std::memcpy(s->dirDiffuse[i], s_Vu1MaterialDirImage[1 + i], 16);
        std::memcpy(s->dirSpecular[i], s_Vu1MaterialDirImage[4 + i], 16);
        std::memcpy(s->spotPosition[i], L.v[6 + i], 16);
        std::memcpy(s->spotAxis[i], L.v[11 + i], 16);
        std::memcpy(s->spotDiffuse[i], s_Vu1MaterialSpotImage[1 + i], 16);
        std::memcpy(s->spotSpecular[i], s_Vu1MaterialSpotImage[4 + i], 16);
        std::memcpy(s->pointPosition[i], L.v[17 + i], 16);
        std::memcpy(s->pointDiffuse[i], s_Vu1MaterialPointImage[1 + i], 16);
        std::memcpy(s->pointSpecular[i], s_Vu1MaterialPointImage[4 + i], 16);
    }
}

void gra3dCalcVu1VertexColor(float out[4], const GRA3DVU1LIGHTSNAPSHOT* S, const float pos[3], const float normal[3],
                             const float base[3]) {
    const float(*T)[4] = gra3dGetTransformRef(2);
    float P[3], N[3];
    for (int a = 0; a < 3; ++a) {
        P[a] = pos[0] * T[0][a] + pos[1] * T[1][a] + pos[2] * T[2][a] + T[3][a];
        // The normal takes no translation row, and is made unit length afterwards to remove any
        // scale in the matrix.
        N[a] = normal[0] * T[0][a] + normal[1] * T[1][a] + normal[2] * T[2][a];
    }
    g3dvec::Normalize3(N, N);
    float B[3] = {0, 0, 0};
    if (base) std::memcpy(B, base, 12);
    if (base && gra3dIsMonotoneDrawEnable()) B[0] = B[1] = B[2] = (B[0] + B[1] + B[2]) / 3.0f;
    float c[3];
    for (int a = 0; a < 3; ++a) c[a] = S->ambientTerm[a] + B[a];
    for (int i = 0; i < 3; ++i) {
        const float d = std::max(0.0f, Dot3(N, S->dirDirection[i]));
        float h = std::max(0.0f, Dot3(N, S->dirHalf[i]));
        // Three squarings raise h to the 8th power.
        h = h * h, h = h * h, h = h * h;
        for (int a = 0; a < 3; ++a) c[a] += S->dirDiffuse[i][a] * d + S->dirSpecular[i][a] * h;
    }
    if (S->flags & 1) {
        for (int k = 0; k < 3; ++k) {
            float v[3];
            for (int a = 0; a < 3; ++a) v[a] = S->spotPosition[k][a] - P[a];
            const float q = Dot3(v, v);
            // A vertex exactly at the light would divide by zero below, so that light is skipped.
            if (!(q > 0.0f)) continue;
            const float u = std::max(0.0f, Dot3(S->spotAxis[k], v));
            // For a unit axis, u * u / q is the squared cosine between the axis and the direction
            // to the light, which avoids a square root. Below the cutoff the cone is 0; on the
            // axis it is 1.
            const float cone = std::max(0.0f, u * u / q - S->spotCutoff[k]) * S->spotCutoffScale[k];
            // Dividing by the squared distance while v is not normalized leaves cosine over
            // distance. A light 10 units straight above gives 10 / 100 = 0.1; with power 5, t is
            // 0.5.
            const float t = std::min(1.0f, std::max(0.0f, Dot3(v, N)) / q * S->spotPower[k]);
            float t8 = t * t;
            t8 = t8 * t8, t8 = t8 * t8;
            for (int a = 0; a < 3; ++a) c[a] += S->spotDiffuse[k][a] * t * cone + S->spotSpecular[k][a] * cone * t8;
        }
    }
    if (S->flags & 2) {
        for (int k = 0; k < 3; ++k) {
            float v[3];
            for (int a = 0; a < 3; ++a) v[a] = S->pointPosition[k][a] - P[a];
            const float q = Dot3(v, v);
            if (!(q > 0.0f)) continue;
            const float t = std::min(1.0f, std::max(0.0f, Dot3(v, N)) / q * S->pointPower[k]);
            // Point highlights use the 4th power of t, where spots use the 8th.
            const float t4 = (t * t) * (t * t);
            for (int a = 0; a < 3; ++a) c[a] += S->pointDiffuse[k][a] * t + S->pointSpecular[k][a] * t4;
        }
    }
    for (int a = 0; a < 3; ++a) out[a] = std::clamp(c[a], 0.0f, S->ambientTerm[3]);
    out[3] = S->dirDiffuse[0][3];
}

// Picks the lights strongest at pos from the whole game light table, not just the three slots per
// type used above. Bad arguments return 0 and leave the lanes untouched.
int gra3dCalcVu1WideLanes(GRA3DVU1LANE* lanes, int count, int type, const float pos[4]) {
    if (!lanes || count <= 0 || (type != 1 && type != 2)) return 0;
    const int first = type == 1 ? 3 : 30, last = type == 1 ? 29 : 38;
    const G3DMATERIAL& mat = Material();
    int filled = 0;
    for (int i = first; i <= last; ++i) {
        if (!gra3dIsLightEnable(i)) continue;
        const G3DLIGHT* l = gra3dGetLightRef(i);
        float d[3];
        for (int a = 0; a < 3; ++a) d[a] = l->position[a] - pos[a];
        const float delta = g3dvec::Length3(d);
        // Strength for ranking is summed diffuse times range over distance; at distance 0 the
        // division is left out.
        float p = (l->diffuse[0] + l->diffuse[1] + l->diffuse[2]) * l->range;
        if (delta > 0.0f) p /= delta;
        int at = filled;
        if (filled < count) {
            filled += 1;
        } else {
            at = 0;
            // When all lanes are taken, the weakest gives way, but only to a strictly stronger
            // light: powers 5, 2, 9 and a new 3 replace the 2. Lanes therefore end up in no
            // particular order.
            for (int k = 1; k < count; ++k)
                if (lanes[k].power < lanes[at].power) at = k;
            if (!(p > lanes[at].power)) continue;
        }
        GRA3DVU1LANE& lane = lanes[at];
        // A replaced lane still holds its former light, and point lanes never set the spot fields.
        std::memset(&lane, 0, sizeof lane);
        std::memcpy(lane.position, l->position, 16);
        if (type == 2) std::memcpy(lane.direction, l->direction, 16);
        float col[4], spec[4];
        Product(col, l->diffuse, mat.diffuse, Gamma());
        // Same split of brightness and colour as in CalcTypeImage, with the brightness K going
        // into powerRange.
        float K = std::max({col[0], col[1], col[2]}) / 255.0f;
        if (K != 0.0f) {
            for (int a = 0; a < 3; ++a) col[a] /= K;
        } else {
            K = 1.0f;
        }
        Product(spec, l->specular, mat.specular, 1.0f);
        const float phi = Phi();
        for (int a = 0; a < 3; ++a) {
            lane.color[a] = col[a];
            lane.specular[a] = spec[a] * phi / K;
        }
        lane.powerRange = K * l->range;
        if (type == 2) {
            lane.intensity = l->intensity;
            lane.cutoffScale = 1.0f / (1.0f - l->intensity);
        }
        lane.power = p;
    }
    // Unused lanes are cleared so that they carry no power or colour from an earlier call.
    for (int k = filled; k < count; ++k) std::memset(&lanes[k], 0, sizeof lanes[k]);
    return filled;
}
