// The lighting of animated meshes on the CPU, term for term what the
// animated-lit vertex shader computes from the same light block: used when
// such a mesh is drawn as streamed geometry instead.
#include <algorithm>
#include <cmath>

#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

namespace {

using namespace LightBlock;

// Computes the lit colour of one vertex. Position and normal go to world space, the sum starts at
// the ambient colour, three directional lights are added, and then the spot and point lights whose
// bit in the kinds word is set. Lights are stored as parallel runs of vectors, so the same index
// added to each base constant picks the parts of one light.
struct Vec3 {
    float x, y, z;
};

Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float Pow8(float x) {
    const float x2 = x * x;
    const float x4 = x2 * x2;
    return x4 * x4;
}

// Vector k of the block: its x, y, z, or its w.
Vec3 Xyz(const VantorLightState& s, int k) {
    float v[4];
    GetLightVector(s, k, v);
    return {v[0], v[1], v[2]};
}
float W(const VantorLightState& s, int k) {
    float v[4];
    GetLightVector(s, k, v);
    return v[3];
}
float X(const VantorLightState& s, int k) { return Xyz(s, k).x; }

// The word is read as signed and clamped, so a negative count runs no loop and a large one cannot
// index past the kLanes entries.
int LaneCount(const VantorLightState& s, int word) {
    return std::clamp(static_cast<int32_t>(s.words[word]), 0, static_cast<int32_t>(kLanes));
}

void AddScaled(Vec3& c, Vec3 colour, float scale) {
    c.x += colour.x * scale;
    c.y += colour.y * scale;
    c.z += colour.z * scale;
}

}  // namespace

void LightAnimatedVertex(const VantorLightState* light, const float* world, const float position[3],
                         const float normal[3], float out[4]) {
    // White is written first, so a missing or switched-off light block leaves the vertex colour at
    // 1.
    out[0] = out[1] = out[2] = out[3] = 1.0f;
    if (!light || (light->words[kLitWord] & 1u) == 0) return;
    const VantorLightState& s = *light;
    // Column-major as the shaders read it: column 3 is the translation.
    Vec3 p{world[12], world[13], world[14]};
    Vec3 n{0, 0, 0};
    float* const pc[3] = {&p.x, &p.y, &p.z};
    float* const nc[3] = {&n.x, &n.y, &n.z};
    // The normal takes only the 3x3 part, so translation does not move it; its length is corrected
    // below.
    for (int a = 0; a < 3; ++a) {
        for (int j = 0; j < 3; ++j) {
            *pc[a] += world[4 * j + a] * position[j];
            *nc[a] += world[4 * j + a] * normal[j];
        }
    }
    const float length_squared = Dot(n, n);
    // A zero normal is kept at zero instead of dividing by zero. Every light term then vanishes
    // and only the ambient colour remains.
    if (length_squared > 0.0f) {
        const float scale = 1.0f / std::sqrt(length_squared);
        n = {n.x * scale, n.y * scale, n.z * scale};
    } else {
        n = {0, 0, 0};
    }

    Vec3 c = Xyz(s, kAmbient);
    for (int i = 0; i < 3; ++i) {
        const float d = std::max(Dot(n, Xyz(s, kDirDirection + i)), 0.0f);
        const float h = Pow8(std::max(Dot(n, Xyz(s, kDirHalf + i)), 0.0f));
        AddScaled(c, Xyz(s, kDirDiffuse + i), d);
        AddScaled(c, Xyz(s, kDirSpecular + i), h);
    }
    const uint32_t kinds = s.words[kKindsWord];
    if (kinds & 1u) {
        for (int k = 0, count = LaneCount(s, kSpotCountWord); k < count; ++k) {
            const Vec3 to_light = Xyz(s, kSpotPosition + k) - p;
            const float q = Dot(to_light, to_light);
            // q is the squared distance and a divisor below, so a light exactly at the vertex is
            // skipped.
            if (q <= 0.0f) continue;
            const float u = std::max(Dot(Xyz(s, kSpotDirection + k), to_light), 0.0f);
            float terms[4];
            GetLightVector(s, kSpotCone + k, terms);
            // With a unit axis, u * u / q is the squared cosine of the angle to it, found without
            // a square root: distance 2 at 60 degrees gives u = 1, q = 4 and 0.25.
            const float cone = std::max(u * u / q - terms[1], 0.0f) * terms[2];
            // Dividing the unnormalised dot product by q gives cosine over distance: a light 4
            // units straight above gives 4 / 16 = 0.25 before the power factor.
            const float t = std::min(std::max(Dot(to_light, n), 0.0f) / q * terms[0], 1.0f);
            AddScaled(c, Xyz(s, kSpotDiffuse + k), t * cone);
            AddScaled(c, Xyz(s, kSpotSpecular + k), cone * Pow8(t));
        }
    }
    if (kinds & 2u) {
        for (int k = 0, count = LaneCount(s, kPointCountWord); k < count; ++k) {
            const Vec3 to_light = Xyz(s, kPointPosition + k) - p;
            const float q = Dot(to_light, to_light);
            if (q <= 0.0f) continue;
            const float t = std::min(std::max(Dot(to_light, n), 0.0f) / q * X(s, kPointPower + k), 1.0f);
            // Point highlights use the fourth power of t, where spot highlights use the eighth.
            const float t2 = t * t;
            AddScaled(c, Xyz(s, kPointDiffuse + k), t);
            AddScaled(c, Xyz(s, kPointSpecular + k), t2 * t2);
        }
    }
    // A sum of 128 maps to 1.0, so colours may go up to about 1.99, while alpha, from the w of the
    // first directional diffuse vector, is limited to 1.
    out[0] = ClampMeshColour(c.x / 128.0f, 255.0f / 128.0f);
    out[1] = ClampMeshColour(c.y / 128.0f, 255.0f / 128.0f);
    out[2] = ClampMeshColour(c.z / 128.0f, 255.0f / 128.0f);
    out[3] = ClampMeshColour(W(s, kDirDiffuse) / 128.0f, 1.0f);
}

}  // namespace VantorRenderer
