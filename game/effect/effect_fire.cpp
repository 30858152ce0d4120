/*
 * Runs fires as a small state machine held in an effect slot and draws them from that same state.
 * The request functions fill a slot through SetEffects; SetFire then advances it, and
 * EffCandleFireDraw reads phase, phase_cnt, in_time and keep_time to choose sizes, alphas and
 * pictures. Outside events change the state only by writing a new phase and its counters, which
 * the next step picks up. The glow and single-flame drawers keep no state and take everything as
 * arguments, so other effects can call them directly.
 */
#include "game/effect/effect_fire.h"

#include <cstring>

#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_data.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_sub.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_graph3d.h"

namespace {

constexpr uint8_t kFireType = 20;
constexpr float kFirePi = 3.14159265f;
constexpr int kInnerFlame = 54, kOuterFlame = 56, kGlow = 70, kGutterBook = 24;

float FireRand() { return GetRandValF(1.0f); }

// Every entry that takes a slot from outside goes through this check, so a null slot or one
// holding another effect type is ignored rather than stepped or drawn with foreign data.
EFFECT_CONT* AsFire(void* slot) {
    auto* s = static_cast<EFFECT_CONT*>(slot);
    return s != nullptr && s->eff_type == kFireType ? s : nullptr;
}

bool IsBlue(const EFFECT_CONT* s) { return s->dat_l == 1; }

// The texture of an effect record in the current colour mode.
uint64_t FireTex(int index) {
    // Each picture has its monochrome twin in the next record: the inner flame is 54 in colour and
    // 55 in monochrome. Base indices therefore have to leave the following record free. An index
    // outside the table gives 0.
    const int i = index + (eff_wrk.monochrome ? 1 : 0);
    return i >= 0 && i < EFFDAT_NUM ? effdat[i].tex0 : 0;
}

void FireGrey(int* rgb) {
    // Integer mean of the three channels, rounded down: the blue flame's 38, 38, 70 becomes 48,
    // 48, 48.
    if (eff_wrk.monochrome) rgb[0] = rgb[1] = rgb[2] = (rgb[0] + rgb[1] + rgb[2]) / 3;
}

// The local corners through a matrix into world points.
void Through(const float (*m)[4], const float (*local)[4], int count, float (*out)[4]) {
    for (int i = 0; i < count; ++i) sceVu0ApplyMatrix(out[i], m, local[i]);
}

// A glow square's frame: turned to face the camera from `pos`.
void GlowFrame(Vu0Matrix m, const float* pos) {
    float pitch = 0.0f, yaw = 0.0f;
    Get2PosRot(gra3dcamGetPosition(), pos, &pitch, &yaw);
    sceVu0UnitMatrix(m);
    // The rotations come before the translation, so the square turns about its own centre. Turning
    // after the move would swing it around the world origin.
    sceVu0RotMatrixX(m, m, pitch);
    sceVu0RotMatrixY(m, m, yaw);
    const float at[4] = {pos[0], pos[1], pos[2], 1.0f};
    sceVu0TransMatrix(m, m, at);
}

// One flame of the fire draw: its factors, alpha and texture record.
struct Flame {
    float w = 1.0f, h = 1.0f;
    int alpha = 128;
    int tex = kInnerFlame;
};

// The flames of the fire's state (one or two).
int Flames(const EFFECT_CONT* s, Flame* out) {
    // Both entries start from the defaults, so a state sets just what differs. FIRE_NEW falls to
    // the default case and shows two flames at scale 1 and alpha 128.
    out[0] = Flame{};
    out[1] = Flame{};
    out[1].tex = kOuterFlame;
    const int counter = static_cast<int>(s->phase_cnt);
    switch (s->phase) {
        case FIRE_FLARE_RISE: {
            const float r1 = FireRand() * 0.8f, r2 = FireRand() * 0.8f;
            // A quarter sine over the six counts of the rise: sn runs from 0 at count 0 to 1 at
            // count 6, taking the width from 1 to 0.9 and the height term from 1 to 10.
            // FIRE_FLARE_HIGH holds those end values and FIRE_FLARE_FALL starts from them, so the
            // width passes through the three states without a jump.
            const float sn = Vu0Sinf(static_cast<float>(counter) / 6.0f * kFirePi / 2.0f);
            out[0].w = out[1].w = 1.0f - 0.1f * sn;
            out[0].h = (r1 + 0.25f) * (9.0f * sn + 1.0f);
            out[1].h = (r2 + 0.25f) + (9.0f * sn + 1.0f);
            return 2;
        }
        case FIRE_FLARE_HIGH: {
            // New random values on each call make the flames' heights jump independently: r + 0.25
            // swings around the height term, and the two flames rarely match.
            const float r1 = FireRand() * 0.8f, r2 = FireRand() * 0.8f;
            out[0].w = out[1].w = 0.9f;
            out[0].h = (r1 + 0.25f) * 10.0f;
            out[1].h = (r2 + 0.25f) * 10.0f;
            return 2;
        }
        case FIRE_FLARE_FALL: {
            const float r1 = FireRand() * 0.8f, r2 = FireRand() * 0.8f;
            // The way back, over eight counts: at count 8 the width is 1 again and the height term
            // has dropped from 10 to 1, ready for the steady table.
            const float sn = Vu0Sinf(static_cast<float>(counter) * 0.125f * kFirePi / 2.0f);
            out[0].w = out[1].w = 0.1f * sn + 0.9f;
            out[0].h = (r1 + 0.25f) * (10.0f - 9.0f * sn);
            out[1].h = (r2 + 0.25f) * (10.0f - 9.0f * sn);
            return 2;
        }
        case FIRE_STEADY:
        case FIRE_RECOVER: {
            const int table = s->phase == FIRE_STEADY ? 0 : 1;
            // The outer flame trails the inner one by five rows, so the two never flicker in step.
            // The first five counts wrap to the table's end: count 2 gives row 147 of the 150
            // steady rows, or row 72 of the 75 recovery rows. The constants 145 and 70 are the row
            // counts less 5 and must change with the tables.
            int b = counter - 5;
            if (b < 0) b = counter + (table == 0 ? 145 : 70);
            out[0].w = CandleFlameScaleWGet(table, counter);
            out[0].h = CandleFlameScaleHGet(table, counter);
            out[1].w = CandleFlameScaleWGet(table, b);
            out[1].h = CandleFlameScaleHGet(table, b);
            const int pulse = static_cast<int>(s->in_time);
            // A triangle wave over the 20 values of in_time: 128 at 0, 96 at 5, 64 at 10, 96 at 15
            // and 121 at 19, then back to 128. Just the outer flame pulses.
            out[1].alpha = pulse < 10 ? 128 - (64 * pulse) / 10 : (64 * (pulse - 10)) / 10 + 64;
            return 2;
        }
        case FIRE_GUTTER: {
            const uint32_t n = s->keep_time > 14 ? 14 : s->keep_time;
            // Steps of two skip the monochrome twins: keep_time 0 shows record 24 and 14 shows
            // record 52. The clamp stops a larger value from running on into the flame records at
            // 54.
            out[0].tex = kGutterBook + 2 * static_cast<int>(n);
            return 1;
        }
        case FIRE_GUTTER_BLUE: out[0].tex = kGutterBook; return 1;
        default: return 2;
    }
}

// Builds and tests the corners of each flame before anything is drawn, so the early return inside
// the loop also holds back the glow. The position is read through the slot's pointer on each draw,
// so a fire follows its owner and the pointed-to data must outlive the slot.
void FireDraw(EFFECT_CONT* s) {
    const float* pos = static_cast<const float*>(s->pnt[0]);
    if (pos == nullptr) return;
    int flame[3], glow[3];
    if (IsBlue(s)) {
        // A blue fire uses these fixed colours and ignores the ones stored in dat_b.
        const int f[3] = {38, 38, 70}, g[3] = {63, 105, 181};
        std::memcpy(flame, f, sizeof flame);
        std::memcpy(glow, g, sizeof glow);
    } else {
        for (int k = 0; k < 3; ++k) flame[k] = s->dat_b[2 + k], glow[k] = s->dat_b[5 + k];
    }
    FireGrey(flame);
    FireGrey(glow);

    Flame flames[2];
    const int count = Flames(s, flames);
    float pitch = 0.0f, yaw = 0.0f;
    Get2PosRot(gra3dcamGetPosition(), pos, &pitch, &yaw);
    float corners[2][4][4];
    for (int i = 0; i < count; ++i) {
        Vu0Matrix m;
        sceVu0UnitMatrix(m);
        m[0][0] = m[2][2] = s->fval[0] * flames[i].w;
        m[1][1] = s->fval[1] * flames[i].h;
        // Half a turn about x stands the quad upright: CandlePolyDat reaches towards positive y,
        // while up in the world is negative y, as the glow's -1.2 below also shows. Only the yaw
        // follows the camera, so a flame stays vertical when seen from above.
        sceVu0RotMatrixX(m, m, kFirePi);
        sceVu0RotMatrixY(m, m, yaw);
        const float at[4] = {pos[0], pos[1], pos[2], 1.0f};
        sceVu0TransMatrix(m, m, at);
        Through(m, CandlePolyDat, 4, corners[i]);
        if (!EffWorldPointsDrawable(corners[i], 4)) return;  // the whole fire or nothing
    }

    // The glow drawers and the quad calls set no blending or depth state themselves, so this has
    // to come first.
    EffFireGsState();
    const float glow_at[4] = {pos[0], pos[1] - 1.2f, pos[2], pos[3]};
    const int glow_alpha = s->tail_b[3];
    if (IsBlue(s))
        EffBlueFireFreaDraw(s->fval[2], s->fval[3], glow_at, -1, glow[0], glow[1], glow[2], glow_alpha);
    else
        EffCandleFreaDraw(s->fval[2], s->fval[3], glow_at, -1, glow[0], glow[1], glow[2], glow_alpha);
    for (int i = 0; i < count; ++i)
        Vantor_Graph3dDrawEffectQuad(corners[i], 4, CandleFlameST, flame[0], flame[1], flame[2], flames[i].alpha,
                                     FireTex(flames[i].tex), 0.0f);
}

}  // namespace

