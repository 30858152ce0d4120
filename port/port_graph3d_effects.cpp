// Flat primitives in the 3D world: effect quads and Gouraud triangles
// projected with the game camera, and 2D quads or the scissor rectangle
// anchored to a world point.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/graph3d/gra3d.h"
#include "port/port_graph3d_internal.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_renderer.h"

namespace {

// 144 corners make 48 triangles. Both arrays below are shared by every call, so
// DrawGouraudTriangles refuses a larger count instead of writing past them.
constexpr int kGouraudMax = 144;
float s_gouraud_colours[kGouraudMax][4];
float s_gouraud_clip[kGouraudMax][4];

// The negated test also sends NaN to 0, which a plain v <= 0 test would let through.
float Unit(float v) {
    if (!(v > 0.0f)) return 0.0f;
    return std::min(v, 1.0f);
}

}  // namespace

namespace VantorGraph3d {

// The clip position of a world point (row vector times the camera's
// world-to-clip matrix); false without a camera or when not finite.
bool ProjectWorldToHostClip(float out[4], const float point[4]) {
    const GRA3DCAMERA* camera = gra3dGetCamera();
    if (!camera || !point) return false;
    const auto& m = camera->worldClip;
    bool finite = true;
    // Each component is written before the next is computed, so out must not overlap point. On a
    // false return out may already hold unusable values.
    for (int c = 0; c < 4; ++c) {
        out[c] = point[0] * m[0][c] + point[1] * m[1][c] + point[2] * m[2][c] + point[3] * m[3][c];
        finite = finite && std::isfinite(out[c]);
    }
    return finite;
}

}  // namespace VantorGraph3d

using VantorGraph3d::ProjectWorldToHostClip;

namespace PortGraph3d {

// A count of 3 draws one triangle; anything larger draws a quad from the first four points and
// ignores the rest. The whole shape has one colour.
void DrawEffectQuad(const float (*points)[4], int count, const float (*uvs)[2], int r, int g, int b,
                    int a, uint64_t tex0, float z) {
    if (!uvs || !points || count < 3) return;
    static const int kTriangle[3] = {0, 1, 2};
    // Points come in strip order, so the two triangles share the edge 1-2 and keep the same
    // winding.
    static const int kQuad[6] = {0, 1, 2, 1, 3, 2};
    const int* order = count == 3 ? kTriangle : kQuad;
    const int corners = count == 3 ? 3 : 6;
    float clip[6][4], texcoords[6][2], colours[6][4];
    for (int k = 0; k < corners; ++k) {
        const int i = order[k];
        // One corner that can't be projected drops the whole shape, as nothing has been sent yet.
        if (!ProjectWorldToHostClip(clip[k], points[i])) return;
        texcoords[k][0] = uvs[i][0];
        texcoords[k][1] = uvs[i][1];
        // 128 is full strength: 64 gives 0.5, and 255 is clamped to 1.
        colours[k][0] = Unit(r / 128.0f);
        colours[k][1] = Unit(g / 128.0f);
        colours[k][2] = Unit(b / 128.0f);
        colours[k][3] = Unit(a / 128.0f);
    }
    sceGsTex0 t;
    std::memcpy(&t, &tex0, sizeof t);
    Vantor_RendererDrawBillboardTriangles(&t, &clip[0][0], &texcoords[0][0], &colours[0][0], corners, 1,
                                          -z / 16777215.0f);
}

// count is in vertices, three to a triangle. Projection fills the shared arrays first, so one bad
// vertex leaves the whole batch undrawn.
void DrawGouraudTriangles(const float (*points)[4], const uint8_t (*colours)[4], int count) {
    if (!points || !colours || count < 1 || count > kGouraudMax || count % 3 != 0) return;
    for (int i = 0; i < count; ++i) {
        if (!ProjectWorldToHostClip(s_gouraud_clip[i], points[i])) return;
        // Colour channels use the full byte range, but alpha is full at 128: a byte of 128 gives
        // about 0.5 as red and 1.0 as alpha.
        for (int c = 0; c < 3; ++c) s_gouraud_colours[i][c] = std::min(colours[i][c] / 255.0f, 1.0f);
        s_gouraud_colours[i][3] = std::min(colours[i][3] / 128.0f, 1.0f);
    }
    Vantor_RendererDrawClipTriangles(nullptr, &s_gouraud_clip[0][0], nullptr, &s_gouraud_colours[0][0], count, 1);
}

// A null point or a failed projection ends the anchor, so later quads don't stay tied to an
// earlier point.
void BeginWorldAnchor(const float* point, float value) {
    if (!point) {
        Vantor_RendererEndAnchor();
        return;
    }
    const float world[4] = {point[0], point[1], point[2], 1.0f};
    float clip[4];
    if (ProjectWorldToHostClip(clip, world)) {
        Vantor_RendererBeginAnchor(clip, value);
    } else {
        Vantor_RendererEndAnchor();
    }
}

void BeginScissorAnchor(const float* point) {
    VantorGraph3d::Record("BeginScissorAnchor", nullptr, nullptr, nullptr);
    // Ending the old anchor first means both a null point and a failed projection leave no scissor
    // anchor active.
    Vantor_RendererEndScissorAnchor();
    if (!point) return;
    const float world[4] = {point[0], point[1], point[2], 1.0f};
    float clip[4];
    if (ProjectWorldToHostClip(clip, world)) Vantor_RendererBeginScissorAnchor(clip);
}

}  // namespace PortGraph3d
