// Distances, projection, angles, the hand-light cone, the point judge and
// the spot light.
#include "game/effect/effect_geom.h"

#include <algorithm>
#include <cmath>

#include "game/common/utility.h"
#include "game/player/player.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_wrk.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_renderer.h"

namespace {

// Answers geometric questions for effect code: distances, screen pixels, angles between points,
// and whether or how strongly a point is lit or seen. Most functions work from their arguments
// alone; the projection, camera-facing and visibility ones also read the current camera, and the
// cone check reads the player in ingame_wrk. CheckPointDepth and EffPointIsVisible share
// JudgePoint and differ in the occlusion probes they use. The spot light is the one part with
// state here: EffSpotLightSet fills g_spot, and later EffSpotLightRate calls measure against it.
constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTan40 = 0.8390996f;

float Wrap(float a) { return RotLimitChk(&a); }

// Brought into -pi..pi by as many turns as it takes.
float WrapAll(float a) {
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

}  // namespace

float Get2PLength(const float* a, const float* b) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

float Get2PDist3D(const float* a, const float* b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Get2PDist3D2(const float* a, const float* b) { return Get2PDist3D(a, b); }

void WorldToScreenPos(const float* position, float* out_x, float* out_y) {
    const GRA3DCAMERA* cam = gra3dGetCamera();
    const float in[4] = {position[0], position[1], position[2], 1.0f};
    float v[4] = {in[0], in[1], in[2], 1.0f};
    // Without a camera, v keeps the untransformed point with w = 1, so the divisions below still
    // work. The projected space has its centre at 2048, which the offsets move to pixel (320,
    // 224).
    if (cam != nullptr) sceVu0ApplyMatrix(v, cam->worldScreen, in);
    *out_x = v[0] / v[3] - 2048.0f + 320.0f;
    *out_y = v[1] / v[3] - 2048.0f + 224.0f;
}

void Vector2Rot(const float* d, float* out_pitch, float* out_yaw) {
    if (d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f) {
        *out_pitch = 0.0f;
        *out_yaw = 0.0f;
        return;
    }
    *out_yaw = Wrap(g3dAtan2f(d[0], d[2]));
    *out_pitch = Wrap(g3dAtan2f(std::sqrt(d[0] * d[0] + d[2] * d[2]), d[1]) + kHalfPi);
}

void Get2PosRot(const float* from, const float* to, float* out_pitch, float* out_yaw) {
    const float d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    Vector2Rot(d, out_pitch, out_yaw);
}

void GetTrgtRotType2(const float* from, const float* to, float* out, int flags) {
    if (from[0] == to[0] && from[1] == to[1] && from[2] == to[2]) {
        if (flags & 1) out[0] = 0.0f;
        if (flags & 2) out[1] = 0.0f;
        return;
    }
    // Writes four floats even when one angle is asked for, so out needs room for four. The
    // equal-points exit above touches at most the first two.
    std::fill(out, out + 4, 0.0f);
    const float dx = to[0] - from[0], dy = to[1] - from[1], dz = to[2] - from[2];
    if (flags & 1) out[0] = g3dAtan2f(dy, std::sqrt(dx * dx + dz * dz));
    if (flags & 2) out[1] = g3dAtan2f(dx, dz);
}

void GetTrgtRotType2Neg(const float* from, const float* to, float* out, int flags) {
    std::fill(out, out + 4, 0.0f);
    const float dx = to[0] - from[0], dy = to[1] - from[1], dz = to[2] - from[2];
    if (flags & 1) out[0] = Wrap(g3dAtan2f(-dy, std::sqrt(dx * dx + dz * dz)));
    if (flags & 2) out[1] = Wrap(g3dAtan2f(dx, dz));
}

void GetCamFaceRot(float* out, const float* position) {
    const float* camera = gra3dcamGetPosition();
    // With no camera the eye falls back to the point itself, the difference becomes the null
    // vector and both angles stay 0.
    const float* eye = camera != nullptr ? camera : position;
    const float d[3] = {eye[0] - position[0], eye[1] - position[1], eye[2] - position[2]};
    std::fill(out, out + 4, 0.0f);
    if (d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f) return;
    out[1] = Wrap(g3dAtan2f(d[0], d[2]));
    out[0] = Wrap(g3dAtan2f(std::sqrt(d[0] * d[0] + d[2] * d[2]), d[1]) + kHalfPi);
}

// Both angles are taken against the vertical difference, x against y and z against y, so unlike
// Get2PosRot neither is a yaw about the vertical axis.
void Get2PosRot2(const float* from, const float* to, float* out_x, float* out_y) {
    *out_y = Wrap(g3dAtan2f(to[0] - from[0], to[1] - from[1]));
    *out_x = Wrap(g3dAtan2f(to[2] - from[2], to[1] - from[1]));
}

int CamChangeCheck() { return 0; }

int EffPlyrLightConeCheck(float range, const float* point, float* out_spread, float* out_depth) {
    const PLYR_WRK* p = ingame_wrk.plyr;
    if (p == nullptr || point == nullptr) return 0;
    Vu0Matrix frame, inverse;
    sceVu0UnitMatrix(frame);
    // The libvu0 rotations expect angles within -pi..pi, hence WrapAll, which removes any number
    // of extra turns.
    sceVu0RotMatrixX(frame, frame, WrapAll(p->rot[0]));
    sceVu0RotMatrixY(frame, frame, WrapAll(p->rot[1]));
    const float at[4] = {p->pos[0], p->pos[1], p->pos[2], 1.0f};
    sceVu0TransMatrix(frame, frame, at);
    // Inverting the player's frame brings the point into light space, where the cone test is
    // simple: at depth 100 the sideways distance must stay below 83.9. Spread and depth are
    // written for points outside the cone too, but not when the player or point is missing.
    sceVu0InversMatrix(inverse, frame);
    const float in[4] = {point[0], point[1], point[2], 1.0f};
    float local[4];
    sceVu0ApplyMatrix(local, inverse, in);
    const float lz = local[2];
    const float s = std::sqrt(local[0] * local[0] + local[1] * local[1]);
    if (out_spread != nullptr) *out_spread = s / (kTan40 * lz);
    if (out_depth != nullptr) *out_depth = lz / range;
    return lz > 0.0f && lz < range && s < kTan40 * lz;
}

int EffPlyrLightConeIn(float range, const float* point) {
    return EffPlyrLightConeCheck(range, point, nullptr, nullptr);
}

namespace {

// The probe EffPointIsVisible asks; the blink capture's lists use 0..104.
constexpr int kPointVisibleProbe = 159;

// A point is seen when it projects inside the screen's guard range (GS
// sixteenths) and the renderer does not know it hidden behind drawn geometry.
bool JudgePoint(const GRA3DCAMERA* cam, const float* p, int probe) {
    if (cam == nullptr) return false;
    const float v[4] = {p[0], p[1], p[2], 1.0f};
    int out[4] = {0, 0, 0, 0};
    sceVu0RotTransPers(out, cam->worldScreen, v, 0);
    // In sixteenths, 0x6C00 is 1728 and 0x9400 is 2368, which is 2048 -/+ 320; 0x7200 and 0x8E00
    // are 2048 -/+ 224. The x and y limits are therefore the edges of the 640 x 448 screen.
    const bool on_screen = out[0] >= 0x6C00 && out[0] <= 0x9400 && out[1] >= 0x7200 && out[1] <= 0x8E00 &&
                           out[2] >= 255 && out[2] <= 0xFFFFF;
    // The probe is queried only for points that passed the screen test.
    return on_screen && Vantor_RendererQueryPointOccluded(probe, p) <= 0;
}

}  // namespace

void CheckPointDepth(PP_JUDGE* judge, int first_id) {
    if (judge == nullptr) return;
    const GRA3DCAMERA* cam = gra3dGetCamera();
    const int count = std::min<int>(judge->len, 15);
    // Results past the 15th or past len keep their old values. The list occupies the probes from
    // first_id up to first_id + count - 1.
    for (int i = 0; i < count; ++i) judge->visible[i] = JudgePoint(cam, judge->pos[i], first_id + i) ? 1 : 0;
}

int EffPointIsVisible(const float* point) {
    if (point == nullptr) return 0;
    return JudgePoint(gra3dGetCamera(), point, kPointVisibleProbe) ? 1 : 0;
}

namespace {

struct SpotLight {
    float position[4];
    float direction[4];
    float inner, outer;
    float cos_inner, cos_outer;
};
// Until the first EffSpotLightSet everything is 0, cos_inner included, so the rate comes out as 1.
SpotLight g_spot{};

// Between 0 and a quarter turn the cosine falls as the angle grows, which lets the rate compare
// cosines instead of angles.
float ClampCone(float a) { return std::clamp(a, 0.0f, kHalfPi); }

}  // namespace

void EffSpotLightSet(const float* angles, const float* position, const float* direction) {
    g_spot.inner = ClampCone(angles[0]);
    g_spot.outer = ClampCone(angles[1]);
    g_spot.cos_inner = std::cos(g_spot.inner);
    g_spot.cos_outer = std::cos(g_spot.outer);
    std::copy(position, position + 3, g_spot.position);
    const float len = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                direction[2] * direction[2]);
    for (int i = 0; i < 3; ++i) g_spot.direction[i] = len > 0.0f ? direction[i] / len : 0.0f;
}

float EffSpotLightRate(const float* point) {
    const float d[3] = {point[0] - g_spot.position[0], point[1] - g_spot.position[1],
                        point[2] - g_spot.position[2]};
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len == 0.0f) return 1.0f;
    const float c = (d[0] * g_spot.direction[0] + d[1] * g_spot.direction[1] + d[2] * g_spot.direction[2]) / len;
    // The order of these tests also covers equal cones: one of them returns before the division
    // could meet a zero divisor. With cones of 30 and 60 degrees (cosines 0.866 and 0.5), c =
    // 0.683 gives a rate of 0.5.
    if (c >= g_spot.cos_inner) return 1.0f;
    if (c <= g_spot.cos_outer) return 0.0f;
    return (c - g_spot.cos_outer) / (g_spot.cos_inner - g_spot.cos_outer);
}
