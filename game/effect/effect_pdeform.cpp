// Parts deform: the type-22 handler, its two grid builders, the works and
// the grid drawing over a copy of the screen.
#include "game/effect/effect_pdeform.h"

#include <cmath>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/effect/effect.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_host.h"
#include "game/effect/effect_pdef_calc.h"
#include "game/effect/effect_scr.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/sys_wrk.h"
#include "ps2/libgraph.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_rand.h"
#include "vantor/vantor_renderer.h"

// Bends a patch of the screen around a world point by drawing a 17 by 17 vertex grid textured with
// a copy of the frame. SetPartsDeform turns a slot into a PdefArgs and picks a builder by kind: 20
// to 29 use SubPartsDeform2, the others SubPartsDeform1. The builder finds a work with per-vertex
// values, projects the point, moves the vertices by the motion (kind % 10) and ends in
// PdefGridDraw. A slot remembers its work in dat_b[4], and PartsDeformSweep takes back works no
// longer drawn. EffRefractShardDraw stands apart and serves the particles.
PDEFORM_WORK efi[PDEFORM_WORKS];
PDEFORM_WORK pefi_once[PDEFORM_SHARED];
// Set while the shared works still have to be prepared; SubPartsDeform2 clears it and
// PartsDeformInit sets it again.
int init_pdef2 = 1;
// Phases by motion number for one-frame requests, whose slots do not last long enough to hold one.
// pdeform1_passflg keeps the frame in which each was last advanced.
float pdeform1_passcnt[10];
uint32_t pdeform1_passflg[10];

// clang-format off
const uint8_t pdeform_alpha1[PDEFORM_VERTS] = {
    0, 0, 0, 0, 0, 0, 1, 8, 8, 8, 1, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 1, 16, 32, 64, 64, 64, 64, 32, 32, 16, 0, 0, 0,
    0, 0, 0, 1, 32, 64, 96, 128, 128, 128, 96, 96, 64, 32, 8, 0, 0,
    0, 0, 1, 32, 64, 128, 128, 128, 128, 128, 128, 128, 96, 64, 32, 16, 0,
    0, 1, 32, 64, 128, 128, 128, 128, 128, 128, 128, 128, 128, 96, 64, 32, 0,
    0, 16, 64, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 96, 32, 0,
    1, 32, 96, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 96, 64, 1,
    8, 64, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 64, 8,
    8, 64, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 64, 8,
    8, 64, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 64, 8,
    1, 64, 96, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 96, 32, 1,
    0, 32, 96, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 64, 16, 0,
    0, 32, 64, 96, 128, 128, 128, 128, 128, 128, 128, 128, 128, 64, 32, 1, 0,
    0, 16, 32, 64, 96, 128, 128, 128, 128, 128, 128, 128, 64, 32, 1, 0, 0,
    0, 0, 8, 32, 64, 96, 96, 128, 128, 128, 96, 64, 32, 1, 0, 0, 0,
    0, 0, 0, 16, 32, 32, 64, 64, 64, 64, 32, 16, 1, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 1, 8, 8, 8, 1, 0, 1, 0, 0, 0, 0,
};
// A weaker mask, peaking at 104 against 128, which the first builder uses for kinds of 10 and up.
const uint8_t pdeform_alpha2[PDEFORM_VERTS] = {
    0, 0, 0, 0, 0, 0, 1, 8, 8, 8, 1, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 4, 16, 24, 48, 48, 32, 16, 8, 0, 0, 0, 0,
    0, 0, 0, 1, 16, 48, 64, 88, 88, 88, 64, 48, 32, 24, 8, 0, 0,
    0, 0, 1, 16, 48, 64, 88, 104, 104, 104, 88, 88, 64, 32, 24, 8, 0,
    0, 1, 16, 48, 64, 88, 104, 104, 104, 104, 104, 104, 88, 64, 32, 16, 0,
    0, 16, 48, 64, 88, 104, 104, 104, 104, 104, 104, 104, 104, 88, 48, 24, 0,
    1, 24, 64, 88, 104, 104, 104, 104, 104, 104, 104, 104, 104, 88, 64, 32, 1,
    8, 32, 88, 104, 104, 104, 104, 104, 104, 104, 104, 104, 104, 104, 88, 32, 8,
    8, 48, 88, 104, 104, 104, 104, 104, 104, 104, 104, 104, 104, 104, 64, 32, 8,
    8, 48, 88, 104, 104, 104, 104, 104, 104, 104, 104, 104, 104, 88, 48, 24, 8,
    1, 32, 64, 88, 104, 104, 104, 104, 104, 104, 104, 104, 104, 88, 32, 16, 1,
    0, 24, 48, 88, 104, 104, 104, 104, 104, 104, 104, 104, 88, 64, 24, 8, 0,
    0, 16, 32, 64, 88, 104, 104, 104, 104, 104, 104, 88, 64, 32, 8, 1, 0,
    0, 8, 16, 32, 64, 88, 88, 104, 104, 104, 88, 64, 32, 8, 1, 0, 0,
    0, 0, 8, 16, 32, 48, 64, 88, 88, 88, 48, 32, 8, 1, 0, 0, 0,
    0, 0, 0, 8, 16, 16, 24, 32, 32, 24, 16, 8, 1, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 1, 8, 8, 8, 1, 0, 1, 0, 0, 0, 0,
};
// clang-format on

