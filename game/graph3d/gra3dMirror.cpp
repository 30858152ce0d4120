// Mirrors: the screen rectangle of the mirror mesh, the reflection across
// its plane and the mirrored pass.
#include "game/graph3d/gra3dMirror.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/common/utility.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dSGD_internal.h"
#include "game/graph3d/gra3dVu0.h"
#include "game/graph3d/gs_reg.h"
#include "game/graph3d/motion.h"
#include "game/system/gamemain.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_renderer.h"

namespace {

// Measures where a mirror mesh lands on screen, then draws the scene a second time, reflected
// across the mirror's plane and cut to that area. gra3dDrawModelCb runs the pass from start to
// end, and the statics here carry results between its steps. Measuring needs the matrices of
// Vu0LoadMatrices_4_25_8 and leaves corner points, a rectangle and a depth range. From these come
// the clip window, the scissor, the near plane and the reflection matrix, so one mirror must be
// finished before the next is measured.
float s_avMirrorPoint[5][4];
float s_avMirrorPointClip[5][4];
int s_iNumMirrorPoint = 0;
// Rectangle edges are in sixteenths of a pixel, the GS primitive unit: 0x8000 is pixel 2048.
int s_iScreenRectMinX = 0, s_iScreenRectMaxX = 0, s_iScreenRectMinY = 0, s_iScreenRectMaxY = 0;
// The minimum doubles as a flag: AddTriangleScreenRect sets it to 2000000 for a triangle that
// faces away.
float s_fMirrorMinZ = 0, s_fMirrorMaxZ = 0;
Vu0Matrix s_matVu0LocalView, s_matVu0LocalClip, s_matVu0LocalScreen, s_matScreenRectLocalWorld, s_matMirror;

// One side of the clip volume: `bit` is its Outcode bit, `axis` the clip component tested, and the
// limit on that axis is sign * w.
struct MIRRORCLIPPLANE {
    uint32_t bit;
    uint32_t axis;
    float sign;
};
// The bits must match those Outcode returns. The two z planes are clipped first, then x, then y.
const MIRRORCLIPPLANE s_aClipPlane[6] = {{16, 2, 1}, {32, 2, -1}, {1, 0, 1}, {2, 0, -1}, {4, 1, 1}, {8, 1, -1}};

struct Vertex {
    float local[4];
    float clip[4];
};

// A triangle gains at most one vertex per plane, so six planes give at most 3 + 6 = 9; the tenth
// slot holds the closing copy of the first vertex.
struct MIRRORCLIPPOLYGON {
    Vertex list[2][10];
    Vertex* current;
    Vertex* other;
    int count;
};

// Compares against |w|, and a point exactly on a plane counts as inside. For (3, 0, 0, 2), 3 > 2
// sets bit 1; for (-3, 0, 0, 2) bit 2 is set.
int Outcode(const float* c) {
    const float a = std::fabs(c[3]);
    return (c[0] > a) | (c[0] < -a) << 1 | (c[1] > a) << 2 | (c[1] < -a) << 3 | (c[2] > a) << 4 | (c[2] < -a) << 5;
}

void ToClip(Vertex* v) { sceVu0ApplyMatrix(v->clip, s_matVu0LocalClip, v->local); }

// Cuts the polygon by one plane, walking each edge a to b: a is kept when inside, and a crossing
// point is added when the ends lie on different sides. Reading i + 1 relies on the closing copy
// after the last vertex.
void ClipEdgeListByFlags(MIRRORCLIPPOLYGON* poly, const MIRRORCLIPPLANE& plane) {
    Vertex* out = poly->other;
    int n = 0;
    for (int i = 0; i < poly->count && n < 9; ++i) {
        const Vertex& a = poly->current[i];
        const Vertex& b = poly->current[i + 1];
        const bool aIn = !(Outcode(a.clip) & plane.bit), bIn = !(Outcode(b.clip) & plane.bit);
        auto cross = [&](const Vertex& in, const Vertex& outside) {
            const float di = in.clip[plane.axis] - plane.sign * in.clip[3];
            const float dout = outside.clip[plane.axis] - plane.sign * outside.clip[3];
            // Fraction of the way from the inside vertex to the plane. With sign 1, inside x = 1,
            // w = 2 and outside x = 4, w = 2, di is -1, dout is 2 and t is 1/3; the new x is 2/3 +
            // 4/3 = 2, which equals w.
            const float t = std::fabs(di / (dout - di));
            Vertex v;
            for (int k = 0; k < 3; ++k) v.local[k] = in.local[k] * (1 - t) + outside.local[k] * t;
            v.local[3] = 1.0f;
            // The clip position is worked out again from the local one, so the next plane tests
            // the new vertex like an original.
            ToClip(&v);
            return v;
        };
        if (aIn) out[n++] = a;
        if (aIn != bIn && n < 9) out[n++] = aIn ? cross(a, b) : cross(b, a);
    }
    // Closes the loop for the next plane; the swap then makes this output its input.
    out[n] = out[0];
    std::swap(poly->current, poly->other);
    poly->count = n;
}

void Project(const float* local, float* x, float* y) {
    float s[4];
    sceVu0ApplyMatrix(s, s_matVu0LocalScreen, local);
    *x = s[0] / s[3];
    *y = s[1] / s[3];
}

// Clips one triangle, then grows the rectangle and depth range by what is left. A triangle clipped
// away entirely changes nothing.
void AddTriangleScreenRect(float sign, const float* p0, const float* p1, const float* p2) {
    MIRRORCLIPPOLYGON poly;
    poly.current = poly.list[0];
    poly.other = poly.list[1];
    const float* ps[3] = {p0, p1, p2};
    for (int i = 0; i < 3; ++i) {
        std::memcpy(poly.current[i].local, ps[i], 12);
        poly.current[i].local[3] = 1.0f;
        ToClip(&poly.current[i]);
    }
    poly.current[3] = poly.current[0];
    poly.count = 3;
    for (const MIRRORCLIPPLANE& plane : s_aClipPlane) {
        // Outcodes are gathered afresh for each plane because earlier cuts replace vertices; a
        // plane with nothing outside it is skipped.
        int any = 0;
        for (int i = 0; i < poly.count; ++i) any |= Outcode(poly.current[i].clip);
        if (any & plane.bit) ClipEdgeListByFlags(&poly, plane);
        if (poly.count < 3) return;
    }
    float X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        Project(poly.current[i].local, &X[i], &Y[i]);
        // Drops to whole sixteenths before the facing test: 100.99 becomes 1615 / 16 = 100.9375.
        X[i] = std::trunc(X[i] * 16) / 16;
        Y[i] = std::trunc(Y[i] * 16) / 16;
    }
    // Twice the signed area from the first three vertices, which is enough because clipping keeps
    // the winding. Points (0,0), (0,10), (10,0) give -100 and pass with sign 1; the reverse order
    // gives 100 and is refused, as is zero area.
    const float area = (Y[1] - Y[2]) * (X[0] - X[1]) - (X[1] - X[2]) * (Y[0] - Y[1]);
    if (area * sign >= 0) {
        s_fMirrorMinZ = 2000000.0f;
        return;
    }
    for (int i = 0; i < poly.count; ++i) {
        float x, y, view[4];
        Project(poly.current[i].local, &x, &y);
        const int ix = static_cast<int>(std::trunc(x * 16)), iy = static_cast<int>(std::trunc(y * 16));
        sceVu0ApplyMatrix(view, s_matVu0LocalView, poly.current[i].local);
        s_iScreenRectMinX = std::min(s_iScreenRectMinX, ix);
        s_iScreenRectMaxX = std::max(s_iScreenRectMaxX, ix);
        s_iScreenRectMinY = std::min(s_iScreenRectMinY, iy);
        s_iScreenRectMaxY = std::max(s_iScreenRectMaxY, iy);
        s_fMirrorMinZ = std::min(s_fMirrorMinZ, view[2]);
        s_fMirrorMaxZ = std::max(s_fMirrorMaxZ, view[2]);
    }
}

