// The core's vertex lighting: material and ambient, the light data derived
// from the nine slots, and the per-vertex evaluation of the three light
// groups for the constant, Lambert and Phong material types.
#include <algorithm>
#include <cstring>

#include "game/common/utility.h"
#include "game/graph3d/g3dCore.h"
#include "game/graph3d/g3dGeom.h"
#include "ps2/libvu0.h"

using namespace g3dvec;

namespace {

// The values equal slot / 3, index the colour groups and select four bits of the light mask, so
// their order is fixed.
enum Group { kDirectional, kPoint, kSpot };

void UpdateBaseColor(G3DOBJECT* o) {
    // This has to be redone whenever the ambient or the material changes, as both setters do.
    // Ambient 0.5, material ambient 0.4 and emissive 0.1 give 0.3.
    for (int i = 0; i < 3; ++i) o->baseColor[i] = o->ambient[i] * o->material.ambient[i] + o->material.emissive[i];
}

// RGB of a times RGB of b, w of a.
void Modulate(float* out, const float* a, const float* b) {
    for (int i = 0; i < 3; ++i) out[i] = a[i] * b[i];
    out[3] = a[3];
}

// The result groups from the light colours and the material.
void CalcColor(G3DOBJECT* o) {
    // The material type is baked into the result groups here, while GroupColor reads it afresh.
    // After a change of global state 1, g3dSetMaterial or g3dApplyLight must run so that the two
    // agree.
    const int type = o->globalState[1];
    const G3DMATERIAL& m = o->material;
    for (int g = 0; g < 3; ++g) {
        const G3DVU1COLOR_GROUP& src = o->sourceColor[g];
        G3DVU1COLOR_GROUP& dst = o->resultColor[g];
        for (int k = 0; k < 3; ++k) {
            if (type == G3D_MATERIAL_CONSTANT) {
                // GroupColor adds the ambient term for all material types, so the constant type
                // puts the light's plain diffuse colour there. The other two terms keep old
                // values, which GroupColor does not read for this type.
                sceVu0CopyVector(dst.ambient[k], src.diffuse[k]);
                continue;
            }
            Modulate(dst.ambient[k], src.ambient[k], m.ambient);
            Modulate(dst.diffuse[k], src.diffuse[k], m.diffuse);
            if (type == G3D_MATERIAL_PHONG) Modulate(dst.specular[k], src.specular[k], m.specular);
        }
    }
}

struct Vertex {
    float p[4];  // world position
    float n[4];  // world normal, unit
    float v[4];  // view vector (Phong only)
};

// The colour of one light group at a vertex: per-light contributions and
// their sum each saturate at 1.
void GroupColor(const G3DOBJECT* o, Group group, const Vertex& vx, float* out) {
    const int type = o->globalState[1];
    const G3DVU1LIGHTDATA& d = o->lightData;
    const G3DVU1COLOR_GROUP& c = o->resultColor[group];
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    for (int k = 0; k < 3; ++k) {
        // Each group owns four mask bits and uses three. Spot light k = 1 is slot 7 and tests bit
        // 2 * 4 + 1 = 9.
        if (!((o->lightStatus.mask >> (group * 4 + k)) & 1)) continue;
        float l[4] = {0, 0, 0, 0};
        float a = 1.0f;
        float cone = 1.0f;
        if (group == kDirectional) {
            // From here on l runs from the light to the vertex for all groups. The negation means
            // that the stored direction is taken as pointing towards the light.
            for (int i = 0; i < 3; ++i) l[i] = -d.directional[k][i];
        } else {
            const float* pos = group == kPoint ? d.pointPosition[k] : d.spotPosition[k];
            const float range = group == kPoint ? d.pointRange[k] : d.spotRange[k];
            const float inv_span = group == kPoint ? d.pointInvSpan[k] : d.spotInvSpan[k];
            float to[4];
            Sub4(to, vx.p, pos);
            Normalize3(l, to);
            // Full strength up to the near distance, then a linear fade to 0 at the range. With
            // range 100 and near 20, a distance of 60 gives (100 - 60) / 80 = 0.5. The length must
            // come from the unnormalised vector.
            a = std::clamp((range - Length3(to)) * inv_span, 0.0f, 1.0f);
            if (a <= 0.0f) continue;
            if (group == kSpot) {
                // The fade is linear in the cosine, not in the angle: 0 at the outer cone and 1 at
                // the inner. With cosines 0.5 outer and 0.9 inner, a vertex at cosine 0.7 gets 0.2
                // * 2.5 = 0.5.
                cone = (Dot3(l, d.spotDirection[k]) - d.spotCosOuter[k]) * d.spotInvCone[k];
                if (cone <= 0.0f) continue;
                cone = std::min(cone, 1.0f);
            }
        }
        // l points at the surface, so the sign is flipped to make a facing surface positive;
        // surfaces turned away get 0.
        float diffuse = -Dot3(l, vx.n);
        if (diffuse < 0.0f) diffuse = 0.0f;
        float specular = 0.0f;
        if (type == G3D_MATERIAL_PHONG) {
            float h[4];
            for (int i = 0; i < 3; ++i) h[i] = l[i] + vx.v[i];
            Normalize3(h, h);
            specular = std::clamp(-Dot3(h, vx.n), 0.0f, 1.0f);
        }
        for (int i = 0; i < 3; ++i) {
            // The ambient term is inside the product below, so it fades with distance and cone
            // just like the others.
            float col = c.ambient[k][i];
            if (type != G3D_MATERIAL_CONSTANT) col += diffuse * c.diffuse[k][i];
            if (type == G3D_MATERIAL_PHONG) col += specular * c.specular[k][i];
            // Capping each light before the sum matters when another contribution is negative: 1.4
            // and -0.3 give 1 - 0.3 = 0.7, where capping only the sum would give 1.
            out[i] += std::min(col * a * cone, 1.0f);
        }
    }
    for (int i = 0; i < 3; ++i) out[i] = std::min(out[i], 1.0f);
}

}  // namespace

