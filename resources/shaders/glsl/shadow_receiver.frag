#version 450
#extension GL_GOOGLE_include_directive : require
// Shadow receivers: the caster silhouettes of the episode's atlas tile,
// projected onto the surface, darken it by the episode's strength (drawn
// over the surface with normal alpha blending). Only points beyond the
// projector's depth plane receive; filtered shadows average nine atlas
// samples. The projector debug view shows the tile in red.
#define FRAME_SET 3
#include "include/frame.glsl"

layout(location = 0) in vec2 v_uv;
layout(location = 1) in vec4 v_light_clip;
layout(location = 2) in vec3 v_world_position;

layout(set = 2, binding = 0) uniform sampler2D u_texture;
layout(set = 2, binding = 1) uniform sampler2D u_shadow;

layout(location = 0) out vec4 out_colour;

float Coverage(vec2 tile_uv) {
    const vec2 uv = U_SHADOW_TILE.zw + tile_uv * U_SHADOW_TILE.xy;
    if (U_SHADOW_SAMPLING.x < 0.5) return texture(u_shadow, uv).r;
    const vec2 step = vec2(U_SHADOW_SAMPLING.y);
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) sum += texture(u_shadow, uv + vec2(x, y) * step).r;
    }
    return sum / 9.0;
}

void main() {
    out_colour = vec4(0.0);
    if (U_SHADOWS_VALID == 0u || v_light_clip.w <= 0.0) return;
    const vec2 ndc = v_light_clip.xy / v_light_clip.w;
    if (any(greaterThan(abs(ndc), vec2(1.0)))) return;
    if (U_SHADOW_DIRECTION.w > 0.5 && dot(U_PROJECTOR_PLANE, vec4(v_world_position, 1.0)) < 0.0) return;
    // Inset half a texel times the filter so samples stay inside the tile.
    const vec2 tile_uv = clamp(vec2(ndc.x * 0.5 + 0.5, 0.5 - ndc.y * 0.5), vec2(0.004), vec2(0.996));
    const float coverage = Coverage(tile_uv) * texture(u_texture, v_uv).a;
    if (U_SHADOW_VIEW != 0u) {
        out_colour = vec4(1.0, 0.0, 0.0, 0.25 + 0.5 * coverage);
        return;
    }
    out_colour = vec4(0.0, 0.0, 0.0, clamp(coverage * U_SHADOW_STRENGTH, 0.0, 1.0));
}
