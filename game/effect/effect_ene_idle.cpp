// The idle damage sequences, the finder sparks and the timer rearm.
#include "game/effect/effect_ene_idle.h"

#include <cmath>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/2d/tim2.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_data.h"
#include "game/effect/effect_ene.h"
#include "game/effect/effect_ene_large_hit.h"
#include "game/effect/effect_ene_particle.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_sub.h"
#include "game/effect/ingame_effect.h"
#include "game/enemy/enemy.h"
#include "game/graph3d/gra3d.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_rand.h"

ENE_DMG_EFF ene_dmg_eff;
// There is one flare record per ghost slot, and the index is also the index into ene_wrk.
ENE_DMG_FLARE enedmg1[16];
// All ghosts share this one stream record; a flare that reaches its flash writes its own slot and
// colour number here.
ENE_DMG_STREAM enedmg2;
// The value is 0 once a flare or the stream begins, 1 when a particle has arrived and 2 when all
// four have.
int32_t enedmg_status;
ENE_STREAM_PARTICLE new_perticle[4];
CEffectFinderMgr* effect_finder;
// These are GS blend settings picked by a spark's blend_no: the ordinary alpha blend, add,
// subtract, and the alpha-weighted difference with nothing added back.
const uint64_t alpha_tbl[4] = {0x44, 0x48, 0x42, 0x84};

