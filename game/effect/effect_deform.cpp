// The screen deform filters.
#include "game/effect/effect_deform.h"

#include <cmath>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_scr.h"
#include "game/graph3d/gs_reg.h"
#include "vantor/renderer/gs_registers.h"
#include "vantor/vantor_renderer.h"

// Draws the picture made so far back over the screen as textured triangles whose corners or
// texture points are displaced. SetDeform takes the kind and strength from the effect slot, and
// SubDeform passes them to that kind's function. Each function computes its points and moves any
// phase it has, and only if something is to be drawn does it capture the frame, set the GS
// registers and draw. Kinds 4-8 keep point tables that are rebuilt when eff_deform[2] is set, so a
// change of kind must set it first. The ripple stands apart, with its own table and phase.
uint8_t eff_deform[4] = {0, 0, 1, 0};
float deform_dw[25][33][6];
float deform0_r, deform3_r, deform4_r, deform5_r, deform6_r;

namespace {

constexpr int kRows = 25, kCols = 33;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kDegree = kPi / 180.0f;
// Distance from the centre to grid point (0, 0), the root of 320.5 squared plus 224.5 squared.
// With this radius the falloff there is 0, so that point does not move.
constexpr float kFirstPointRadius = 391.30615f;
constexpr float kCornerRadius = 390.60977f;
constexpr int kCaptureBlock = 11200;
constexpr uint64_t kHalfWidthCapture = 0x2000000264016bc0ull;     // 320 x 448
constexpr uint64_t kQuarterCapture = 0x2000000224116bc0ull;       // 320 x 224
// The 25 x 33 grid needs all 4608 vertices, the wave grid 2304 and the fan 684. The fill loops do
// not check this limit, so a finer grid must raise it.
constexpr int kMaxVertices = 24 * 32 * 6;

// One point of a drawn grid: texture u, v, two unused floats, the position
// in GS window coordinates, depth and a last float.
struct SCRDEF {
    float u, v, unused0, unused1, x, y, z, w;
};
SCRDEF scrdef5[kRows][kCols], scrdef6[kRows][kCols], scrdef7[kRows][kCols];

// Kind 4's separate texture and position arrays.
float tx[kRows][kCols], ty[kRows][kCols];
float vtw[kRows][kCols][4];

// Kinds 0-2: 17 rows of 25 points, texture u and v, position x and y.
float wave_grid[17][25][4];

// Kind 8: the centre, 228 points round the edge and the closing point.
float deform8_x[230], deform8_y[230];

void DeformRegs(uint64_t tex1) {
    const GS_REG_SET regs[5] = {{0x8000000044ull, GS_REG_ALPHA_1},
                                {tex1, GS_REG_TEX1_1},
                                {0, GS_REG_CLAMP_1},
                                {0x30003, GS_REG_TEST_1},
                                {0x10a000118ull, GS_REG_ZBUF_1}};
    SetGsRegsCached(regs, 5, 1);
}

struct Scratch {
    float pos[kMaxVertices * 2];
    float uv[kMaxVertices * 2];
    uint8_t colour[kMaxVertices * 4];
};
// One static buffer of about 92 KB, kept off the stack and shared by the grid and fan draws. Each
// draw fills it again from vertex 0, so nothing in it lasts beyond the next draw.
Scratch& Buffers() {
    static Scratch s;
    return s;
}

// Two triangles per cell of a rows x cols grid: (r, k), (r + 1, k),
// (r, k + 1) and (r, k + 1), (r + 1, k), (r + 1, k + 1). Point p's fields
// lie at u[p * uv_stride] and so on; positions are moved by (ox, oy).
void GridTriangles(int rows, int cols, uint64_t tex0, const float* u, const float* v, int uv_stride, const float* xy,
                   int xy_stride, float ox, float oy, uint8_t alpha) {
    Scratch& s = Buffers();
    int n = 0;
    auto put = [&](int r, int k) {
        const int p = r * cols + k;
        s.pos[2 * n] = xy[p * xy_stride] + ox;
        s.pos[2 * n + 1] = xy[p * xy_stride + 1] + oy;
        s.uv[2 * n] = u[p * uv_stride];
        s.uv[2 * n + 1] = v[p * uv_stride];
        uint8_t* c = s.colour + 4 * n;
        c[0] = c[1] = c[2] = 128;
        c[3] = alpha;
        ++n;
    };
    for (int r = 0; r + 1 < rows; ++r)
        for (int k = 0; k + 1 < cols; ++k) {
            put(r, k), put(r + 1, k), put(r, k + 1);
            put(r, k + 1), put(r + 1, k), put(r + 1, k + 1);
        }
    sceGsTex0 t;
    std::memcpy(&t, &tex0, sizeof t);
    Vantor_RendererDrawTexturedTriangles2D(&t, s.pos, s.uv, s.colour, nullptr, n, 0, 0, 0);
}

// Fills a polar table for radius R and ring count k.
void PolarFill(float (*table)[kCols][6], float R, float k) {
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kCols; ++j) {
            // Measured from the screen centre less half a pixel: j = 0 to 32 gives X -320.5 to
            // 319.5, i = 0 to 24 gives Y -224.5 to 223.5. SetDeform3 and ShimmerPoints repeat
            // these formulas and must match them, or the stored angle and falloff belong to other
            // points.
            const float X = 20.0f * j - 320.5f, Y = 18.666666f * i - 224.5f;
            const float r = std::sqrt(X * X + Y * Y);
            const float a = g3dAtan2f(X, Y);
            float* e = table[i][j];
            e[DEFORM_ANGLE] = a;
            e[DEFORM_RADIUS] = r;
            // Grows from near 0 at the centre to k * pi at radius R, so k = 2 puts one full sine
            // wave between centre and corner, and k = 12 puts six.
            e[DEFORM_RING] = k * kPi * r / R;
            e[DEFORM_FALLOFF] = (R - r) / R;
            e[DEFORM_SIN] = std::sin(a);
            e[DEFORM_COS] = std::cos(a);
        }
}

