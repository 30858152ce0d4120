// Butterflies.
#include "game/effect/effect_butterfly.h"

#include <cmath>
#include <cstring>

#include "game/common/single_link_list.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_sub.h"
#include "game/graph3d/game_model.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/mmanage.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_rand.h"

// Steer and the fades read this table by column index, so a new row must keep the column order.
// The wander factors in columns 6 to 8 rise from near to far (0, 4, 8), which makes a butterfly's
// course truer the closer it is to its target.
const int32_t ButterflyTargetType[BUTTERFLY_TARGET_ROWS][12] = {
    {500, 45, 120, 120, 30, 30, 0, 4, 8, 750, 3000, 0},  {500, 45, 120, 120, 30, 30, 0, 4, 8, 750, 3000, 0},
    {1000, 45, 120, 120, 30, 30, 0, 4, 8, 750, 3000, 0}, {500, 45, 120, 120, 30, 30, 0, 4, 8, 750, 3000, 0},
    {500, 45, 120, 120, 30, 30, 0, 4, 8, 750, 3000, 0},
};

SINGLE_LINK_LIST ButterFlyDispCtrl{sizeof(BUTTERFLY_DISP), 0, nullptr, nullptr};
SINGLE_LINK_LIST ButterFlyParticleCtrl{sizeof(BUTTERFLY_PARTICLE), 0, nullptr, nullptr};

