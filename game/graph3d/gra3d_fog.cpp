// Fog: parameters, colour and the coefficients handed to the renderer.
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "vantor/vantor_renderer.h"

namespace {

G3DFOG s_Fog = {0, 0, 0, 10000000.0f};
int32_t s_FogColor[4] = {0, 0, 0, 0};

}  // namespace

void gra3dSetFog(float farValue, float nearValue, float nearDistance, float farDistance) {
    s_Fog = {farValue, nearValue, nearDistance, farDistance};
}

void gra3dSetFog(const G3DFOG* fog) { s_Fog = *fog; }

G3DFOG* gra3dGetFogRef() { return &s_Fog; }

void gra3dSetFogColor(int r, int g, int b) {
    // Integer average, rounded down: (200, 100, 50) becomes 116.
    if (gra3dIsMonotoneDrawEnable()) r = g = b = (r + g + b) / 3;
    s_FogColor[0] = r;
    s_FogColor[1] = g;
    s_FogColor[2] = b;
    // Red goes in the low byte. Nothing is masked, so each component must be 0..255 or it spills
    // into the next.
    const uint32_t value = static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
    SetGsRegCached(value, GS_REG_FOGCOL, 1);
}

// With FB this gives fog = FA + FB / z, equal to nearValue at nearDistance and farValue at
// farDistance. Values 255 near and 0 far over 100..200 give FA -255 and FB 51000: 255 at z 100, 0
// at z 200. The two distances must differ.
float g3dCalcFA(const G3DFOG* fog) {
    const float f0 = fog->farValue, f1 = fog->nearValue, n = fog->nearDistance, f = fog->farDistance;
    return ((f0 - f1) * (f + n) / (f - n) + f0 + f1) * 0.5f;
}

float g3dCalcFB(const G3DFOG* fog) {
    const float f0 = fog->farValue, f1 = fog->nearValue, n = fog->nearDistance, f = fog->farDistance;
    return f * n * (f1 - f0) / (f - n);
}

void g3dCalcVu1Fog(G3DVU1FOG* out, const G3DFOG* in) {
    *out = {in->farValue, in->nearValue, g3dCalcFA(in), g3dCalcFB(in)};
}

void gra3dApplyFog() {
    G3DVU1FOG v;
    g3dCalcVu1Fog(&v, &s_Fog);
    // Without a scratchpad layout the renderer still gets the fog.
    if (GRA3DSCRATCHPADLAYOUT* layout = gra3dGetScratchpadLayout()) layout->fog = v;
    Vantor_RendererSetFog(gra3dIsFogEnable(), s_FogColor[0], s_FogColor[1], s_FogColor[2], v.farValue, v.nearValue,
                          v.fa, v.fb);
}