// Nothing is put back afterwards: the registers stay like this until other code sets them. Whoever
// calls the glow or single-flame drawers directly has to set up the state too.
void EffFireGsState() {
    SetGsRegCached(0x48, GS_REG_ALPHA_1, 1);
    SetGsRegCached(0x161, GS_REG_TEX1_1, 1);
    SetGsRegCached(0, GS_REG_CLAMP_1, 1);
    SetGsRegCached(0x5000D, GS_REG_TEST_1, 1);
    // With depth writes off, the overlapping glow and flame quads cannot hide one another,
    // whatever their order.
    SetGsRegCached(0x10A000118ull, GS_REG_ZBUF_1, 1);
}

EFFECT_CONT* EffCandleFireReq(float width, float height, float glow_size, float glow_offset, const float* pos) {
    return SetEffects(20, 2, int(FIRE_STEADY), pos, 128, 128, 128, width, height, 128, 128, 128, glow_size, glow_offset,
                      0);
}

EFFECT_CONT* EffBlueFireReq(float width, float height, float glow_size, float glow_offset, const float* pos) {
    return SetEffects(20, 2, int(FIRE_STEADY), pos, 48, 48, 255, width, height, 48, 48, 255, glow_size, glow_offset, 1);
}

// One size serves as both width and height, and the glow gets no shift towards the camera.
EFFECT_CONT* CallFire2(const float* pos, int r1, int g1, int b1, float size, int r2, int g2, int b2,
                       float glow_size) {
    return SetEffects(20, 2, int(FIRE_STEADY), pos, r1, g1, b1, size, size, r2, g2, b2, glow_size, 0.0f, 0);
}