namespace {

constexpr float kBfPi = 3.14159265f;
constexpr float kBfDeg = kBfPi / 180.0f;
// A free butterfly counts this down each frame. A targeted one only keeps it above zero until its
// fade-out clears it.
constexpr int kBfLife = 450;
constexpr int kBfSprite = 84;
const uint64_t ButterflyFreaRegs[EFF_REG_NUM] = {0x161, 0x48, 0x10A000118ull, 0x5000D, 0, 0};
const uint64_t ButterflyParticleRegs[EFF_REG_NUM] = {0x161, 0x44, 0x10A000118ull, 0x5000D, 0, 0};

// Callers treat the result as a fraction from 0 to 1. The divisor is the largest 32-bit float
// below 2^31.
float BfR() { return static_cast<float>(Vantor_Rand()) / 2147483520.0f; }

// Takes off or adds whole turns until the angle lies within -pi to pi, so 3.5 becomes about -2.78.
// It loops once per turn, which suits the small sums passed here.
float WrapPi(float a) {
    while (a > kBfPi) a -= 2.0f * kBfPi;
    while (a < -kBfPi) a += 2.0f * kBfPi;
    return a;
}

BUTTERFLY_DISP* Body(SLL_CELL* c) { return static_cast<BUTTERFLY_DISP*>(SingleLinkListCellBodyPtr(c)); }

void StartMotion(GameMotionModel* m) {
    if (m == nullptr || m->GetManager() == nullptr) return;
    // Adding 0.5 before the cut to an integer picks motion 0 or 1 with about equal chance.
    m->GetManager()->PlayMotion(static_cast<int>(BfR() + 0.5f), 0, 0.0f, 1.0f);
}

// The new velocity towards the target, straight or with a random deviation.
void Steer(const BUTTERFLY_DISP* b, bool straight, float* out) {
    const int32_t* row = EffectButterflyTargetParameterPtrGetPublic(b->trgt_type);
    // Table speeds are divided by 2500 to give units per frame: 500 gives 0.2 and 1000 gives 0.4.
    const float speed = static_cast<float>(row[0]) / 2500.0f;
    float d[4] = {b->trgt[0] - b->pos[0], b->trgt[1] - b->pos[1], b->trgt[2] - b->pos[2], 0.0f};
    if (!straight) {
        // A range of 120 degrees gives a deviation between -60 and +60 degrees about the straight
        // line.
        const float yaw_dev = (BfR() * row[2] - row[2] / 2.0f) * kBfDeg;
        float pitch_dev = (BfR() * row[3] - row[3] / 2.0f) * kBfDeg;
        const float horiz = std::sqrt(d[0] * d[0] + d[2] * d[2]);
        const float len = std::sqrt(horiz * horiz + d[1] * d[1]);
        // The angle above or below the horizontal, without its sign. The cap at 1 keeps rounding
        // from pushing acos out of its domain, and the length test avoids dividing by zero on the
        // target itself.
        const float e = len > 0.0f ? std::acos(std::fmin(1.0f, horiz / len)) : 0.0f;
        if (pitch_dev + e > kBfPi / 2) pitch_dev = d[0] < 0.0f ? kBfPi / 2 - e : e + kBfPi / 2;
        else if (pitch_dev + e < -kBfPi / 2) pitch_dev = d[0] < 0.0f ? -kBfPi / 2 - e : e - kBfPi / 2;
        Vu0Matrix m;
        sceVu0UnitMatrix(m);
        sceVu0RotMatrixY(m, m, yaw_dev);
        sceVu0RotMatrixX(m, m, pitch_dev);
        float t[4];
        sceVu0ApplyMatrix(t, m, d);
        std::memcpy(d, t, sizeof d);
    }
    float pitch = 0.0f, to_yaw = 0.0f, cur_yaw = 0.0f;
    Vector2Rot(d, &pitch, &to_yaw);
    Vector2Rot(b->vel, &pitch, &cur_yaw);
    // The heading may change by at most this much per steering. With a limit of 45 degrees, a
    // heading of 0 and a wish of 90, the direction is turned back by 45 about the y axis. That
    // leaves its climb or fall unchanged.
    const float limit = static_cast<float>(row[1]) * kBfDeg;
    if (std::fabs(to_yaw - cur_yaw) > limit) {
        // Wrapping picks the shorter way round: from 170 to -100 degrees the raw difference is
        // -270, but the turn goes the positive way by 90.
        const float way = WrapPi(to_yaw - cur_yaw);
        const float want = cur_yaw + (way < 0.0f ? -limit : limit);
        Vu0Matrix m;
        sceVu0UnitMatrix(m);
        sceVu0RotMatrixY(m, m, want - to_yaw);
        float t[4];
        sceVu0ApplyMatrix(t, m, d);
        std::memcpy(d, t, sizeof d);
    }
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Scaling the unit vector gives the row's speed whatever the distance, and a zero vector gives
    // a standstill. The callers pass the butterfly's own velocity as the output, so it must be
    // written only after the old heading has been read above.
    for (int k = 0; k < 3; ++k) out[k] = len > 0.0f ? d[k] / len * speed : 0.0f;
}

// Stores a copy of the record at the end of the list and gives that copy its model; the caller's
// record never gets one. The list owns the model, so the returned pointer is valid only until
// Remove deletes it. Without a cell no model is created and the result is null.
GameMotionModel* Add(const BUTTERFLY_DISP& rec) {
    SLL_CELL* cell = SingleLinkListAddEnd(&ButterFlyDispCtrl, &rec);
    if (cell == nullptr) return nullptr;
    BUTTERFLY_DISP* b = Body(cell);
    b->mdl = new GameMotionModel();
    b->mdl->Load(4, 5, -1);
    StartMotion(b->mdl);
    return b->mdl;
}

// The model goes first because its pointer lives in the cell. A loop over the list must fetch the
// next cell before calling this.
void Remove(SLL_CELL* cell) {
    delete Body(cell)->mdl;
    SingleLinkListRemove(&ButterFlyDispCtrl, cell);
}

// Ids are not checked for duplicates on request, so the oldest match wins. The mode test keeps out
// free butterflies, whose id is left at 0.
BUTTERFLY_DISP* FindTargeted(int id) {
    for (SLL_CELL* c = ButterFlyDispCtrl.head; c != nullptr; c = c->next)
        if (Body(c)->mode == 1 && Body(c)->id == id) return Body(c);
    return nullptr;
}

// Takes the heading from the last step made, so it must run before old_pos is overwritten. Pitch
// and roll are zeroed, which keeps the model level while it climbs or sinks.
void TravelRot(BUTTERFLY_DISP* b) {
    float out[4] = {0.0f, b->rot[1], 0.0f, 0.0f};
    GetTrgtRotType2(b->old_pos, b->pos, out, 2);
    b->rot[0] = 0.0f;
    b->rot[1] = WrapPi(out[1]);
    b->rot[2] = 0.0f;
}

void FlyTargeted(BUTTERFLY_DISP* b) {
    // Steering happens every tenth frame; between times the velocity is constant. A changed target
    // or type therefore shows only at the next steering.
    if (b->steer_cnt < 1) {
        const int32_t* row = EffectButterflyTargetParameterPtrGetPublic(b->trgt_type);
        // The table limits are in 1/25 units: 750 means 30 units and 3000 means 120.
        const float dist = 25.0f * Get2PDist3D(b->pos, b->trgt);
        const int factor = dist < row[9] ? row[6] : dist < row[10] ? row[7] : row[8];
        // The factor sets the chance of a straight course: 0 makes it certain, 4 gives about one
        // in four and 8 about one in eight.
        Steer(b, factor * BfR() < 1.0f, b->vel);
        b->steer_cnt = 10;
    }
    TravelRot(b);
    std::memcpy(b->old_pos, b->pos, sizeof b->pos);
    for (int k = 0; k < 3; ++k) b->pos[k] += b->vel[k];
    // Fade-out takes precedence over fade-in. With 30 frames, alpha runs from 1 at count 0 to 0 at
    // count 30. Life is then cleared, and the next EffectButterflyMain removes the cell.
    if (b->out_time != 0) {
        b->alpha = 1.0f - static_cast<float>(b->fade_cnt) / b->out_time;
        if (++b->fade_cnt > b->out_time) b->life = b->out_time = b->fade_cnt = 0;
    } else if (b->in_time != 0) {
        b->alpha = static_cast<float>(b->fade_cnt) / b->in_time;
        if (++b->fade_cnt > b->in_time) b->in_time = b->fade_cnt = 0;
    } else {
        b->alpha = 1.0f;
    }
    --b->steer_cnt;
}

void FlyFree(BUTTERFLY_DISP* b) {
    if (b->steer_cnt < 1 && b->vel[2] != 0.0f) {
        const float side = b->vel[0] + (2.0f * BfR() - 1.0f) * 0.5f;
        // The random push is one-sided outside the height band: above 200 it lowers y, below 0 it
        // raises y, and between them it may go either way.
        const float g = b->pos[1] > 200.0f ? (BfR() - 1.0f) * 0.5f
                        : b->pos[1] < 0.0f ? BfR() * 0.5f
                                           : (2.0f * BfR() - 1.0f) * 0.5f;
        const float up = b->vel[1] + g;
        const float x = std::fabs(side) <= 0.7f ? side : b->vel[0];
        const float y = std::fabs(up) <= 0.7f ? up : b->vel[1];
        // The sum is scaled to units per frame: 0.01 plus a push of 0.5 becomes 0.0102.
        b->vel[0] = x * 0.02f;
        b->vel[1] = y * 0.02f;
        b->steer_cnt = 10;
    }
    TravelRot(b);
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    // The velocity is in the butterfly's own frame, so it is turned by the heading before it is
    // added. As the next heading follows this step, a steady sideways part bends the path into a
    // curve.
    sceVu0RotMatrix(m, m, b->rot);
    const float v[4] = {b->vel[0], b->vel[1], b->vel[2], 0.0f};
    float step[4];
    sceVu0ApplyMatrix(step, m, v);
    std::memcpy(b->old_pos, b->pos, sizeof b->pos);
    for (int k = 0; k < 3; ++k) b->pos[k] += step[k];
    if (b->vel[2] != 0.0f) {
        const float e = b->vel[2] + (2.0f * BfR() - 1.0f) / 5.0f;
        b->vel[2] = e < 10.0f ? 0.16f : std::fmin(e, 12.0f) * 0.02f;
    }
    // Fades over the first and last 32 frames: life 450 gives 0, 434 gives 0.5, 418 gives 1, and
    // 16 gives 0.5 again.
    b->alpha = b->life >= kBfLife - 32 ? (kBfLife - b->life) / 32.0f : b->life <= 32 ? b->life / 32.0f : 1.0f;
    --b->life;
    --b->steer_cnt;
}

// A camera-facing quad of the butterfly sprite.
void Billboard(float w, float h, const float* at, const uint64_t* regs, int alpha, float pitch, float yaw) {
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixX(m, m, pitch);
    sceVu0RotMatrixY(m, m, yaw);
    // The translation comes after the rotations, so the quad turns about its own centre and stays
    // in place.
    sceVu0TransMatrix(m, m, at);
    Set3DPosTexure2(w, h, m, regs, kBfSprite, 128, 128, 128, alpha, 0);
}

// Both angles stay 0 when there is no camera position or target. The main functions call this once
// per frame and share the result among their quads.
void CameraAngles(float* pitch, float* yaw) {
    *pitch = *yaw = 0.0f;
    const float* eye = gra3dcamGetPosition();
    const float* target = gra3dcamGetTarget();
    if (eye != nullptr && target != nullptr) Get2PosRot(eye, target, pitch, yaw);
}

// The butterfly's visibility by its horizontal distance from the player.
float NearFade(const float* centre) {
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return 1.0f;
    const float d = Get2PLength(p->pos, centre);
    if (d < 9.999907f) return 0.0f;
    // A linear ramp between about 10 and 20 units: at 15 the butterfly is half visible.
    if (d < 19.999914f) return (d - 9.999907f) / 10.000007f;
    return 1.0f;
}

void Sparkles(const BUTTERFLY_DISP* b, const float* centre, float visibility) {
    // Lets about one frame in twenty through, and each such burst makes 2 to 5 sparkles.
    if (20.0f * BfR() > 1.0f) return;
    const int n = static_cast<int>(3.0f * BfR() + 0.5f) + 2;
    for (int i = 0; i < n; ++i) {
        BUTTERFLY_PARTICLE s{};
        const float speed = 40.0f * BfR() / 250.0f + 0.04f;
        Vu0Matrix m;
        sceVu0UnitMatrix(m);
        sceVu0RotMatrixX(m, m, WrapPi(b->rot[0] + (180.0f * BfR() + 260.0f) * kBfDeg));
        // The yaw offset of 90 to 270 degrees is centred on the opposite of the heading, so the
        // sparkles trail behind.
        sceVu0RotMatrixY(m, m, WrapPi(b->rot[1] + (180.0f * BfR() + 90.0f) * kBfDeg));
        const float dir[4] = {0.0f, 0.0f, speed, 0.0f};
        sceVu0ApplyMatrix(s.vel, m, dir);
        std::memcpy(s.pos, centre, sizeof s.pos);
        s.pos[3] = 1.0f;
        // A steady pull along +y, which adds 0.12 to the velocity over the 30 frames of life.
        s.acc[1] = 0.004f;
        s.life = 30;
        s.alpha = visibility;  // as its fade gives at life 30: no flash near the player
        s.alpha_scale = visibility;
        SingleLinkListAddEnd(&ButterFlyParticleCtrl, &s);
    }
}

}  // namespace