namespace {

constexpr float kPdefDeg = 3.14159265358979f / 180.0f;
// The same block as kShardCopyBlock of the particles. Its users overwrite one another, so the copy
// a draw samples has to be made after the last foreign use.
constexpr int kPdefCopyBlock = 0x2BC0;
constexpr uint64_t kPdefTexHalfWidth = 0x2000000264116BC0ull;  // 320 x 448 copy
constexpr uint64_t kPdefTexSaved = 0x2000000224116BC0ull;      // 320 x 224 picture
constexpr uint64_t kPdefTexShard = 0x2000000224016BC0ull;
constexpr uint32_t kPdefSavedPicture = 0x117B000;
constexpr float kPdefNear = 8.0f;

// The random-walk limits of work type 3: base, offset, step, half step.
constexpr float PDEFORM_PARA[4] = {1.0f, -0.3f, 0.4f, 0.2f};

float PdefRand() { return static_cast<float>(Vantor_Rand()) / 2147483520.0f; }
float PdefSin(float deg) { return std::sin(deg * kPdefDeg); }
float PdefCos(float deg) { return std::cos(deg * kPdefDeg); }
bool PdefFrozen() { return eff_wrk.photo_seq != 0; }
uint32_t PdefFrame() { return GetSysWrk()->frame_count; }
bool PdefOdd() { return (PdefFrame() & 1) != 0; }

// The per-frame values of one slot.
struct PdefArgs {
    float s;   // strength, a fraction
    float v;   // speed factor
    float a;   // amplitude factor
    float l;   // lens factor of the sampled area
    int kind;  // K
    int motion;
    bool once;
};

// One grid: vertex positions relative to the point, and the texture
// coordinates of the undeformed grid.
struct PdefGrid {
    float pos[PDEFORM_VERTS][4];
    float uv[PDEFORM_VERTS][2];
};

float PdefPtr(const void* p, float fallback) { return p != nullptr ? *static_cast<const float*>(p) : fallback; }

// The strength of this frame (advancing a timed slot); false when a timed
// slot has ended and was freed.
bool PdefStrength(EFFECT_CONT* s, float* out) {
    // A percentage: dat_l 80 gives 0.8 in phase 1. In phase 0 with in_time 20 and phase_cnt 5 it
    // is 80 * 5 / 20 = 20, so 0.2; in phase 2 with the same numbers 80 - 20 = 60, so 0.6. The
    // tests for 0 guard the divisions.
    int64_t value = 0;
    if ((s->req_flags & EFF_REQ_TIMED) != 0) {
        const int64_t l = s->dat_l;
        switch (s->phase) {
            case 0: value = s->in_time != 0 ? l * s->phase_cnt / s->in_time : 0; break;
            case 1: value = l; break;
            case 2: value = l - (s->out_time != 0 ? l * s->phase_cnt / s->out_time : 0); break;
            default: ResetEffects(s); return false;
        }
        // Comes after the value is taken, so this frame still uses the count from before the
        // advance.
        EffInKeepOutFlowCtrl(s);
    } else {
        // An untimed slot follows the float it points to, cut to a whole percentage, and falls
        // back to dat_l without one.
        value = s->pnt[1] != nullptr ? static_cast<int64_t>(*static_cast<const float*>(s->pnt[1])) : s->dat_l;
    }
    *out = static_cast<float>(value) / 100.0f;
    return true;
}

// The distance from the centre to a corner vertex. The first builder uses it for its fall-off 1 -
// d / R, which is 1 at the centre and 0 at the corners.
float PdefHalfDiag(const EFFECT_CONT* s) {
    const float w = 16.0f * s->dat_f[0], h = 16.0f * s->dat_f[1];
    return std::sqrt(w * w + h * h);
}

// Columns 0, 8 and 16 lie at -16, 0 and 16 times dat_f[0]; with 0.5 the grid runs from -8 to 8 in
// steps of 1. Rows do the same with dat_f[1].
void PdefVertexXY(const EFFECT_CONT* s, int i, float* x, float* y) {
    const int col = i % PDEFORM_GRID, row = i / PDEFORM_GRID;
    *x = -16.0f * s->dat_f[0] + static_cast<float>(col) * 2.0f * s->dat_f[0];
    *y = -16.0f * s->dat_f[1] + static_cast<float>(row) * 2.0f * s->dat_f[1];
}

// False for the outermost ring. Motions that ask this hold that ring still, so the patch keeps its
// outline.
bool PdefInterior(int i) {
    const int col = i % PDEFORM_GRID, row = i / PDEFORM_GRID;
    return col >= 1 && col <= 15 && row >= 1 && row <= 15;
}

// The strength near the camera: none within 4 units, fading in up to 8.
float PdefNearFade(float s, float e) {
    // At distance 6 the result is s * 2 * 0.25, half the strength, and at 8 it reaches s without a
    // jump.
    if (e > kPdefNear) return s;
    return e < 4.0f ? 0.0f : s * (e - 4.0f) * 0.25f;
}

// The model matrix: the camera's yaw, at the point.
void PdefModel(float (*m)[4], const float* point) {
    float pitch = 0.0f, yaw = 0.0f;
    // The pitch is not used for the matrix, so the grid stays upright and turns about y alone.
    Vector2Rot(gra3dcamGetDirection(), &pitch, &yaw);
    float at[4] = {point[0], point[1], point[2], 1.0f};
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixY(m, m, yaw);
    sceVu0TransMatrix(m, m, at);
}

// Whether the point's projection lies in the drawable window.
bool PdefInWindow(const float (*screen)[4], const float (*clip)[4]) {
    static const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t out[4];
    CalcPartsDeformXYZ(out, origin, screen, clip, nullptr);
    // In sixteenths of a pixel: 0x300 is 48 and 0xFD00 is 4048. Just the centre is tested here;
    // PdefGridDraw sorts out single vertices by their clip bits.
    return out[0] >= 0x300 && out[0] <= 0xFD00 && out[1] >= 0x300 && out[1] <= 0xFD00 && out[2] >= 1 &&
           out[2] <= 0xFFFFF;
}

// The point's model, screen and clip matrices; whether its projection lies
// in the drawable window.
bool PdefProject(const float* point, float (*model)[4], float (*screen)[4], float (*clip)[4]) {
    PdefModel(model, point);
    const GRA3DCAMERA* cam = gra3dGetCamera();
    // The products take grid coordinates straight to the screen and to clip space, so the vertices
    // need no world step of their own.
    sceVu0MulMatrix(screen, cam->worldScreen, model);
    sceVu0MulMatrix(clip, cam->worldClip, model);
    return PdefInWindow(screen, clip);
}

// The undeformed grid and its texture coordinates (the sampled area scaled
// by the lens factor).
void PdefGridBuild(const EFFECT_CONT* s, const float (*screen)[4], const float (*clip)[4], float lens,
                   PdefGrid* g) {
    float left = 0.0f, top = 0.0f, right = 640.0f, bottom = 448.0f;
    Vantor_RendererGetViewBounds(&left, &top, &right, &bottom);
    right -= 1.0f;
    bottom -= 1.0f;
    for (int i = 0; i < PDEFORM_VERTS; ++i) {
        float x = 0.0f, y = 0.0f;
        PdefVertexXY(s, i, &x, &y);
        g->pos[i][0] = x, g->pos[i][1] = y, g->pos[i][2] = 0.0f, g->pos[i][3] = 1.0f;
        // This is the place sampled, not the place drawn. A lens below 1 samples a smaller area
        // than the grid covers and so magnifies it. The builders later move pos but leave uv
        // alone, and that difference is the distortion.
        const float at[4] = {x * lens, y * lens, 0.0f, 1.0f};
        int32_t out[4];
        CalcPartsDeformXYZ(out, at, screen, clip, nullptr);
        // The window starts at 1728, 1824 in drawing coordinates, and the half pixel less aims at
        // pixel centres: an x of 2048 gives u = 320.5. The clamps below make a grid that hangs
        // over the edge repeat the border pixels.
        float u = static_cast<float>(out[0]) / 16.0f - 1727.5f, v = static_cast<float>(out[1]) / 16.0f - 1823.5f;
        u = u < left ? left : (u > right ? right : u);
        v = v < top ? top : (v > bottom ? bottom : v);
        g->uv[i][0] = u / 1024.0f;
        g->uv[i][1] = v / 512.0f;
    }
}

// Draws the grid: two triangles a cell, none with a clipped vertex, in one
// call.
void PdefGridDraw(const PdefGrid& g, const float (*screen)[4], const float (*clip)[4], const uint8_t* mask,
                  uint64_t tex0, const uint8_t* rgb, float s, int flat) {
    if (EffHostDrawFrameRedirected()) return;
    struct Projected {
        float x, y, depth;
        int clip;
    };
    // Static like the arrays below: a call overwrites the data of the one before, so two calls
    // must not overlap.
    static Projected p[PDEFORM_VERTS];
    for (int i = 0; i < PDEFORM_VERTS; ++i) {
        int32_t out[4];
        p[i].clip = CalcPartsDeformXYZ(out, g.pos[i], screen, clip, &p[i].depth);
        p[i].x = static_cast<float>(out[0]) / 16.0f - 1728.0f;
        p[i].y = static_cast<float>(out[1]) / 16.0f - 1824.0f;
    }
    const GS_REG_SET regs[] = {{0x44, GS_REG_ALPHA_1},
                               {0x161, GS_REG_TEX1_1},
                               {5, GS_REG_CLAMP_1},
                               {0x10A000118ull, GS_REG_ZBUF_1},
                               {flat ? 0x30003ull : 0x5000Dull, GS_REG_TEST_1}};
    SetGsRegsCached(regs, 5, 1);
    constexpr int kMax = 16 * 16 * 6;
    static float pos[kMax * 2], uv[kMax * 2], depth[kMax];
    static uint8_t col[kMax * 4];
    int n = 0;
    auto put = [&](int i) {
        pos[2 * n] = p[i].x, pos[2 * n + 1] = p[i].y;
        uv[2 * n] = g.uv[i][0], uv[2 * n + 1] = g.uv[i][1];
        depth[n] = p[i].depth;
        col[4 * n] = rgb[0], col[4 * n + 1] = rgb[1], col[4 * n + 2] = rgb[2];
        // The product has to fit in a byte: mask 128 at strength 1.28 gives 163.
        col[4 * n + 3] = static_cast<uint8_t>(static_cast<int>(static_cast<float>(mask[i]) * s));
        ++n;
    };
    // a and c are neighbours in one row, b and d the vertices next to them in the following row.
    // At multiples of 17, a would end one row and c start the next, so those are skipped. That
    // leaves 271 - 15 = 256 cells with 6 vertices each, which is kMax.
    for (int k = 1; k <= 271; ++k) {
        if (k % PDEFORM_GRID == 0) continue;
        const int a = k - 1, b = k + 16, c = k, d = k + 17;
        if ((p[a].clip | p[b].clip | p[c].clip) == 0) put(a), put(b), put(c);
        if ((p[b].clip | p[c].clip | p[d].clip) == 0) put(b), put(c), put(d);
    }
    if (n == 0) return;
    sceGsTex0 t;
    std::memcpy(&t, &tex0, sizeof t);
    Vantor_RendererDrawTexturedTriangles2D(&t, pos, uv, col, depth, n, 1, 1, flat ? 0 : 1);
}

// The first work not in use, marked in use; none when all are busy.
int PdefTakeWork() {
    for (int w = 0; w < PDEFORM_WORKS; ++w) {
        if (efi[w].in_use == 0) {
            efi[w].in_use = 1;
            return w;
        }
    }
    return -1;
}

// Prepares a work of the second builder with a work type.
void PdefPrepare(PDEFORM_WORK* w, int type, const EFFECT_CONT* s, float v) {
    w->g_ph = 0.0f;
    for (int i = 0; i < PDEFORM_VERTS; ++i) {
        EFFINFO2& e = w->v[i];
        const int col = i % PDEFORM_GRID, row = i / PDEFORM_GRID;
        switch (type) {
            case 1:
                e.ph = 360.0f * PdefRand();
                e.amp = 0.4f * PdefRand() + 0.1f;
                e.spd = (1.5f * PdefRand() + 1.0f) * v;
                break;
            case 2: {
                float x = 0.0f, y = 0.0f;
                PdefVertexXY(s, i, &x, &y);
                // Serves twice: as an angle in degrees inside the ripple's sine and, divided by
                // the value of corner vertex 0, as its fall-off.
                e.dist = 150.0f * std::sqrt(x * x + y * y);
                e.ph = 360.0f * PdefRand();
                e.amp = 4.0f * PdefRand() + 1.0f;
                e.spd = (3.0f * PdefRand() + 2.0f) * v;
                break;
            }
            case 3:
                // A random walk: amp continues from the vertex before it in the row and ph from
                // the one a row earlier, starting between -0.3 and 0.7 and changing by up to 0.2 a
                // step. It relies on the vertices being filled in index order. In this type both
                // are amplitudes, amp for y and ph for x.
                e.amp = col == 0 ? PdefRand() + PDEFORM_PARA[1]
                                 : w->v[i - 1].amp + PDEFORM_PARA[2] * PdefRand() - PDEFORM_PARA[3];
                e.ph = row == 0 ? PdefRand() + PDEFORM_PARA[1]
                                : w->v[i - PDEFORM_GRID].ph + PDEFORM_PARA[2] * PdefRand() - PDEFORM_PARA[3];
                break;
            default: break;
        }
    }
}

// The source picture of a kind of the first builder, copied into the work
// texture; its texture value.
uint64_t PdefSource(int kind) {
    const int source = kind / 10;
    if (source == 1) {
        LocalCopyBtoLAdrs(1, kPdefSavedPicture, kPdefCopyBlock);
        return kPdefTexSaved;
    }
    // Kinds 0 to 9 read the block SubPartsDeform2 reads too, 0x1180 on odd frames and 0 on even
    // ones. Kinds from 30 up read the other of the two.
    const bool drawn = source == 0;
    const int block = (PdefOdd() == drawn) ? 0x1180 : 0;
    LocalCopyLtoL(3, block, kPdefCopyBlock);
    return kPdefTexHalfWidth;
}

// The phase step of a motion of the first builder and its new amplitude
// (motion 6).
float PdefStep1(int motion, float p, float v, float* amp) {
    float next = p;
    switch (motion) {
        case 1: case 3: case 4: case 5: next = p + 2.0f * v; break;
        case 2: next = p + 4.0f * v; break;
        case 6:
            next = p + 6.0f;
            // The cosine has changed sign, so the pulse is near 0 and can shrink without a visible
            // jump. An amplitude of 0.1 takes eight such changes to fall to 0.0168, which is then
            // cut to 0.
            if (PdefCos(next) * PdefCos(p) * *amp < 0.0f) {
                *amp *= 0.8f;
                if (*amp <= 0.02f) *amp = 0.0f;
            }
            break;
        default: break;
    }
    // Brings the phase back by one turn, 361 to 1; that is enough as long as a step stays below
    // 360.
    if (next > 360.0f) next -= 360.0f;
    return next;
}

// The first grid builder (kinds other than 20-29).
void SubPartsDeform1(EFFECT_CONT* s, const PdefArgs& a) {
    int w = s->dat_b[4];
    const float* point = static_cast<const float*>(s->pnt[0]);
    if (point == nullptr) return;
    const float R = PdefHalfDiag(s);
    // 255 marks a slot that has no work yet. If none is free, nothing is drawn and the slot keeps
    // its 255.
    if (w == 255) {
        w = PdefTakeWork();
        if (w < 0) return;
        if (a.motion == 4 || a.motion == 5) {
            for (int i = 0; i < PDEFORM_VERTS; ++i) {
                float x = 0.0f, y = 0.0f;
                PdefVertexXY(s, i, &x, &y);
                // Greatest at the centre and 0 at the corners. The amplitude a.a goes in here,
                // when the work is taken, so changing it later does not alter a swirl already
                // running.
                const float d = R - std::sqrt(x * x + y * y);
                efi[w].v[i].dist = d * d * 0.006f * a.a;
            }
        }
    }
    if (w > 9) return;
    s->dat_b[4] = static_cast<uint8_t>(w);
    // Marked before the visibility test, so a slot whose point is off screen keeps its work
    // through the next sweep.
    efi[w].seen = 1;
    const float strength = PdefNearFade(a.s, Get2PDist3D(gra3dcamGetPosition(), point));

    Vu0Matrix model, screen, clip;
    if (!PdefProject(point, model, screen, clip)) return;
    if (a.motion == 0) return;

    // The phase: shared and advanced once a frame for one-frame requests.
    float p = s->fval[0];
    float amp6 = s->fval[1];
    if (a.once) {
        // Several one-frame requests may share a motion in one frame. The frame number lets the
        // first of them advance the phase and the rest reuse it; otherwise two requests would run
        // it at double speed.
        if (pdeform1_passflg[a.motion] != PdefFrame() && !PdefFrozen()) {
            pdeform1_passcnt[a.motion] = PdefStep1(a.motion, pdeform1_passcnt[a.motion], a.v, &amp6);
            pdeform1_passflg[a.motion] = PdefFrame();
        }
        p = pdeform1_passcnt[a.motion];
    }
    static PdefGrid g;
    PdefGridBuild(s, screen, clip, a.l, &g);
    for (int i = 0; i < PDEFORM_VERTS; ++i) {
        float* v = g.pos[i];
        const int row = i / PDEFORM_GRID;
        const float d = std::sqrt(v[0] * v[0] + v[1] * v[1]);
        const float fall = R > 0.0f ? 1.0f - d / R : 0.0f;
        switch (a.motion) {
            // 30 degrees a row, so one full wave spans 12 rows.
            case 1: v[1] += 0.8f * a.a * PdefSin(30.0f * static_cast<float>(row) + p); break;
            case 2: v[2] = 3.0f * a.a * fall * PdefSin(30.0f * d + p); break;
            case 3: v[2] = a.a * fall * PdefSin(600.0f * d * PdefSin(p)); break;
            case 4: case 5:
                if (PdefInterior(i)) {
                    // The turning angle swings with the sine of the phase and is greatest near the
                    // centre, which twists the patch back and forth.
                    const float t = 60.0f * PdefSin(p) * efi[w].v[i].dist;
                    const float c = PdefCos(t), sn = PdefSin(t);
                    const float x = v[0], y = v[1];
                    v[0] = x * c - y * sn;
                    v[1] = x * sn + y * c;
                }
                break;
            case 6: {
                // Stretches and shrinks the patch about its centre; the factor stays 1 at the
                // corners, where fall is 0.
                const float k = 1.0f + PdefCos(p) * fall * amp6;
                v[0] *= k, v[1] *= k;
                break;
            }
            // Pulls the vertices inward: one at 0.5 R moves to 0.25 R, and a corner goes to the
            // centre.
            case 7: case 8: v[0] *= fall, v[1] *= fall; break;
            default: break;
        }
    }
    // A lasting slot keeps its own phase, which stands still during a photo sequence.
    if (!a.once && !PdefFrozen()) {
        s->fval[0] = PdefStep1(a.motion, p, a.v, &amp6);
        s->fval[1] = amp6;
    }
    // Tested after the phase has moved on, so a grid with a zero side keeps time although it is
    // not drawn.
    if (s->dat_f[0] == 0.0f || s->dat_f[1] == 0.0f) return;
    const uint64_t tex = PdefSource(a.kind);
    PdefGridDraw(g, screen, clip, a.kind / 10 == 0 ? pdeform_alpha1 : pdeform_alpha2, tex, s->tail_b, strength,
                 s->dat_b[5]);
}

// Re-draws a vertex's amplitude and speed as its work type prepared them.
void PdefRedraw(EFFINFO2& e, int motion, float v) {
    if (motion == 1) {
        e.amp = 0.4f * PdefRand() + 0.1f;
        e.spd = (1.5f * PdefRand() + 1.0f) * v;
    } else {
        e.amp = 4.0f * PdefRand() + 1.0f;
        e.spd = (3.0f * PdefRand() + 2.0f) * v;
    }
}

// The second grid builder (kinds 20-29).
void SubPartsDeform2(EFFECT_CONT* s, const PdefArgs& a) {
    const float* point = static_cast<const float*>(s->pnt[0]);
    if (point == nullptr) return;
    // Shared work i gets work type i + 1. The preparation uses the size and speed factor of
    // whichever slot comes here first.
    if (init_pdef2) {
        for (int i = 0; i < PDEFORM_SHARED; ++i) PdefPrepare(&pefi_once[i], i + 1, s, a.v);
        init_pdef2 = 0;
    }
    PDEFORM_WORK* work = nullptr;
    // One-frame requests of motions 1 to 4 animate through the shared works, which outlast their
    // slots. With motion 6 and up the work stays null and the grid is drawn undeformed. The
    // remaining requests hold a work of their own, as in the first builder.
    if (a.once && a.motion >= 1 && a.motion <= 4) {
        work = &pefi_once[s->dat_b[5] != 0 ? 4 : a.motion - 1];
        s->dat_b[4] = 0;
    } else if (!(a.once && a.motion >= 6)) {
        int w = s->dat_b[4];
        if (w == 255) {
            w = PdefTakeWork();
            if (w < 0) return;
            PdefPrepare(&efi[w], a.motion, s, a.v);
        }
        if (w > 9) return;
        s->dat_b[4] = static_cast<uint8_t>(w);
        efi[w].seen = 1;
        work = &efi[w];
    }
    const float e = Get2PDist3D(gra3dcamGetPosition(), point);
    // Up to 30 units the movement keeps its size, then it grows with the distance: 1 at 52, 2 at
    // 104. The constant is 30 / 52, so there is no jump at 30.
    const float k = e > 30.0f ? e / 52.0f : 0.5769231f;
    const float strength = PdefNearFade(a.s, e);

    Vu0Matrix model, screen, clip;
    if (!PdefProject(point, model, screen, clip)) return;
    if (a.motion == 0) return;
    static PdefGrid g;
    PdefGridBuild(s, screen, clip, 1.0f, &g);
    const bool frozen = PdefFrozen();
    const float kA = k * a.a;
    if (work != nullptr && (a.motion == 1 || a.motion == 2)) {
        const float d0 = work->v[0].dist;
        for (int i = 0; i < PDEFORM_VERTS; ++i) {
            if (!PdefInterior(i)) continue;
            EFFINFO2& ev = work->v[i];
            const int col = i % PDEFORM_GRID, row = i / PDEFORM_GRID;
            float moved = 0.0f;
            if (a.motion == 1) {
                moved = PdefSin(50.0f * static_cast<float>(row) + ev.ph) * ev.amp * kA;
                g.pos[i][0] += moved;
                g.pos[i][1] += PdefSin(50.0f * static_cast<float>(col) + ev.ph) * ev.amp * kA;
            } else {
                // Vertex 0 is a corner and has the greatest dist, so the ripple is 0 at the
                // corners and full at the centre. The test covers a work whose distances are 0.
                const float fall = d0 != 0.0f ? 1.0f - ev.dist / d0 : 0.0f;
                moved = fall * PdefSin(ev.dist + ev.ph) * ev.amp * kA;
                g.pos[i][2] = moved;
            }
            if (frozen) continue;
            // The offset has just passed from negative to positive and is near 0, so a new
            // amplitude and speed can be drawn without a visible jump.
            if (moved >= 0.0f && ev.prev_x < 0.0f) PdefRedraw(ev, a.motion, a.v);
            ev.ph -= ev.spd;
            if (ev.ph < -360.0f) ev.ph += 360.0f;
            ev.prev_x = moved;
        }
    } else if (work != nullptr && a.motion == 3) {
        for (int i = 0; i < PDEFORM_VERTS; ++i) {
            EFFINFO2& ev = work->v[i];
            const int col = i % PDEFORM_GRID, row = i / PDEFORM_GRID;
            // A frozen frame skips this block and adds the offsets stored in prev_x and prev_y by
            // the last running one.
            if (!frozen) {
                const float dx = PdefSin(32.0f * static_cast<float>(row) + work->g_ph) * ev.ph * kA;
                const float dy = PdefSin(32.0f * static_cast<float>(col) + work->g_ph) * ev.amp * kA;
                // Redrawn where the offset crosses 0 upward, and from the neighbour's present
                // value, so adjacent vertices are within about 0.2 of each other at that moment
                // and the patch does not tear.
                if (dy >= 0.0f && ev.prev_y < 0.0f)
                    ev.amp = col == 0 ? PdefRand() + PDEFORM_PARA[1]
                                      : work->v[i - 1].amp + PDEFORM_PARA[2] * PdefRand() - PDEFORM_PARA[3];
                if (dx >= 0.0f && ev.prev_x < 0.0f)
                    ev.ph = row == 0 ? PdefRand() + PDEFORM_PARA[1]
                                     : work->v[i - PDEFORM_GRID].ph + PDEFORM_PARA[2] * PdefRand() - PDEFORM_PARA[3];
                ev.prev_x = dx, ev.prev_y = dy;
            }
            g.pos[i][0] += ev.prev_x;
            g.pos[i][1] += ev.prev_y;
        }
        if (!frozen) {
            work->g_ph += 2.0f * a.v;
            if (work->g_ph > 360.0f) work->g_ph -= 360.0f;
        }
    } else if (work != nullptr && a.motion == 4) {
        float wave[PDEFORM_GRID];
        // One row of sines serves both axes: x is shifted by the row's entry and y by the
        // column's. This motion takes just g_ph from the work, so its per-vertex values do not
        // matter.
        for (int i = 0; i < PDEFORM_GRID; ++i) wave[i] = a.a * PdefSin(50.0f * static_cast<float>(i) + work->g_ph);
        for (int i = 0; i < PDEFORM_VERTS; ++i) {
            if (!PdefInterior(i)) continue;
            g.pos[i][0] += wave[i / PDEFORM_GRID];
            g.pos[i][1] += wave[i % PDEFORM_GRID];
        }
        if (!frozen) work->g_ph += 2.0f * a.v;
    }
    if (s->dat_f[0] == 0.0f || s->dat_f[1] == 0.0f) return;
    LocalCopyLtoL(3, PdefOdd() ? 0x1180 : 0, kPdefCopyBlock);
    PdefGridDraw(g, screen, clip, pdeform_alpha1, kPdefTexHalfWidth, s->tail_b, strength, s->dat_b[5]);
}

}  // namespace

