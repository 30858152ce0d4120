#version 450
#extension GL_GOOGLE_include_directive : require
// Per-fragment lit cached or resident meshes: the unit normal is the
// fourth attribute of the mesh's own vertices.
#define FRAME_SET 1
#include "include/frame.glsl"
#include "include/fog.glsl"
#include "include/mesh_lit.glsl"

layout(location = 0) in vec4 in_uv;
layout(location = 1) in vec4 in_colour;
layout(location = 2) in vec4 in_position;
layout(location = 3) in vec4 in_normal;

void main() {
    EmitLitVertex(in_uv.xy, in_colour, in_position, in_normal.xyz);
}
