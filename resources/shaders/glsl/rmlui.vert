#version 450
// Menu geometry: context pixels through the draw's projection and transform
// (column-major) after its translation; colour and texture coordinate pass on.

layout(location = 0) in vec2 in_position;
layout(location = 1) in vec4 in_colour;
layout(location = 2) in vec2 in_uv;

layout(set = 1, binding = 0) uniform Draw {
    mat4 transform;
    vec2 translation;
} draw;

layout(location = 0) out vec4 v_colour;
layout(location = 1) out vec2 v_uv;

void main() {
    v_colour = in_colour;
    v_uv = in_uv;
    gl_Position = draw.transform * vec4(in_position + draw.translation, 0.0, 1.0);
}