// The shared polar table for radius R and ring count k; R = 0 takes the
// radius of the first grid point.
void SetDeformPolarInit(float R, float k) {
    PolarFill(deform_dw, R == 0.0f ? kFirstPointRadius : R, k);
    eff_deform[2] = 0;
}

// The standard texture grid: one texel inside each edge of the capture.
float GridU(int j) { return j == 0 ? 1.0f : j == 32 ? 319.0f : 10.0f * j; }
float GridV(int i) { return i == 0 ? 1.0f : i == 24 ? 447.0f : 448.0f * i / 24.0f; }

void SetDeformGridST(SCRDEF (*grid)[kCols]) {
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kCols; ++j) {
            grid[i][j].u = GridU(j);
            grid[i][j].v = GridV(i);
        }
}

// The phase holds still while photo_seq is non-zero. One subtraction is enough to wrap it, because
// the steps in use, 0.2 and 0.02, are far below a full turn.
void AdvancePhase(float* phase, float step) {
    if (eff_wrk.photo_seq != 0) return;
    *phase += step;
    if (*phase > kTwoPi) *phase -= kTwoPi;
}

bool Draws(uint8_t alpha, float strength) { return alpha != 0 && strength > 0.0f; }

// Must run before the triangles are drawn: they read this copy while the frame itself is being
// drawn over.
void CaptureHalfWidth() { LocalCopyLtoL(3, EffScrDrawnFrameBlock(), kCaptureBlock); }

// Kind 4: rings moving outwards.
void SetDeform3(uint8_t alpha, float strength) {
    if (eff_deform[2]) SetDeformPolarInit(0.0f, 2.0f);
    const float s = strength / 4.0f;
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kCols; ++j) {
            const float* e = deform_dw[i][j];
            const float X = 20.0f * j - 320.5f, Y = 18.666666f * i - 224.5f;
            const float d = e[DEFORM_FALLOFF] * s * Vu0Sinf(e[DEFORM_RING] - deform3_r);
            tx[i][j] = GridU(j);
            ty[i][j] = GridV(i);
            vtw[i][j][0] = X - d * e[DEFORM_COS];
            vtw[i][j][1] = Y + d * e[DEFORM_SIN];
            vtw[i][j][2] = 0.0f;
            vtw[i][j][3] = 1.0f;
        }
    AdvancePhase(&deform3_r, 0.2f);
    if (Draws(alpha, strength)) {
        CaptureHalfWidth();
        DeformRegs(0x161);
        // The points in vtw are centred on 0, hence the offset of 2048; kinds 5-7 add it to each
        // point beforehand and pass 0.
        EffDeformHostGrid(kHalfWidthCapture, &tx[0][0], &ty[0][0], 1, &vtw[0][0][0], 4, 2048.0f, alpha);
    }
}

