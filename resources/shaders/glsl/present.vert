#version 450
// One triangle that covers the whole target, with texture coordinates 0..1
// over the visible part (top row at 0).

layout(location = 0) out vec2 v_uv;

void main() {
    const vec2 p = vec2(float((gl_VertexIndex << 1) & 2), float(gl_VertexIndex & 2)) * 2.0 - 1.0;
    v_uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
    gl_Position = vec4(p, 0.0, 1.0);
}
