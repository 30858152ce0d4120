#version 450
#extension GL_GOOGLE_include_directive : require
// Unlit 3D geometry in object space (streamed, cached or resident meshes):
// the draw's clip matrix places it; the colour comes lit from the CPU.
#define FRAME_SET 1
#include "include/frame.glsl"
#include "include/fog.glsl"

layout(location = 0) in vec4 in_uv_normal;
layout(location = 1) in vec4 in_colour;
layout(location = 2) in vec4 in_position;

layout(location = 0) out vec2 v_uv;
layout(location = 1) out vec4 v_colour;
layout(location = 2) out float v_fog;

void main() {
    gl_Position = frame.draw * in_position;
    v_uv = in_uv_normal.xy;
    v_colour = in_colour;
    v_fog = FogFactor(gl_Position.w);
}
