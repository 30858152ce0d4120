// GS fog of a 3D vertex: the fog value FA + FB / depth (the clip w of a plain
// perspective), kept between the near and far fog values; 1 keeps the
// colour, 0 is the fog colour. Needs frame.glsl.
float FogFactor(float clip_w) {
    if (U_FOG_COLOUR.w < 0.5) return 1.0;
    const float lo = min(U_FOG.x, U_FOG.y);
    const float hi = max(U_FOG.x, U_FOG.y);
    const float value = U_FOG.z + U_FOG.w / max(abs(clip_w), 1e-4);
    return clamp(value, clamp(lo, 0.0, 1.0), clamp(hi, 0.0, 1.0));
}