// Builds a quaternion from half the angle, w last; `axis` must have unit length.
void Rotation(float (*m)[4], const float* axis, float t) {
    const float q[4] = {axis[0] * std::sin(t / 2), axis[1] * std::sin(t / 2), axis[2] * std::sin(t / 2),
                        std::cos(t / 2)};
    motQuaternion2Matrix(m, q);
}

// Builds the world-space reflection: move the mirror's centre to the origin, turn its normal onto
// z, negate z, then undo the turn and the move. It needs s_matScreenRectLocalWorld and the first
// four stored points, of which the first three give the normal.
void gra3dCalcMirrorMatrix() {
    const float(*L)[4] = s_matScreenRectLocalWorld;
    float c[4] = {0, 0, 0, 0};
    // Each point has w = 1, so the four quarters sum to 1 and the matrix's translation applies in
    // full to the centre.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) c[k] += s_avMirrorPoint[i][k] / 4;
    float W[4];
    sceVu0ApplyMatrix(W, L, c);
    float e1[4], e2[4], n[4] = {0, 0, 0, 0};
    for (int k = 0; k < 3; ++k) e1[k] = s_avMirrorPoint[1][k] - s_avMirrorPoint[0][k];
    for (int k = 0; k < 3; ++k) e2[k] = s_avMirrorPoint[2][k] - s_avMirrorPoint[1][k];
    // The fourth component stays 0, so the local-to-world matrix turns the normal without moving
    // it.
    n[0] = e1[1] * e2[2] - e1[2] * e2[1];
    n[1] = e1[2] * e2[0] - e1[0] * e2[2];
    n[2] = e1[0] * e2[1] - e1[1] * e2[0];
    float N[4];
    sceVu0ApplyMatrix(N, L, n);
    float len = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
    for (int k = 0; k < 3; ++k) N[k] = len == 0.0f ? 0.0f : N[k] / len;
    // The turning axis must be perpendicular to both N and z. When N already lies along z there is
    // no single such axis, and y serves, also for the half turn from -z.
    float A[3] = {0, 1, 0};
    if (N[0] != 0.0f || N[1] != 0.0f) {
        len = std::sqrt(N[1] * N[1] + N[0] * N[0]);
        A[0] = N[1] / len, A[1] = -N[0] / len, A[2] = 0;
    }
    // R1 must turn N onto the z axis. A turn the wrong way ends 2t away from
    // it, which shows as a negative z only beyond 45 degrees: the turn taken
    // is the one that ends nearer the axis.
    float t = Vu0Acosf(N[2]);
    Vu0Matrix R1, R2, M;
    Rotation(R1, A, t);
    Rotation(R2, A, -t);
    const float N4[4] = {N[0], N[1], N[2], 0};
    float r[4], back[4];
    sceVu0ApplyMatrix(r, R1, N4);
    sceVu0ApplyMatrix(back, R2, N4);
    if (back[2] > r[2]) t = -t, Rotation(R1, A, t), Rotation(R2, A, -t);
    const Vu0Matrix Z = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};
    sceVu0MulMatrix(M, Z, R1);
    // The output is also an operand here and in the last product, so sceVu0MulMatrix must allow
    // that.
    sceVu0MulMatrix(M, R2, M);
    Vu0Matrix T1, T2;
    sceVu0UnitMatrix(T1);
    sceVu0UnitMatrix(T2);
    T1[3][0] = -W[0], T1[3][1] = -W[1], T1[3][2] = -W[2], T1[3][3] = W[3];
    T2[3][0] = W[0], T2[3][1] = W[1], T2[3][2] = W[2], T2[3][3] = W[3];
    sceVu0MulMatrix(s_matMirror, M, T1);
    sceVu0MulMatrix(s_matMirror, T2, s_matMirror);
}