// The kind carries two choices: its tens pick the builder and the source picture, its last digit
// the motion. Kind 24 is motion 4 of the second builder, and kind 12 is motion 2 of the first over
// the saved picture.
EFFECT_CONT* CallPartsDeform3(int kind, float half_w, float half_h, float* point, int in, int keep, int out,
                              int strength) {
    return SetEffects(22, EFF_REQ_TIMED, kind, strength, half_w, half_h, point, in, keep, out, nullptr, nullptr,
                      nullptr, nullptr, 128, 128, 128);
}

EFFECT_CONT* CallPartsDeform3_2(int kind, float half_w, float half_h, float* point, float* strength) {
    return SetEffects(22, EFF_REQ_PERSIST, kind, 128, half_w, half_h, point, 0, 0, 0, strength, nullptr, nullptr,
                      nullptr, 128, 128, 128);
}

EFFECT_CONT* CallPartsDeform6(int kind, float half, float* point, int in, int keep, int out, int strength,
                              const float* speed, const float* amp, int r, int g, int b) {
    return SetEffects(22, EFF_REQ_TIMED, kind, strength, half, half, point, in, keep, out, nullptr, speed, amp,
                      nullptr, r, g, b);
}

EFFECT_CONT* CallPartsDeform5_2(float half_w, float half_h, int kind, float* point, float* strength,
                                const float* speed, const float* amp) {
    return SetEffects(22, EFF_REQ_PERSIST, kind, 128, half_w, half_h, point, 0, 0, 0, strength, speed, amp, nullptr,
                      128, 128, 128);
}

