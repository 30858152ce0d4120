#version 450
#extension GL_GOOGLE_include_directive : require
// Animated meshes lit per vertex from their light block (vertex uniform
// buffer 1), with the console's terms: ambient, three directional lights,
// and the spot lanes and point slots whose kind is on. The colour is the
// sum clamped to 0..255 over 128; the alpha the material's over 128. A block
// whose lit bit is clear leaves the vertex white.
#define FRAME_SET 1
#define LIGHT_SET 1
#include "include/frame.glsl"
#include "include/fog.glsl"
#include "include/lights.glsl"

layout(location = 0) in vec4 in_uv;
layout(location = 1) in vec4 in_normal;
layout(location = 2) in vec4 in_position;

layout(location = 0) out vec2 v_uv;
layout(location = 1) out vec4 v_colour;
layout(location = 2) out float v_fog;

void main() {
    gl_Position = frame.draw * in_position;
    v_uv = in_uv.xy;
    v_fog = FogFactor(gl_Position.w);
    v_colour = vec4(1.0);
    if ((lights.header.y & 1u) != 0u) {
        const vec3 p = (frame.world * in_position).xyz;
        const vec3 n = SafeNormalize(mat3(frame.world) * in_normal.xyz);
        const uint kinds = lights.header.x;
        const vec3 lit = LightColour(p, n, true, (kinds & 1u) != 0u, (kinds & 2u) != 0u);
        v_colour.rgb = clamp(lit, 0.0, 255.0) / 128.0;
        v_colour.a = clamp(L_DIR_DIFFUSE(0).w / 128.0, 0.0, 1.0);
    }
}
