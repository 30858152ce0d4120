// Lamp glows, the shock-wave haze and the lens flare.
#include "game/effect/effect_light.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/common/single_link_list.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_data.h"
#include "game/effect/effect_ene_large_hit.h"
#include "game/effect/effect_flash.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_host.h"
#include "game/effect/effect_kind1d.h"
#include "game/effect/effect_preset.h"
#include "game/effect/effect_sub.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/player/player.h"
#include "game/player/plyr_mdl.h"
#include "game/player/plyr_wrk.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_rand.h"
#include "vantor/vantor_renderer.h"

// clang-format off
const EFF_RENZ efrenz[9] = {
    {0, 160, 200, 255, 8, -1.2f, 4.5f},
    {2, 160, 255, 160, 10, -0.7f, 1.5f},
    {2, 200, 160, 255, 14, -0.5f, 2.5f},
    {0, 255, 160, 160, 20, 0.0f, 3.5f},
    {2, 160, 160, 255, 10, 0.2f, 2.0f},
    {2, 160, 160, 255, 14, 0.3f, 1.5f},
    {2, 224, 160, 255, 14, 0.6f, 2.5f},
    {0, 160, 255, 160, 10, 0.9f, 5.0f},
    {0, 160, 200, 255, 8, 1.2f, 8.0f},
};
// clang-format on
float EffRenzFlareFlicker = 0.25f;