// Draws the reflected scene through `draw`. The point count, depth and corner points must already
// be set, since the near plane and the reflection come from them.
void gra3dDrawMirrorView(const GRA3DCAMERA* camera, void (*draw)()) {
    GRA3DCAMERA copy = *camera;
    // Starts the view volume at the mirror's nearest vertex, which cuts reflected geometry lying
    // closer to the camera than that.
    copy.nearClip = s_fMirrorMinZ;
    gra3dApplyCamera(&copy, 1, 1);
    gra3dCalcMirrorMatrix();
    // The reflection stands on the right so that it acts on world positions before the camera
    // matrices do.
    sceVu0MulMatrix(copy.worldScreen, copy.worldScreen, s_matMirror);
    sceVu0MulMatrix(copy.worldClipGuard, copy.worldClipGuard, s_matMirror);
    sceVu0MulMatrix(copy.worldClip, copy.worldClip, s_matMirror);
    GRA3DCAMERA* game = gra3dGetCamera();
    std::memcpy(game->worldScreen, copy.worldScreen, 64);
    std::memcpy(game->worldClipGuard, copy.worldClipGuard, 64);
    std::memcpy(game->worldClip, copy.worldClip, 64);
    Vu0Matrix view;
    // The copy's worldView stays unreflected, so the reflected view is passed beside it.
    sceVu0MulMatrix(view, copy.worldView, s_matMirror);
    Vantor_Graph3dApplyCamera(&copy, view);
    const float flip[4] = {-1, 0, 0, 0}, normal[4] = {1, 0, 0, 0};
    Vu0SetConstVector(2, flip);
    gra3dSetVu1ConstVF2(flip);
    // A reflection reverses triangle winding, so the renderer must be told for the length of the
    // pass; the constant vectors are likewise put back after it.
    Vantor_RendererSetMirrorWinding(1);
    if (draw) draw();
    Vantor_RendererSetMirrorWinding(0);
    Vu0SetConstVector(2, normal);
    gra3dSetVu1ConstVF2(normal);
    gra3dApplyCamera(nullptr, 1, 1);
}

