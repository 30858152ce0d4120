#version 450
#extension GL_GOOGLE_include_directive : require
// Every scene draw that is not lit per fragment: texel times colour, the
// alpha shaping, the GS alpha test and the fog.
#define FRAME_SET 3
#include "include/frame.glsl"
#include "include/surface.glsl"

layout(location = 0) in vec2 v_uv;
layout(location = 1) in vec4 v_colour;
layout(location = 2) in float v_fog;

layout(location = 0) out vec4 out_colour;

void main() {
    out_colour = ShadeSurface(v_colour, v_uv, v_fog);
}
