/*
 * Draws two camera-facing effects from effect slots and hands out a small table of deform rows. A
 * glow request stores position and strength; its handler then builds a frame turned to the camera,
 * derives four sprites from frame counters kept in the slot and draws them at the current
 * strength. The halo handler reads its position through a pointer in the slot and projects a
 * square to find its size on screen. Both hold their animation during a photo sequence, and both
 * reset a one-frame slot once they have drawn it.
 */
#include "game/effect/effect_kind1e.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/2d/layout_anim.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_fire.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_sub.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_renderer.h"

const EFF_PDEFORM_PRM eff_pdeform_prm[3] = {
    {19, 71, {0.4f, 0.8f}, {0.4f, 0.4f}, {128, 128, 128}},
    {24, 43, {0.4f, 0.8f}, {0.865f, 0.17f}, {130, 145, 155}},
    {23, 55, {0.5f, 1.0f}, {1.0f, 1.0f}, {96, 144, 160}},
};
float eff_kind1e_pos[4];

namespace {

constexpr float kGlowPi = 3.14159265f;
// Shared by all halos: each one drawn rolls it anew, and during a photo sequence they all use the
// last value rolled.
int halo_flicker = 0;

// GlowShape adds offsets that can carry b past pi (b = 3 plus 3.14, say), so the angle is brought
// back into range before the lookup.
float Sin(float a) { return Vu0Sinf(NormalizeAngle(a)); }
float Cos(float a) { return Vu0Cosf(NormalizeAngle(a)); }

// A picture of the language texture pack as a sprite of its texture's size.
SPRT_DAT LangSprite(int index) {
    SPRT_DAT s{};
    // TEX0 holds the width and height as powers of two in bits 26-29 and 30-33: a field of 6 gives
    // 64 texels. The cap of 10 limits a side to 1024.
    s.tex0 = LangTexGetTex0(index);
    s.w = static_cast<uint16_t>(1u << std::min<uint64_t>((s.tex0 >> 26) & 0xF, 10));
    s.h = static_cast<uint16_t>(1u << std::min<uint64_t>((s.tex0 >> 30) & 0xF, 10));
    return s;
}

// The period is in frames and differs per sprite, so the four pulses drift against each other. The
// record must be 2 or 4, the two textures SetEffKind1E sends.
struct GlowSprite {
    float period;
    int record;
    int rgb[3];
};
constexpr GlowSprite kGlowSprites[4] = {
    {157.0f, 2, {128, 128, 128}}, {218.0f, 2, {128, 171, 128}}, {261.0f, 4, {128, 128, 128}}, {274.0f, 4, {128, 128, 128}}};

// Alpha before the strength, orbit offset and size of sprite i at angle b.
void GlowShape(int i, float b, float* alpha, float* ox, float* oy, float* size) {
    switch (i) {
        case 0: {
            *alpha = 6.0f + 4.0f * Sin(b + 0.34f);
            const float l = 0.2f + 0.12f * Sin(b - 0.46f);
            *size = 10.0f * (0.32f + 0.03f * Sin(b + 0.74f));
            *ox = l * Cos(b + 3.14f) - 0.23f;
            *oy = l * Sin(b + 3.14f) + 0.26f;
            break;
        }
        case 1: {
            *alpha = 8.0f + 4.0f * Sin(b - 0.5f);
            const float l = 0.34f + 0.12f * Sin(b - 0.0416f);
            *size = 10.0f * (0.46f + 0.06f * Sin(b - 0.16f));
            // The negated angle makes this sprite circle the opposite way to sprite 0.
            float theta = -(b + 0.2416f);
            RotLimitChk(&theta);
            *ox = l * Cos(theta) - 1.07f;
            *oy = l * Sin(theta) + 0.68f;
            break;
        }
        case 2:
            *alpha = 20.0f + 10.0f * Sin(b - 0.1584f);
            *size = 10.0f * (0.53f + 0.05f * Sin(b + 0.5416f));
            *ox = 0.02f + 0.02f * Sin(b);
            *oy = 1.5f;
            break;
        default:
            *alpha = 24.0f + 10.0f * Sin(b + 1.14f);
            *size = 10.0f * (0.55f + 0.05f * Sin(b + 0.94f));
            *ox = 0.02f + 0.02f * Sin(b);
            *oy = 1.5f;
            break;
    }
}

}  // namespace

EFFECT_CONT* EffKind1EReq(float strength, const float* pos) {
    // There is one shared position, so a new request overwrites that of the one before. Four
    // floats are read from pos.
    std::memcpy(eff_kind1e_pos, pos, sizeof eff_kind1e_pos);
    return SetEffects(30, 2, static_cast<const float*>(eff_kind1e_pos), strength);
}

int EffKind1ESetRate(float strength, EFFECT_CONT* slot) {
    if (slot == nullptr) return 0;
    slot->dat_w_f = strength;
    return 1;
}

int EffKind1ECut(EFFECT_CONT* slot) {
    if (slot == nullptr) return 0;
    EffectRelease(slot);
    return 1;
}

void EffKind1EMatrix(float* centre, float (*rotation)[4], const float* pos) {
    float rot[4];
    GetCamFaceRot(rot, pos);
    sceVu0UnitMatrix(rotation);
    sceVu0RotMatrixX(rotation, rotation, rot[0]);
    sceVu0RotMatrixY(rotation, rotation, rot[1]);
    sceVu0RotMatrixZ(rotation, rotation, rot[2]);
    // The rotation has no translation, so this yields just the turned offset; pos is added
    // afterwards.
    const float ahead[4] = {0.0f, -1.0f, -10.0f, 1.0f};
    sceVu0ApplyMatrix(centre, rotation, ahead);
    for (int k = 0; k < 3; ++k) centre[k] += pos[k];
}

