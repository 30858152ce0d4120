// The game's GS drawing registers as sticky renderer state: TEST, ALPHA,
// ZBUF and SCISSOR values, the armed 2D depth, the 2D alpha-test scope, the
// mirror winding and the fog. Each value is decoded once, when the game sets
// it; every draw queued afterwards copies the result.
#include <cmath>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

uint32_t Bits(uint64_t value, int first, int count) {
    return static_cast<uint32_t>((value >> first) & ((uint64_t{1} << count) - 1));
}

// ALPHA selectors: A, B and D pick Cs (0), Cd (1) or zero (2 and the
// reserved 3); C picks As (0), Ad (1) or FIX (2 and 3).
enum Colour { kCs, kCd, kZero };
enum Factor { kAs, kAd, kFix };

Colour ColourSelector(uint32_t code) { return code >= 2 ? kZero : static_cast<Colour>(code); }
Factor FactorSelector(uint32_t code) { return code >= 2 ? kFix : static_cast<Factor>(code); }

struct BlendRow {
    Colour a, b;
    Factor c;
    Colour d;
    int fix;  // 0 any, 1 FIX of 128 or more, -1 FIX of 128 or less
    GsBlendMode mode;
};

// The first row that matches gives the mode; anything else blends normally.
constexpr BlendRow kBlendRows[] = {
    {kCs, kZero, kAs, kCd, 0, kBlendAddAlpha},
    {kCs, kZero, kFix, kCd, 1, kBlendAdd},
    {kCs, kCd, kAs, kZero, 0, kBlendSourceMinusDest},
    {kZero, kCd, kAs, kCd, 0, kBlendDarken},
    {kCs, kZero, kAs, kZero, 0, kBlendSourceAlpha},
    {kCd, kZero, kAs, kCd, 0, kBlendBrighten},
    {kZero, kCs, kAs, kCd, 0, kBlendSubtractAlpha},
    {kZero, kCs, kFix, kCd, 1, kBlendSubtract},
    {kCs, kCd, kFix, kCd, -1, kBlendConstant},
};

}  // namespace

bool GsAlphaTestPasses(int method, float value, float reference) {
    switch (method) {
        case 0: return false;
        case 1: return true;
        case 2: return value < reference;
        case 3: return value <= reference;
        case 4: return value == reference;
        case 5: return value >= reference;
        case 6: return value > reference;
        default: return value != reference;
    }
}

Armed2dDepth ConsumeArmed2dDepth() {
    if (!g_renderer.gs.depth_2d_armed) return {false, kDepthGequal, 0.0f};
    g_renderer.gs.depth_2d_armed = false;
    if (g_renderer.settings.dbg_no_2d_depth || (g_renderer.gs.ztst == kDepthAlways && !g_renderer.gs.depth_write)) {
        return {false, kDepthGequal, 0.0f};
    }
    const float z = static_cast<float>(g_renderer.gs.z_2d & 0xFFFF);
    return {true, g_renderer.gs.ztst, 1.0f - 2.0f * z / 65535.0f};
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

void Vantor_RendererSetGsTestRegister(uint64_t test) {
    const bool ate = Bits(test, 0, 1) != 0;
    const uint32_t atst = Bits(test, 1, 3);
    const float aref = static_cast<float>(Bits(test, 4, 8)) / 128.0f;
    const uint32_t afail = Bits(test, 12, 2);
    g_renderer.gs.ztst = Bits(test, 16, 1) ? static_cast<GsDepthCompare>(Bits(test, 17, 2)) : kDepthAlways;
    g_renderer.gs.dest_alpha_test = Bits(test, 14, 1) != 0;
    const bool keep = ate && afail == 0;
    const float record[4] = {keep ? 1.0f : 0.0f, keep ? aref : 0.0f, keep ? static_cast<float>(atst) : 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) g_renderer.gs.alpha_test_raw[i] = record[i];
    // A test that would hide opaque pixels is switched off rather than
    // hiding the draw.
    if (keep && GsAlphaTestPasses(static_cast<int>(atst), 1.0f, aref)) {
        for (int i = 0; i < 4; ++i) g_renderer.gs.alpha_test[i] = record[i];
    } else {
        g_renderer.gs.alpha_test[0] = 0.0f;
    }
}

void Vantor_RendererSetGsAlphaRegister(uint64_t alpha) {
    const Colour a = ColourSelector(Bits(alpha, 0, 2));
    const Colour b = ColourSelector(Bits(alpha, 2, 2));
    const Factor c = FactorSelector(Bits(alpha, 4, 2));
    const Colour d = ColourSelector(Bits(alpha, 6, 2));
    const uint32_t fix = Bits(alpha, 32, 8);
    g_renderer.gs.blend_mode = kBlendNormal;
    g_renderer.gs.blend_constant = 1.0f;
    for (const BlendRow& row : kBlendRows) {
        if (row.a != a || row.b != b || row.c != c || row.d != d) continue;
        if ((row.fix > 0 && fix < 128) || (row.fix < 0 && fix > 128)) continue;
        g_renderer.gs.blend_mode = row.mode;
        if (row.mode == kBlendConstant) g_renderer.gs.blend_constant = static_cast<float>(fix) / 128.0f;
        break;
    }
}

void Vantor_RendererSetGsZbufRegister(uint64_t zbuf) { g_renderer.gs.depth_write = Bits(zbuf, 32, 1) == 0; }

void Vantor_RendererSetGsScissorRegister(uint64_t scissor) {
    g_renderer.gs.scissor[0] = static_cast<int32_t>(Bits(scissor, 0, 11));
    g_renderer.gs.scissor[1] = static_cast<int32_t>(Bits(scissor, 32, 11));
    g_renderer.gs.scissor[2] = static_cast<int32_t>(Bits(scissor, 16, 11));
    g_renderer.gs.scissor[3] = static_cast<int32_t>(Bits(scissor, 48, 11));
}

void Vantor_RendererSetGs2dDepth(int32_t z) {
    g_renderer.gs.z_2d = z;
    g_renderer.gs.depth_2d_armed = true;
}

void Vantor_RendererSet2dAlphaTest(int32_t on) {
    if (on != 0) {
        if (g_renderer.gs.alpha_test_scope_2d < INT32_MAX) g_renderer.gs.alpha_test_scope_2d += 1;
    } else if (g_renderer.gs.alpha_test_scope_2d > 0) {
        g_renderer.gs.alpha_test_scope_2d -= 1;
    }
}

void Vantor_RendererSetMirrorWinding(int32_t on) { g_renderer.gs.mirror_winding = on != 0; }

void Vantor_RendererSetFog(int32_t on, int32_t r, int32_t g, int32_t b, float c0, float c1, float c2, float c3) {
    const bool finite = std::isfinite(c0) && std::isfinite(c1) && std::isfinite(c2) && std::isfinite(c3);
    g_renderer.gs.fog[0] = c0 / 255.0f;
    g_renderer.gs.fog[1] = c1 / 255.0f;
    g_renderer.gs.fog[2] = c2 / 255.0f;
    g_renderer.gs.fog[3] = c3 / 255.0f;
    g_renderer.gs.fog_color[0] = static_cast<float>(r) / 255.0f;
    g_renderer.gs.fog_color[1] = static_cast<float>(g) / 255.0f;
    g_renderer.gs.fog_color[2] = static_cast<float>(b) / 255.0f;
    g_renderer.gs.fog_color[3] = on != 0 && finite ? 1.0f : 0.0f;
}

}  // extern "C"
