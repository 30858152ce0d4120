/*
 * Launches, steers, fades and recycles the parts ghosts send at the player, all held in the shared
 * table fly_wrk. FlyAct reserves slots for a ghost and EneFlyModelInitWait polls until their
 * models are loaded. EneFlyActByKind picks a start point and goes through EneFlyAct to SetFlyOne,
 * which sets a part flying. FlyRule then ages, moves and hit-tests the flying parts. FADE makes it
 * lower alpha until ERASE is set, and ERASE ends the flight while the slot stays reserved for its
 * ghost. EneFlyAnmctrlRelease gives the slots back.
 */
#include "game/enemy/fly_ctrl.h"
#include "game/effect/effect_kind1d.h"

#include <cmath>
#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/effect/effect_torch.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/enemy.h"
#include "game/graph3d/char_draw.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/map/MapDraw.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_gauge.h"
#include "game/player/plyr_sight.h"
#include "game/player/plyr_wrk.h"
#include "game/player/unit_ctl.h"
#include "game/system/sys_wrk.h"
#include "ps2/libvu0.h"

FLY_MDL_WRK fly_wrk[FLY_WRK_MAX];

// The index is the part kind that ghost records hold and launches pass. The life column is a
// minimum: SetFlyOne adds a random share, so 120 gives from 120 up to about 240 frames.
const FLY_DAT fly_dat[FLY_KIND_NUM] = {
    {0, 64, 0, 500, 0, 4, 120, 0, -1},
    {0, 64, 1, 500, 0, 4, 120, 1, 0},
    {0, 64, 1, 1500, 0, 4, 180, 2, 1},
    {FLY_ATTR_NO_PHOTO | FLY_ATTR_YAW_AT_ONCE | FLY_ATTR_LAND, 64, FLY_KIND_EFFECT | 2, 1500, 0, 12, 180, 3, -1},
};

namespace {

constexpr FLY_KEY fly_mv_key0[] = {{100.0f, 2.4f, 0.4f}, {150.0f, 6.4f, 0.8f}};
// The speed of 0 at frame 20 sets FLY_FLG_STOPPED, so parts on this curve halt there until FlyRule
// lets them go.
constexpr FLY_KEYI fly_mv_key1[] = {{0, 0.5f, 8.0f}, {20, 0.0f, 2.0f}, {30, 0.1f, 2.0f}, {60, 2.0f, 1.0f}};
constexpr FLY_KEY fly_mv_key2[] = {{140.0f, 1.0f, 3.0f}, {70.0f, 1.8f, 1.4f}};
constexpr FLY_KEYI fly_mv_key3[] = {{0, 0.6f, 0.0f}, {30, 1.2f, 1.0f}, {60, 1.2f, 1.0f}};
constexpr FLY_KEYI fly_wob_key0[] = {{30, 4.0f, 3.0f}, {60, 0.0f, 0.0f}};
constexpr FLY_KEYI fly_wob_key1[] = {{0, 2.0f, 3.0f}, {30, 0.0f, 2.0f}, {60, 3.0f, 1.0f}};

}  // namespace

const FLY_CURVE fly_mv_curve[4] = {{0, fly_mv_key0, 2}, {1, fly_mv_key1, 4}, {0, fly_mv_key2, 2}, {1, fly_mv_key3, 3}};
const FLY_CURVE fly_wob_curve[2] = {{0, fly_wob_key0, 2}, {0, fly_wob_key1, 3}};

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;
constexpr int kPartsPerKind = 5;

FlyModelMaker fly_model_maker = nullptr;

int Rnd(int n) { return GetRandValIByF(n); }
float Sign() { return Rnd(2) != 0 ? -1.0f : 1.0f; }

bool IsEffect(const FLY_MDL_WRK& p) { return (p.kind & FLY_KIND_EFFECT) != 0; }
int EffectKind(const FLY_MDL_WRK& p) { return static_cast<int>(p.kind & 0x7FFF); }
bool IsTorch(const FLY_MDL_WRK& p) { return IsEffect(p) && EffectKind(p) < 2; }