namespace {

constexpr float kLightPi = 3.14159265358979f;
constexpr uint64_t kLampRegs[EFF_REG_NUM] = {0x161, 0x48, 0x10A000118ull, 0x5000D, 0, 0};
constexpr uint64_t kGlareRegs[EFF_REG_NUM] = {0x161, 0x44, 0x10A000118ull, 0x5000D, 0, 0};
constexpr uint64_t kHazeSpriteRegs[EFF_REG_NUM] = {0x161, 0x48, 0x10A000118ull, 0x3000D, 0, 0};
constexpr uint32_t kHazePicture = 0x11C1000;
constexpr int kHazeSource = 0x38E0;
constexpr int kHazeBlock = 0x2BC0;
constexpr uint64_t kHazeTex0 = 0x2000000224116BC0ull;
// Wrap limits of the four counters in EFF_LAMP. LampDrawKind1 shapes its picture from the last
// three, and since 45, 143 and 75 share few factors the combined flicker repeats only after 32175
// draws.
constexpr int kLampPeriod[4] = {155, 45, 143, 75};

// The divisor is the largest float below 2^31, so a draw between 0 and 2^31 - 1 comes out at about
// 0 to 1.
float LightRand() { return static_cast<float>(Vantor_Rand()) / 2147483520.0f; }
// A nonzero photo_seq stops the kind 0 glare and the flare flicker from advancing, while both are
// still drawn in their last state.
bool LightFrozen() { return eff_wrk.photo_seq != 0; }

// Rotated about x, then y, to face the camera; at `pos`.
void LightFacing(float (*m)[4], const float* pos, float roll) {
    float pitch = 0.0f, yaw = 0.0f;
    Get2PosRot(gra3dcamGetPosition(), gra3dcamGetTarget(), &pitch, &yaw);
    sceVu0UnitMatrix(m);
    // The roll comes first, while the quad still lies in its own plane, so it spins the picture
    // about the view axis. The translation must stay last, or the rotations would swing the quad
    // around the world origin.
    sceVu0RotMatrixZ(m, m, roll);
    sceVu0RotMatrixX(m, m, pitch);
    sceVu0RotMatrixY(m, m, yaw);
    const float at[4] = {pos[0], pos[1], pos[2], 1.0f};
    sceVu0TransMatrix(m, m, at);
}

void LampDrawKind1(EFF_LAMP& l) {
    // The counters advance once per call, so the flicker speed follows the number of draws and not
    // a clock.
    for (int i = 0; i < 4; ++i)
        if (++l.cyc[i] >= kLampPeriod[i]) l.cyc[i] = 0;
    const int c45 = l.cyc[1], c143 = l.cyc[2], c75 = l.cyc[3];
    // A triangle wave cut to hundredths: the counter at 0 gives 0.59, at 22 the peak of 0.80, and
    // at 44 it is back at 0.59. The large glow's size therefore runs from 2.36 to 3.2.
    const float a = static_cast<float>(static_cast<int>(c45 <= 21 ? 59.0f + 21.0f * c45 / 22.0f
                                                                  : 80.0f - 21.0f * (c45 - 22) / 22.0f)) /
                    100.0f;
    // The same kind of wave for the two alphas: the small glow goes from 32 to 68 at count 71 and
    // back, the large one from 25 to 59 at count 37 and back. Both halves meet at the ends, so the
    // wrap to 0 causes no jump.
    const int small = static_cast<int>(c143 <= 70 ? 32.0f + 36.0f * c143 / 71.0f : 68.0f - 36.0f * (c143 - 71) / 71.0f);
    const int large = static_cast<int>(c75 <= 36 ? 25.0f + 34.0f * c75 / 37.0f : 59.0f - 34.0f * (c75 - 37) / 37.0f);
    const bool dim = EffectNowScreenEffectIs5Or6() != 0;
    const int c6[3] = {dim ? 13 : 54, dim ? 16 : 66, dim ? 90 : 181};
    const int c8[3] = {dim ? 25 : 100, dim ? 30 : 123, dim ? 117 : 234};
    Vu0Matrix m;
    LightFacing(m, l.pos, 0.0f);
    Set3DPosTexure(4.0f * 0.22f, 4.0f * 0.22f, m, kLampRegs, 6, c6[0], c6[1], c6[2], small);
    Set3DPosTexure(4.0f * a, 4.0f * a, m, kLampRegs, 8, c8[0], c8[1], c8[2], large);
}

// Runs a cycle of waiting, fading in and fading out, with k as the brightness from 0 to 1.
// Standing in the player's light cone shortens the cycle, speeds up the spin and adds three
// crossed quads; outside it there are two camera-facing sprites only.
void LampDrawKind0(EFF_LAMP& l) {
    const bool lit = EffPlyrLightConeIn(1200.0f, l.pos) != 0;
    const bool frozen = LightFrozen();
    if (!frozen) {
        // Radians per draw, 5 degrees when lit and about 3.33 otherwise, so a full turn takes 72
        // or 108 draws.
        l.spin += lit ? 0.0872665f : 0.0581776f;
        if (l.spin > kLightPi) l.spin -= 2.0f * kLightPi;
    }
    const float h = lit ? 20.0f : 30.0f, w = lit ? 10.0f : 60.0f;
    float k = 0.0f;
    // Leaves the state once the counter has reached the limit, so a state lasts limit + 1 draws: a
    // lit cycle takes 11 + 21 + 21 = 53 draws and an unlit one 61 + 31 + 31 = 123. When frozen,
    // neither state nor counter moves.
    auto next = [&](float limit, int state) {
        if (frozen) return;
        if (l.cnt >= limit) l.state = state, l.cnt = 0.0f;
        else l.cnt += 1.0f;
    };
    switch (l.state) {
        case 0: k = 0.0f; next(w, 1); break;
        // The clamp matters when the light reaches the lamp in mid-fade and h drops from 30 to 20.
        // A count of 25 would then give k = 1.25; clamped it gives 1, and the next state follows
        // at once.
        case 1: k = std::fmin(l.cnt, h) / h; next(h, 2); break;
        default: k = (h - std::fmin(l.cnt, h)) / h; next(h, 0); break;
    }
    Vu0Matrix m;
    LightFacing(m, l.pos, l.spin);
    if (!lit) {
        Set3DPosTexure(4.7999997f * k, 4.7999997f * k, m, kGlareRegs, 78, 180, 180, 180, 80);
        // The matrix is rebuilt without roll, so this second sprite stays upright while the first
        // one turns. It keeps its size and changes only in alpha, up to 48.
        LightFacing(m, l.pos, 0.0f);
        Set3DPosTexure(2.1599998f, 2.1599998f, m, kGlareRegs, 80, 180, 180, 180, static_cast<int>(48.0f * k));
        return;
    }
    Set3DPosTexure(6.0f * k, 6.0f * k, m, kGlareRegs, 78, 255, 255, 255, 80);
    const int alpha = static_cast<int>(64.0f * k);
    const float at[4] = {l.pos[0], l.pos[1], l.pos[2], 1.0f};
    struct Cross {
        int r, g, b;
    };
    const Cross colours[3] = {{240, 240, 255}, {240, 255, 240}, {255, 240, 240}};
    // These quads do not face the camera. Each is built in world axes, turned by the shared spin
    // about one axis and tilted 45 degrees about another; the order of the two rotations decides
    // which axis it appears to turn about, so it differs on purpose between the three.
    for (int i = 0; i < 3; ++i) {
        sceVu0UnitMatrix(m);
        if (i == 0) sceVu0RotMatrixX(m, m, l.spin), sceVu0RotMatrixY(m, m, kLightPi / 4.0f);
        if (i == 1) sceVu0RotMatrixY(m, m, l.spin), sceVu0RotMatrixZ(m, m, kLightPi / 4.0f);
        if (i == 2) sceVu0RotMatrixX(m, m, kLightPi / 4.0f), sceVu0RotMatrixZ(m, m, l.spin);
        sceVu0TransMatrix(m, m, at);
        Set3DPosTexure(3.12f, 3.12f, m, kGlareRegs, 80, colours[i].r, colours[i].g, colours[i].b, alpha);
    }
}


// The camera's direction as pitch and yaw.
void CameraAngles(float* pitch, float* yaw) {
    *pitch = *yaw = 0.0f;
    Vector2Rot(gra3dcamGetDirection(), pitch, yaw);
}

// The fan of the haze refraction; 0 once the count is past 10.
int HazeRefraction(const float* centre, uint32_t n) {
    // Counts 0 to 10 draw, which makes eleven frames. The 0 returned at count 11 is what tells
    // SetHaze to release the slot.
    if (n > 10) return 0;
    const float t = static_cast<float>(n) / 10.0f;
    // The fan grows from 1.02 to 1.46 times its base size while the centre's alpha falls from 70
    // to 0. At count 5, t is 0.5, the scale 1.24 and the alpha 35. The rim's alpha is 0
    // throughout, so no edge shows.
    const float scale = 1.02f + 0.44f * t;
    const uint8_t in[4] = {255, 255, 255, static_cast<uint8_t>(static_cast<int>(70.0f * (1.0f - t)))};
    const uint8_t out[4] = {255, 255, 255, 0};
    // Brings back the picture that SetHaze stored at count 0, so every frame refracts the same
    // still image. This must come before the packet that samples it.
    LocalCopyBtoLAdrs(1, kHazePicture, kHazeBlock);
    float pitch = 0.0f, yaw = 0.0f;
    CameraAngles(&pitch, &yaw);
    const float at[4] = {centre[0], centre[1], centre[2], 1.0f};
    auto matrix = [&](float (*m)[4], float k) {
        sceVu0UnitMatrix(m);
        for (int i = 0; i < 3; ++i) m[i][i] = k;
        sceVu0RotMatrixX(m, m, pitch);
        sceVu0RotMatrixY(m, m, yaw);
        sceVu0TransMatrix(m, m, at);
    };
    // Two sizes of one fan: base gives the place in the picture each vertex reads from, drawn the
    // larger place where it is shown. The difference between them is the magnifying effect; equal
    // matrices would show the picture unchanged.
    Vu0Matrix base, drawn, screen;
    matrix(base, 2.22f);
    matrix(drawn, 2.22f * scale);
    float v[18][4];
    v[0][0] = v[0][1] = v[0][2] = 0.0f, v[0][3] = 1.0f;
    // Vertex 0 is the centre and 1 to 16 are the rim, 22.5 degrees apart from -pi. Vertex 17 is a
    // byte copy of vertex 1, so the fan closes without a rounding gap.
    for (int i = 0; i < 16; ++i) {
        const float a = 2.0f * kLightPi * static_cast<float>(i) / 16.0f - kLightPi;
        v[i + 1][0] = 10.0f * std::cos(a), v[i + 1][1] = 10.0f * std::sin(a), v[i + 1][2] = 0.0f, v[i + 1][3] = 1.0f;
    }
    std::memcpy(v[17], v[1], sizeof v[17]);
    float left = 0.0f, top = 0.0f, right = 640.0f, bottom = 448.0f;
    Vantor_RendererGetViewBounds(&left, &top, &right, &bottom);
    sceVu0MulMatrix(screen, gra3dGetCamera()->worldScreen, base);
    float stq[18][4];
    for (int i = 0; i < 18; ++i) {
        int p[4];
        sceVu0RotTransPers(p, screen, v[i], 0);
        // The projected values are in sixteenths of a pixel with the screen's corner at 1728,
        // 1824; the half pixel left over aims at pixel centres. A p[0] of 32768 gives 2048 -
        // 1727.5 = 320.5, the middle of a 640 wide view.
        float x = static_cast<float>(p[0]) / 16.0f - 1727.5f, y = static_cast<float>(p[1]) / 16.0f - 1823.5f;
        // Vertices beyond the view read its border pixels instead of whatever lies outside the
        // picture.
        x = x < left ? left : (x > right - 1.0f ? right - 1.0f : x);
        y = y < top ? top : (y > bottom - 1.0f ? bottom - 1.0f : y);
        stq[i][0] = x / 1024.0f, stq[i][1] = y / 512.0f, stq[i][2] = 1.0f, stq[i][3] = 0.0f;
    }
    const GS_REG_SET regs[] = {{0x48, GS_REG_ALPHA_1},
                               {0x161, GS_REG_TEX1_1},
                               {5, GS_REG_CLAMP_1},
                               {0x3000D, GS_REG_TEST_1},
                               {0x10A000118ull, GS_REG_ZBUF_1}};
    SetGsRegsCached(regs, 5, 1);
    EneDmgLargeHitMakePacket(v, 18, drawn, in, out, stq, kHazeTex0);
    if (n == 0 && PlyrIsFirstPersonView(PlyrGetCurWrk())) ScreenFlashReq(48, 4, 240, 240, 240, 1);
    return 1;
}

// The angle between two angles in degrees, 0..180.
float AngleApart(float a, float b) {
    // Takes radians and works in degrees, going the short way round: 350 and 10 differ by 340, so
    // b becomes 370 and the result is 20. The loops move by one turn at a time, so the inputs must
    // be finite and reasonably small.
    a *= 180.0f / kLightPi, b *= 180.0f / kLightPi;
    while (a < 0.0f) a += 360.0f;
    while (b < 0.0f) b += 360.0f;
    while (a - b > 180.0f) b += 360.0f;
    while (b - a > 180.0f) a += 360.0f;
    return std::fabs(a - b);
}

void FlareRegs() {
    const GS_REG_SET regs[] = {{0x48, GS_REG_ALPHA_1},
                               {0x161, GS_REG_TEX1_1},
                               {0, GS_REG_CLAMP_1},
                               {0x5000D, GS_REG_TEST_1},
                               {0x10A000118ull, GS_REG_ZBUF_1}};
    SetGsRegsCached(regs, 5, 1);
}

// The star rays of the glare at a screen point (GS pixels and depth): n
// thin Gouraud spikes 100 pixels long, turned by `angle` degrees.
void SetStarRay(const float* point, int n, float strength, float angle) {
    const GS_REG_SET regs[] = {{0x44, GS_REG_ALPHA_1}, {0x5000D, GS_REG_TEST_1}, {0x10A000118ull, GS_REG_ZBUF_1}};
    SetGsRegsCached(regs, 3, 1);
    const int64_t z = static_cast<int64_t>(16.0f * point[2]);
    // The registers are already changed by the time this returns, so the caller has to set its own
    // again whether or not rays were drawn.
    if (n <= 0 || z < 255 || z >= 0x10000000 || EffHostDrawFrameRedirected()) return;
    const bool mono = eff_wrk.monochrome != 0;
    const uint8_t rgb[3] = {uint8_t(mono ? 218 : 255), uint8_t(mono ? 218 : 192), uint8_t(mono ? 218 : 208)};
    const uint8_t centre = static_cast<uint8_t>(static_cast<int>(28.0f * strength));
    const float x = point[0] - 1728.0f, y = point[1] - 1824.0f;
    const float step = 360.0f / static_cast<float>(n);
    for (int k = 0; static_cast<float>(k) * step < 360.0f; ++k) {
        // Angle 0 points straight up the screen: the tip is at y - 100 and the two sides at x - 4
        // and x + 4. With four rays the others follow at steps of 90 degrees.
        const float a = (angle + static_cast<float>(k) * step) * kLightPi / 180.0f;
        const float c = std::cos(a), sn = std::sin(a);
        // A strip of four: side, centre, tip, other side.
        const float corners[8] = {x - 4.0f * c, y + 4.0f * sn, x, y, x - 100.0f * sn, y - 100.0f * c,
                                  x + 4.0f * c, y - 4.0f * sn};
        // Only the centre vertex has alpha, so each spike fades out towards its tip and both
        // sides.
        uint8_t colours[16];
        for (int v = 0; v < 4; ++v) {
            std::memcpy(&colours[4 * v], rgb, 3);
            colours[4 * v + 3] = v == 1 ? centre : 0;
        }
        Vantor_RendererSetGs2dDepth(static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(point[2]), 0xFFFF)));
        Vantor_RendererDrawSolidQuad(corners, colours);
    }
}

