// Falling parts.
#include "game/effect/effect_fall_part.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/common/single_link_list.h"
#include "game/effect/effect.h"
#include "game/effect/effect_data.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_kind1d.h"
#include "game/effect/effect_particle.h"
#include "game/effect/effect_sub.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_rand.h"

namespace {

// Runs groups of swaying flakes that live as cells of a shared list. EffFallPartReq fills a group
// and its flake array and appends it, EffKind1DListBExec steps the groups once a call, and
// EffFallPartCut frees array and cell together. In a step a flake above the ground falls, sways
// and tilts, one on the ground fades, and a faded one is made anew by FpNew, so a group goes on
// until it is cut. y grows downwards, so the top lies at the ground's y minus drop.
constexpr float kFpHalfPi = 1.5707963f;
// The length of the hand-light cone a flake is judged against.
constexpr float kFpConeRange = 1200.0f;

float FpR() { return static_cast<float>(Vantor_Rand()) / 2147483520.0f; }

void FpNew(const FALL_PART_GROUP* g, FALL_FLAKE* f) {
    // Clearing also zeroes alpha and both counters, so a reused flake starts invisible and fades
    // in again.
    std::memset(f, 0, sizeof *f);
    f->pos[0] = g->centre[0] + static_cast<int>(FpR() * g->spread - g->spread / 2);
    f->pos[2] = g->centre[2] + static_cast<int>(FpR() * g->spread - g->spread / 2);
    f->pos[1] = g->centre[1] - g->drop;
    f->pos[3] = 1.0f;
    f->target_x = FpR() * 2 * g->sway_range - g->sway_range;
    f->target_z = FpR() * 2 * g->sway_range - g->sway_range;
    f->fall = g->fall_base - (FpR() * 3 + 1) / 500.0f;
    f->r = g->r, f->g = g->g, f->b = g->b;
}

// One sway axis: the step made, with the accumulator and target updated;
// `growing` tells the direction the accumulator went.
float FpSway(float speed, float range, float* acc, float* target, bool* growing) {
    *growing = *acc < *target;
    *acc += *growing ? speed : -speed;
    // v climbs to half the target and comes back down: with target 3 it follows acc up to 1.5,
    // then is 3 - acc. It is taken before a reached target resets acc, so the last step still
    // belongs to the old sweep.
    const float v = std::fabs(*acc) < std::fabs(*target) / 2 ? *acc : *target - *acc;
    if (*growing ? *acc >= *target : *acc <= *target) {
        *acc = 0.0f;
        *target = static_cast<float>(static_cast<int>(FpR() * 2 * range - range));
    }
    return v;
}

void FpTilt(float* tilt, float v, float target, float sign) {
    // Small targets leave the tilt as it was, which also keeps 0 out of the division. Beyond them
    // v peaks near target / 2, a quarter turn: target 3 and v 0.75 give 45 degrees.
    if (target >= -1.0f && target <= 1.0f) return;
    *tilt = v * sign * kFpHalfPi / (target / 2);
}

void FpDraw(const FALL_FLAKE* f) {
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixX(m, m, f->tilt_x);
    sceVu0RotMatrixY(m, m, f->turn_y);
    sceVu0RotMatrixZ(m, m, f->tilt_z);
    sceVu0TransMatrix(m, m, f->pos);
    static const float corners[4][4] = {{-1.2f, -1.2f, 0, 1}, {1.2f, -1.2f, 0, 1}, {-1.2f, 1.2f, 0, 1},
                                        {1.2f, 1.2f, 0, 1}};
    int r = f->r, g = f->g, b = f->b;
    if (!EffPlyrLightConeCheck(kFpConeRange, f->pos, nullptr, nullptr)) r /= 2, g /= 2, b /= 2;
    if (eff_wrk.monochrome) r = g = b = (r + g + b) / 3;
    EffMatSprite(&effdat[12 + (eff_wrk.monochrome ? 1 : 0)], corners, m, r, g, b, f->alpha);
}

}  // namespace