void SetPartsDeform(EFFECT_CONT* s) {
    if (s == nullptr) return;
    PdefArgs a{};
    // On false the slot has already been freed in there, so it must not be touched again.
    if (!PdefStrength(s, &a.s)) return;
    // The values behind pnt are read afresh in each call, so what they point at has to stay valid
    // as long as the slot does. A null pointer counts as 1.
    a.v = PdefPtr(s->pnt[2], 1.0f);
    a.a = PdefPtr(s->pnt[4], 1.0f);
    // Turned round, so that a larger value magnifies more: 1.5 gives a lens of 0.5, and an area
    // half as wide is sampled.
    a.l = s->pnt[5] != nullptr ? 2.0f - *static_cast<const float*>(s->pnt[5]) : 1.0f;
    a.kind = s->dat_b[2];
    a.motion = a.kind % 10;
    a.once = (s->req_flags & EFF_REQ_ONE_FRAME) != 0;
    if (a.kind == 25) {
        ResetEffects(s);
        return;
    }
    if (a.kind >= 20 && a.kind <= 29) SubPartsDeform2(s, a);
    else SubPartsDeform1(s, a);
    // A one-frame request lives this frame only, drawn or not.
    if (a.once) ResetEffects(s);
}

int EffectObjPartsDeformBlurCheck(EFFECT_CONT* s) {
    if (s == nullptr || (s->eff_type != 22 && s->eff_type != 31)) return 0;
    return s->dat_b[2] >= 10 && s->dat_b[2] <= 19 ? 1 : 0;
}