int g3dSetAmbient(const float* rgba) {
    G3DOBJECT* o = g3dGetObject();
    sceVu0CopyVector(o->ambient, rgba);
    // A write through g3dGetAmbientRef reaches neither this copy nor the base colour, so changes
    // that should affect lighting go through this setter.
    sceVu0CopyVector(o->ambientCopy, rgba);
    UpdateBaseColor(o);
    return 1;
}

int g3dSetMaterial(const G3DMATERIAL* material) {
    G3DOBJECT* o = g3dGetObject();
    // The stored material must be replaced first, because UpdateBaseColor and CalcColor read it
    // from the object rather than from the argument.
    o->material = *material;
    sceVu0CopyVector(o->materialDiffuse, material->diffuse);
    sceVu0CopyVector(o->materialAmbient, material->ambient);
    sceVu0CopyVector(o->materialSpecular, material->specular);
    sceVu0CopyVector(o->materialEmissive, material->emissive);
    o->materialPower[0] = material->power;
    UpdateBaseColor(o);
    o->diffuseAlpha = material->diffuse[3];
    CalcColor(o);
    return 1;
}

// Turns the slots into the form GroupColor reads: one mask bit, source colours and geometry per
// light, with reciprocals worked out once here instead of per vertex. Slot changes have no effect
// on vertex lighting until this runs. Slots that are off get black colours and cleared geometry as
// well as a cleared bit.
int g3dApplyLight() {
    G3DOBJECT* o = g3dGetObject();
    G3DVU1LIGHTDATA& d = o->lightData;
    static const float kOff[4] = {0, 0, 0, 1};
    for (int slot = 0; slot < 9; ++slot) {
        const int group = slot / 3, k = slot % 3;
        const uint64_t bit = uint64_t{1} << (group * 4 + k);
        const G3DLIGHT& l = o->light[slot].light;
        G3DVU1COLOR_GROUP& src = o->sourceColor[group];
        const bool on = o->light[slot].enabled != 0;
        if (on) {
            o->lightStatus.mask |= bit;
            sceVu0CopyVector(src.diffuse[k], l.diffuse);
            sceVu0CopyVector(src.specular[k], l.specular);
            sceVu0CopyVector(src.ambient[k], l.ambient);
        } else {
            o->lightStatus.mask &= ~bit;
            sceVu0CopyVector(src.diffuse[k], kOff);
            sceVu0CopyVector(src.specular[k], kOff);
            sceVu0CopyVector(src.ambient[k], kOff);
        }
        switch (group) {
            case kDirectional:
                if (on) {
                    Normalize3(d.directional[k], l.direction);
                    d.directional[k][3] = l.direction[3];
                } else {
                    sceVu0CopyVector(d.directional[k], kOff);
                }
                break;
            case kPoint:
                sceVu0CopyVector(d.pointPosition[k], on ? l.position : kOff);
                d.pointRange[k] = on ? l.range : 0.0f;
                // The range must differ from the near distance. Range 100 and near 20 store 1 /
                // 80.
                d.pointInvSpan[k] = on ? 1.0f / (l.range - l.nearDistance) : 0.0f;
                break;
            default:
                if (on) {
                    sceVu0CopyVector(d.spotPosition[k], l.position);
                    Normalize3(d.spotDirection[k], l.direction);
                    d.spotDirection[k][3] = l.direction[3];
                    d.spotRange[k] = l.range;
                    d.spotInvSpan[k] = 1.0f / (l.range - l.nearDistance);
                    d.spotCosOuter[k] = Vu0Cosf(l.outerAngle);
                    // Uses the outer cosine stored just above, so the order matters. The inner
                    // angle must be the smaller one: its cosine is then larger and the factor is
                    // positive.
                    d.spotInvCone[k] = 1.0f / (Vu0Cosf(l.innerAngle) - d.spotCosOuter[k]);
                } else {
                    sceVu0CopyVector(d.spotPosition[k], kOff);
                    sceVu0CopyVector(d.spotDirection[k], kOff);
                    d.spotRange[k] = d.spotInvSpan[k] = d.spotCosOuter[k] = d.spotInvCone[k] = 0.0f;
                }
                break;
        }
    }
    // Must follow the loop, since the result groups are products of the source colours just
    // written.
    CalcColor(o);
    return 1;
}

