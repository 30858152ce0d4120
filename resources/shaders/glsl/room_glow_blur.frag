#version 450
// Room glow, one direction of a Gaussian blur of the glow buffer: n taps
// each side, one texel step apart, sigma in texels; the sum is scaled (the
// vertical pass carries the glow's strength).

layout(location = 0) in vec2 v_uv;

layout(set = 2, binding = 0) uniform sampler2D u_glow;
layout(std140, set = 3, binding = 0) uniform Blur {
    vec4 step;  // texel step x, y; sigma; scale
    vec4 taps;  // n
} blur;

layout(location = 0) out vec4 out_colour;

void main() {
    const int n = int(clamp(blur.taps.x, 0.0, 96.0));
    const float sigma = max(blur.step.z, 1e-3);
    vec3 sum = texture(u_glow, v_uv).rgb;
    float weights = 1.0;
    for (int i = 1; i <= n; ++i) {
        const float w = exp(-0.5 * float(i * i) / (sigma * sigma));
        const vec2 offset = float(i) * blur.step.xy;
        sum += (texture(u_glow, v_uv + offset).rgb + texture(u_glow, v_uv - offset).rgb) * w;
        weights += 2.0 * w;
    }
    out_colour = vec4(sum / weights * blur.step.w, 1.0);
}
