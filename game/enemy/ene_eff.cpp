/*
 * Gives a ghost its visual effects out of a nine-byte effect record and small parameter tables.
 * EneEffInit picks the record, fills the colour and blink values and creates the effects; Deform
 * passes them the addresses of eff_pos and pdeform_rate. EneEffPosUpdate and EneEffAlphaUpdate
 * rewrite those fields during the frame update, and EneEffRelease gives back the deforms and the
 * map effects. Row 0 of the screen and deform tables means no effect, and an index out of range
 * ends there too.
 */
#include "game/enemy/ene_eff.h"
#include "game/effect/effect_kind1d.h"

#include "game/common/utility.h"
#include "game/effect/effect_pdeform.h"
#include "game/effect/effect.h"
#include "game/effect/effect_ene_aura.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/enemy.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/tattoo_event.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"

// Row 2, for example, gives colour 0.5 in r, g and b, alpha row 7, no screen effect, first deform
// row 4 and second deform row 5 + 3 = 8.
const uint8_t ene_eff_dat[ENE_EFF_DAT_NUM][9] = {
    {0, 10, 10, 10, 1, 0, 1, 0, 0}, {1, 3, 3, 3, 0, 0, 0, 0, 0},    {2, 5, 5, 5, 7, 0, 0, 4, 3},
    {3, 0, 0, 0, 7, 0, 0, 3, 1},    {4, 10, 10, 10, 5, 0, 0, 1, 1}, {5, 4, 4, 4, 6, 0, 0, 1, 1},
    {5, 4, 4, 4, 7, 0, 0, 1, 1},
};

const uint8_t ene_alpha_dat[ENE_ALPHA_DAT_NUM][3] = {
    {128, 0, 0}, {92, 36, 3}, {35, 15, 2}, {60, 36, 1}, {70, 20, 2}, {88, 40, 4}, {54, 15, 2},
    {118, 10, 4}, {58, 50, 5}, {75, 25, 3}, {48, 25, 5}, {20, 0, 0}, {0, 0, 0},
};

const ENE_EFF_PRM ene_eff_prm[ENE_EFF_PRM_NUM] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     {8, 0, 40, 80, 63, 58, 50, 0, 80}, {8, 0, 47, 80, 68, 48, 50, 0, 80},
    {8, 0, 55, 80, 68, 87, 50, 0, 80}, {1, 0, 40, 10, 68, 88, 50, 0, 80}, {1, 0, 55, 16, 68, 88, 50, 0, 80},
    {1, 0, 55, 31, 68, 88, 50, 0, 80}, {8, 0, 65, 16, 68, 88, 50, 60, 80}, {8, 0, 65, 16, 68, 88, 50, 30, 80},
    {3, 0, 60, 28, 98, 45, 50, 30, 80},
};

const ENE_DEFORM_DAT ene_deform_dat[ENE_DEFORM_DAT_NUM] = {
    {0, 0, {}, 0.0f, 0.0f},   {19, 42, {}, 0.0f, 0.0f}, {19, 40, {}, 0.0f, 0.0f}, {19, 64, {}, 0.0f, 0.0f},
    {19, 74, {}, 0.0f, 0.0f}, {0, 0, {}, 0.0f, 0.0f},   {24, 25, {}, 1.2f, 0.2f}, {24, 35, {}, 0.2f, 0.3f},
    {24, 30, {}, 1.5f, 0.4f}, {24, 40, {}, 1.5f, 0.4f},
};

namespace {

constexpr int kObjEffTypeA = 31, kObjEffTypeB = 32;

// A table row; indices past the table act as row 0.
int Row(int n, int count) { return n >= 0 && n < count ? n : 0; }

// Creation, rate and release share this test, so cmn and its type must stay unchanged until
// EneEffRelease has run, or the map effects would not be cut.
bool HasObjEffects(const ENE_WRK* w) {
    if (w->cmn == nullptr) return false;
    const int type = EneDatGet<uint16_t>(w->cmn, ENE_DAT_TYPE);
    return type == kObjEffTypeA || type == kObjEffTypeB;
}

void Deform(ENE_WRK* w, int i, int row, float half_w, float half_h) {
    const ENE_DEFORM_DAT& d = ene_deform_dat[row];
    w->pdeform_prm[i] = d.prm;
    w->pdeform_eff[i] = CallPartsDeform5_2(half_w, half_h, d.kind, w->eff_pos, &w->pdeform_rate[i], &d.speed, &d.amp);
}

}  // namespace