void EffRenzFlareMain(float strength, const float* pos, const float* dir, int rays) {
    float cp = 0.0f, cy = 0.0f;
    CameraAngles(&cp, &cy);
    // Written as a negated range test so that NaN fails it too. It limits the camera angles to
    // five turns either way, which keeps the loops in AngleApart short.
    if (!(cp >= -31.415926f && cp <= 31.415926f)) cp = 0.0f;
    if (!(cy >= -31.415926f && cy <= 31.415926f)) cy = 0.0f;
    const float dp = AngleApart(dir[0], cp), dy = AngleApart(dir[1], cy);
    // Each factor falls linearly from 1 at equal angles to 0 at 60 degrees apart, and they are
    // multiplied: 15 degrees in pitch and 30 in yaw leave 0.75 * 0.5 = 0.375 of the strength.
    const float fx = dp < 60.0f ? (60.0f - dp) / 60.0f : 0.0f;
    const float fy = dy < 60.0f ? (60.0f - dy) / 60.0f : 0.0f;
    float sx = 0.0f, sy = 0.0f;
    WorldToScreenPos(pos, &sx, &sy);
    // The offset from the middle of the screen to the light. Each disc sits at the light plus t
    // times this, so t = 0 is the light, t = -1 the middle of the screen, and t = -1.2 lies past
    // it on the opposite side.
    const float d[2] = {sx - 320.0f, sy - 224.0f};
    const float g = g3dAtan2f(d[0], d[1]) * 180.0f / kLightPi;
    const float at[4] = {pos[0], pos[1], pos[2], 1.0f};
    float pc[4];
    sceVu0ApplyMatrix(pc, gra3dGetCamera()->worldScreen, at);
    if (pc[3] != 0.0f)
        for (int i = 0; i < 3; ++i) pc[i] /= pc[3];
    // The flicker is one global value of about 0.25 to 0.26, redrawn for each flare and shared by
    // them all. When frozen, the last value stays in use.
    if (!LightFrozen()) EffRenzFlareFlicker = 0.25f + 0.00999999f * LightRand();
    const float h = fx * fy * EffRenzFlareFlicker * strength;
    if (h <= 0.0f) return;
    FlareRegs();
    for (int row = 0; row < 9; ++row) {
        const EFF_RENZ& e = efrenz[row];
        const float p[3] = {pc[0] + e.t * d[0], pc[1] + e.t * d[1], pc[2]};
        Vantor_Graph3dBeginWorldAnchor(at, e.t + 1.0f);
        // This row has t = 0, so the extra glare discs and the star rays are centred on the light
        // itself.
        if (row == 3) {
            SetEffSQTex(14, p, 0, 80.0f, 80.0f, 255, 128, 128, static_cast<int>(16.0f * h));
            if (rays > 0) {
                SetStarRay(p, rays, h, -(g + 45.0f));
                // SetStarRay replaces the blend, test and depth registers; without this the discs
                // that follow would be drawn with the ray settings.
                FlareRegs();
            }
            SetEffSQTex(14, p, 0, 24.0f, 24.0f, 255, 192, 208, static_cast<int>(32.0f * h));
            SetEffSQTex(14, p, 0, 12.0f, 12.0f, 255, 192, 208, static_cast<int>(48.0f * h));
        }
        const float size = 10.0f * e.size;
        SetEffSQTex(e.sprite, p, 0, size, size, e.r, e.g, e.b, static_cast<int>(static_cast<float>(e.alpha) * h));
        Vantor_RendererEndAnchor();
    }
}