const int32_t* EffectButterflyTargetParameterPtrGetPublic(int row) {
    return ButterflyTargetType[row >= 0 && row < BUTTERFLY_TARGET_ROWS ? row : 0];
}

void EffectButterflyInit() { SingleLinkListInit(&ButterFlyDispCtrl, sizeof(BUTTERFLY_DISP)); }
void EffectButterflyParticleInit() { SingleLinkListInit(&ButterFlyParticleCtrl, sizeof(BUTTERFLY_PARTICLE)); }

// Reads four floats from pos. The returned model stays owned by the list and is deleted when the
// butterfly's life runs out, so the caller must not free it or keep it beyond that. Null means no
// cell was available.
GameMotionModel* EffectButterflyReq(const float* pos) {
    BUTTERFLY_DISP b{};
    b.vel[0] = (2.0f * BfR() - 1.0f) * 0.02f;
    b.vel[1] = (2.0f * BfR() - 1.0f) * 0.02f;
    b.vel[2] = (5.0f * BfR() + 10.0f) * 0.02f;
    b.vel[3] = 1.0f;
    float pitch = 0.0f;
    Vector2Rot(b.vel, &pitch, &b.rot[1]);
    // The position starts one step ahead of old_pos, so the first TravelRot already has a
    // direction to work from.
    for (int k = 0; k < 4; ++k) b.old_pos[k] = pos[k], b.pos[k] = pos[k] + (k < 3 ? b.vel[k] : 0.0f);
    b.life = kBfLife;
    b.steer_cnt = 10;
    return Add(b);
}