void SetFire(EFFECT_CONT* slot) {
    EFFECT_CONT* s = AsFire(slot);
    if (s == nullptr) return;
    if ((s->req_flags & EFF_REQ_ONE_FRAME) != 0) {
        ResetEffects(s);
        return;
    }
    SubCandleFlameStep(s);
}

// The counter is raised before the switch, so each limit sees the new value. A flare-up requested
// at count 0 rises through 1 to 6 and changes state on the seventh step; the high part then takes
// four steps and the fall nine.
void SubCandleFlameStep(EFFECT_CONT* s) {
    if (s == nullptr) return;
    // The photo sequence holds every counter; only the drawing goes on.
    if (eff_wrk.photo_seq) return;
    ++s->phase_cnt;
    const float r = FireRand();
    // The glow's alpha is rolled once per step and kept in the slot for FireDraw, so it stands
    // still while the photo sequence holds the step. A random value of 0.5 gives 24 for a blue
    // fire and 9 for a candle.
    s->tail_b[3] = static_cast<uint8_t>(IsBlue(s) ? static_cast<int>(r * 3.0f) + 23 : static_cast<int>(r * 8.0f) + 5);
    const auto pulse = [s] { s->in_time = s->in_time >= 19 ? 0 : s->in_time + 1; };
    switch (s->phase) {
        case FIRE_NEW:
            s->phase = FIRE_STEADY;
            s->phase_cnt = s->in_time = 0;
            break;
        case FIRE_FLARE_RISE:
            if (s->phase_cnt > 6) s->phase = FIRE_FLARE_HIGH, s->phase_cnt = 0;
            break;
        case FIRE_FLARE_HIGH:
            if (s->phase_cnt > 3) s->phase = FIRE_FLARE_FALL, s->phase_cnt = 0;
            break;
        case FIRE_FLARE_FALL:
            if (s->phase_cnt > 8) s->phase = FIRE_STEADY, s->phase_cnt = s->in_time = 0;
            break;
        case FIRE_STEADY:
            // The wrap keeps the count within 0 to 149, one for each row of the steady table.
            if (s->phase_cnt > 149) s->phase_cnt = 0;
            pulse();
            break;
        case FIRE_GUTTER:
        case FIRE_GUTTER_BLUE:
            // Each gutter picture lasts two steps. A candle shows 15 pictures, so it recovers on
            // the 30th step; a blue fire has one and recovers on the second.
            if (s->phase_cnt > 1) {
                s->phase_cnt = 0;
                ++s->keep_time;
            }
            if (s->phase == FIRE_GUTTER ? s->keep_time > 14 : s->keep_time != 0) {
                s->phase = FIRE_RECOVER;
                s->phase_cnt = s->in_time = s->keep_time = 0;
            }
            break;
        case FIRE_RECOVER:
            // in_time is left alone here, so the outer flame's pulse runs on smoothly into the
            // steady state.
            if (s->phase_cnt > 74) s->phase = FIRE_STEADY, s->phase_cnt = 0;
            pulse();
            break;
        default: break;
    }
}