void EffRenzFlareGhost(float strength, const float* pos, const float* dir) {
    FlareRegs();
    const bool mono = eff_wrk.monochrome != 0;
    const int rgb[3] = {mono ? 181 : 192, mono ? 181 : 176, mono ? 181 : 177};
    const SPRT_DAT* sprite = &effdat[mono ? 73 : 72];
    float u[4];
    float m[4][4];
    sceVu0UnitMatrix(m);
    // EffRenzFlareBeamReach builds its test line from the same rotations with the same negated
    // pitch. Change both together, or the beam would be cut by walls it does not point at.
    sceVu0RotMatrixX(m, m, -dir[0]);
    sceVu0RotMatrixY(m, m, dir[1]);
    const float z[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    sceVu0ApplyMatrix(u, m, z);
    const float reach = EffRenzFlareBeamReach(pos, dir);
    float q[4] = {pos[0], pos[1], pos[2], 1.0f};
    // b is the sprite size, a the alpha before strength and e the distance travelled. Each step is
    // 0.09 of the grown size, so sprites start close together and spread; all 26 steps cover about
    // 13 units.
    float b = 0.29f, a = 18.0f, e = 0.0f;
    for (int i = 0; i < 26; ++i) {
        if (a < 0.0f) break;
        Eff3DFaceSprite(0.0f, b, b, sprite, q, rgb[0], rgb[1], rgb[2], static_cast<int>(strength * a));
        b += 0.389229f;
        const float step = 0.09f * b;
        e += step;
        for (int k = 0; k < 3; ++k) q[k] += step * u[k];
        a -= 0.615385f;
        // Past the reach the alpha also shrinks by 8 percent per sprite. With a reach of 0 this
        // starts at the fourth sprite and the alpha turns negative after the eighteenth, which
        // ends the loop early.
        if (i >= 3 && b + e > reach) a *= 0.919999f;
    }
}

}  // namespace