int16_t RecordKind(const ENE_WRK* e, int k) { return EneDatGet<int16_t>(e->dat, ENE_DAT_FLY + 2 * k); }

// Chooses the release call by p.kind, so it has to run before the slot is cleared.
void FreeEffect(FLY_MDL_WRK& p) {
    if (p.eff == nullptr) return;
    if (IsTorch(p)) EffectResetTorch2(p.eff);
    else EffKind1DCut(p.eff, 0);
    p.eff = nullptr;
}

// Frees a part slot with its model or effect.
void FreePart(FLY_MDL_WRK& p) {
    FreeEffect(p);
    if (p.mdl != nullptr) {
        // The part leaves the draw list before its model is deleted, since FlyDraw reaches the
        // model through p.mdl.
        CharDrawDelete(&p);
        delete p.mdl;
    }
    // This also clears FLY_FLG_RESERVED, which lets FlyAct hand the slot out again.
    p = FLY_MDL_WRK{};
}

float Dist2D(const float* a, const float* b) { return GetLength2D(a[0] - b[0], a[2] - b[2]); }

// from + (v turned by pitch about X, then yaw about Y).
void Ahead(float* out, const float* from, float pitch, float yaw, const float* v) {
    const float rot[4] = {pitch, yaw, 0.0f, 0.0f};
    float t[4];
    RotVectorZXY(t, v, rot);
    for (int k = 0; k < 3; ++k) out[k] = from[k] + t[k];
    out[3] = 1.0f;
}

// cur turned towards want by at most turn.
float Approach(float cur, float want, float turn) {
    // The wrapped difference makes the turn go the shorter way round: from 170 to -170 degrees the
    // raw difference is -340, the wrapped one 20.
    float d = want - cur;
    RotLimitChk(&d);
    if (std::fabs(d) <= turn) return want;
    float r = cur + (d > 0.0f ? turn : -turn);
    RotLimitChk(&r);
    return r;
}

// The lookup over keys running up or down: ends hold, inside intervals
// interpolate (lower key inclusive), an interval of two equal keys at x
// gives their mean; otherwise the results stay.
template <class Key, class X>
void CurveGet(X x, float* r1, float* r2, const Key* keys, int count) {
    if (count <= 0) return;
    const Key& first = keys[0];
    const Key& last = keys[count - 1];
    // fly_mv_key2 runs down from 140 to 70, so a distance of 150 lies before its start and gets
    // the first key's results.
    const bool up = last.key >= first.key;
    auto set = [&](const Key& k) { *r1 = k.r1, *r2 = k.r2; };
    if (up ? x < first.key : x > first.key) return set(first);
    if (up ? x > last.key : x < last.key) return set(last);
    for (int i = 0; i + 1 < count; ++i) {
        const Key& a = keys[i];
        const Key& b = keys[i + 1];
        if (a.key == b.key) {
            if (x == a.key) {
                *r1 = (a.r1 + b.r1) * 0.5f, *r2 = (a.r2 + b.r2) * 0.5f;
                return;
            }
            continue;
        }
        // An interval leaves out its far key, so a shared key belongs to the next interval, and
        // the last key needs its own check after the loop.
        const bool inside = a.key < b.key ? (x >= a.key && x < b.key) : (x <= a.key && x > b.key);
        if (!inside) continue;
        // Distance 125 on fly_mv_key0 gives t = 25 / 50 = 0.5, hence speed 4.4 and turn 0.6.
        // Without the casts, integer keys would divide to 0.
        const float t = static_cast<float>(x - a.key) / static_cast<float>(b.key - a.key);
        *r1 = a.r1 + (b.r1 - a.r1) * t;
        *r2 = a.r2 + (b.r2 - a.r2) * t;
        return;
    }
    if (x == last.key) set(last);
}

