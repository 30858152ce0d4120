#version 450
// Room glow, bright pass: the scene reduced into the glow buffer. Each glow
// texel averages the kx x ky block of scene texels (bilinear taps two
// texels apart) that one console glow pixel covered, keeps what lies above
// the level of the glow colour's fourth value and tints it by the colour.

layout(location = 0) in vec2 v_uv;

layout(set = 2, binding = 0) uniform sampler2D u_scene;
layout(std140, set = 3, binding = 0) uniform Prefilter {
    vec4 scene;   // 1 / width, 1 / height, render pixels per glow pixel x, y
    vec4 taps;    // kx, ky
    vec4 colour;  // glow colour 0..1; a: the level the glow starts from
} prefilter;

layout(location = 0) out vec4 out_colour;

void main() {
    const int kx = int(clamp(prefilter.taps.x, 1.0, 16.0));
    const int ky = int(clamp(prefilter.taps.y, 1.0, 16.0));
    vec3 sum = vec3(0.0);
    for (int j = 0; j < ky; ++j) {
        for (int i = 0; i < kx; ++i) {
            const vec2 offset = (vec2(i, j) - 0.5 * vec2(kx - 1, ky - 1)) * 2.0 * prefilter.scene.xy;
            sum += texture(u_scene, v_uv + offset).rgb;
        }
    }
    const vec3 average = sum / float(kx * ky);
    const float level = clamp(1.0 - prefilter.colour.a, 0.0, 1.0) * 0.5;
    const vec3 bright = max(average - level, vec3(0.0)) / max(1.0 - level, 1e-3);
    out_colour = vec4(bright * prefilter.colour.rgb, 1.0);
}
