// What every scene fragment does with its texel: the GS modulate of texel
// and vertex colour, the alpha shaping settings, the GS alpha test (a failed
// test keeps nothing) and the fog. Needs frame.glsl.
layout(set = 2, binding = 0) uniform sampler2D u_texture;

bool GsAlphaPasses(float method, float value, float reference) {
    const float tolerance = 0.5 / 255.0;
    if (method < 0.5) return false;                              // never
    if (method < 1.5) return true;                               // always
    if (method < 2.5) return value < reference - tolerance;      // less
    if (method < 3.5) return value <= reference + tolerance;     // less or equal
    if (method < 4.5) return abs(value - reference) <= tolerance;  // equal
    if (method < 5.5) return value >= reference - tolerance;     // greater or equal
    if (method < 6.5) return value > reference + tolerance;      // greater
    return abs(value - reference) > tolerance;                   // not equal
}

// Bilinear magnification softens a cut-out's one-texel alpha edge; while a
// texel covers more than one pixel the edge is steepened by up to that
// ratio. At or below the console's resolution nothing changes.
float SharpenAlpha(float alpha, vec2 uv) {
    const float sharpen = U_ALPHA_SHAPE.x;
    if (sharpen <= 0.0) return alpha;
    const vec2 texels_per_pixel = fwidth(uv * U_TEXTURE_SIZE);
    const float magnify = 1.0 / max(max(texels_per_pixel.x, texels_per_pixel.y), 1e-4);
    if (magnify <= 1.0) return alpha;
    const float slope = mix(1.0, magnify, sharpen);
    return clamp((alpha - 0.5) * slope + 0.5, 0.0, 1.0);
}

vec4 ShadeSurface(vec4 colour, vec2 uv, float fog) {
    vec4 texel = texture(u_texture, uv);
    texel.a = SharpenAlpha(texel.a, uv);
    vec4 result = texel * colour;
    if (U_ALPHA_SHAPE.y > 0.0 && texel.a < U_ALPHA_SHAPE.y) discard;
    if (U_ALPHA_TEST.x > 0.5 && !GsAlphaPasses(U_ALPHA_TEST.z, result.a, U_ALPHA_TEST.y)) discard;
    result.rgb = mix(U_FOG_COLOUR.rgb, result.rgb, fog);
    return result;
}