// Only marks the part. FlyRule does the fading, so marking a part that already fades changes
// nothing.
void StartFade(FLY_MDL_WRK& p) { p.flags |= FLY_FLG_FADE; }

// The slot the part kind's five parts take from the ghost's list, or -1.
int KindIndex(const ENE_WRK* e, int kind) {
    for (int k = 0; k < 3; ++k)
        if (RecordKind(e, k) == kind) return k;
    return -1;
}

// Takes one step of flight: the curve gives speed and turn limit, the heading is swung towards the
// target within that limit, and the part moves along it. pos holds the true path, while disp_pos
// adds the wobble and is what gets drawn, photographed and hit-tested.
void Move(FLY_MDL_WRK& p) {
    const FLY_DAT* d = p.dat;
    if (d->mv_curve < 0 || d->mv_curve >= 4) {
        p.flags |= FLY_FLG_STOPPED;
        return;
    }
    const FLY_CURVE& c = fly_mv_curve[d->mv_curve];
    float speed = 0.0f, turn = 0.0f;
    if (c.type == 0) {
        CurveGet(Dist2D(p.pos, p.tgt), &speed, &turn, static_cast<const FLY_KEY*>(c.keys), c.count);
    } else {
        // The counter runs on while a part is stopped, so a released part continues at the speed
        // the curve has reached by then.
        FLY_KEYI k{p.mv_cnt++, 0.0f, 0.0f};
        FlyCurveGetI(&k, static_cast<const FLY_KEYI*>(c.keys), c.count);
        speed = k.r1, turn = k.r2;
    }
    turn *= kDeg;
    speed *= PlyrGaugeDmgRate(GetAlbumSaveDisp());
    // Tested after the scaling, so a rate of 0 stops the part as well as a curve speed of 0.
    if (speed == 0.0f) p.flags |= FLY_FLG_STOPPED;
    // Once turn_cnt has run out the part no longer steers and keeps its course, apart from the yaw
    // under FLY_ATTR_YAW_AT_ONCE.
    if (p.turn_cnt == 0) turn = 0.0f;
    else --p.turn_cnt;

    const float* tgt = p.set_tgt_on ? p.set_tgt : FlyAimPoint(p.plyr);
    // Without an aim point the last target stays in force.
    if (tgt != nullptr) std::memcpy(p.tgt, tgt, sizeof p.tgt);
    GetTrgtRot(p.pos, p.tgt, p.tgt_rot, 3);
    // The heading is rebuilt from the last two positions, so they must differ; SetFlyOne starts
    // them 10 units apart. A stopped part changes neither and so keeps its heading.
    GetTrgtRot(p.pos_old, p.pos, p.rot, 3);
    const float pitch = Approach(p.rot[0], p.tgt_rot[0], turn);
    float yaw = (d->attr & FLY_ATTR_YAW_AT_ONCE) ? p.tgt_rot[1] : Approach(p.rot[1], p.tgt_rot[1], turn);
    RotLimitChk(&yaw);

    const float step[4] = {0.0f, 0.0f, speed, 0.0f};
    float next[4];
    Ahead(next, p.pos, pitch, yaw, step);
    if (d->wob_curve >= 0 && d->wob_curve < 2) {
        const FLY_CURVE& wc = fly_wob_curve[d->wob_curve];
        FLY_KEYI k{p.wob_cnt++, 0.0f, 0.0f};
        FlyCurveGetI(&k, static_cast<const FLY_KEYI*>(wc.keys), wc.count);
        const float t = static_cast<float>(p.wob_ang) / 100.0f * kDeg;
        // The height swings at twice the sideways rate, which draws a figure of eight. An
        // amplitude of 4 reaches 8 units to each side and 4 up or down. The offset never goes back
        // into pos, so the steering is not disturbed.
        const float wob[4] = {2.0f * k.r1 * Vu0Sinf(t), k.r1 * Vu0Sinf(2.0f * t), speed, 0.0f};
        // The angle counts hundredths of a degree: a rate of 3 adds 300, and 36000 is a full turn.
        p.wob_ang = (p.wob_ang + static_cast<int>(k.r2 * 100.0f)) % 36000;
        Ahead(p.disp_pos, p.pos, pitch, yaw, wob);
    } else {
        std::memcpy(p.disp_pos, next, sizeof next);
    }
    // Landing needs a fixed target. Within 1 unit of its height the part takes that height and
    // FlyRule stops moving it, though it still ages and can still hit the player.
    if (p.set_tgt_on && (d->attr & FLY_ATTR_LAND) && std::fabs(next[1] - p.set_tgt[1]) <= 1.0f) {
        p.flags |= FLY_FLG_LANDED;
        next[1] = p.set_tgt[1];
    }
    if (!(p.flags & FLY_FLG_STOPPED)) {
        std::memcpy(p.pos_old, p.pos, sizeof p.pos);
        std::memcpy(p.pos, next, sizeof p.pos);
    }
}