// The displacement of kinds 5-7 at a grid point; y_sign +1 moves y down
// with the sine (kind 7), -1 up (kinds 5 and 6). Without `jitter` the random
// factor is left out (the ripple).
void ShimmerPoints(SCRDEF (*grid)[kCols], const float (*table)[kCols][6], float phase, float strength, float y_sign,
                   bool jitter) {
    const float s = strength / 4.0f;
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kCols; ++j) {
            const float* e = table[i][j];
            const float X = 20.0f * j - 320.5f, Y = 18.666666f * i - 224.5f;
            // The factor 18 must stay whole: when the phase wraps by 2 pi, or the angle jumps by 2
            // pi at its seam, this sine moves by 18 full turns and shows no break.
            const float d = e[DEFORM_FALLOFF] * s * Vu0Sinf(e[DEFORM_RING] - phase) *
                            Vu0Sinf(18.0f * (phase + e[DEFORM_ANGLE])) * (jitter ? 1.0f + GetRandValF(1.0f) : 1.0f);
            SCRDEF& p = grid[i][j];
            p.x = X - d * e[DEFORM_COS] + 2048.0f;
            p.y = Y + y_sign * d * e[DEFORM_SIN] + 2048.0f;
            p.z = p.w = 0.0f;
        }
}

void SetDeformShimmer(SCRDEF (*grid)[kCols], float phase, float strength, float y_sign) {
    ShimmerPoints(grid, deform_dw, phase, strength, y_sign, true);
}

void ShimmerKind(SCRDEF (*grid)[kCols], float* phase, float k, float y_sign, uint8_t alpha, float strength) {
    if (eff_deform[2]) SetDeformPolarInit(kCornerRadius, k);
    SetDeformGridST(grid);
    SetDeformShimmer(grid, *phase, strength, y_sign);
    AdvancePhase(phase, 0.02f);
    if (Draws(alpha, strength)) {
        CaptureHalfWidth();
        DeformRegs(0x161);
        EffDeformHostGrid(kHalfWidthCapture, &grid[0][0].u, &grid[0][0].v, 8, &grid[0][0].x, 8, 0.0f, alpha);
    }
}

// Kinds 0-2: a wave over a coarser grid whose border stays fixed.
void SetDeform0(int kind, uint8_t alpha, float strength) {
    const float s = strength / 10.0f;
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 24; ++j) {
            float* p = wave_grid[i][j];
            p[0] = j == 0 ? 1.0f : j == 24 ? 319.0f : 320.0f * j / 24.0f;
            p[1] = i == 0 ? 1.0f : i == 16 ? 447.0f : 28.0f * i;
            p[2] = 640.0f * j / 24.0f - 0.5f;
            p[3] = 28.0f * i - 0.5f;
            if (i == 0 || i == 16 || j == 0 || j == 24) continue;
            // Strength 20 gives s = 2. With deform0_r = 40, row 1 takes the sine of 90 degrees, so
            // its inner points move 2 right and 2 down. For kind 2 the vertical shift follows the
            // column instead: column 3 takes 190 degrees and moves about 0.35 up.
            const float row = s * Vu0Sinf((50.0f * i + deform0_r) * kDegree);
            p[2] += row;
            p[3] += kind == 2 ? s * Vu0Sinf((50.0f * j + deform0_r) * kDegree) : row;
        }
    if (eff_wrk.photo_seq == 0) {
        deform0_r += 6.0f;
        if (deform0_r > 360.0f) deform0_r -= 360.0f;
    }
    if (Draws(alpha, strength)) {
        CaptureHalfWidth();
        DeformRegs(0x161);
        GridTriangles(17, 25, kHalfWidthCapture, &wave_grid[0][0][0], &wave_grid[0][0][1], 4, &wave_grid[0][0][2], 4,
                      0.0f, 0.0f, alpha);
    }
    eff_deform[0] = static_cast<uint8_t>(kind);
    // The wave uses neither the polar nor the edge table. It leaves the rebuild flag set, so the
    // next kind that needs a table builds its own.
    eff_deform[2] = eff_deform[3] = 1;
}

