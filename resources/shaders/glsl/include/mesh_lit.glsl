// The vertex half of per-fragment lighting: what mesh.vert does, plus the
// world position and normal the fragment lights need. Needs frame.glsl and
// fog.glsl.
layout(location = 0) out vec2 v_uv;
layout(location = 1) out vec4 v_colour;
layout(location = 2) out float v_fog;
layout(location = 3) out vec3 v_world_position;
layout(location = 4) out vec3 v_world_normal;

void EmitLitVertex(vec2 uv, vec4 colour, vec4 position, vec3 normal) {
    gl_Position = frame.draw * position;
    v_uv = uv;
    v_colour = colour;
    v_fog = FogFactor(gl_Position.w);
    v_world_position = (frame.world * position).xyz;
    v_world_normal = mat3(frame.world) * normal;
}