void EneEffInit(ENE_WRK* w) {
    const uint8_t* rec = w->cmn;
    if (rec == nullptr) return;
    // Byte 71 names a record of the table; -1, as any index past the table,
    // makes bytes 71 to 79 of the ghost's own record the effect record.
    const int8_t index = static_cast<int8_t>(rec[ENE_DAT_EFF]);
    const uint8_t* e = index >= 0 && index < ENE_EFF_DAT_NUM ? ene_eff_dat[index] : rec + ENE_DAT_EFF;
    // This points into the static table or into the ghost's own record; in the second case it is
    // valid only as long as cmn is.
    w->eff_prm = e;
    for (int k = 0; k < 3; ++k) w->mahi_color[k] = static_cast<float>(e[1 + k]) / 10.0f;
    w->mahi_color[3] = 0.0f;
    const uint8_t* a = ene_alpha_dat[Row(e[4], ENE_ALPHA_DAT_NUM)];
    // Visibility divides blink_prm[0] by 128, so 128 leaves the alpha as it is and 92 scales it to
    // about 0.72.
    w->blink_prm[0] = w->blink_prm[1] = a[0];
    w->blink_prm[2] = a[1];
    w->blink_prm[3] = a[2];
    w->flags |= 1ull << 23;
    w->blink_phase = static_cast<int16_t>(GetRandValF(360.0f));

    const int scr = Row(e[6], ENE_EFF_PRM_NUM);
    if (scr != 0) {
        const ENE_EFF_PRM& p = ene_eff_prm[scr];
        SetEffects(2, EFF_REQ_TIMED, p.pattern, static_cast<float>(p.alpha), static_cast<float>(p.second), p.third,
                   p.fourth, p.in, p.hold, p.out);
    }
    // Must come before Deform, which passes on the address of the rate; the strength is 0 until
    // EneEffAlphaUpdate first computes it.
    for (int i = 0; i < 2; ++i) {
        w->pdeform_rate[i] = 0.0f;
        w->eff_alpha_mul[i] = 1.0f;
    }
    const int w67 = rec[67], h68 = rec[68];
    const int first = Row(e[7], ENE_DEFORM_DAT_NUM);
    if (first != 0) Deform(w, 0, first, static_cast<float>(w67) / 100.0f, static_cast<float>(h68) / 100.0f);
    // The second deform counts from row 5, so bytes 1 to 4 reach rows 6 to 9. It is a tenth
    // smaller, in whole hundredths: 55 becomes 49, passed as 0.49.
    const int second = Row(5 + e[8], ENE_DEFORM_DAT_NUM);
    if (e[8] != 0 && second != 0)
        Deform(w, 1, second, static_cast<float>(w67 * 90 / 100) / 100.0f, static_cast<float>(h68 * 90 / 100) / 100.0f);

    if (HasObjEffects(w)) {
        w->kind1d_eff[0] = EffKind1DReq(w->body_pos, w->rot, &w->alpha_rate, 0, 1);
        w->kind1d_eff[1] = EffKind1DReq(w->body_pos, w->rot, &w->alpha_rate, 1, 0);
        // Only kinds 0 and 1 save and change the tattoo screen effect; EneEffRelease restores it
        // under the same condition.
        if (w->kind < 2) {
            TattooScrEffectSave();
            TattooScrEffectAfter();
        }
    }
}

void EneEffRelease(ENE_WRK* w) {
    for (EFFECT_CONT*& d : w->pdeform_eff) {
        if (d != nullptr) ResetEffects(d);
        d = nullptr;
    }
    if (!HasObjEffects(w)) return;
    EffKind1DCut(w->kind1d_eff[0], 0);
    EffKind1DCut(w->kind1d_eff[1], 1);
    w->kind1d_eff[0] = w->kind1d_eff[1] = nullptr;
    if (w->kind < 2) TattooScrEffectRestore();
}

// Turns an offset of `dist` along z by the pitch and yaw from `from` to the camera, then adds it
// to `from`.
void EnePointTowardCamera(float* out, const float* from, float dist) {
    float r[4] = {};
    GetTrgtRot(from, gra3dcamGetPosition(), r, 3);
    const float toward[4] = {0.0f, 0.0f, dist, 0.0f};
    const float rot[4] = {r[0], r[1], 0.0f, 0.0f};
    float v[4];
    RotVectorZXY(v, toward, rot);
    for (int k = 0; k < 3; ++k) out[k] = from[k] + v[k];
    out[3] = 1.0f;
}

// Runs before Move in the frame update, so it follows the body joint as the previous move left it.
void EneEffPosUpdate(ENE_WRK* w) { EnePointTowardCamera(w->eff_pos, w->body_pos, 13.999999f); }

void EneEffAlphaUpdate(ENE_WRK* w) {
    const PLYR_WRK* P = PlyrGetCurWrk();
    const bool finder = PlyrIsFinderView(P);
    // Ghosts with bit 0x2 show their deforms only in the finder view.
    const bool hidden = (w->dat_flags & 0x2) != 0 && !finder;
    for (int i = 0; i < 2; ++i) {
        if (w->pdeform_eff[i] == nullptr) continue;
        w->pdeform_rate[i] = hidden ? 0.0f : w->eff_alpha_in[i] * w->eff_alpha_mul[i] * w->vis_rate;
    }
}

void EneObjEffSetRate(ENE_WRK* w, float rate) {
    if (w == nullptr || !HasObjEffects(w)) return;
    for (EFFECT_CONT* e : w->kind1d_eff) EffKind1DSetRate(rate, e);
}

// The ghost is read only for n = 255; with another n it may be null.
const ENE_AURA_DAT* EneAuraDatGet(ENE_WRK* w, uint8_t n) {
    if (n == 255) {
        if (w == nullptr || w->cmn == nullptr) return nullptr;
        n = w->cmn[ENE_DAT_AURA];
    }
    return n < ENE_AURA_DAT_NUM ? &ene_aura_dat[n] : nullptr;
}