void EffLampReq(const float* pos, int id, int kind) {
    // Zeroed, so a kind 0 lamp starts out waiting. Ids are not checked for duplicates: a second
    // lamp of the same id is appended, and EffLampDraw reaches it only once the earlier one is
    // gone.
    EFF_LAMP l{};
    if (pos != nullptr) std::memcpy(l.pos, pos, sizeof l.pos);
    l.id = id;
    l.kind = kind;
    SingleLinkListAddEnd(&EffKind1DListA, &l);
}

void EffLampCut(int id) {
    SLL_CELL* cell = EffKind1DListA.head;
    while (cell != nullptr) {
        // The successor is read before the removal, because the cell may not be used afterwards.
        SLL_CELL* next = cell->next;
        const auto* l = static_cast<const EFF_LAMP*>(SingleLinkListCellBodyPtr(cell));
        if (id < 0 || l->id == id) SingleLinkListRemove(&EffKind1DListA, cell);
        cell = next;
    }
}

void EffLampDraw(int id) {
    if (eff_wrk.effects_on == 0 || EffKind1DListA.head == nullptr) return;
    for (SLL_CELL* cell = EffKind1DListA.head; cell != nullptr; cell = cell->next) {
        auto* l = static_cast<EFF_LAMP*>(SingleLinkListCellBodyPtr(cell));
        if (l->id != id) continue;
        if (l->kind == 1) LampDrawKind1(*l);
        else if (l->kind == 0) LampDrawKind0(*l);
        break;
    }
    gra3dSetGsRegisterDefault();
}

