#version 450
// Shadow casters: each caster's silhouette as the shadow projector sees it.
// The draw transform (bytes 192-255 of the frame's uniform block) holds the
// caster's clip matrix, stored row by row for row vectors, which reads in
// GLSL as its transpose, so it applies on the left.

layout(location = 2) in vec4 in_position;

layout(set = 1, binding = 0) uniform Frame {
    mat4 world;
    mat4 view;
    mat4 projection;
    mat4 draw;
} frame;

void main() {
    gl_Position = frame.draw * in_position;
}