// Tests a box around the aim point, uses the part up on contact and puts the player into the hit
// reaction.
void Hit(FLY_MDL_WRK& p, PLYR_WRK* P) {
    const float* aim = FlyAimPoint(P);
    if (aim == nullptr) return;
    const float R = static_cast<float>(p.dat->range);
    // The reach is longer on the side where the part's y is the larger: a range of 4 becomes 28
    // there and stays 4 on the other side.
    const float Ry = p.disp_pos[1] >= aim[1] ? R + 24.0f : R;
    if (std::fabs(p.disp_pos[0] - aim[0]) > R || std::fabs(p.disp_pos[2] - aim[2]) > R ||
        std::fabs(p.disp_pos[1] - aim[1]) > Ry)
        return;
    p.flags |= FLY_FLG_ERASE;
    // The part is already marked for erasing, so touching a player who is still waiting costs the
    // part but adds no damage.
    if (P->ene_wait != 0) return;
    PlyrFinderModeCancel();
    P->hold_kind = 12;
    P->status_time = 0.0f;
    P->attack_kind = 8;
    P->hit_damage += p.dat->damage;
    // The damage is booked by now; at a door only the motion and the mode change are left out.
    if (P->mode == PLYR_MODE_DOOR) return;
    int motion;
    if (!IsEffect(p)) {
        // A model part flying within 90 degrees of the player's own heading came from behind and
        // gives motion 108; one flying against it gives 107.
        float rel = p.rot[1] - P->rot[1];
        RotLimitChk(&rel);
        motion = std::fabs(rel) < kPi / 2.0f ? 108 : 107;
    } else {
        // An effect is judged by the direction in which it lies from the player, not by its
        // heading.
        float r[4] = {};
        GetTrgtRot(P->pos, p.disp_pos, r, 2);
        float rel = r[1] - P->rot[1];
        RotLimitChk(&rel);
        motion = ConvertRot2Dir(rel, 2) != 0 ? 108 : 107;
    }
    SetPlyrAnime(motion, 1, 255, 255, 0, 0.0f);
    P->flags &= ~uint64_t{0xF};
    PlyrSetMode(2, nullptr);
    // Written again after PlyrSetMode, so these values stand whatever the mode change did to them.
    P->attack_kind = 8;
    P->hold_kind = 12;
    PlyrSetEneWait(P, 120);
    if (p.dat->status != 0) {
        P->status = static_cast<int16_t>(p.dat->status);
        P->status_time = (GetPALMode() ? 200.0f : 240.0f) / GetFrameTimeScale();
    }
}

}  // namespace

void FlyModelMakerSet(FlyModelMaker maker) { fly_model_maker = maker; }

// Gives null for a null player, which is why callers test the result.
const float* FlyAimPoint(const PLYR_WRK* plyr) { return plyr != nullptr ? plyr->joint1_pos : nullptr; }