void EffPlyrHazeReq() {
    float pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    PlyrGetJointPos(19, pos, nullptr);
    SetEffects(27, EFF_REQ_PERSIST, pos, pos, 1);
}

void SetHaze(EFFECT_CONT* s) {
    if (s == nullptr) return;
    const uint32_t n = s->phase_cnt;
    // Must run before HazeRefraction copies the picture back. The storage is shared by all hazes,
    // so the follow-up requested below replaces the picture for both at its own count 0.
    if (n == 0) LocalCopyLtoBAdrs(1, kHazePicture, kHazeSource);
    const bool first = PlyrIsFirstPersonView(PlyrGetCurWrk());
    float centre[4] = {s->set_pos[0], s->set_pos[1], s->set_pos[2], 1.0f};
    if (first) {
        const float* eye = gra3dcamGetPosition();
        const float* target = gra3dcamGetTarget();
        // In first person the haze is placed just in front of the eye, 3.4 percent of the way to
        // the target.
        for (int i = 0; i < 3; ++i) centre[i] = eye[i] + 0.034f * (target[i] - eye[i]);
        centre[1] -= 3.8f;
    }
    const int more = HazeRefraction(centre, n);
    if (n <= 8) {
        int alpha = 0;
        // The sprite's alpha is 0 at count 0, 8 for counts 1 to 4, then 6, 4, 2 and 0 at count 8,
        // while its size grows from 300 to 900.
        if (n >= 1 && n <= 3) alpha = 8;
        else if (n >= 4) alpha = static_cast<int>(8.0f * (1.0f - 0.25f * static_cast<float>(n - 4)));
        float pitch = 0.0f, yaw = 0.0f;
        CameraAngles(&pitch, &yaw);
        const float second[4] = {s->fval[0], s->fval[1], s->fval[2], 1.0f};
        const float* at = first ? centre : second;
        Vu0Matrix m;
        sceVu0UnitMatrix(m);
        sceVu0RotMatrixX(m, m, pitch);
        sceVu0RotMatrixY(m, m, yaw);
        const float t[4] = {at[0], at[1], at[2], 1.0f};
        sceVu0TransMatrix(m, m, t);
        const float size = 100.0f * (3.0f + 0.75f * static_cast<float>(n));
        Set3DPosTexure(size, size, m, kHazeSpriteRegs, 4, 140, 140, 140, alpha);
    }
    // Requests one follow-up haze at the same two points; phase records that this slot has done
    // so.
    if (s->phase == 0 && n == 1) {
        float second[4] = {s->fval[0], s->fval[1], s->fval[2], 1.0f};
        SetEffects(27, EFF_REQ_PERSIST, s->set_pos, second, 0);
        s->phase = 1;
    }
    if (more) ++s->phase_cnt;
    else ResetEffects(s);
}