// Adds up the vertex colour, the light groups and the base colour. It reads only derived data for
// lights and material, so g3dApplyLight and g3dSetMaterial must have run after the last change.
// The output is written at the very end, so it may share storage with an input.
int g3dCalcVertexColor(float* out, const float* position, const float* normal, const float* color) {
    const G3DOBJECT* o = g3dGetObject();
    const float(*local)[4] = o->transform[2];
    Vertex vx{};
    const float p[4] = {position[0], position[1], position[2], 1.0f};
    // w = 0 keeps the translation of transform 2 out of the normal, while the position's w = 1
    // lets it in.
    const float n[4] = {normal[0], normal[1], normal[2], 0.0f};
    sceVu0ApplyMatrix(vx.p, local, p);
    sceVu0ApplyMatrix(vx.n, local, n);
    // A scale in transform 2 changes the normal's length, which would brighten or darken the
    // diffuse term.
    Normalize3(vx.n, vx.n);
    if (o->globalState[1] == G3D_MATERIAL_PHONG) {
        Sub4(vx.v, vx.p, o->transform[0][3]);
        Normalize3(vx.v, vx.v);
    }
    float result[4];
    // The vertex colour is a starting sum, not a factor. Lights and base colour add to RGB only,
    // so alpha is the vertex's own, clamped.
    sceVu0CopyVector(result, color);
    for (int group = kDirectional; group <= kSpot; ++group) {
        // Skips a group whose three lights are all off.
        if (!((o->lightStatus.mask >> (group * 4)) & 7)) continue;
        float g[4];
        GroupColor(o, static_cast<Group>(group), vx, g);
        for (int i = 0; i < 3; ++i) result[i] += g[i];
    }
    for (int i = 0; i < 3; ++i) result[i] += o->baseColor[i];
    for (int i = 0; i < 4; ++i) out[i] = std::clamp(result[i], 0.0f, 1.0f);
    return 1;
}