void FlyCurveGetI(FLY_KEYI* out, const FLY_KEYI* keys, int count) { CurveGet(out->key, &out->r1, &out->r2, keys, count); }

void FlyCurveGetF(FLY_KEY* out, const FLY_KEY* keys, int count) { CurveGet(out->key, &out->r1, &out->r2, keys, count); }

// Fills ene->fly in blocks of five by the kind's position in the record: the third part of the
// second kind sits at 1 * 5 + 2 = 7. EneFlyAct relies on this layout. Entries are overwritten
// without being freed, so parts from an earlier call have to be released first.
void FlyAct(ENE_WRK* ene) {
    if (ene == nullptr || ene->kind == 2 || ene->dat == nullptr) return;
    for (int k = 0; k < 3; ++k) {
        const int16_t kind = RecordKind(ene, k);
        // Part kinds past the table are skipped, as launches skip them.
        if (kind < 0 || kind >= FLY_KIND_NUM) continue;
        for (int n = 0; n < kPartsPerKind; ++n) {
            FLY_MDL_WRK* p = nullptr;
            for (FLY_MDL_WRK& s : fly_wrk) {
                if (!(s.flags & FLY_FLG_RESERVED)) {
                    p = &s;
                    break;
                }
            }
            // A full table ends the reservation; the ghost keeps the parts it has so far.
            if (p == nullptr) return;
            FreePart(*p);
            p->ene = ene;
            p->dat = &fly_dat[kind];
            p->kind = fly_dat[kind].kind;
            p->mdl_step = 0;
            ene->fly[k * kPartsPerKind + n] = p;
            // An effect is not created until EneFlyAct launches the part. Both branches must leave
            // FLY_FLG_RESERVED set, or the next search would find this slot again.
            if (IsEffect(*p)) p->flags = FLY_FLG_RESERVED;
            else FlyModelDataInit(p);
        }
    }
}

// Advances the loading by one step a call and reports 1 only on the call after the one that found
// the model loaded. The part joins the draw list in between, once, when step 1 turns into step 2.
int FlyModelDataInit(FLY_MDL_WRK* p) {
    switch (p->mdl_step) {
        case 0:
            p->mdl = fly_model_maker != nullptr ? fly_model_maker(p) : new FlyModel(p);
            p->mdl->Load(static_cast<int>(p->kind));
            p->flags |= FLY_FLG_RESERVED;
            p->mdl_step = 1;
            return 0;
        case 1:
            if (p->mdl != nullptr && p->mdl->IsLoaded() == 1) {
                CharDrawSetFly(p);
                p->mdl_step = 2;
            }
            return 0;
        case 2:
            return 1;
        default:
            return 0;
    }
}

int EneFlyModelInitWait(ENE_WRK* ene) {
    if (ene->kind == 2) return 1;
    int ready = 1;
    // No early exit here, so the loads of all model parts advance on each poll. Null entries and
    // effects count as ready.
    for (FLY_MDL_WRK* p : ene->fly) {
        if (p == nullptr || IsEffect(*p)) continue;
        if (FlyModelDataInit(p) == 0) ready = 0;
    }
    return ready;
}

