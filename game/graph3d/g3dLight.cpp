/*
 * Works out how strongly a light reaches a point, and folds several lights into directional ones.
 * LightFactor multiplies the distance factor and, for spots, the cone factor; attenuation, power
 * and the emulated directional record are built on it. g3dEmulateDirectionalLight makes such a
 * record from a light: g3dBlendLight sums the records into one light, and
 * g3dGenerateDirectionalLightByEmulatedData merges a list of them into three. Measuring a spot can
 * change it, because ConeFactor writes the clamped outer angle back.
 */
#include "game/graph3d/g3dLight.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "game/common/utility.h"
#include "game/graph3d/g3dGeom.h"
#include "ps2/libvu0.h"

using namespace g3dvec;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// x, y and z times the reciprocal of their length; a zero length multiplies
// by the largest float, as the console's division by zero gives.
void NormalizeOrMax(float* v) {
    const float len = Length3(v);
    const float scale = len == 0.0f ? FLT_MAX : 1.0f / len;
    for (int i = 0; i < 3; ++i) v[i] *= scale;
}

float ConeFactor(G3DLIGHT* light, const float* point) {
    // Tested before the clamp, so a negative outer angle with half of it as inner angle gives no
    // light: gra3dSetLightIntens with 1.2 sets -18 and -9 degrees.
    if (light->innerAngle > light->outerAngle) return 0.0f;
    light->outerAngle = std::clamp(light->outerAngle, 0.0f, kHalfPi);
    const float co = Vu0Cosf(light->outerAngle);
    const float ci = Vu0Cosf(light->innerAngle);
    const float c = Vu0Cosf(g3dCalcAngle(light->direction, light->position, point));
    if (c < co) return 0.0f;
    if (c >= ci) return 1.0f;
    // Here co <= c < ci, so the divisor is above 0 even for equal angles. With outer 60 and inner
    // 30 degrees, a point 45 degrees off the axis gives (0.707 - 0.5) / (0.866 - 0.5), about 0.57.
    return (c - co) / (ci - co);
}

// Distance factor, times the cone factor for spots; 1 for directional lights.
float LightFactor(G3DLIGHT* light, const float* point) {
    switch (light->type) {
        case G3D_LIGHT_POINT: return g3dCalcLightDistanceAttenuation(light, point);
        case G3D_LIGHT_SPOT: {
            const float distance = g3dCalcLightDistanceAttenuation(light, point);
            return distance * ConeFactor(light, point);
        }
        // A light of type G3D_LIGHT_NONE also ends here with 1; g3dCalcLightAttenuation tests for
        // it first to give 0.
        default: return 1.0f;
    }
}

}  // namespace

void g3dutilSetLightDefault(G3DLIGHT* light, int type) {
    *light = G3DLIGHT{};
    light->position[3] = 1.0f;
    light->type = type;
    light->scale = 1.0f;
}

float g3dCalcSpotlightFalloff(G3DLIGHT* light, const float* point) {
    if (light->type != G3D_LIGHT_SPOT) return 1.0f;
    return ConeFactor(light, point);
}

float g3dCalcLightDistanceAttenuation(const G3DLIGHT* light, const float* point) {
    if (light->type == G3D_LIGHT_DIRECTIONAL) return 1.0f;
    float to[4];
    Sub4(to, light->position, point);
    const float dist = Length3(to);
    if (dist > light->range) return 0.0f;
    if (dist <= light->nearDistance) return 1.0f;
    // Past the two tests above, dist lies between near and range, so span is above 0. Near 10,
    // range 30 and dist 15 give (20 - 5) / 20 = 0.75, or 0.5625 squared.
    const float span = light->range - light->nearDistance;
    const float r = (span - (dist - light->nearDistance)) / span;
    switch (*g3dGetGlobalStateRef(0)) {
        case 0: return r;
        case 1: return r * r;
        default: return 0.0f;
    }
}

float g3dCalcLightAttenuation(G3DLIGHT* light, const float* point) {
    if (light->type == G3D_LIGHT_NONE) return 0.0f;
    return LightFactor(light, point);
}

float g3dCalcLightPower(G3DLIGHT* light, const float* point) {
    const float f = LightFactor(light, point);
    const float c[3] = {light->diffuse[0] * f, light->diffuse[1] * f, light->diffuse[2] * f};
    // The factor counts twice, in the colour and here: 0.5 with diffuse (1, 0, 0) gives 0.25.
    return f * Length3(c);
}

int g3dIsBBLightingup(const G3DLIGHT* light, const float (*box)[4]) {
    if (light->type != G3D_LIGHT_SPOT) return 1;
    for (int i = 0; i < 8; ++i) {
        float to[4];
        Sub4(to, box[i], light->position);
        if (Dot3(light->direction, to) < 0.0f) return 1;
    }
    return 0;
}

void gra3dSetLightIntens(G3DLIGHT* light, float intensity) {
    light->intensity = intensity;
    if (light->type != G3D_LIGHT_SPOT) return;
    light->outerAngle = (90.0f - 90.0f * intensity) * kPi / 180.0f;
    light->innerAngle = light->outerAngle / 2.0f;
}