namespace {

constexpr float kIdlePi = 3.14159265f;
float IdleR() { return static_cast<float>(Vantor_Rand()) / 2147483520.0f; }

// The flash sequence's idle values.
constexpr int kIdleAlpha = 33, kIdleBlur0 = 1000, kIdleBlur1 = 1800, kIdleCont = 70;

// The colours of the flares and the stream by colour number, colour and
// monochrome.
constexpr uint8_t kFlareRgb[1][2][3] = {{{128, 128, 128}, {128, 128, 128}}};
constexpr uint8_t kStreamHeadRgb[1][2][3] = {{{128, 128, 128}, {128, 128, 128}}};
constexpr uint8_t kStreamTailRgb[1][2][3] = {{{128, 128, 128}, {128, 128, 128}}};
// The tables have one row, and row 0 is used whatever col_no is, so no colour number can read past
// them. More colours need both a larger first dimension and an index here.
const uint8_t* Rgb(const uint8_t (*table)[2][3], int col_no) {
    (void)col_no;  // one colour for every number
    return table[0][eff_wrk.monochrome ? 1 : 0];
}

void FlashIdle(ENE_DMG_EFF& e) {
    e.blur_alpha = kIdleAlpha;
    e.blur_val[0] = kIdleBlur0, e.blur_val[1] = kIdleBlur1;
    e.cont_val[0] = e.cont_val[1] = kIdleCont;
}

// For these two kinds the second blur value stays at its idle 1800 in every state, and their goal
// for it is ignored.
bool FixedBlur1(const ENE_DMG_EFF& e) { return e.kind == 3 || e.kind == 4; }

void FlashAtGoals(ENE_DMG_EFF& e) {
    e.blur_val[0] = e.goal_blur[0];
    e.blur_val[1] = FixedBlur1(e) ? kIdleBlur1 : e.goal_blur[1];
    e.cont_val[0] = e.goal_cont[0], e.cont_val[1] = e.goal_cont[1];
}

// Halfway from idle towards the goals (c 0 or 1).
void FlashApproach(ENE_DMG_EFF& e, int c) {
    // The multiplication comes before the integer division, so c = 1 gives a true half. With goals
    // of 1080, 1820 and 150 the halfway values are 1040, 1810 and 110.
    e.blur_val[0] = kIdleBlur0 + c * (e.goal_blur[0] - kIdleBlur0) / 2;
    e.blur_val[1] = FixedBlur1(e) ? kIdleBlur1 : kIdleBlur1 + c * (e.goal_blur[1] - kIdleBlur1) / 2;
    for (int k = 0; k < 2; ++k) e.cont_val[k] = kIdleCont + c * (e.goal_cont[k] - kIdleCont) / 2;
}

// More power pulls the goals closer to idle. Power 0 gives alpha 118, blur 1080 and 1820 and
// contrast 150; power 120 gives 75, 1010, 1804 and 90.
void FlashGoals(ENE_DMG_EFF& e) {
    const float p = e.power;
    e.goal_alpha = 118 - int(43.0f * p) / 120;
    e.goal_blur[0] = 1080 - int(70.0f * p) / 120;
    e.goal_blur[1] = 1820 - int(16.0f * p) / 120;
    e.goal_cont[0] = e.goal_cont[1] = 150 - int(60.0f * p) / 120;
}

void FlashSend(const ENE_DMG_EFF& e) {
    float x = 0.0f, y = 0.0f;
    WorldToScreenPos(e.pos, &x, &y);
    SetEffects(3, EFF_REQ_ONE_FRAME, 1, int(e.blur_alpha), e.blur_val[0], e.blur_val[1], x, y);
    SetEffects(11, EFF_REQ_ONE_FRAME, e.cont_val[0], e.cont_val[1]);
}

// Counts a frame of a state `frames` long; at its end moves to `next`.
void FlashCount(ENE_DMG_EFF& e, int frames, int next) {
    // The callers set this frame's values before counting, so a change of state shows on the next
    // call. Within a state cnt runs from 0 to frames - 1.
    if (++e.cnt >= frames) e.state = uint8_t(next), e.cnt = 0;
}

float Dist3(const float* a, const float* b) {
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// A matrix turned by `roll` about its normal, facing the camera, at `at`.
void FacingMatrix(Vu0Matrix m, float roll, const float* at) {
    float rot[4];
    GetCamFaceRot(rot, at);
    sceVu0UnitMatrix(m);
    // The roll comes first, while the quad still lies in its own plane, then the two turns towards
    // the camera. The translation is last so that the turns do not move the point. StreamTrail
    // reads row 0 as the sideways axis and row 3 as the position.
    sceVu0RotMatrixZ(m, m, roll);
    sceVu0RotMatrixX(m, m, rot[0]);
    sceVu0RotMatrixY(m, m, rot[1]);
    const float p[4] = {at[0], at[1], at[2], 1.0f};
    sceVu0TransMatrix(m, m, p);
}

// `d` units from `from` towards the camera.
void TowardsCamera(float* out, const float* from, float d) {
    const float* eye = gra3dcamGetPosition();
    const float len = Dist3(eye, from);
    // If the camera stands exactly on the point, the length is 0 and the point itself is returned,
    // which avoids a division by zero.
    for (int k = 0; k < 3; ++k) out[k] = from[k] + (len > 0.0f ? (eye[k] - from[k]) / len * d : 0.0f);
    out[3] = 1.0f;
}

// The flare picture that the ghost code leaves in console memory, uploaded;
// its TEX0, or 0 when that memory holds no TIM2 image.
uint64_t FlarePicture() {
    uint64_t host = 0;
    if (!Vantor_TryGetHostPointer(0x1FA8000, &host) || host == 0) return 0;
    const void* tim2 = reinterpret_cast<const void*>(host);
    // The signature is tested on each call before anything is parsed, because this code does not
    // control what that memory holds.
    if (std::memcmp(tim2, "TIM2", 4) != 0) return 0;
    MakeTim2SendPacket_3Dpkt(tim2, 0, -1, -1);
    return GetTex0RegTM(tim2, 0);
}

void DrawFlare(const ENE_DMG_FLARE& f) {
    const uint64_t tex0 = FlarePicture();
    // Without a picture nothing is drawn, but the flare's timers in SetEneDmgEffect1_Sub2 still
    // run, so the stream starts as usual.
    if (tex0 == 0) return;
    const float d = Dist3(gra3dcamGetPosition(), f.pos[1]);
    // The growth is 1 up to 200 units, rises evenly to 25 at 2000 and stays there. At 1100 units
    // it is 1 + 900 * 24 / 1800 = 13, so the quad's size argument is 32 * 13 = 416.
    const float grow = d < 200.0f ? 1.0f : d < 2000.0f ? 1.0f + (d - 200.0f) * 24.0f / 1800.0f : 25.0f;
    float at[4];
    TowardsCamera(at, f.pos[1], 200.0f);
    Vu0Matrix m;
    FacingMatrix(m, f.turn, at);
    // TEX0 stores width and height as powers of two, in bits 26-29 and 30-33; a field of 6 means
    // 64 texels.
    const uint16_t tw = uint16_t(1u << ((tex0 >> 26) & 0xF)), th = uint16_t(1u << ((tex0 >> 30) & 0xF));
    const SPRT_DAT spr{tex0, 0, 0, tw, th, 0, 0, 0, 128, 0, 1};
    static constexpr uint64_t kFlareRegs[EFF_REG_NUM] = {0x161, 0x44, 0x10A000118ull, 0x5000D, 0, 0};
    const uint8_t* c = Rgb(kFlareRgb, f.col_no);
    Set3DPosTexureSpr(32.0f * grow, 32.0f * grow, m, kFlareRegs, &spr, c[0], c[1], c[2], int(f.alpha[1]));
}

// The end of the stream: before the camera in the finder or the peeping
// view, else the character's body.
void StreamTarget(float* out) {
    const PLYR_WRK* pw = PlyrGetCurWrk();
    // The null test must come first: it counts a missing character as the camera view and keeps
    // the pointer from being used below.
    const bool camera = pw == nullptr || PlyrIsFirstPersonView(pw);
    if (camera) {
        const float* eye = gra3dcamGetPosition();
        const float* dir = gra3dcamGetDirection();
        for (int k = 0; k < 3; ++k) out[k] = eye[k] + dir[k] * 20.0f;
    } else {
        for (int k = 0; k < 3; ++k) out[k] = pw->joint1_pos[k];
    }
    out[3] = 1.0f;
}

// Progress per frame at unit speed by band of progress.
float StreamBand(float prog) {
    // The band is chosen by the progress before the step. At unit speed a particle needs about 119
    // frames to reach 180, and 91 of them are spent in the last, slowest band.
    if (prog < 40.0f) return 3.9f;
    if (prog < 70.0f) return 13.0f;
    if (prog < 90.0f) return 19.5f;
    if (prog < 105.0f) return 2.6f;
    if (prog < 120.0f) return 1.3f;
    return 0.65f;
}

// This separates the request in enedmg2.start from the set-up of the particles, so that
// StreamBegin runs once per stream and not on every frame.
bool stream_begun = false;

void StreamBegin() {
    // The mask keeps the slot within the 16 ghosts.
    const float* head = ene_wrk[enedmg2.slot & 15].head_pos;
    for (ENE_STREAM_PARTICLE& p : new_perticle) {
        std::memset(&p, 0, sizeof p);
        std::memcpy(p.start, head, sizeof p.start);
        std::memcpy(p.pos, head, sizeof p.pos);
        // Each particle gets its own starting angle around the path, a turn of up to 0.15 radians
        // a frame either way, and a speed between 0.9 and 1.2, which spreads the four apart.
        p.angle = IdleR() * 2.0f * kIdlePi;
        p.turn = (IdleR() - 0.5f) * 0.3f;
        p.speed = 0.9f + 0.3f * IdleR();
    }
    enedmg_status = 0;
    stream_begun = true;
}

// The particle's point on its curved path to `end`.
void StreamPlace(ENE_STREAM_PARTICLE& p, const float* end) {
    // Progress 0-180 becomes 0-1 along the flight. The point is worked out afresh from the fixed
    // start and the current target, so the path bends with a moving player and still ends on the
    // target.
    const float t = p.prog / 180.0f;
    float dir[3] = {end[0] - p.start[0], end[1] - p.start[1], end[2] - p.start[2]};
    const float len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    if (len > 0.0f)
        for (float& v : dir) v /= len;
    // Two axes across the flight: the horizontal one and the one under it.
    float u[3] = {dir[2], 0.0f, -dir[0]};
    const float ul = std::sqrt(u[0] * u[0] + u[2] * u[2]);
    // A flight straight up or down has no horizontal part to build the first axis from, so the x
    // axis is taken instead.
    if (ul > 0.0f) u[0] /= ul, u[2] /= ul; else u[0] = 1.0f;
    const float v[3] = {dir[1] * u[2] - dir[2] * u[1], dir[2] * u[0] - dir[0] * u[2], dir[0] * u[1] - dir[1] * u[0]};
    const float radius = Vu0Sinf(t * kIdlePi) * len * 0.25f;
    const float c = Vu0Cosf(p.angle) * radius, s = Vu0Sinf(p.angle) * radius;
    for (int k = 0; k < 3; ++k) p.pos[k] = p.start[k] + (end[k] - p.start[k]) * t + u[k] * c + v[k] * s;
    p.pos[3] = 1.0f;
}

void StreamTrail(ENE_STREAM_PARTICLE& p) {
    // The newest entry sits at index 0. Source and destination overlap, so this has to be memmove;
    // the oldest entry falls off the end.
    std::memmove(p.tail[1], p.tail[0], sizeof p.tail[0] * (ENE_STREAM_TAIL - 1));
    FacingMatrix(p.tail[0], 0.0f, p.pos);
    if (p.tail_len < ENE_STREAM_TAIL) ++p.tail_len;
    // One entry has no length to draw, so the ribbon begins with the particle's second frame.
    if (p.tail_len < 2) return;
    float points[ENE_STREAM_TAIL * 3][4];
    for (int i = 0; i < p.tail_len; ++i) {
        const float (*m)[4] = p.tail[i];
        // The half width shrinks from 3 units at the head towards the oldest entry. Each entry
        // gives three points, left edge, centre and right edge, in that order.
        const float half = 3.0f * (1.0f - float(i) / ENE_STREAM_TAIL);
        for (int k = 0; k < 4; ++k) {
            points[i * 3 + 1][k] = m[3][k];
            points[i * 3][k] = m[3][k] - m[0][k] * half;
            points[i * 3 + 2][k] = m[3][k] + m[0][k] * half;
        }
    }
    const uint8_t* c = Rgb(kStreamTailRgb, enedmg2.col_no);
    DrawNewPerticleSub(p.tail_len, points, c[0], c[1], c[2], c[0], c[1], c[2], 48);
}

}  // namespace

void EneDmgIdleInit() {
    std::memset(&ene_dmg_eff, 0, sizeof ene_dmg_eff);
    // Resetting the state is enough for the flares, since SetEneDmgEffect1_Sub2 clears the rest of
    // a record when it starts. StreamBegin does the same for the particles.
    for (ENE_DMG_FLARE& f : enedmg1) f.state = 0;
    enedmg2.start = 0;
    enedmg_status = 0;
    stream_begun = false;
}

// A flash starts when state is set to 1 and runs through to 8 by itself: 6 frames of lead-in, 2 of
// approach, 4 of alpha rise, 10 held, 30 of fading alpha and contrast, 15 of returning blur, and
// one call to go idle.
void EneDmgEffMain() {
    ENE_DMG_EFF& e = ene_dmg_eff;
    bool send = true;
    switch (e.state) {
        case 1:
            FlashIdle(e);
            if (e.cnt == 1) {
                if (e.kind == 3) EneDmgLargeHitReq(1);
                if (e.kind == 4) EneDmgLargeHitReq(2), EneDmgLargeHitReq(3);
            }
            // The lead-in sends its idle values on its sixth frame alone. The test has to stand
            // before FlashCount, which sets cnt back to 0 on that same frame.
            send = e.cnt == 5;
            if (send && FixedBlur1(e)) {
                IgEffectMuraCamFreqReq();
                EneHitEffectVibCue();
            }
            FlashCount(e, 6, 2);
            break;
        case 2:
            // The goals are worked out once, here, and used up to state 7. A change of power after
            // this frame has no effect on the running flash.
            FlashGoals(e);
            FlashApproach(e, 0);
            FlashCount(e, 1, 3);
            break;
        case 3:
            FlashApproach(e, 1);
            FlashCount(e, 1, 4);
            break;
        case 4:
            // With a goal of 118 the four frames give 33, 54, 75 and 96, and state 5 then shows
            // the full 118.
            e.blur_alpha = uint8_t(kIdleAlpha + e.cnt * (e.goal_alpha - kIdleAlpha) / 4);
            FlashAtGoals(e);
            FlashCount(e, 4, 5);
            break;
        case 5:
            e.blur_alpha = uint8_t(e.goal_alpha);
            FlashAtGoals(e);
            FlashCount(e, 10, 6);
            break;
        case 6:
            FlashAtGoals(e);
            // The fall stops just short of idle: from 118 the last frame gives 118 - 29 * 85 / 30
            // = 36. State 7 then sets 33 exactly.
            e.blur_alpha = uint8_t(e.goal_alpha - e.cnt * (e.goal_alpha - kIdleAlpha) / 30);
            for (int k = 0; k < 2; ++k) e.cont_val[k] = e.goal_cont[k] - e.cnt * (e.goal_cont[k] - kIdleCont) / 30;
            FlashCount(e, 30, 7);
            break;
        case 7: {
            e.blur_alpha = kIdleAlpha;
            e.cont_val[0] = e.cont_val[1] = kIdleCont;
            // Kinds 3 and 4 start from the idle value, so the difference below is 0 and their
            // second blur value does not move.
            const int goal1 = FixedBlur1(e) ? kIdleBlur1 : e.goal_blur[1];
            e.blur_val[0] = e.goal_blur[0] - e.cnt * (e.goal_blur[0] - kIdleBlur0) / 15;
            e.blur_val[1] = goal1 - e.cnt * (goal1 - kIdleBlur1) / 15;
            FlashCount(e, 15, 8);
            break;
        }
        case 8:
            FlashIdle(e);
            e.state = 0, e.cnt = 0;
            send = false;
            break;
        // Idle and unknown states keep cnt at 0, so setting state to 1 is enough to begin a flash
        // at its first frame.
        default:
            FlashIdle(e);
            e.cnt = 0;
            send = false;
            break;
    }
    if (send) FlashSend(e);
}

void SetEneDmgEffect1_Sub() {
    for (int i = 0; i < 16; ++i) SetEneDmgEffect1_Sub2(i);
}

void SetEneDmgEffect1_Sub2(int i) {
    // While photo_seq is set the flare neither counts nor draws; it picks up where it stopped
    // afterwards.
    if (i < 0 || i >= 16 || eff_wrk.photo_seq) return;
    ENE_DMG_FLARE& f = enedmg1[i];
    if (f.state == 0) return;
    // State 1 means requested. The colour number comes with the request, so it is saved across the
    // clearing; the head position is copied once, and the flare stays there if the ghost moves on.
    if (f.state == 1) {
        const int col = f.col_no;
        std::memset(&f, 0, sizeof f);
        std::memcpy(f.pos[0], ene_wrk[i].head_pos, sizeof f.pos[0]);
        std::memcpy(f.pos[1], ene_wrk[i].head_pos, sizeof f.pos[1]);
        f.slot = i;
        f.col_no = col;
        f.state = 2;
        enedmg_status = 0;
    }
    // First flare: wait, flash, fade while growing, then dark.
    switch (f.phase[0]) {
        case 0:
            f.alpha[0] = 0.0f;
            f.scale[0][0] = f.scale[0][1] = 1.0f;
            if (++f.cnt[0] >= 15) f.phase[0] = 1, f.cnt[0] = 0;
            break;
        case 1:
            // This phase lasts one frame and also starts the stream. If a stream is already under
            // way its particles fly on, because stream_begun is still set and no new set-up is
            // made.
            f.alpha[0] = 80.0f;
            enedmg2.start = 1;
            enedmg2.slot = i;
            enedmg2.col_no = f.col_no;
            f.phase[0] = 2;
            break;
        case 2:
            // Forty steps of 2 bring the alpha from 80 to exactly 0 as the phase ends, while the
            // scales reach 1.3 and 1.6.
            f.alpha[0] -= 2.0f;
            ++f.cnt[0];
            f.scale[0][0] = 1.0f + 0.3f * float(f.cnt[0]) / 40.0f;
            f.scale[0][1] = 1.0f + 0.6f * float(f.cnt[0]) / 40.0f;
            if (f.cnt[0] >= 40) f.phase[0] = 3, f.cnt[0] = 0;
            break;
        default: f.alpha[0] = 0.0f; break;
    }
    // Second flare: wait, show, turn while fading, then the record ends.
    switch (f.phase[1]) {
        case 0:
            f.alpha[1] = 0.0f;
            if (++f.cnt[1] >= 15) f.phase[1] = 1, f.cnt[1] = 0;
            break;
        case 1:
            f.alpha[1] = 64.0f;
            f.phase[1] = 2;
            break;
        case 2:
            // The turn is 2 degrees a frame, 80 in all, and is kept within half a turn either way.
            f.turn += 2.0f * kIdlePi / 180.0f;
            if (f.turn > kIdlePi) f.turn -= 2.0f * kIdlePi;
            f.alpha[1] -= 1.6f;
            // This comes 56 calls after the start: 15 waiting, 1 showing and 40 fading, with the
            // alpha down from 64 to about 0. State 0 frees the slot's record for the next request.
            if (++f.cnt[1] >= 40) f.state = 0;
            break;
        default: break;
    }
    // The first, larger quad reaches no renderer call; only the second draws.
    DrawFlare(f);
}

// The slot and colour number are not set here, so the stream uses the ones last stored in enedmg2.
void SetEneDmgEffect2() { enedmg2.start = 1; }

void SetEneDmgEffect2_Sub() {
    if (eff_wrk.photo_seq || enedmg2.start == 0) return;
    if (!stream_begun) StreamBegin();
    float end[4];
    StreamTarget(end);
    const PLYR_WRK* pw = PlyrGetCurWrk();
    const bool finder = pw != nullptr && (pw->flags & PLYR_FLG_FINDER);
    static constexpr uint64_t kStreamRegs[EFF_REG_NUM] = {0x161, 0x48, 0x10A000118ull, 0x5000D, 0, 0};
    bool under_way = false;
    for (ENE_STREAM_PARTICLE& p : new_perticle) {
        // A particle that has arrived is neither moved nor drawn again, so its trail vanishes with
        // it.
        if (p.arrived) continue;
        p.prog += StreamBand(p.prog) * p.speed;
        p.angle += p.turn;
        if (p.prog >= 180.0f) {
            // The clamp puts the particle on the target itself, since progress over 180 would
            // carry it past.
            p.prog = 180.0f;
            p.arrived = 1;
            enedmg_status = 1;
        } else {
            under_way = true;
        }
        // The order matters: the trail records p.pos, so the particle must be placed first.
        StreamPlace(p, end);
        StreamTrail(p);
        // Outside the finder the particle fades along its way, with alpha 64 at progress 90 and 0
        // on arrival. In the finder it keeps the full 128.
        const float fade = finder ? 1.0f : 1.0f - p.prog / 180.0f;
        const uint8_t* c = Rgb(kStreamHeadRgb, enedmg2.col_no);
        Vu0Matrix m;
        FacingMatrix(m, 0.0f, p.pos);
        Set3DPosTexure(72.0f, 72.0f, m, kStreamRegs, 14, c[0], c[1], c[2], int(128.0f * fade));
        Set3DPosTexure(20.0f, 20.0f, m, kStreamRegs, 86, c[0], c[1], c[2], int(128.0f * fade));
    }
    // On the frame the last particle arrives, status 1 set in the loop is replaced by 2. Clearing
    // both flags lets the next request set up a new stream.
    if (!under_way) {
        enedmg_status = 2;
        enedmg2.start = 0;
        stream_begun = false;
    }
}

// Finder sparks.

CEffectFinder::CEffectFinder(float x, float y, float v) : pos{x, y}, val(v) {}

// The effect owns its list, the pointer array in it and every particle, and frees them from the
// inside out. An effect without particles has a null list.
CEffectFinder::~CEffectFinder() {
    if (ptcl == nullptr) return;
    for (int i = 0; i < ptcl->num; ++i) delete ptcl->ptcl[i];
    delete[] ptcl->ptcl;
    delete ptcl;
}

void CEffectFinder::Update() {
    if (ptcl == nullptr) return;
    for (int i = 0; i < ptcl->num; ++i) {
        EFF_FINDER_PTCL& p = *ptcl->ptcl[i];
        p.pos[0] += p.vel[0], p.pos[1] += p.vel[1];
        p.rot += p.spin;
    }
}

void CEffectFinder::Draw() {
    if (ptcl == nullptr) return;
    for (int i = 0; i < ptcl->num; ++i) {
        const EFF_FINDER_PTCL& p = *ptcl->ptcl[i];
        // The number is checked before it is used as an index into effdat; sparks whose life has
        // run out are skipped.
        if (p.spr_no < 0 || p.spr_no >= EFFDAT_NUM || p.life <= 0) continue;
        const SPRT_DAT& s = effdat[size_t(p.spr_no)];
        DISP_SPRT d;
        CopySprDToSpr(&d, &s);
        // A spark's position is its centre, so half the sprite's size is taken off, and scaling
        // and turning pivot on that same centre.
        d.x = p.pos[0] - s.w / 2.0f;
        d.y = p.pos[1] - s.h / 2.0f;
        d.scale_x = p.scale[0], d.scale_y = p.scale[1];
        d.scale_cx = d.rot_cx = p.pos[0];
        d.scale_cy = d.rot_cy = p.pos[1];
        d.rot = p.rot;
        d.r = p.col[0], d.g = p.col[1], d.b = p.col[2];
        d.alpha = uint8_t(p.life & 0xFF);
        d.tex1 = 0x161;
        d.alpha_reg = alpha_tbl[p.blend_no & 3];
        DispSprD(&d);
    }
}

bool CEffectFinder::IsEnd() { return true; }

CEffectFinderSpark::CEffectFinderSpark(float x, float y, float v) : CEffectFinder(x, y, v) {
    // The count is rolled once and kept, so the array's size and the loop bound agree.
    num = 20 + GetRandValIByF(10);
    ptcl = new EFF_FINDER_PTCL_LIST{new EFF_FINDER_PTCL*[size_t(num)], num};
    for (int i = 0; i < num; ++i) {
        auto* p = new EFF_FINDER_PTCL{};
        p->pos[0] = x, p->pos[1] = y;
        // A roll of 0.75 gives 2.5 pixels a frame. With the 0.9 damping in Update, a spark travels
        // at most about ten times its first velocity.
        p->vel[0] = (GetRandValF(1.0f) - 0.5f) * 10.0f;
        p->vel[1] = (GetRandValF(1.0f) - 0.5f) * 10.0f;
        p->scale[0] = GetRandValF(1.0f) - 0.5f;
        p->scale[1] = 1.0f;
        p->spr_no = 84;
        p->life = 128;
        p->col[0] = p->col[1] = p->col[2] = 128;
        ptcl->ptcl[i] = p;
    }
}

CEffectFinderSpark::~CEffectFinderSpark() = default;

void CEffectFinderSpark::Update() {
    for (int i = 0; i < ptcl->num; ++i) {
        EFF_FINDER_PTCL& p = *ptcl->ptcl[i];
        p.pos[0] += p.vel[0], p.pos[1] += p.vel[1];
        p.rot += p.spin;
        p.vel[0] *= 0.9f, p.vel[1] *= 0.9f;
        p.scale[0] *= 0.9f, p.scale[1] *= 0.9f;
        // Dropping the fraction is what lets life reach 0: 128 goes to 115, 103, 92 and so on, and
        // a life of 1 becomes 0. That takes 30 updates, after which IsEnd lets the manager delete
        // the effect.
        p.life = int16_t(float(p.life) * 0.9f);
    }
}

bool CEffectFinderSpark::IsEnd() {
    for (int i = 0; i < ptcl->num; ++i)
        if (ptcl->ptcl[i]->life > 0) return false;
    return true;
}

CEffectFinderMgr::~CEffectFinderMgr() { DeleteAll(); }

// The first empty slot takes the effect. When all slots are in use the request is dropped and 0 is
// returned.
int CEffectFinderMgr::Req(float x, float y, float val, int kind) {
    for (CEffectFinder*& s : slot) {
        if (s != nullptr) continue;
        if (kind == 0) s = new CEffectFinderSpark(x, y, val);
        if (kind == 1) s = new CEffectFinder(x, y, val);
        return 1;
    }
    return 0;
}

void CEffectFinderMgr::Update() {
    for (CEffectFinder*& s : slot) {
        if (s == nullptr) continue;
        s->Update();
        // The slot must be set to null together with the delete, because null is what marks it
        // free for Req and skipped by Draw.
        if (s->IsEnd()) delete s, s = nullptr;
    }
}

void CEffectFinderMgr::Draw() {
    for (CEffectFinder* s : slot)
        if (s != nullptr) s->Draw();
}

void CEffectFinderMgr::Main() {
    // Updating first removes finished effects before the draw.
    Update();
    Draw();
}

void CEffectFinderMgr::DeleteAll() {
    for (CEffectFinder*& s : slot) delete s, s = nullptr;
}

// An existing manager is deleted along with its effects, so a second call starts empty and leaks
// nothing.
void EffectFinderCreate() {
    delete effect_finder;
    effect_finder = new CEffectFinderMgr;
}

void EffectFinderRelease() {
    delete effect_finder;
    // With the pointer null the other entries do nothing and EffectFinderReq returns 0, so they
    // may be called after the release.
    effect_finder = nullptr;
}

void EffectFinderMain() {
    if (effect_finder != nullptr) effect_finder->Main();
}

void EffectFinderDeleteAll() {
    if (effect_finder != nullptr) effect_finder->DeleteAll();
}

int EffectFinderReq(float x, float y, float val, int kind) {
    return effect_finder != nullptr ? effect_finder->Req(x, y, val, kind) : 0;
}

int EffEneTimerRearm(EFF_ENE_TIMER_OWNER* o, int mode) {
    // While the third timer is above 0 nothing is changed, and 0 tells the caller that no rearm
    // took place.
    if (o == nullptr || o->t[2] > 0) return 0;
    // The random parts of the first three timers have a range of 0.
    o->t[0] = o->t[2] = 4;
    o->t[1] = 60;
    o->t[3] = 80 + GetRandValIByF(20);
    // Modes 0 and 1 give the same two values in opposite order; any other mode rearms the timers
    // and leaves both values as they were.
    if (mode == 0) o->f[0] = -0.2f, o->f[1] = 0.13f;
    if (mode == 1) o->f[0] = 0.13f, o->f[1] = -0.2f;
    return 1;
}