void EffFallPartReq(const float* pos, int id) {
    FALL_PART_GROUP g{};
    g.sway_x = 0.03f;
    g.sway_z = 0.038f;
    g.fall_base = 0.74f;
    g.sway_range = 4.006f;
    for (int k = 0; k < 4; ++k) g.centre[k] = pos[k];
    g.count = g.active = FALL_FLAKES;
    g.interval = g.accum = 17.413f;
    g.ground_frames = 117;
    g.id = id;
    g.drop = 300;
    g.spread = 400;
    g.r = 64, g.g = 85, g.b = 167;
    g.peak = 161;
    g.flakes = static_cast<FALL_FLAKE*>(EFFECT_MALLOC(FALL_FLAKES * static_cast<int>(sizeof(FALL_FLAKE))));
    if (g.flakes == nullptr) return;
    for (int i = 0; i < FALL_FLAKES; ++i) {
        FpNew(&g, &g.flakes[i]);
        // Spreads the first flakes from about 387 to 87 units above the ground, so they do not
        // land together and none starts on it.
        g.flakes[i].pos[1] += static_cast<int>(FpR() * g.drop) - g.ground_frames * g.fall_base;
    }
    if (SingleLinkListAddEnd(&EffKind1DListB, &g) == nullptr) EFFECT_FREE(g.flakes);
}

void EffFallPartCut(int id) {
    SLL_CELL* cell = EffKind1DListB.head;
    while (cell != nullptr) {
        SLL_CELL* next = cell->next;
        auto* g = static_cast<FALL_PART_GROUP*>(SingleLinkListCellBodyPtr(cell));
        if (id < 0 || g->id == id) {
            EFFECT_FREE(g->flakes);
            SingleLinkListRemove(&EffKind1DListB, cell);
        }
        cell = next;
    }
}

void EffFallPartStep(FALL_PART_GROUP* g) {
    // Releases waiting flakes by interval. EffFallPartReq sets active equal to count, so its
    // groups skip this loop.
    while (g->active < g->count) {
        g->accum += 1.0f;
        if (g->accum < g->interval) break;
        g->accum -= g->interval;
        ++g->active;
    }
    EffListRegsSet(0x44, 0x5000D);
    for (int i = 0; i < g->active && i < g->count; ++i) {
        FALL_FLAKE* f = &g->flakes[i];
        if (f->pos[1] >= g->centre[1]) {
            ++f->ground_cnt;
            // Fades over ground_frames: peak 161 at frame 58 of 117 gives 161 - 79 = 82. At the
            // last frame the flake is remade with alpha 0, so its jump to the top does not show.
            f->alpha = static_cast<int16_t>(g->peak - g->peak * f->ground_cnt / g->ground_frames);
            if (f->ground_cnt >= g->ground_frames) FpNew(g, f);
        } else {
            if (f->fade_cnt < 60) f->alpha = static_cast<int16_t>(f->fade_cnt++ * g->peak / 60);
            else f->alpha = g->peak;
            f->pos[1] += f->fall;
            bool grow_x = false, grow_z = false;
            // Kept because FpSway may replace the targets, while the tilt has to be scaled by the
            // target that v was computed from.
            const float tx = f->target_x, tz = f->target_z;
            const float vx = FpSway(g->sway_x, g->sway_range, &f->acc_x, &f->target_x, &grow_x);
            f->pos[0] += vx;
            f->pos[1] += (Vantor_Rand() & 1) ? 0.002f : -0.002f;
            const float vz = FpSway(g->sway_z, g->sway_range, &f->acc_z, &f->target_z, &grow_z);
            f->pos[2] += vz;
            FpTilt(&f->tilt_z, vx, tx, grow_x ? -1.0f : 1.0f);
            FpTilt(&f->tilt_x, vz, tz, grow_z ? 1.0f : -1.0f);
        }
        FpDraw(f);
    }
}

void EffKind1DListBExec() {
    for (SLL_CELL* c = EffKind1DListB.head; c != nullptr; c = c->next)
        EffFallPartStep(static_cast<FALL_PART_GROUP*>(SingleLinkListCellBodyPtr(c)));
}