// One scissor edge in pixels: masked to the register's 11 bits after
// clamping into the screen.
uint64_t ScissorEdge(int gs, int origin, int limit) {
    // 0x6C00 / 16 - 1728 gives 0 and 0x93F0 / 16 - 1728 gives 639, the first and last columns.
    const int pixel = std::clamp(gs / 16 - origin, 0, limit);
    return static_cast<uint64_t>(pixel) & 0x7FF;
}

}  // namespace

void Vu0LoadMatrices_4_25_8(const float (*localView)[4], const float (*localClip)[4], const float (*localScreen)[4]) {
    std::memcpy(s_matVu0LocalView, localView, 64);
    std::memcpy(s_matVu0LocalClip, localClip, 64);
    std::memcpy(s_matVu0LocalScreen, localScreen, 64);
}

// Measures all strips of a mesh from the positions in the current VUVN header. Returns 0 without
// strip data or a header, or when even one triangle faces away.
int gra3dCalcMeshScreenRect(SGDPROCUNITHEADER* chunk) {
    s_fMirrorMaxZ = 0;
    s_fMirrorMinZ = 65535.0f;
    // Minimums start high and maximums at 0, so the first vertex sets both.
    s_iScreenRectMinX = s_iScreenRectMinY = 0xA800;
    s_iScreenRectMaxX = s_iScreenRectMaxY = 0;
    s_iNumMirrorPoint = 0;
    float window[3][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    auto* mesh = reinterpret_cast<uint8_t*>(chunk);
    int16_t c, first = 0;
    std::memcpy(&c, mesh + 22, 2);
    if (c == 0) return 0;
    SGDPROCUNITHEADER* header = _GetVUVNPRIM();
    if (!header) return 0;
    auto* hb = reinterpret_cast<uint8_t*>(header);
    std::memcpy(&first, hb + 10, 2);
    // Kinds 0x10 and 0x12 hold position and normal in pairs, 24 bytes a vertex; others hold
    // 12-byte positions starting at `first`. Vertex 2 is at 56 + 48 = 104 when paired, or at 56 +
    // 12 * 7 = 140 when `first` is 5.
    const bool paired = (mesh[13] & 0xFD) == 0x10;
    auto* p = reinterpret_cast<uint32_t*>(mesh + 4 * c);
    int j = 0;
    bool marked = false;
    for (int s = 0; s < mesh[14]; ++s) {
        p = GetNextUnpackAddr(p);
        const int n = (*p >> 16) & 0xFF;
        // Winding alternates along a strip, so the sign flips per vertex: the triangle at k = 2
        // has +1, the one at k = 3 has -1.
        float sign = 1.0f;
        for (int k = 0; k < n; ++k, ++j, sign = -sign) {
            uint32_t word = p[1 + 3 * k];
            // A skipped vertex still advances j and the sign, which keeps later positions and
            // windings in step, but it does not enter the window.
            if (k >= 2 && (word & 0xFFFF) == 1) continue;
            const float* pos = reinterpret_cast<const float*>(hb + 56 + (paired ? 24 * j : 12 * (j + first)));
            std::memmove(window[0], window[1], 32);
            std::memcpy(window[2], pos, 12);
            window[2][3] = 1.0f;
            if (s_iNumMirrorPoint < 5) {
                std::memcpy(s_avMirrorPoint[s_iNumMirrorPoint], window[2], 16);
                sceVu0ApplyMatrix(s_avMirrorPointClip[s_iNumMirrorPoint], s_matVu0LocalClip, window[2]);
                ++s_iNumMirrorPoint;
            }
            if (k >= 2) {
                AddTriangleScreenRect(sign, window[0], window[1], window[2]);
                // Tested after each triangle, because the next visible one would lower the minimum
                // again and hide the flag.
                if (s_fMirrorMinZ > 65535.0f) marked = true;
            }
        }
        p += 1 + 3 * n;
    }
    if (marked) return 0;
    // Widens the rectangle by one pixel a side and holds it to the 640 by 448 screen. If every
    // triangle was clipped away, the minimums stay above the maximums and the result is still 1.
    s_iScreenRectMaxX += 16;
    if (s_iScreenRectMaxX >= 0x9400) s_iScreenRectMaxX = 0x93F0;
    s_iScreenRectMinX = std::max(s_iScreenRectMinX - 16, 0x6C00);
    s_iScreenRectMaxY += 16;
    if (s_iScreenRectMaxY >= 0x8E00) s_iScreenRectMaxY = 0x8DF0;
    s_iScreenRectMinY = std::max(s_iScreenRectMinY - 16, 0x7200);
    return 1;
}

void gra3dDrawModelCb(GRA3DCAMERA* camera, SGDFILEHEADER* h, SGDCOORDINATE* coords, void (*draw)()) {
    if (!sgdIsRemapped(h)) return;
    if (!coords) coords = sgdGetCoordinates(h);
    gra3dsgdSetCoordinate(coords, -1);
    _SetClipValue(-1, 1, -1, 1);
    gra3dsgdSetData(h);
    if (!coords) return;  // a mirror needs the coordinates of its unit
    SGDPROCUNITHEADER* mirror = sgdGetProcUnit(sgdGetUnit(h, 0), SGD_CHUNK_MIRROR, 0);
    if (!mirror) return;
    int32_t index;
    std::memcpy(&index, reinterpret_cast<uint8_t*>(mirror) + 8, 4);
    // Unit 0 holds the mirror chunk, which names the unit with the mirror's mesh; an index of 0 or
    // less means none.
    SGDPROCUNITHEADER* unit = index > 0 ? sgdGetUnit(h, index) : nullptr;
    if (!unit) return;
    // The unit's coordinate places the mirror in the world.
    sceVu0UnitMatrix(s_matScreenRectLocalWorld);
    if (SGDPROCUNITHEADER* co = sgdGetProcUnit(unit, SGD_CHUNK_COORDINATE, 0)) {
        int32_t i;
        std::memcpy(&i, reinterpret_cast<uint8_t*>(co) + 8, 4);
        std::memcpy(s_matScreenRectLocalWorld, coords[i].world, 64);
    }
    if (!SgCalcScreenRectPrim(camera, unit)) return;

    // Starts inverted so the first point sets both ends; with no points the whole window is used.
    float win[4] = {1, -1, 1, -1};
    if (s_iNumMirrorPoint == 0) win[0] = -1, win[1] = 1, win[2] = -1, win[3] = 1;
    for (int i = 0; i < s_iNumMirrorPoint; ++i) {
        // Dividing by |w|, as Outcode compares, keeps the sign of x and y for a point behind the
        // camera.
        const float w = std::fabs(s_avMirrorPointClip[i][3]);
        const float nx = s_avMirrorPointClip[i][0] / w, ny = s_avMirrorPointClip[i][1] / w;
        win[0] = std::min(win[0], nx), win[1] = std::max(win[1], nx);
        win[2] = std::min(win[2], ny), win[3] = std::max(win[3], ny);
    }
    for (float& v : win) v = std::clamp(v, -1.0f, 1.0f);
    _SetClipValue(win[0], win[1], win[2], win[3]);

    float centre[4] = {0, 0, 0, 1}, world[4];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) centre[k] += s_avMirrorPoint[i][k] / 4;
    sceVu0ApplyMatrix(world, s_matScreenRectLocalWorld, centre);
    // The anchor stays open until Vantor_RendererEndScissorAnchor below, so an early return must
    // not be added between them.
    Vantor_Graph3dBeginScissorAnchor(world);

    gra3dSetGsRegisterDefault();
    const uint64_t scissor = ScissorEdge(s_iScreenRectMinX, 1728, 639) | ScissorEdge(s_iScreenRectMaxX, 1728, 639) << 16 |
                             ScissorEdge(s_iScreenRectMinY, 1824, 447) << 32 |
                             ScissorEdge(s_iScreenRectMaxY, 1824, 447) << 48;
    SetGsRegCached(scissor, GS_REG_SCISSOR_1, 0);
    gra3dDrawMirrorView(camera, draw);
    // Leaves the rectangle at full screen, so the measured one is gone once the pass ends.
    s_iScreenRectMinX = 0x6C00, s_iScreenRectMaxX = 0x9400;
    s_iScreenRectMinY = 0x7200, s_iScreenRectMaxY = 0x8E00;
    Vantor_RendererClearMirrorDepth();
    Vantor_RendererEndScissorAnchor();
    gra3dSetGsRegisterDefault();
    // The mask keeps the four 11-bit edges of the draw environment's scissor.
    SetGsRegCached(pdrawenv1->scissor1 & 0x7FF07FF07FF07FFull, GS_REG_SCISSOR_1, 0);
    _SetClipValue(-1, 1, -1, 1);
}

namespace gra3dMirrorTest {
// Gives the last measurement, or the full-screen rectangle after a completed mirror pass; the
// depths are not reset by the pass.
void GetScreenRect(int* minX, int* maxX, int* minY, int* maxY, float* minZ, float* maxZ) {
    *minX = s_iScreenRectMinX, *maxX = s_iScreenRectMaxX, *minY = s_iScreenRectMinY, *maxY = s_iScreenRectMaxY;
    *minZ = s_fMirrorMinZ, *maxZ = s_fMirrorMaxZ;
}
}  // namespace gra3dMirrorTest
