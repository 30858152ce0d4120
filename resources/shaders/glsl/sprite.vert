#version 450
#extension GL_GOOGLE_include_directive : require
// Draws whose vertices are already in clip space: 2D quads of the 640x448
// frame, clip-space triangles and lines. A camera-following draw is moved
// by its follow correction. A GS depth (z from 1 far to -1 near) becomes the
// scene's reversed depth; a camera depth is kept as it is.
#define FRAME_SET 1
#include "include/frame.glsl"

layout(location = 0) in vec4 in_uv_normal;
layout(location = 1) in vec4 in_colour;
layout(location = 2) in vec4 in_position;

layout(location = 0) out vec2 v_uv;
layout(location = 1) out vec4 v_colour;
layout(location = 2) out float v_fog;

void main() {
    vec4 p = in_position;
    if (U_FOLLOW > 0.5) p = frame.draw * p;
    if (U_SCENE_DEPTH < 0.5) p.z = (p.w - p.z) * 0.5;
    gl_Position = p;
    v_uv = in_uv_normal.xy;
    v_colour = in_colour;
    v_fog = 1.0;
}
