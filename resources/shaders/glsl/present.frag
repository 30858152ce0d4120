#version 450
// The picture onto the swapchain: the colour grade (brightness, contrast,
// gamma, saturation), then the output encoding: standard (the picture as
// it is), extended linear (scRGB) or HDR10 (BT.2020 primaries, ST 2084
// curve), with the highlights above the knee expanded into the display's
// headroom, and a dither of one quantisation step.

layout(location = 0) in vec2 v_uv;

layout(set = 2, binding = 0) uniform sampler2D u_picture;
layout(std140, set = 3, binding = 0) uniform Present {
    vec4 grade;      // brightness, contrast, gamma, saturation
    vec4 hdr;        // paper-white scale, headroom, expansion amount, knee
    vec4 encoding;   // 0 standard, 1 extended linear, 2 HDR10; quantisation step; curve exponent; 0
    vec4 target;     // width, height, 1 / width, 1 / height
} present;

layout(location = 0) out vec4 out_colour;

vec3 SrgbToLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}

vec3 Pq(vec3 normalised) {
    const float m1 = 0.1593017578125, m2 = 78.84375, c1 = 0.8359375, c2 = 18.8515625, c3 = 18.6875;
    const vec3 y = pow(clamp(normalised, 0.0, 1.0), vec3(m1));
    return pow((c1 + c2 * y) / (1.0 + c3 * y), vec3(m2));
}

float Hash(vec2 p) {
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

void main() {
    vec3 c = texture(u_picture, v_uv).rgb;
    c *= present.grade.x;
    c = (c - 0.5) * present.grade.y + 0.5;
    c = pow(max(c, vec3(0.0)), vec3(1.0 / max(present.grade.z, 1e-3)));
    const float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = max(mix(vec3(luma), c, present.grade.w), vec3(0.0));

    const float mode = present.encoding.x;
    if (mode > 0.5) {
        vec3 linear = SrgbToLinear(min(c, vec3(1.0)));
        const float knee = present.hdr.w;
        const float y = dot(linear, vec3(0.2126, 0.7152, 0.0722));
        if (present.hdr.z > 0.0 && y > knee && knee < 1.0) {
            const float over = pow((y - knee) / (1.0 - knee), present.encoding.z);
            const float expanded = y + present.hdr.z * (present.hdr.y - 1.0) * over;
            linear *= expanded / y;
        }
        if (mode < 1.5) {
            c = linear * present.hdr.x;
        } else {
            const mat3 to2020 = mat3(0.6274, 0.0691, 0.0164, 0.3293, 0.9195, 0.0880, 0.0433, 0.0114, 0.8956);
            c = Pq(to2020 * linear * present.hdr.x);
        }
    }
    const float quantum = present.encoding.y;
    if (quantum > 0.0) c += (Hash(gl_FragCoord.xy) - 0.5) * quantum;
    out_colour = vec4(c, 1.0);
}