void EffectButterflyReqTarget(int id, int type, float* start, float* target) {
    BUTTERFLY_DISP b{};
    std::memcpy(b.trgt, target, sizeof b.trgt);
    std::memcpy(b.pos, start, sizeof b.pos);
    b.trgt_type = type;
    // Steer reads the target, position and type, so these must be filled in first.
    Steer(&b, false, b.vel);
    b.vel[3] = 1.0f;
    std::memcpy(b.old_pos, start, sizeof b.old_pos);
    for (int k = 0; k < 3; ++k) b.pos[k] = start[k] + b.vel[k];
    float pitch = 0.0f;
    Vector2Rot(b.vel, &pitch, &b.rot[1]);
    b.life = kBfLife;
    b.steer_cnt = 10;
    b.mode = 1;
    b.in_time = EffectButterflyTargetParameterPtrGetPublic(type)[4];
    b.id = id;
    Add(b);
}

void EffectButterflyChangeTarget(int id, float* target) {
    if (BUTTERFLY_DISP* b = FindTargeted(id)) std::memcpy(b->trgt, target, sizeof b->trgt);
}

// Only starts the fade; FlyTargeted carries it out and ends the life. An unknown id changes
// nothing.
void EffectButterflyFadeOut(int id) {
    if (BUTTERFLY_DISP* b = FindTargeted(id)) b->out_time = EffectButterflyTargetParameterPtrGetPublic(b->trgt_type)[5];
}

