// The 3D debug lines and the developer overlay of the player's light cone.
#include <cmath>
#include <initializer_list>

#include "game/common/utility.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_host.h"
#include "game/player/player.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "ps2/libvu0.h"
#include "vantor/debug/vantor_debug.h"
#include "vantor/vantor_renderer.h"

namespace {

// Bit 16 enables the depth test and bits 17 and 18 select it: 1 passes always, 2 passes when the
// new depth is greater or equal, which on the GS means nearer.
constexpr uint64_t kTestAlways = 0x30003, kTestGreaterEqual = 0x5000D;

// Screen x and y carry four fraction bits, so 768 to 64768 is 48 to 4048 pixels within the GS's
// 4096. A line with either end outside is dropped whole, not clipped.
bool InGuard(const int* v) {
    return v[0] >= 768 && v[0] <= 64768 && v[1] >= 768 && v[1] <= 64768 && v[2] >= 15 && v[2] <= 0xFFFFF;
}

// Must run before EffDrawLine3DSub, which reads the test value back from the register cache to
// choose its depth mode.
void LineState(uint64_t test) {
    SetGsRegCached(0x44, GS_REG_ALPHA_1, 1);
    SetGsRegCached(test, GS_REG_TEST_1, 1);
    SetGsRegCached(0xA000118, GS_REG_ZBUF_1, 1);
}

using LineFn = void (*)(const float*, int, int, int, int, const float*, int, int, int, int);

void Line(LineFn fn, const float* a, const float* b, int r, int g, int bl, int alpha) {
    fn(a, r, g, bl, alpha, b, r, g, bl, alpha);
}

void Box(LineFn fn, const float* lo, const float* hi, int r, int g, int b, int alpha) {
    // Each edge's two corners as bits x, y, z (0 min, 1 max).
    static const int kEdges[12][2] = {{0b000, 0b100}, {0b000, 0b010}, {0b000, 0b001}, {0b101, 0b001},
                                      {0b101, 0b100}, {0b101, 0b111}, {0b110, 0b010}, {0b110, 0b100},
                                      {0b110, 0b111}, {0b011, 0b010}, {0b011, 0b111}, {0b011, 0b001}};
    // Each set bit takes the maximum on its axis: 0b110 is maximum x and y with minimum z. The two
    // ends of an edge differ in exactly one bit.
    auto corner = [&](int bits, float* out) {
        out[0] = (bits & 4) ? hi[0] : lo[0];
        out[1] = (bits & 2) ? hi[1] : lo[1];
        out[2] = (bits & 1) ? hi[2] : lo[2];
        out[3] = 1.0f;
    };
    for (const auto& e : kEdges) {
        float a[4], c[4];
        corner(e[0], a);
        corner(e[1], c);
        Line(fn, a, c, r, g, b, alpha);
    }
}

}  // namespace

void EffDrawLine3DSub(const float* a, int r0, int g0, int b0, int alpha0, const float* b, int r1, int g1, int b1,
                      int alpha1) {
    if (EffHostDrawFrameRedirected()) return;
    const GRA3DCAMERA* cam = gra3dGetCamera();
    if (cam == nullptr) return;
    const float pa[4] = {a[0], a[1], a[2], 1.0f}, pb[4] = {b[0], b[1], b[2], 1.0f};
    int sa[4], sb[4];
    // These integer screen positions serve only the range check; the line itself is drawn from the
    // clip positions below.
    sceVu0RotTransPers(sa, cam->worldScreen, pa, 0);
    sceVu0RotTransPers(sb, cam->worldScreen, pb, 0);
    if (!InGuard(sa) || !InGuard(sb)) return;
    // The renderer takes clip positions.
    float va[4], vb[4];
    sceVu0ApplyMatrix(va, cam->worldClip, pa);
    sceVu0ApplyMatrix(vb, cam->worldClip, pb);
    // Colours and alpha keep only their low byte, so 256 would become 0.
    const uint8_t ca[4] = {uint8_t(r0), uint8_t(g0), uint8_t(b0), uint8_t(alpha0)};
    const uint8_t cb[4] = {uint8_t(r1), uint8_t(g1), uint8_t(b1), uint8_t(alpha1)};
    const uint64_t test = *GetGsRegCached(GS_REG_TEST_1);
    // Depth testing needs bits 16 and 18 together: 0x5000D has both, while 0x30003 lacks bit 18
    // and draws over everything.
    const int depth = (test & 0x10000) && (test & 0x40000) ? 1 : 0;
    Vantor_RendererDrawClipLine(va, vb, ca, cb, depth, 1.0f);
}

void EffDrawLine3D(const float* a, int r0, int g0, int b0, int alpha0, const float* b, int r1, int g1, int b1,
                   int alpha1) {
    LineState(kTestAlways);
    EffDrawLine3DSub(a, r0, g0, b0, alpha0, b, r1, g1, b1, alpha1);
}