void SetFlyOne(FLY_MDL_WRK* p, ENE_WRK* ene, uint8_t kind, const float* start, const float* base_rot, PLYR_WRK* plyr,
               const float* target) {
    if (kind >= FLY_KIND_NUM) return;
    p->dat = &fly_dat[kind];
    p->ene = ene;
    p->plyr = plyr;
    const int L = static_cast<int>(p->dat->life);
    // Life and steering time are drawn separately, so a part may fly straight for a while before
    // it fades.
    p->life = L + Rnd(L);
    p->turn_cnt = L + Rnd(L);
    p->mv_cnt = 0;
    p->wob_cnt = 0;
    p->wob_ang = Rnd(360);
    p->alpha = static_cast<float>(p->dat->alpha) / 128.0f;
    // A torch's effect must exist by now, so EneFlyAct creates it before calling here.
    if (IsTorch(*p)) EffectTorch2SetAlphaRate(p->eff, p->alpha);
    std::memcpy(p->pos, start, sizeof p->pos);
    p->pos[3] = 1.0f;
    std::memcpy(p->disp_pos, p->pos, sizeof p->pos);
    if (target != nullptr) {
        std::memcpy(p->set_tgt, target, sizeof p->set_tgt);
        std::memcpy(p->tgt, target, sizeof p->tgt);
        p->set_tgt_on = 1;
    } else {
        p->set_tgt_on = 0;
        const float* aim = FlyAimPoint(plyr);
        if (aim != nullptr) std::memcpy(p->tgt, aim, sizeof p->tgt);
    }
    float pitch = 0.0f, yaw = 0.0f;  // degrees
    // Parts leave at an angle to the ghost's heading and the limited turn bends their path into an
    // arc. Kind 0 is off by 6 to about 12 degrees, kind 1 by 90 to about 135 in yaw, kind 2 by 50
    // to about 90 in yaw.
    switch (kind) {
        case 0:
            pitch = (6.0f + Rnd(60) / 10.0f) * Sign();
            yaw = (6.0f + Rnd(60) / 10.0f) * Sign();
            break;
        case 1:
            pitch = 20.0f + Rnd(700) / 10.0f;
            yaw = (900 + Rnd(450)) / 10.0f * Sign();
            break;
        case 2:
            pitch = (200 + Rnd(250)) / 10.0f * Sign();
            yaw = (500 + Rnd(400)) / 10.0f * Sign();
            break;
        case 3: {
            // The angles towards the target are radians, taken as degrees:
            // the part leaves nearly along its ghost's heading.
            float r[4] = {};
            GetTrgtRot(p->pos, p->tgt, r, 3);
            pitch = r[0], yaw = r[1];
            break;
        }
        default:
            break;
    }
    p->rot[0] = base_rot[0] + pitch * kDeg;
    p->rot[1] = base_rot[1] + yaw * kDeg;
    p->rot[2] = p->rot[3] = 0.0f;
    RotLimitChk(&p->rot[0]);
    RotLimitChk(&p->rot[1]);
    // The start becomes the old position and the part is put 10 units ahead of it, which gives
    // Move a first heading to read.
    std::memcpy(p->pos_old, p->pos, sizeof p->pos);
    const float ten[4] = {0.0f, 0.0f, 10.0f, 0.0f};
    Ahead(p->pos, p->pos_old, (p->dat->attr & FLY_ATTR_NO_PITCH) ? 0.0f : p->rot[0], p->rot[1], ten);
    GetTrgtRot(p->pos_old, p->pos, p->rot, 3);
    p->flags |= FLY_FLG_FLYING;
}

// Launches the first idle part of the kind's block. When all of them are flying, or the record
// lacks the kind, nothing is launched.
void EneFlyAct(ENE_WRK* ene, uint8_t kind, float* start, float* base_rot, PLYR_WRK* plyr, float* target) {
    if (ene == nullptr || kind >= FLY_KIND_NUM || ene->kind == 2 || ene->dat == nullptr) return;
    const int k = KindIndex(ene, kind);
    if (k < 0) return;
    FLY_MDL_WRK* p = nullptr;
    for (int n = 0; n < kPartsPerKind && p == nullptr; ++n) {
        FLY_MDL_WRK* c = ene->fly[k * kPartsPerKind + n];
        if (c != nullptr && (c->flags & FLY_FLG_RESERVED) && !(c->flags & FLY_FLG_FLYING)) p = c;
    }
    if (p == nullptr) return;
    if (IsEffect(*p)) {
        switch (EffectKind(*p)) {
            case 0: p->eff = EffectSetTorch2(p->disp_pos, 5); break;
            case 1: p->eff = EffectSetTorch2(p->disp_pos, 2); break;
            case 2: p->eff = EffKind1DReq(p->disp_pos, p->rot, &p->alpha, 2, 0); break;
            default: break;
        }
    }
    SetFlyOne(p, ene, kind, start, base_rot, plyr, target);
}