void PartsDeformInit() {
    for (PDEFORM_WORK& w : efi) w.in_use = w.seen = 0;
    // Makes the next call of SubPartsDeform2 draw new random values for the shared works.
    init_pdef2 = 1;
}

void PartsDeformSweep() {
    for (PDEFORM_WORK& w : efi) {
        // A work drawn in the last frame survives this sweep, which clears its mark, and goes at
        // the next one unless a slot has used it in between. A slot that ends therefore need not
        // return its work, but sweeping twice without drawing would free works still held.
        if (w.in_use != 0 && w.seen == 0) w.in_use = 0;
        w.seen = 0;
    }
}

void EffectObjInitEF() { PartsDeformSweep(); }

void EffRefractShardDraw(const float* pos, float w, float h, int r, int g, int b, int alpha) {
    if (pos == nullptr || EffHostDrawFrameRedirected()) return;
    float rot[4];
    GetCamFaceRot(rot, pos);
    Vu0Matrix m, screen, clip;
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixX(m, m, rot[0]);
    sceVu0RotMatrixY(m, m, rot[1]);
    const float at[4] = {pos[0], pos[1], pos[2], 1.0f};
    sceVu0TransMatrix(m, m, at);
    const GRA3DCAMERA* cam = gra3dGetCamera();
    sceVu0MulMatrix(screen, cam->worldScreen, m);
    sceVu0MulMatrix(clip, cam->worldClip, m);
    // Centre, left, top, right, bottom.
    const float pts[5][4] = {{0, 0, 0, 1}, {-w, 0, 0, 1}, {0, -h, 0, 1}, {w, 0, 0, 1}, {0, h, 0, 1}};
    float x[5], y[5], u[5], v[5];
    for (int i = 0; i < 5; ++i) {
        int32_t out[4];
        CalcPartsDeformXYZ(out, pts[i], screen, clip, nullptr);
        // The limits of the 640 by 448 window: 0x6C00 is 16 * 1728 and 0x9400 is 16 * 2368. A
        // single point on or beyond the edge drops the whole shard.
        if (out[0] < 0x6C01 || out[0] > 0x93FF || out[1] < 0x7201 || out[1] > 0x8DFF) return;
        if (out[2] < 1 || out[2] > 0xFFFFFF) return;
        x[i] = static_cast<float>(out[0]) / 16.0f - 1728.0f;
        y[i] = static_cast<float>(out[1]) / 16.0f - 1824.0f;
        int du = 0, dv = 0;
        // Shifts in sixteenths of a texel. The left and right points move by -1.5 to 2.5 texels in
        // u and 0.5 to 2.5 in v, top and bottom the other way round, and the centre stays. They
        // are drawn anew in each call, so the shard shimmers.
        if (i == 1 || i == 3) {
            du = static_cast<int>(16.0f * (4.0f * PdefRand() - 1.5f));
            dv = static_cast<int>(16.0f * (2.0f * PdefRand() + 0.5f));
        } else if (i == 2 || i == 4) {
            du = static_cast<int>(16.0f * (2.0f * PdefRand() + 0.5f));
            dv = static_cast<int>(16.0f * (4.0f * PdefRand() - 1.5f));
        }
        // Half a texel per pixel, to match the half-size copy: x = 100 gives 800 sixteenths, texel
        // 50.
        int tu = static_cast<int>(8.0f * x[i]) + du, tv = static_cast<int>(8.0f * y[i]) + dv;
        if (tu <= 0) tu = 1;
        if (tv <= 0) tv = 1;
        // Sixteenths of a texel of the 512 x 256 texture.
        u[i] = static_cast<float>(tu) / (16.0f * 512.0f);
        v[i] = static_cast<float>(tv) / (16.0f * 256.0f);
    }
    float tp[24], tuv[24];
    uint8_t col[48];
    int n = 0;
    auto put = [&](int i) {
        tp[2 * n] = x[i], tp[2 * n + 1] = y[i];
        tuv[2 * n] = u[i], tuv[2 * n + 1] = v[i];
        col[4 * n] = static_cast<uint8_t>(r), col[4 * n + 1] = static_cast<uint8_t>(g);
        col[4 * n + 2] = static_cast<uint8_t>(b);
        // Full alpha at the centre and 0 on the rim, so the shard melts into the picture around
        // it.
        col[4 * n + 3] = static_cast<uint8_t>(i == 0 ? alpha : 0);
        ++n;
    };
    // The fan centre, left, top, right, bottom, left.
    static const int kRim[5] = {1, 2, 3, 4, 1};
    // Four triangles make 12 vertices, which fill tp and tuv (24 floats each) and col (48 bytes)
    // exactly.
    for (int t = 0; t < 4; ++t) put(0), put(kRim[t]), put(kRim[t + 1]);
    sceGsTex0 t;
    std::memcpy(&t, &kPdefTexShard, sizeof t);
    Vantor_RendererDrawTexturedTriangles2D(&t, tp, tuv, col, nullptr, n, 1, 1, 0);
}