// Leaves out untouched for other types, so the caller clears it first, as g3dBlendLight does.
void g3dEmulateDirectionalLight(G3D_EMULATE_DIRECTIONALLIGHT_DATA* out, G3DLIGHT* light, const float* point) {
    switch (light->type) {
        case G3D_LIGHT_DIRECTIONAL:
            sceVu0CopyVector(out->color, light->diffuse);
            sceVu0CopyVector(out->direction, light->direction);
            out->weight = 1.0f;
            break;
        case G3D_LIGHT_POINT:
        case G3D_LIGHT_SPOT: {
            float to[4];
            // Points from the lit point towards the light; w is 0 when both positions have w 1.
            Sub4(to, light->position, point);
            Normalize3(out->direction, to);
            out->direction[3] = to[3];
            const float f = LightFactor(light, point);
            out->weight = f;
            for (int i = 0; i < 3; ++i) out->color[i] = light->diffuse[i] * f;
            out->color[3] = light->diffuse[3];
            break;
        }
        default: break;
    }
}

void g3dGenerateDirectionalLightByEmulatedData(G3DLIGHT* out, const G3D_EMULATE_DIRECTIONALLIGHT_DATA* data,
                                               int count) {
    G3D_EMULATE_DIRECTIONALLIGHT_DATA acc[3] = {};
    const int kept = std::clamp(count, 0, 3);
    for (int i = 0; i < kept; ++i) acc[i] = data[i];
    for (int e = 3; e < count; ++e) {
        const G3D_EMULATE_DIRECTIONALLIGHT_DATA& in = data[e];
        int best = 0;
        // Compared with the first three records as they came in, not with the merged ones, so
        // earlier merges do not shift the choice; a tie keeps the lower index.
        float best_dot = Dot3(in.direction, data[0].direction);
        for (int k = 1; k < 3; ++k) {
            const float dot = Dot3(in.direction, data[k].direction);
            if (dot > best_dot) best = k, best_dot = dot;
        }
        // A record at 90 degrees or more from all three is dropped.
        if (best_dot <= 0.0f) continue;
        G3D_EMULATE_DIRECTIONALLIGHT_DATA& a = acc[best];
        const float w = in.weight + a.weight;
        if (w <= 0.0f) {
            std::memset(a.color, 0, sizeof a.color);
            std::memset(a.direction, 0, sizeof a.direction);
            continue;
        }
        // Share of the kept light: weights 0.6 and 0.2 give t = 0.75, so the new record moves
        // colour and direction a quarter of the way.
        const float t = a.weight / w;
        for (int i = 0; i < 4; ++i) {
            a.color[i] = t * a.color[i] + (1.0f - t) * in.color[i];
            a.direction[i] = t * a.direction[i] + (1.0f - t) * in.direction[i];
        }
        Normalize3(a.direction, a.direction);
        a.weight = w * t;
    }
    for (int i = 0; i < 3; ++i) {
        g3dutilSetLightDefault(&out[i], G3D_LIGHT_DIRECTIONAL);
        // With fewer than three records the remaining slots stay black directional lights, so out
        // must hold three entries for any count.
        if (i >= kept) continue;
        sceVu0CopyVector(out[i].diffuse, acc[i].color);
        sceVu0CopyVector(out[i].direction, acc[i].direction);
        NormalizeOrMax(out[i].direction);
    }
}

void g3dBlendLight(G3DLIGHT* out, G3DLIGHT* const* lights, int count, const float* point) {
    float weight = 0.0f;
    float color[4] = {0, 0, 0, 0};
    float direction[4] = {0, 0, 0, 0};
    for (int i = 0; i < count; ++i) {
        G3D_EMULATE_DIRECTIONALLIGHT_DATA e = {};
        if (lights[i]) g3dEmulateDirectionalLight(&e, lights[i], point);
        weight += e.weight;
        for (int c = 0; c < 4; ++c) {
            // Colours are summed by weight, not averaged, and clamped to 1 afterwards. A point
            // light's colour is already scaled by its weight, so at factor 0.5 it adds a quarter
            // of its diffuse.
            color[c] += e.weight * e.color[c];
            direction[c] += e.weight * e.direction[c];
        }
    }
    if (count <= 0 || weight <= 0.0f) {
        std::memset(color, 0, sizeof color);
        std::memset(direction, 0, sizeof direction);
    } else {
        for (int c = 0; c < 3; ++c) color[c] = std::clamp(color[c], 0.0f, 1.0f);
        NormalizeOrMax(direction);
    }
    *out = G3DLIGHT{};
    out->position[3] = 1.0f;
    out->scale = 1.0f;
    sceVu0CopyVector(out->diffuse, color);
    sceVu0CopyVector(out->direction, direction);
}

void g3dSortLightForBoundingBoxByPowerOrder(int count, LIGHTCOMPAREDATA* out, G3DLIGHT* const* lights,
                                            const float (*box)[4]) {
    for (int i = 0; i < count; ++i) {
        // Lights that are null or out of reach keep a null pointer and power 0 but stay in the
        // list, so readers must test the pointer.
        out[i] = LIGHTCOMPAREDATA{0.0f, nullptr, i};
        G3DLIGHT* light = lights[i];
        if (!light || !g3dIsBBLightingup(light, box)) continue;
        out[i].light = light;
        float to[4];
        Sub4(to, box[8], light->position);
        const float distance = Length3(to);
        const float strength = (light->diffuse[0] + light->diffuse[1] + light->diffuse[2]) * light->range;
        out[i].power = distance == 0.0f ? (strength < 0.0f ? -FLT_MAX : FLT_MAX) : strength / distance;
    }
    std::stable_sort(out, out + std::max(count, 0),
                     [](const LIGHTCOMPAREDATA& a, const LIGHTCOMPAREDATA& b) { return a.power > b.power; });
}