void EneFlyActByKind(ENE_WRK* ene, uint8_t kind) {
    if (ene == nullptr || kind >= FLY_KIND_NUM) return;
    float* start = kind == 0 ? ene->joint19_pos : ene->body_pos;
    if (kind != 3) return EneFlyAct(ene, kind, start, ene->rot, ene->target, nullptr);
    const float* ref = ene->target != nullptr ? ene->target->pos : ene->pos;
    // For kind 3 the target is a point beside the ghost's heading, and the angle narrows as the
    // player gets further away: at distance 0 it is 30 degrees plus the random share, at 65 it is
    // 22.5 plus, and from 130 on 15 plus. Without a player the distance counts as 0.
    const float d = std::fmin(Dist2D(ene->pos, ref), 130.0f);
    const float dist = 100.0f + Rnd(30);
    const float a = ((2.0f - d / 130.0f) * 15.0f + Rnd(30)) * Sign();
    const float ahead[4] = {0.0f, 0.0f, dist, 0.0f};
    float target[4];
    Ahead(target, ene->pos, 0.0f, ene->rot[1] + a * kDeg, ahead);
    target[1] = ene->pos[1] - 10.0f;
    EneFlyAct(ene, kind, start, ene->rot, ene->target, target);
}

void EraseEneFlyWork(ENE_WRK* ene) {
    for (FLY_MDL_WRK* p : ene->fly)
        if (p != nullptr) StartFade(*p);
}

void EneFlyAnmctrlRelease(ENE_WRK* ene) {
    if (ene->kind == 2) return;
    for (FLY_MDL_WRK*& p : ene->fly) {
        // The owner is compared so that a slot now held by another ghost is not freed through an
        // old pointer.
        if (p != nullptr && p->ene == ene) FreePart(*p);
        p = nullptr;
    }
}

// Runs one frame in two passes, first erasing and fading, then moving and hitting. A part marked
// by Hit therefore keeps its FLYING flag until the next call's first pass.
void FlyRule() {
    PLYR_WRK* P = PlyrGetCurWrk();
    if ((P != nullptr && P->shot_taken != 0) || IsLockTblOn(8) || IsLockTblOn(9)) return;
    for (FLY_MDL_WRK& p : fly_wrk) {
        if (p.flags & FLY_FLG_ERASE) {
            p.alpha = 0.0f;
            // FLY_FLG_RESERVED is left out of the mask, so a part with an owner keeps its slot and
            // model and can be launched again.
            p.flags &= ~uint16_t(FLY_FLG_FLYING | FLY_FLG_ERASE | FLY_FLG_NO_AGE | FLY_FLG_FADE | FLY_FLG_STOPPED |
                                 FLY_FLG_LANDED);
            if (p.ene == nullptr) FreePart(p);
            else FreeEffect(p);
        } else if (!(p.flags & FLY_FLG_FADE) && p.ene != nullptr && p.ene->state != 3) {
            StartFade(p);
        }
        if (p.flags & FLY_FLG_FADE) {
            // A sixteenth a frame: a part launched at 64 / 128 = 0.5 is gone after 8 steps and is
            // erased on the following call.
            p.alpha -= 0.0625f;
            if (p.alpha <= 0.0f) {
                p.alpha = 0.0f;
                p.flags |= FLY_FLG_ERASE;
            }
            if (IsTorch(p)) EffectTorch2SetAlphaRate(p.eff, p.alpha);
        }
    }
    int flying = 0, stopped = 0;
    for (FLY_MDL_WRK& p : fly_wrk) {
        if (!(p.flags & FLY_FLG_FLYING)) continue;
        if (!(p.flags & FLY_FLG_NO_AGE) && --p.life <= 0) StartFade(p);
        if (!(p.flags & FLY_FLG_LANDED)) Move(p);
        ++flying;
        if (p.flags & FLY_FLG_STOPPED) ++stopped;
        // Tested after Move, so the new position counts. Fading parts can no longer hurt the
        // player.
        if (!(p.flags & FLY_FLG_FADE) && P != nullptr) Hit(p, P);
    }
    // Stopped parts wait until no flying part is still moving, then all are released in the same
    // frame.
    if (flying > 0 && stopped == flying)
        for (FLY_MDL_WRK& p : fly_wrk)
            if (p.flags & FLY_FLG_FLYING) p.flags &= ~uint16_t(FLY_FLG_STOPPED);
}