void EffCandleFireDraw(void* slot) {
    EFFECT_CONT* s = AsFire(slot);
    if (s != nullptr && EffectIsDrawOn()) FireDraw(s);
}

// Only a new or steady fire reacts, so a point that stays close cannot restart a running gutter,
// and flare-ups and recoveries finish undisturbed. If it is still close once the fire is steady
// again, the fire gutters anew.
void EffCandleFireNearCheck(EFFECT_CONT* slot, const float* point) {
    EFFECT_CONT* s = AsFire(slot);
    if (s == nullptr || point == nullptr || (s->phase != FIRE_NEW && s->phase != FIRE_STEADY)) return;
    const float* pos = static_cast<const float*>(s->pnt[0]);
    if (pos == nullptr) return;
    // The sphere, about 28.3 units in radius, is centred 20 units below the fire. At the fire's
    // own height 400 of the 800 is already used up, which leaves a reach of 20 units sideways.
    const float dx = pos[0] - point[0], dy = pos[1] - point[1] + 20.0f, dz = pos[2] - point[2];
    if (dx * dx + dy * dy + dz * dz > 800.0f) return;
    s->phase_cnt = s->keep_time = 0;
    s->phase = IsBlue(s) ? FIRE_GUTTER_BLUE : FIRE_GUTTER;
}

// May interrupt a gutter and leave keep_time part-way; EffCandleFireNearCheck clears it when it
// starts the next one.
void EffOthCandleFlameFlareUpReq(void* slot) {
    EFFECT_CONT* s = AsFire(slot);
    if (s == nullptr) return;
    s->in_time = 0;
    s->phase = FIRE_FLARE_RISE;
    s->phase_cnt = 0;
}