float EffHazeLevel(int count) {
    if (count < 0) return 1.0f;
    if (count > 10) return 0.0f;
    return 1.0f - static_cast<float>(count) / 10.0f;
}

float EffRenzFlareBeamReach(const float* pos, const float* dir) {
    constexpr float kShort = 12.519f, kLong = 15.419f;
    MAP_ROOM_DAT* room = MapLoadGetCurRoomAddr();
    void* rcb = room != nullptr ? MapLoadGetRoomData(room, 3) : nullptr;
    if (rcb == nullptr) return kShort;
    const PLYR_WRK* p = PlyrGetCurWrk();
    const int16_t floor = p != nullptr ? p->floor : 0;
    float hit[4];
    float from[4] = {pos[0], pos[1], pos[2], 1.0f};
    if (p != nullptr) {
        float to[4] = {p->pos[0], p->pos[1], p->pos[2], 1.0f};
        // A blocked view from the light to the player yields 0, which makes the beam die away
        // early instead of removing it.
        if (RcbLineHit(rcb, hit, from, to, floor, RCB_HIT, 0) != 0) return 0.0f;
    }
    float m[4][4], u[4];
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixX(m, m, -dir[0]);
    sceVu0RotMatrixY(m, m, dir[1]);
    const float z[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    sceVu0ApplyMatrix(u, m, z);
    float end[4] = {from[0] + kShort * u[0], from[1] + kShort * u[1], from[2] + kShort * u[2], 1.0f};
    if (RcbLineHit(rcb, hit, from, end, floor, RCB_HIT, 0) != 0) return Get2PDist3D(from, hit);
    // With nothing hit the reach is longer than the tested line, so the extra fading in
    // EffRenzFlareGhost starts only at its twentieth sprite.
    return kLong;
}

void (*eff_renz_flare_watch)(float, float, const float*, const float*, int) = nullptr;

void EffRenzFlareDraw(float flare, float beam, const float* pos, const float* dir, int rays) {
    if (pos == nullptr || dir == nullptr) return;
    // Called ahead of the strength tests, so it also sees requests that draw nothing.
    if (eff_renz_flare_watch != nullptr) eff_renz_flare_watch(flare, beam, pos, dir, rays);
    if (flare > 0.0f) EffRenzFlareMain(flare, pos, dir, rays);
    if (beam > 0.0f) EffRenzFlareGhost(beam, pos, dir);
}

void SetRenzFlare(EFFECT_CONT* s) {
    if (s == nullptr) return;
    // The slot keeps pointers to position and direction, and they are read again on each draw.
    // What they point to must outlive the effect, and changes to it move the flare.
    EffRenzFlareDraw(s->fval[0], s->fval[1], static_cast<const float*>(s->pnt[0]), static_cast<const float*>(s->pnt[1]),
                     s->dat_b[2]);
    if ((s->req_flags & EFF_REQ_ONE_FRAME) != 0) ResetEffects(s);
}