void EffDrawLine3DZ(const float* a, int r0, int g0, int b0, int alpha0, const float* b, int r1, int g1, int b1,
                    int alpha1) {
    LineState(kTestGreaterEqual);
    EffDrawLine3DSub(a, r0, g0, b0, alpha0, b, r1, g1, b1, alpha1);
}

void EffDrawBox3D(const float* min, const float* max, int r, int g, int b, int alpha) {
    Box(EffDrawLine3DZ, min, max, r, g, b, alpha);
}

void EffDrawArrow3D(const float* from, const float* to, int r, int g, int b, int alpha) {
    Line(EffDrawLine3D, from, to, r, g, b, alpha);
    // The barbs are a fifth of the shaft's length, pointing back from the tip and turned 30
    // degrees either way about the y axis. On a vertical arrow both fall onto the shaft, because
    // there is no horizontal part to turn.
    const float back[3] = {0.2f * (from[0] - to[0]), 0.2f * (from[1] - to[1]), 0.2f * (from[2] - to[2])};
    for (float turn : {0.5235988f, -0.5235988f}) {
        const float c = std::cos(turn), s = std::sin(turn);
        const float head[4] = {to[0] + back[0] * c + back[2] * s, to[1] + back[1], to[2] - back[0] * s + back[2] * c,
                               1.0f};
        Line(EffDrawLine3D, to, head, r, g, b, alpha);
    }
}

void EffDrawCircleXZ(float radius, const float* centre, int r, int g, int b, int alpha, int spokes, int count) {
    // Also keeps the angle below from dividing by zero.
    if (count < 1) return;
    float prev[4] = {};
    // Runs to count inclusive so that the last segment closes the ring; the first pass only sets
    // the starting point. A count of 32 gives steps of 11.25 degrees.
    for (int k = 0; k <= count; ++k) {
        const float t = 6.2831855f * static_cast<float>(k) / static_cast<float>(count);
        const float p[4] = {centre[0] + radius * std::cos(t), centre[1], centre[2] + radius * std::sin(t), 1.0f};
        if (k > 0) Line(EffDrawLine3D, prev, p, r, g, b, alpha);
        if (spokes != 0) Line(EffDrawLine3D, centre, p, r, g, b, alpha);
        for (int i = 0; i < 4; ++i) prev[i] = p[i];
    }
}

// Draws nothing unless the debug switch is on and a player exists. The shapes use the line
// function without depth testing, so walls do not hide them.
void Vantor_EffDebugOverlay() {
    const PLYR_WRK* p = ingame_wrk.plyr;
    if (!Vantor_DebugLightConeEnabled() || p == nullptr) return;
    const float* pos = p->pos;
    Vu0Matrix frame;
    sceVu0UnitMatrix(frame);
    // Pitch, then yaw, then translation: the cone tilts in the player's own frame, turns to the
    // heading and is moved to the player last.
    sceVu0RotMatrixX(frame, frame, NormalizeAngle(p->rot[0]));
    sceVu0RotMatrixY(frame, frame, NormalizeAngle(p->rot[1]));
    const float at[4] = {pos[0], pos[1], pos[2], 1.0f};
    sceVu0TransMatrix(frame, frame, at);
    float rim[25][4];
    for (int k = 0; k <= 24; ++k) {
        const float t = 6.2831855f * static_cast<float>(k) / 24.0f;
        // A radius of 1006.9 at a distance of 1200 makes a half angle of 40 degrees.
        const float local[4] = {1006.9195f * std::cos(t), 1006.9195f * std::sin(t), 1200.0f, 1.0f};
        sceVu0ApplyMatrix(rim[k], frame, local);
    }
    Line(EffDrawLine3D, at, rim[0], 64, 128, 255, 128);
    for (int k = 0; k < 24; ++k) Line(EffDrawLine3D, rim[k], rim[k + 1], 64, 128, 255, 128);
    // Every sixth rim point is a quarter turn, which gives the cone its four side lines.
    for (int k = 0; k <= 24; k += 6) Line(EffDrawLine3D, at, rim[k], 64, 128, 255, 128);
    EffDrawCircleXZ(1200.0f, at, 255, 255, 32, 128, 0, 32);
    // The box is 10 units wide and reaches 18 units towards smaller y from the player's position.
    const float lo[4] = {pos[0] - 5, pos[1] - 18, pos[2] - 5, 1}, hi[4] = {pos[0] + 5, pos[1], pos[2] + 5, 1};
    Box(EffDrawLine3D, lo, hi, 32, 255, 32, 128);
    // Uses the yaw alone, so the arrow stays level even when the cone is pitched; yaw 0 points
    // along +z.
    const float tip[4] = {pos[0] + 30.0f * std::sin(p->rot[1]), pos[1], pos[2] + 30.0f * std::cos(p->rot[1]), 1};
    EffDrawArrow3D(at, tip, 255, 64, 64, 128);
}
