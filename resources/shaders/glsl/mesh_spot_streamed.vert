#version 450
#extension GL_GOOGLE_include_directive : require
// Per-fragment lit geometry of the frame vertex stream: the normal arrives
// octahedrally encoded in the vertex's two spare floats.
#define FRAME_SET 1
#include "include/frame.glsl"
#include "include/fog.glsl"
#include "include/mesh_lit.glsl"

layout(location = 0) in vec4 in_uv_normal;
layout(location = 1) in vec4 in_colour;
layout(location = 2) in vec4 in_position;

vec3 DecodeOctahedral(vec2 encoded) {
    const vec2 e = encoded * 2.0 - 1.0;
    vec3 n = vec3(e, 1.0 - abs(e.x) - abs(e.y));
    if (n.z < 0.0) {
        const vec2 signs = vec2(n.x >= 0.0 ? 1.0 : -1.0, n.y >= 0.0 ? 1.0 : -1.0);
        n.xy = (1.0 - abs(n.yx)) * signs;
    }
    return normalize(n);
}

void main() {
    EmitLitVertex(in_uv_normal.xy, in_colour, in_position, DecodeOctahedral(in_uv_normal.zw));
}