int FlyDraw(FLY_MDL_WRK* p) {
    if (p == nullptr || !(p->flags & FLY_FLG_FLYING)) return 0;
    if (p->mdl != nullptr) {
        p->mdl->UpdateMatrix();
        p->mdl->DrawMdl();
    }
    return 1;
}

// Fades the parts caught in the picture: within 200 units of the player on the floor plane, inside
// a view angle of 120 degrees (2.0943952 radians) and inside the finder frame.
void PhotoFlyChk() {
    const PLYR_WRK* P = PlyrGetCurWrk();
    if (P == nullptr) return;
    const float* cam = gra3dcamGetPosition();
    for (FLY_MDL_WRK& p : fly_wrk) {
        if (!(p.flags & FLY_FLG_FLYING) || p.dat == nullptr || (p.dat->attr & FLY_ATTR_NO_PHOTO)) continue;
        if (Dist2D(p.disp_pos, P->pos) > 200.0f) continue;
        if (OutSightChk(p.disp_pos, cam, P->rot[1], 2.0943952f, 200.0f)) continue;
        float x = 0.0f, y = 0.0f;
        if (FrameInsideChk(p.disp_pos, &x, &y)) StartFade(p);
    }
}

void FlyFadeAll() {
    for (FLY_MDL_WRK& p : fly_wrk)
        if (p.flags & FLY_FLG_FLYING) StartFade(p);
}

int CheckEffectFly(const FLY_MDL_WRK* p) { return IsEffect(*p) ? 1 : 0; }

void FlyModel::GetWorldMatrix(float (*m)[4]) {
    // The model is turned half round and its pitch negated against the flight heading.
    float r[4] = {-part_->rot[0], part_->rot[1] - kPi, part_->rot[2], 0.0f};
    for (int k = 0; k < 3; ++k) RotLimitChk(&r[k]);
    float unit[4][4];
    sceVu0UnitMatrix(unit);
    sceVu0RotMatrix(m, unit, r);
    sceVu0TransMatrix(m, m, part_->disp_pos);
}

// Lights the part from the player's current room. The work is done on a copy, so the room's own
// light data stays as it was; the static buffers allow one caller at a time.
void FlyModel::DrawMdlPre() {
    const GRA3DLIGHTDATA* room = MapDrawGetLightPtr(GetPlyrAreaNo(), 0);
    if (room == nullptr) return;
    static GRA3DLIGHTDATA copy, set;
    copy = *room;
    GRA3DEMULATIONLIGHTDATACREATIONDATA cd{};
    cd.ownIntensityScale = cd.ownColorScale = cd.emulationScale = 1.0f;
    cd.ownEnable = cd.ownEmulate = cd.secondEnable = cd.secondEmulate = 1;
    gra3dGenerateLightDataToChar(&set, &copy, &cd);
    gra3dEmulateLightData(&set, &set, part_->disp_pos, 1.0f);
    const float grey[4] = {0.8f, 0.8f, 0.8f, 0.0f};
    CharSetCameraLight(&set, grey);
    gra3dSetLightData(&set, nullptr);
}
