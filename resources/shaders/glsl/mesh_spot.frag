#version 450
#extension GL_GOOGLE_include_directive : require
// Lights evaluated per pixel from the draw's light block (fragment uniform
// buffer 1). The vertex colour holds what the CPU lit (or the prelit colour
// when every light is done here); the mode flags say which lights are added
// here: bit 0 ambient and directional, bit 1 spots, bit 2 points.
#define FRAME_SET 3
#define LIGHT_SET 3
#include "include/frame.glsl"
#include "include/surface.glsl"
#include "include/lights.glsl"

layout(location = 0) in vec2 v_uv;
layout(location = 1) in vec4 v_colour;
layout(location = 2) in float v_fog;
layout(location = 3) in vec3 v_world_position;
layout(location = 4) in vec3 v_world_normal;

layout(location = 0) out vec4 out_colour;

void main() {
    const uint mode = lights.header.z;
    const vec3 n = SafeNormalize(v_world_normal);
    const vec3 lit = LightColour(v_world_position, n, (mode & 1u) != 0u, (mode & 2u) != 0u, (mode & 4u) != 0u);
    const vec4 colour = vec4(min(v_colour.rgb + max(lit, vec3(0.0)) / 128.0, vec3(255.0 / 128.0)), v_colour.a);
    out_colour = ShadeSurface(colour, v_uv, v_fog);
}