// The colour is used as given: FireTex picks the monochrome picture, but greying r, g and b is the
// caller's job, as FireDraw does. The shift scales with the glow: size 2 and offset 3 move the
// square 6 units along its own z axis.
void EffCandleFreaDraw(float size, float offset, const float* pos, int, int r, int g, int b, int alpha) {
    const float e = 4.262784f * size, z = size * offset;
    const float local[4][4] = {{-e, -e, z, 1}, {-e, e, z, 1}, {e, -e, z, 1}, {e, e, z, 1}};
    Vu0Matrix m;
    GlowFrame(m, pos);
    float world[4][4];
    Through(m, local, 4, world);
    if (!EffWorldPointsDrawable(world, 4)) return;
    Vantor_Graph3dDrawEffectQuad(world, 4, CandleFreaST, r, g, b, alpha, FireTex(kGlow), 0.0f);
}

// Cutting the square up lets a glow at the screen's edge lose single cells, where
// EffCandleFreaDraw would drop the whole square. As there, the caller greys the colour.
void EffBlueFireFreaDraw(float size, float offset, const float* pos, int, int r, int g, int b, int alpha) {
    constexpr int kGrid = 8;
    const float e = 4.262784f * size, z = size * offset;
    Vu0Matrix m;
    GlowFrame(m, pos);
    float world[kGrid][kGrid][4];
    bool inside[kGrid][kGrid];
    float st[kGrid];
    // Eight coordinates from 0.002982 to 0.997018, the same range as CandleFreaST, so the cells
    // together show the same picture as one square.
    for (int k = 0; k < kGrid; ++k) st[k] = 0.002982f + static_cast<float>(k) * 0.994036f / 7.0f;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const float local[4] = {-e + static_cast<float>(i) * 2.0f * e / 7.0f,
                                    -e + static_cast<float>(j) * 2.0f * e / 7.0f, z, 1.0f};
            sceVu0ApplyMatrix(world[j][i], m, local);
            // Each corner is tested once here and the result shared by up to four neighbouring
            // cells.
            inside[j][i] = EffWorldPointsDrawable(&world[j][i], 1) != 0;
        }
    const uint64_t tex = FireTex(kGlow);
    for (int j = 0; j + 1 < kGrid; ++j)
        for (int i = 0; i + 1 < kGrid; ++i) {
            if (!inside[j][i] || !inside[j][i + 1] || !inside[j + 1][i] || !inside[j + 1][i + 1]) continue;
            float cell[4][4];
            std::memcpy(cell[0], world[j][i], sizeof cell[0]);
            std::memcpy(cell[1], world[j + 1][i], sizeof cell[1]);
            std::memcpy(cell[2], world[j][i + 1], sizeof cell[2]);
            std::memcpy(cell[3], world[j + 1][i + 1], sizeof cell[3]);
            // The glow's texture runs like CandleFreaST: s with x, t against y.
            const float uv[4][2] = {{st[i], 1.0f - st[j]},
                                    {st[i], 1.0f - st[j + 1]},
                                    {st[i + 1], 1.0f - st[j]},
                                    {st[i + 1], 1.0f - st[j + 1]}};
            Vantor_Graph3dDrawEffectQuad(cell, 4, uv, r, g, b, alpha, tex, 0.0f);
        }
}

void EffCandleFlameOneDraw(float size, const float* pos, int r, int g, int b, int alpha, int index) {
    float pitch = 0.0f, yaw = 0.0f;
    // The yaw comes from the camera's own view direction, not from the flame's position, so all
    // flames drawn in a frame face the same way. The negative height turns the quad upright, in
    // place of FireDraw's half turn about x.
    Get2PosRot(gra3dcamGetPosition(), gra3dcamGetTarget(), &pitch, &yaw);
    const float w = size * CandleFlameScaleWGet(0, index), h = -size * CandleFlameScaleHGet(0, index);
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    m[0][0] = w;
    m[1][1] = h;
    m[2][2] = w;
    sceVu0RotMatrixY(m, m, yaw);
    const float at[4] = {pos[0], pos[1], pos[2], 1.0f};
    sceVu0TransMatrix(m, m, at);
    float world[4][4];
    Through(m, CandlePolyDat, 4, world);
    if (!EffWorldPointsDrawable(world, 4)) return;
    int rgb[3] = {r, g, b};
    FireGrey(rgb);
    Vantor_Graph3dDrawEffectQuad(world, 4, CandleFlameST, rgb[0], rgb[1], rgb[2], alpha, FireTex(kInnerFlame), 0.0f);
}