void EffectButterflyAllFadeOut() {
    for (SLL_CELL* c = ButterFlyDispCtrl.head; c != nullptr; c = c->next)
        if (Body(c)->mode == 1) Body(c)->out_time = EffectButterflyTargetParameterPtrGetPublic(Body(c)->trgt_type)[5];
}

void EffectButterflyAllChangeTarget(float* target) {
    for (SLL_CELL* c = ButterFlyDispCtrl.head; c != nullptr; c = c->next)
        if (Body(c)->mode == 1) std::memcpy(Body(c)->trgt, target, sizeof Body(c)->trgt);
}

void EffectButterflyChangeType(int id, int type) {
    if (BUTTERFLY_DISP* b = FindTargeted(id)) b->trgt_type = type;
}

int EffectButterflyNumGet() { return ButterFlyDispCtrl.count; }

// Goes through Remove because each cell owns a model, which freeing the cells alone would leak.
// Sparkles own nothing, so their list is freed in one call.
void EffectButterflyAllCut() {
    while (ButterFlyDispCtrl.head != nullptr) Remove(ButterFlyDispCtrl.head);
}

void EffectButterflyParticleAllCut() { SingleLinkListAllCellFree(&ButterFlyParticleCtrl); }

// Each butterfly is drawn with last frame's position and alpha, and only then moved. A new one
// starts at alpha 0 and is therefore invisible in its first frame.
void EffectButterflyMain() {
    float pitch = 0.0f, yaw = 0.0f;
    CameraAngles(&pitch, &yaw);
    SLL_CELL* cell = ButterFlyDispCtrl.head;
    while (cell != nullptr) {
        SLL_CELL* next = cell->next;
        BUTTERFLY_DISP* b = Body(cell);
        // Until the model is loaded, only the glow and sparkles appear, centred on the plain
        // position.
        const bool model = b->mdl != nullptr && b->mdl->IsLoaded() && b->mdl->GetManager() != nullptr;
        float centre[4] = {b->pos[0], b->pos[1], b->pos[2], 1.0f};
        if (model) {
            Vu0Matrix m;
            sceVu0UnitMatrix(m);
            // Negating y and z is a half turn about the x axis, applied before the butterfly's own
            // rotation.
            m[1][1] = m[2][2] = -1.0f;
            float rot[4];
            for (int k = 0; k < 3; ++k) rot[k] = NormalizeAngle(b->rot[k]);
            sceVu0RotMatrixX(m, m, rot[0]);
            sceVu0RotMatrixY(m, m, rot[1]);
            sceVu0RotMatrixZ(m, m, rot[2]);
            sceVu0TransMatrix(m, m, b->pos);
            if (b->mdl->GetManager()->IsMotionEnd()) StartMotion(b->mdl);
            // The world matrix must be set before the model is asked for the centre, which then
            // places the glow, the sparkles and the distance fade.
            b->mdl->SetWorldMatrix(m);
            float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            b->mdl->GetCoordPos(centre, 1, origin);
        }
        const float visibility = b->alpha * NearFade(centre);
        // A new random alpha between 8 and 18 each frame makes the glow flicker.
        Billboard(6.832f, 6.836f, centre, ButterflyFreaRegs, static_cast<int>((10.0f * BfR() + 8.0f) * visibility),
                  pitch, yaw);
        if (model) {
            b->mdl->SetAlpha(static_cast<uint8_t>(visibility * 128.0f));
            b->mdl->Draw();
        }
        if (b->mode == 1 && b->life >= 1) FlyTargeted(b);
        else if (b->mode == 0 && b->life >= 1) FlyFree(b);
        else {
            Remove(cell);
            cell = next;
            // The record is gone after Remove, so the sparkle step has to be skipped.
            continue;
        }
        Sparkles(b, centre, visibility);
        cell = next;
    }
}

void EffectButterflyParticleMain() {
    float pitch = 0.0f, yaw = 0.0f;
    CameraAngles(&pitch, &yaw);
    SLL_CELL* cell = ButterFlyParticleCtrl.head;
    while (cell != nullptr) {
        SLL_CELL* next = cell->next;
        auto* s = static_cast<BUTTERFLY_PARTICLE*>(SingleLinkListCellBodyPtr(cell));
        Billboard(0.128f, 0.128f, s->pos, ButterflyParticleRegs, static_cast<int>(128.0f * s->alpha), pitch, yaw);
        if (s->life > 0) {
            // The position moves by the old velocity before the acceleration is added.
            for (int k = 0; k < 3; ++k) s->pos[k] += s->vel[k], s->vel[k] += s->acc[k];
            s->pos[3] = 1.0f;
            --s->life;
            // Alpha is recomputed from the remaining life, so the visibility at birth must be kept
            // apart as the scale: life 15 with scale 0.5 gives 0.25.
            s->alpha = s->life * s->alpha_scale / 30.0f;
        } else {
            SingleLinkListRemove(&ButterFlyParticleCtrl, cell);
        }
        cell = next;
    }
}