void SetEffKind1E(EFFECT_CONT* slot) {
    if (slot == nullptr) return;
    float centre[4];
    Vu0Matrix rotation;
    EffKind1EMatrix(centre, rotation, slot->set_pos);
    EffFireGsState();
    LangTexSend(2);
    LangTexSend(4);
    const SPRT_DAT records[2] = {LangSprite(2), LangSprite(4)};
    const float k = slot->dat_w_f;
    for (int i = 0; i < 4; ++i) {
        const GlowSprite& g = kGlowSprites[i];
        float& n = slot->fval[i];
        // Maps the counter 0..period to -pi..pi; for sprite 0, n = 78.5 would give b = 0. Both
        // ends give the same phase, so the wrap to 0 shows no jump.
        const float b = 2.0f * kGlowPi * n / g.period - kGlowPi;
        float alpha = 0.0f, ox = 0.0f, oy = 0.0f, size = 0.0f;
        GlowShape(i, b, &alpha, &ox, &oy, &size);
        const float local[4] = {ox, oy, 0.0f, 1.0f};
        float at[4];
        sceVu0ApplyMatrix(at, rotation, local);
        for (int c = 0; c < 3; ++c) at[c] += centre[c];
        at[3] = 1.0f;
        // The last sprite's alpha peaks at 34, so a strength up to 7.5 (34 * 7.5 = 255) fits the
        // byte.
        const int a = static_cast<uint8_t>(static_cast<int>(alpha * k));
        EffCamYawSprite(0.0f, size, size, &records[g.record == 2 ? 0 : 1], at, g.rgb[0], g.rgb[1], g.rgb[2], a);
        if (!eff_wrk.photo_seq) n = n + 1.0f > g.period ? 0.0f : n + 1.0f;
    }
    if ((slot->req_flags & EFF_REQ_ONE_FRAME) != 0) ResetEffects(slot);
}

const EFF_PDEFORM_PRM* EffPDeformPrmGet(int row) { return &eff_pdeform_prm[row >= 0 && row <= 2 ? row : 0]; }

void SetHalo(EFFECT_CONT* slot) {
    if (slot == nullptr) return;
    const float* pos = static_cast<const float*>(slot->pnt[0]);
    if (pos == nullptr) return;
    const float size = slot->dat_f[0];
    float pitch = 0.0f, yaw = 0.0f;
    Vector2Rot(gra3dcamGetDirection(), &pitch, &yaw);
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    // The scale goes in before the rotations and the translation last, so size stretches the
    // square without moving its centre.
    m[0][0] = m[1][1] = m[2][2] = size;
    sceVu0RotMatrixX(m, m, pitch);
    sceVu0RotMatrixY(m, m, yaw);
    const float at[4] = {pos[0], pos[1], pos[2], 1.0f};
    sceVu0TransMatrix(m, m, at);
    const float local[4][4] = {{-4, 4, 0, 1}, {4, 4, 0, 1}, {-4, -4, 0, 1}, {4, -4, 0, 1}};
    float world[4][4];
    for (int i = 0; i < 4; ++i) sceVu0ApplyMatrix(world[i], m, local[i]);
    if (!EffWorldPointsDrawable(world, 4)) return;
    const GRA3DCAMERA* cam = gra3dGetCamera();
    int p0[4], p3[4];
    sceVu0RotTransPers(p0, cam->worldScreen, world[0], 0);
    sceVu0RotTransPers(p3, cam->worldScreen, world[3], 0);
    const int centre[3] = {(p0[0] + p3[0]) / 2, (p0[1] + p3[1]) / 2, (p0[2] + p3[2]) / 2};
    // Screen coordinates carry four fraction bits, hence the 16: corners 1280 apart in x give a
    // half width of 640 and s = 40. The larger axis wins.
    const int s = std::max(std::abs(p3[0] - p0[0]) / 2, std::abs(p3[1] - p0[1]) / 2) / 16;
    if (!eff_wrk.photo_seq) {
        const float r = GetRandValF(1.0f);
        // Bit 0 of dat_b[2] lifts the floor from 0 to 3 and narrows the swing from 9 to 6, for a
        // steadier flicker.
        halo_flicker = (slot->dat_b[2] & 1) != 0 ? static_cast<int>(r * 6.0f + 3.0f) : static_cast<int>(r * 9.0f);
    }
    const int record = 14 + 2 * slot->dat_b[6];
    Vantor_Graph3dBeginWorldAnchor(pos, 1.0f);
    // The wide sprite varies half as much as the narrow one: a flicker of 0 gives 7 and 3, a
    // flicker of 8 gives 11 for both.
    SetEffSQITex(record, centre, 0, 2 * s, 2 * s, slot->dat_b[3], slot->dat_b[4], slot->dat_b[5],
                 halo_flicker / 2 + 7);
    SetEffSQITex(record, centre, 0, s, s, slot->dat_b[3], slot->dat_b[4], slot->dat_b[5], halo_flicker + 3);
    Vantor_RendererEndAnchor();
    if ((slot->req_flags & EFF_REQ_ONE_FRAME) != 0) ResetEffects(slot);
}
