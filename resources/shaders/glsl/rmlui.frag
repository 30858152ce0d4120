#version 450
// Menu geometry: the texel times the vertex colour, both premultiplied.

layout(location = 0) in vec4 v_colour;
layout(location = 1) in vec2 v_uv;

layout(set = 2, binding = 0) uniform sampler2D u_texture;

layout(location = 0) out vec4 out_colour;

void main() {
    out_colour = texture(u_texture, v_uv) * v_colour;
}
