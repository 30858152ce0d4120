// The per-draw light block (2544 bytes, 159 vectors) and the console's
// vertex lighting evaluated from it, in world space. Colours are on the
// 0..255 scale where 128 is full intensity. Define LIGHT_SET (1 vertex, 3
// fragment) before including. The CPU lighting of animated meshes follows
// the same terms.
layout(std140, set = LIGHT_SET, binding = 1) uniform Lights {
    uvec4 header;  // light kinds (bit 0 spot, bit 1 point), lit (bit 0), per-fragment mode, 0
    ivec4 counts;  // spot lanes, point slots
    vec4 v[157];   // vectors 2..158
} lights;

#define L_AMBIENT lights.v[0]
#define L_DIR_DIRECTION(i) lights.v[1 + (i)]
#define L_DIR_HALF(i) lights.v[4 + (i)]
#define L_DIR_DIFFUSE(i) lights.v[7 + (i)]  // w of light 0: the material alpha (0..128)
#define L_DIR_SPECULAR(i) lights.v[10 + (i)]
#define L_SPOT_POSITION(k) lights.v[13 + (k)]
#define L_SPOT_AXIS(k) lights.v[29 + (k)]
#define L_SPOT_DIFFUSE(k) lights.v[45 + (k)]
#define L_SPOT_SPECULAR(k) lights.v[61 + (k)]
#define L_SPOT_CONE(k) lights.v[77 + (k)]  // power, cutoff, 1 / (1 - cutoff)
#define L_POINT_POSITION(k) lights.v[93 + (k)]
#define L_POINT_DIFFUSE(k) lights.v[109 + (k)]
#define L_POINT_SPECULAR(k) lights.v[125 + (k)]
#define L_POINT_POWER(k) lights.v[141 + (k)].x

float Pow8(float x) {
    const float x2 = x * x;
    const float x4 = x2 * x2;
    return x4 * x4;
}

// Ambient and directional terms, spot lanes and point slots, each when asked.
vec3 LightColour(vec3 p, vec3 n, bool directional, bool spots, bool points) {
    vec3 colour = vec3(0.0);
    if (directional) {
        colour += L_AMBIENT.rgb;
        for (int i = 0; i < 3; ++i) {
            const float d = max(dot(n, L_DIR_DIRECTION(i).xyz), 0.0);
            const float h = Pow8(max(dot(n, L_DIR_HALF(i).xyz), 0.0));
            colour += L_DIR_DIFFUSE(i).rgb * d + L_DIR_SPECULAR(i).rgb * h;
        }
    }
    if (spots) {
        const int count = clamp(lights.counts.x, 0, 16);
        for (int k = 0; k < count; ++k) {
            const vec3 to_light = L_SPOT_POSITION(k).xyz - p;
            const float q = dot(to_light, to_light);
            if (q <= 0.0) continue;
            const float u = max(dot(L_SPOT_AXIS(k).xyz, to_light), 0.0);
            const vec4 cone_terms = L_SPOT_CONE(k);
            const float cone = max(u * u / q - cone_terms.y, 0.0) * cone_terms.z;
            const float t = min(max(dot(to_light, n), 0.0) / q * cone_terms.x, 1.0);
            colour += L_SPOT_DIFFUSE(k).rgb * t * cone + L_SPOT_SPECULAR(k).rgb * cone * Pow8(t);
        }
    }
    if (points) {
        const int count = clamp(lights.counts.y, 0, 16);
        for (int k = 0; k < count; ++k) {
            const vec3 to_light = L_POINT_POSITION(k).xyz - p;
            const float q = dot(to_light, to_light);
            if (q <= 0.0) continue;
            const float t = min(max(dot(to_light, n), 0.0) / q * L_POINT_POWER(k), 1.0);
            const float t2 = t * t;
            colour += L_POINT_DIFFUSE(k).rgb * t + L_POINT_SPECULAR(k).rgb * t2 * t2;
        }
    }
    return colour;
}

vec3 SafeNormalize(vec3 v) {
    const float length_squared = dot(v, v);
    return length_squared > 0.0 ? v * inversesqrt(length_squared) : vec3(0.0);
}
