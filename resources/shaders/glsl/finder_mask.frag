#version 450
#extension GL_GOOGLE_include_directive : require
// The viewfinder surround, drawn over the whole extended view from the
// scene captured just before it: outside the clear rectangle the picture is
// blurred, darkened and drained to a cold ink-to-pale-blue tint; inside it
// the picture is left alone (alpha 0), with a soft edge between.
#define FRAME_SET 3
#include "include/frame.glsl"

layout(location = 0) in vec2 v_uv;
layout(location = 1) in vec4 v_colour;  // tint in rgb, the view's fade in a

layout(set = 2, binding = 0) uniform sampler2D u_scene;

layout(location = 0) out vec4 out_colour;

void main() {
    // One of the view extents is 1 and the target has the extended view's
    // aspect, so the extents follow from the target's shape.
    const float aspect = (U_TARGET_SIZE.x / max(U_TARGET_SIZE.y, 1.0)) / (640.0 / 448.0);
    const vec2 extents = aspect >= 1.0 ? vec2(aspect, 1.0) : vec2(1.0, 1.0 / aspect);
    const vec2 frame_point = vec2(320.0, 224.0) + (v_uv - 0.5) * vec2(640.0, 448.0) * extents;

    const vec2 outside = abs(frame_point - U_FINDER_WINDOW.xy) - U_FINDER_WINDOW.zw;
    const float distance = length(max(outside, vec2(0.0))) + min(max(outside.x, outside.y), 0.0);
    const float mask = smoothstep(0.0, max(U_FINDER_LOOK.x, 1.0), distance);

    const vec2 step = U_FINDER_LOOK.zw;
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            const float w = exp(-0.5 * float(x * x + y * y));
            sum += texture(u_scene, v_uv + vec2(x, y) * step * 0.5).rgb * w;
            weights += w;
        }
    }
    vec3 colour = sum / weights;
    const float grey = dot(colour, vec3(0.299, 0.587, 0.114));
    const vec3 cold = mix(vec3(0.07, 0.08, 0.22), vec3(0.82, 0.88, 1.0), grey);
    colour = mix(colour, cold, v_colour.r);
    colour *= 1.0 - U_FINDER_LOOK.y;
    out_colour = vec4(colour, mask * v_colour.a);
}