// Walks clockwise from the top left: points 1-65 along the top, 66-114 down the right, 115-179
// back along the bottom, 180-228 up the left. Each side stops short of its end corner, which opens
// the next side: n = 66 gives (640, 0).
void BuildEdgeTable() {
    deform8_x[0] = 320.0f, deform8_y[0] = 224.0f;
    for (int n = 1; n <= 228; ++n) {
        float x, y;
        if (n <= 65) {
            x = 640.0f * (n - 1) / 65.0f, y = 0.0f;
        } else if (n <= 114) {
            x = 640.0f, y = 448.0f * (n - 66) / 49.0f;
        } else if (n <= 179) {
            x = 640.0f - 640.0f * (n - 115) / 65.0f, y = 448.0f;
        } else {
            x = 0.0f, y = 448.0f - 448.0f * (n - 180) / 49.0f;
        }
        deform8_x[n] = x, deform8_y[n] = y;
    }
    // Lies on point 1, so the last triangle (0, 228, 229) closes the ring.
    deform8_x[229] = deform8_y[229] = 0.0f;
    eff_deform[2] = 0;
}

// Kind 8: the quarter-size capture as a fan from the still centre to the
// trembling edge.
void SetDeformFanJitter(uint8_t alpha, float strength) {
    if (eff_deform[2]) BuildEdgeTable();
    static float u[230], v[230];
    static uint8_t a[230];
    // The middle of the 320 x 224 capture. Its alpha of 0 makes the trembling copy fade out
    // towards the centre.
    u[0] = 160.0f, v[0] = 112.0f, a[0] = 0;
    for (int n = 1; n <= 228; ++n) {
        // Half the screen position is the texel. A random value of 0.5 gives no shift; at strength
        // 10 a value of 1 shifts u by 3 texels and v by 2.
        float pu = deform8_x[n] / 2.0f + (2.0f * GetRandValF(1.0f) - 1.0f) * 0.3f * strength;
        float pv = deform8_y[n] / 2.0f + (2.0f * GetRandValF(1.0f) - 1.0f) * 0.2f * strength;
        u[n] = std::fmin(std::fmax(pu, 1.0f), 320.0f);
        v[n] = std::fmin(std::fmax(pv, 1.0f), 224.0f);
        a[n] = static_cast<uint8_t>(static_cast<int>((GetRandValF(1.0f) * 0.5f + 0.5f) * alpha));
    }
    u[229] = v[229] = 0.0f;
    a[229] = a[1];
    if (!Draws(alpha, strength)) return;
    LocalCopyLtoL(1, EffScrDrawnFrameBlock(), kCaptureBlock);
    DeformRegs(0x21);
    Scratch& s = Buffers();
    int k = 0;
    for (int n = 1; n <= 228; ++n)
        for (int p : {0, n, n + 1}) {
            s.pos[2 * k] = std::trunc(deform8_x[p]);
            s.pos[2 * k + 1] = std::trunc(deform8_y[p]);
            s.uv[2 * k] = u[p];
            s.uv[2 * k + 1] = v[p];
            uint8_t* c = s.colour + 4 * k;
            c[0] = c[1] = c[2] = 128;
            c[3] = a[p];
            ++k;
        }
    sceGsTex0 t;
    std::memcpy(&t, &kQuarterCapture, sizeof t);
    Vantor_RendererDrawTexturedTriangles2D(&t, s.pos, s.uv, s.colour, nullptr, k, 0, 0, 0);
}

