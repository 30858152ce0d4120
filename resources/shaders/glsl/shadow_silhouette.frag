#version 450
// Shadow casters: full coverage wherever a caster lies in its atlas tile.

layout(location = 0) out vec4 out_colour;

void main() {
    out_colour = vec4(1.0);
}
