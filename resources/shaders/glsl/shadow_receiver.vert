#version 450
#extension GL_GOOGLE_include_directive : require
// Shadow receivers: the receiving surface again, placed by its clip matrix,
// carrying its world position into the shadow episode's light space. Every
// mesh layout keeps the position at location 2.
#define FRAME_SET 1
#include "include/frame.glsl"

layout(location = 0) in vec4 in_uv;
layout(location = 2) in vec4 in_position;

layout(location = 0) out vec2 v_uv;
layout(location = 1) out vec4 v_light_clip;
layout(location = 2) out vec3 v_world_position;

void main() {
    gl_Position = frame.draw * in_position;
    const vec4 world = frame.world * in_position;
    v_uv = in_uv.xy;
    v_light_clip = frame.light_view_projection * world;
    v_world_position = world.xyz;
}