// The ripple's own grid, polar table and phase.
SCRDEF scrdef_ripple[kRows][kCols];
// Kept apart from deform_dw, so the ripple and a deform of kinds 4-7 can run in one frame without
// overwriting each other's table.
float deform_ripple_dw[kRows][kCols][6];
bool ripple_ready = false;
constexpr uint64_t kFullWidthCapture = 0x200000026402abc0ull;  // block 11200 named 640 wide

}  // namespace

float deform_ripple_r;

void SetDeformScrRipple(uint8_t alpha, float strength) {
    if (!ripple_ready) {
        PolarFill(deform_ripple_dw, kCornerRadius, 12.0f);
        ripple_ready = true;
    }
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kCols; ++j) {
            scrdef_ripple[i][j].u = j == 0 ? 1.0f : j == 32 ? 639.0f : 20.0f * j;
            scrdef_ripple[i][j].v = GridV(i);
        }
    ShimmerPoints(scrdef_ripple, deform_ripple_dw, deform_ripple_r, strength, -1.0f, false);
    // Unlike AdvancePhase this does not look at photo_seq, so the ripple moves on while the other
    // phases are held.
    deform_ripple_r += 0.006f;
    if (deform_ripple_r > kTwoPi) deform_ripple_r -= kTwoPi;
    if (Draws(alpha, strength)) {
        DeformRegs(0x161);
        EffDeformHostGrid(kFullWidthCapture, &scrdef_ripple[0][0].u, &scrdef_ripple[0][0].v, 8, &scrdef_ripple[0][0].x,
                          8, 0.0f, alpha);
    }
}

void EffDeformHostGrid(uint64_t tex0, const float* u, const float* v, int uv_stride, const float* xy, int xy_stride,
                       float offset, uint8_t alpha) {
    if (u == nullptr || v == nullptr || xy == nullptr) return;
    // Turns window coordinates into screen coordinates. Both conventions meet here: kind 4 gives
    // -320.5 + 2048 - 1728 = -0.5, and kinds 5-7 pass an undisplaced 1727.5 with offset 0, which
    // also gives -0.5.
    GridTriangles(kRows, kCols, tex0, u, v, uv_stride, xy, xy_stride, offset - 1728.0f, offset - 1824.0f, alpha);
}

void SubDeform(int kind, uint8_t alpha, float strength) {
    switch (kind) {
        case 0: case 1: case 2: SetDeform0(kind, alpha, strength); return;
        // Kind 3 draws nothing but is still recorded below as handled, while an unknown kind
        // leaves eff_deform untouched.
        case 3: break;
        case 4: SetDeform3(alpha, strength); break;
        case 5: ShimmerKind(scrdef5, &deform4_r, 12.0f, -1.0f, alpha, strength); break;
        case 6: ShimmerKind(scrdef6, &deform5_r, 2.0f, -1.0f, alpha, strength); break;
        case 7: ShimmerKind(scrdef7, &deform6_r, 2.0f, 1.0f, alpha, strength); break;
        case 8: SetDeformFanJitter(alpha, strength); break;
        default: return;
    }
    eff_deform[0] = static_cast<uint8_t>(kind);
    eff_deform[3] = 1;
}

void SetDeform(EFFECT_CONT* s) {
    if (s == nullptr) return;
    const int kind = s->dat_b[2];
    // Kinds 4-7 share one polar table with different radii and ring counts. Without this, going
    // from kind 4 to kind 5 would keep k = 2 where 12 is needed.
    if (kind != eff_deform[1]) eff_deform[2] = 1;
    const float full = s->dat_b[3];
    float strength = full;
    if (s->req_flags & EFF_REQ_TIMED) {
        if (s->phase == 3) {
            ResetEffects(s);
            return;
        }
        strength = full * EffScrSineRamp(static_cast<int>(s->phase), static_cast<float>(s->phase_cnt),
                                         static_cast<float>(s->in_time), static_cast<float>(s->out_time));
        EffInKeepOutFlowCtrl(s);
    }
    // Alpha stays at 128, so a timed request fades in and out through the size of the displacement
    // alone.
    SubDeform(kind, 128, strength);
    EffScrFreeOneFrame(s);
}

void CallDeform2(int in, int hold, int out, int kind, int strength) {
    SetEffects(4, EFF_REQ_TIMED, kind, strength, in, hold, out);
}
