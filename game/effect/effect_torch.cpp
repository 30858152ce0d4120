/*
 * Runs torch flames, the sparks of their bursts and a pulsing glow sprite as effect slots. A flame
 * or spark slot allocates its control block on its first step, keeps it in pnt[1] and takes
 * particles from a fixed array used as a ring. BurstShape swells the flame for a while and
 * requests the sparks. A flame step draws first, then spawns and moves, so new flame particles
 * show one step later; sparks are created before their first draw and show at once. The glow has
 * one static record, and its main call requests a new effect with the current alpha whenever it is
 * on.
 */
#include "game/effect/effect_torch.h"

#include <cstring>

#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_data.h"
#include "game/effect/effect_fire.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_sub.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libvu0.h"

TORCH2_BIG_FREA_CTRL Torch2BigFreaCtrl;

namespace {

// These are the colour entries; in monochrome the entry after is used, 77 and 65.
constexpr int kTorchSprite = 76;
constexpr int kBigFreaSprite = 64;

float TorchRand() { return GetRandValF(1.0f); }
// A random value between lo and hi.
float Between(int lo, int hi) { return static_cast<float>(lo) + TorchRand() * static_cast<float>(hi - lo); }
// The cast drops the fraction, so 4.9 gives 4.
int BetweenI(int lo, int hi) { return static_cast<int>(Between(lo, hi)); }

// A new interval before the next burst; -1 for a type that never bursts.
int BurstInterval(int type) {
    const TORCH2_BURST_PARAMETER* b = EffOthTorch2BurstParameterPtrGet(type);
    // In BurstShape a wait of -1 is neither 0 nor above 0, so it never starts a burst and never
    // counts down.
    if (b->v[7] == 0 && b->v[8] == 0) return -1;
    return BetweenI(b->v[8], b->v[7]);
}

uint64_t TorchTex(int index) {
    const int i = index + (eff_wrk.monochrome ? 1 : 0);
    return i >= 0 && i < EFFDAT_NUM ? effdat[i].tex0 : 0;
}

// The camera's screen and clip matrices after scaling by `scale` about the
// origin and moving to `pos`.
void TorchMatrices(float scale, const float* pos, Vu0Matrix screen, Vu0Matrix clip) {
    Vu0Matrix local;
    sceVu0UnitMatrix(local);
    local[0][0] = local[1][1] = local[2][2] = scale;
    const float at[4] = {pos[0], pos[1], pos[2], 1.0f};
    // The move is added after the scale, so pos stays in world units while particle positions are
    // scaled: at scale 0.5 a particle at x 10 lies 5 units from the torch.
    sceVu0TransMatrix(local, local, at);
    const GRA3DCAMERA* cam = gra3dGetCamera();
    sceVu0MulMatrix(screen, cam->worldScreen, local);
    sceVu0MulMatrix(clip, cam->worldClip, local);
}

void ClearParticles(PARTICLE* p, int count) {
    std::memset(p, 0, sizeof(PARTICLE) * static_cast<size_t>(count));
    // A fourth component of 1 lets the translation of the drawing matrices reach the particle.
    for (int i = 0; i < count; ++i) p[i].pos[3] = 1.0f;
}

uint64_t BlendWord(const TORCH2_PARAMETER* prm) {
    // Packs the GS ALPHA_1 layout: four two-bit selectors from bit 0 and a fixed alpha at bit 32.
    // Selectors 0, 2, 0, 1 give 0x48, the value SetSpark passes directly.
    return static_cast<uint64_t>(prm->v[18] & 3) | static_cast<uint64_t>(prm->v[19] & 3) << 2 |
           static_cast<uint64_t>(prm->v[20] & 3) << 4 | static_cast<uint64_t>(prm->v[21] & 3) << 6 |
           static_cast<uint64_t>(prm->v[22] & 0xFF) << 32;
}

float CameraFov() {
    const float fov = gra3dGetCamera()->fov;
    // Both callers divide by the result, so a field of view of 0 is replaced by 1.
    return fov != 0.0f ? fov : 1.0f;
}

// The spread and start size of this frame of a burst.
void BurstShape(TORCH_CTRL* c, const TORCH2_PARAMETER* prm, const TORCH2_BURST_PARAMETER* burst, float* spread,
                float* size) {
    const float base_spread = static_cast<float>(prm->v[3]) / 100.0f;
    const float base_size = static_cast<float>(prm->v[11]) / 100.0f;
    *spread = base_spread;
    *size = base_size;
    // The next wait is drawn as the burst starts, but a wait above 0 counts down only while
    // burst_cnt is 0, so the interval runs from the end of one burst to the start of the next.
    if (c->burst_wait == 0) {
        SetEffects(25, 2, c->pos, static_cast<int>(c->type), static_cast<float>(prm->v[10]) / 100.0f, c->alpha_rate);
        c->burst_cnt = 1;
        c->burst_wait = BurstInterval(c->type);
    } else if (c->burst_cnt == 0 && c->burst_wait > 0) {
        --c->burst_wait;
        return;
    }
    const int b = c->burst_cnt, t1 = burst->v[4], t2 = burst->v[5], t3 = burst->v[6];
    // At t3 the burst is over; the base spread and size written above then stand for this frame.
    if (b <= 0 || b >= t3) {
        c->burst_cnt = 0;
        return;
    }
    const float peak_spread = static_cast<float>(burst->v[0]) / 100.0f, peak_size = static_cast<float>(burst->v[2]) / 100.0f;
    const float second_spread = static_cast<float>(burst->v[1]) / 100.0f;
    const float second_size = static_cast<float>(burst->v[3]) / 100.0f;
    const auto lerp = [](float a, float z, float t) { return a + (z - a) * t; };
    // Three ramps: base to peak by t1, peak to second by t2, second back to base by t3. With t1 at
    // 4, count 1 gives t 0.25, and count 4 starts the next ramp at 0. A ramp is entered only when
    // its span is above 0, so no division is by zero.
    if (b < t1) {
        const float t = static_cast<float>(b) / static_cast<float>(t1);
        *spread = lerp(base_spread, peak_spread, t), *size = lerp(base_size, peak_size, t);
    } else if (b < t2) {
        const float t = static_cast<float>(b - t1) / static_cast<float>(t2 - t1);
        *spread = lerp(peak_spread, second_spread, t), *size = lerp(peak_size, second_size, t);
    } else {
        const float t = static_cast<float>(b - t2) / static_cast<float>(t3 - t2);
        *spread = lerp(second_spread, base_spread, t), *size = lerp(second_size, base_size, t);
    }
}

}  // namespace

EFFECT_CONT* EffectSetTorch2(const float* pos, int type) { return SetEffects(24, 2, type, pos, 1); }
EFFECT_CONT* EffectSetTorch2NoSE(const float* pos, int type) { return SetEffects(24, 2, type, pos, 0); }

void EffectResetTorch2(EFFECT_CONT* slot) {
    if (slot == nullptr) return;
    // For this type pnt[1] is the control block, owned by the slot. It has to be freed before
    // ResetEffects gives the slot up, and the pointer is cleared so that nothing reaches the freed
    // block through it.
    if (slot->eff_type == 24) {
        EFFECT_FREE(slot->pnt[1]);
        slot->pnt[1] = nullptr;
    }
    ResetEffects(slot);
}

void EffectTorch2SetAlphaRate(EFFECT_CONT* slot, float rate) {
    // The block exists only after the slot's first step, so a rate set before that is dropped and
    // the flame starts at 1.
    if (slot == nullptr || slot->eff_type != 24 || slot->pnt[1] == nullptr) return;
    static_cast<TORCH_CTRL*>(slot->pnt[1])->alpha_rate = rate;
}

void TorchPartInit(TORCH_CTRL* c, int life, const float* pos, int type, int se_flag) {
    if (c == nullptr) return;
    ClearParticles(c->part, TORCH_PARTICLES);
    // Starting from the current position makes the first movement in ContTorch2 zero.
    std::memcpy(c->pos, pos, sizeof c->pos);
    std::memset(c->wind, 0, sizeof c->wind);
    c->part_no = 0;
    c->burst_cnt = 0;
    c->type = static_cast<int16_t>(type);
    c->burst_wait = BurstInterval(type);
    c->gust_cnt = 0;
    c->gust_wait = -1;
    c->life = static_cast<int16_t>(life);
    c->se_flag = static_cast<int16_t>(se_flag);
    c->alpha_rate = 1.0f;
    c->live_num = 0;
}

void ContTorch2(TORCH_CTRL* c, const float* pos, uint32_t depth, const TORCH2_PARAMETER* prm,
                const TORCH2_BURST_PARAMETER* burst) {
    if (c == nullptr || pos == nullptr) return;
    EffFireGsState();  // the torch's drawing state
    // Divides the torch's movement below, so v[10] must not be 0.
    const float scale = static_cast<float>(prm->v[10]) / 100.0f;

    // The young flame follows the torch; the older stays where it was.
    const int follow = c->life * prm->v[28] / 100;
    // Particles are stored relative to the torch, so subtracting its movement, in particle units,
    // leaves them in place in the world: a move of 5 at scale 0.5 takes off 10. Life counts down,
    // so with life 40 and v[28] at 50 this holds for those with 20 steps or fewer left.
    const float move[3] = {(pos[0] - c->pos[0]) / scale, (pos[1] - c->pos[1]) / scale, (pos[2] - c->pos[2]) / scale};
    for (PARTICLE& p : c->part)
        if (p.life != 0 && p.life <= follow)
            for (int k = 0; k < 3; ++k) p.pos[k] -= move[k];
    // Must follow the movement above, which needs the old position, and precede BurstShape, which
    // hands c->pos to the sparks.
    std::memcpy(c->pos, pos, sizeof c->pos);

    float spread = 0.0f, start_size = 0.0f;
    BurstShape(c, prm, burst, &spread, &start_size);

    Vu0Matrix screen, clip;
    TorchMatrices(scale, pos, screen, clip);
    const float glow_at[4] = {pos[0], pos[1] - 20.0f, pos[2], pos[3]};
    const float glow_size =
        static_cast<float>(prm->v[23]) / 1000.0f * static_cast<float>(c->live_num) * 3.3f * start_size / 200.0f;
    // The glow uses the live count of the previous draw, as the new one is only known after the
    // next call. At 50 live a v[27] of 100 gives alpha 25; on the first step the count is 0, and
    // so are size and alpha.
    EffCandleFreaDraw(glow_size, 0.0f, glow_at, static_cast<int>(depth), prm->v[24], prm->v[25], prm->v[26],
                      prm->v[27] * c->live_num / 200);
    c->live_num = static_cast<int16_t>(draw_distortion_particles2(screen, clip, TORCH_PARTICLES, c->part,
                                                                  scale * 4289.9995f / CameraFov(),
                                                                  TorchTex(kTorchSprite), BlendWord(prm)));

    const int spawn = BetweenI(prm->v[2], prm->v[1]);
    for (int n = 0; n < spawn; ++n) {
        PARTICLE& p = c->part[c->part_no];
        // The ring wraps at TORCH_PARTICLES, so a spawn overwrites the oldest entry even if it is
        // still alive.
        c->part_no = (c->part_no + 1) % TORCH_PARTICLES;
        std::memset(&p, 0, sizeof p);
        // Centred on the torch: a spread of 10 puts x and z between -5 and 5, with y at 0.
        p.pos[0] = (TorchRand() - 0.5f) * spread;
        p.pos[2] = (TorchRand() - 0.5f) * spread;
        p.pos[3] = 1.0f;
        // The table holds velocities raised by 1000 so that they can be negative: 1500 means 0.5,
        // 1000 means 0 and 500 means -0.5.
        p.vel[0] = (Between(prm->v[5], prm->v[4]) - 1000.0f) / 1000.0f + c->wind[0];
        p.vel[1] = (Between(prm->v[7], prm->v[6]) - 1000.0f) / 1000.0f + c->wind[1];
        p.vel[2] = (Between(prm->v[9], prm->v[8]) - 1000.0f) / 1000.0f + c->wind[2];
        for (int k = 0; k < 3; ++k) p.rgb[k] = static_cast<float>(prm->v[15 + k]);
        p.alpha = static_cast<float>(prm->v[13]) * c->alpha_rate;
        p.life = c->life;
        p.size = start_size;
    }

    // Guards the division by c->life below; with a life of 0 the particles just spawned are dead
    // anyway.
    if (c->life != 0) {
        const float end_size = static_cast<float>(prm->v[12]) / 100.0f;
        for (PARTICLE& p : c->part) {
            if (p.life == 0) {
                p.alpha = 0.0f;
                continue;
            }
            // Age from 0 at birth towards 1, taken before the life drops: 30 steps left of 40 give
            // 0.25.
            const float t = 1.0f - static_cast<float>(p.life) / static_cast<float>(c->life);
            for (int k = 0; k < 3; ++k) p.pos[k] += p.vel[k];
            --p.life;
            // Worked out afresh from the table, so a changed alpha_rate shows on living particles
            // too. The size below likewise uses this frame's start_size, so a burst swells the
            // whole flame and not just the new particles.
            p.alpha = (static_cast<float>(prm->v[13]) + static_cast<float>(prm->v[14] - prm->v[13]) * t) * c->alpha_rate;
            p.size = start_size + (end_size - start_size) * t;
        }
    }
    if (c->burst_cnt > 0) ++c->burst_cnt;
    if (c->gust_cnt > 0) ++c->gust_cnt;
}

void SetTorch2(EFFECT_CONT* slot) {
    if (slot == nullptr) return;
    const float* pos = static_cast<const float*>(slot->pnt[0]);
    if (pos == nullptr) return;
    const int type = slot->dat_b[2];
    const TORCH2_PARAMETER* prm = EffOthTorch2ParameterPtrGet(type);
    auto* c = static_cast<TORCH_CTRL*>(slot->pnt[1]);
    if (c == nullptr) {
        c = static_cast<TORCH_CTRL*>(EFFECT_MALLOC(static_cast<int>(sizeof(TORCH_CTRL))));
        if (c == nullptr) {
            // Without memory the slot is given up rather than tried again on the next step.
            ResetEffects(slot);
            return;
        }
        // The block's type, used later for burst intervals and spark requests, becomes 0 from
        // TORCH_TYPES up.
        TorchPartInit(c, prm->v[0], pos, type < TORCH_TYPES ? type : 0, slot->dat_b[4]);
        slot->pnt[1] = c;
    }
    ContTorch2(c, pos, slot->zdepth, prm, EffOthTorch2BurstParameterPtrGet(0));
}

void SetSpark(EFFECT_CONT* slot) {
    if (slot == nullptr) return;
    const TORCH2_SPARK_PARAMETER* prm = EffOthTorch2SparkParameterPtrGet(slot->dat_b[2]);
    auto* c = static_cast<SPARK_CTRL*>(slot->pnt[1]);
    if (c == nullptr) {
        c = static_cast<SPARK_CTRL*>(EFFECT_MALLOC(static_cast<int>(sizeof(SPARK_CTRL))));
        if (c == nullptr) {
            ResetEffects(slot);
            return;
        }
        ClearParticles(c->part, SPARK_PARTICLES);
        c->part_no = 0;
        c->live_num = 0;
        c->type = slot->dat_b[2];
        c->damping = static_cast<float>(prm->v[12]) / 1000.0f;
        c->scale = slot->fval[0];
        c->alpha_rate = slot->fval[1];
        // The whole shower is created here, on the first step; later steps only move it.
        const int count = BetweenI(prm->v[3], prm->v[2]);
        for (int n = 0; n < count; ++n) {
            PARTICLE& p = c->part[c->part_no];
            c->part_no = (c->part_no + 1) % SPARK_PARTICLES;
            std::memset(&p, 0, sizeof p);
            p.pos[3] = 1.0f;
            // Divided by 100 where the flame divides by 1000, so a table value of 1500 means 5
            // here and not 0.5.
            p.vel[0] = (Between(prm->v[5], prm->v[4]) - 1000.0f) / 100.0f;
            p.vel[1] = (Between(prm->v[7], prm->v[6]) - 1000.0f) / 100.0f;
            p.vel[2] = (Between(prm->v[9], prm->v[8]) - 1000.0f) / 100.0f;
            p.accel[1] = (Between(prm->v[11], prm->v[10]) - 1000.0f) / 1000.0f;
            for (int k = 0; k < 3; ++k) p.rgb[k] = static_cast<float>(prm->v[17 + k]);
            p.alpha = static_cast<float>(prm->v[15]) * c->alpha_rate;
            p.life = p.life_total = BetweenI(prm->v[1], prm->v[0]);
            p.size = static_cast<float>(prm->v[13]) / 100.0f;
        }
        slot->pnt[1] = c;
    }
    const float* origin = static_cast<const float*>(slot->pnt[0]);
    // A live position pointer lets the sparks follow their source; without one they stay where the
    // effect was set.
    if (origin == nullptr) origin = slot->set_pos;
    Vu0Matrix screen, clip;
    TorchMatrices(c->scale, origin, screen, clip);
    c->live_num = static_cast<int16_t>(draw_distortion_particles2(
        screen, clip, SPARK_PARTICLES, c->part, c->scale * 4290.0f / CameraFov(), TorchTex(kTorchSprite), 0x48));
    if (eff_wrk.photo_seq) return;  // held, still drawn
    bool alive = false;
    for (PARTICLE& p : c->part) {
        if (p.life == 0) {
            p.alpha = 0.0f;
            continue;
        }
        alive = true;
        const float t = p.life_total == 0 ? 1.0f : 1.0f - static_cast<float>(p.life) / static_cast<float>(p.life_total);
        for (int k = 0; k < 3; ++k) {
            // Moves by the old velocity, then damps and accelerates it: 5 with damping 0.9 and
            // acceleration 0.1 becomes 4.6. Just the y acceleration is ever set; x and z stay 0.
            p.pos[k] += p.vel[k];
            p.vel[k] = p.vel[k] * c->damping + p.accel[k];
        }
        --p.life;
        p.alpha = (static_cast<float>(prm->v[15]) + static_cast<float>(prm->v[16] - prm->v[15]) * t) * c->alpha_rate;
        p.size = (static_cast<float>(prm->v[13]) + static_cast<float>(prm->v[14] - prm->v[13]) * t) / 100.0f;
    }
    // Lives are tested before they drop, so the slot ends one step after the last spark reaches 0.
    // The block is freed first, while the slot still holds it.
    if (!alive) {
        EFFECT_FREE(c);
        slot->pnt[1] = nullptr;
        ResetEffects(slot);
    }
}

void SetTorch2BigFrea(EFFECT_CONT* slot) {
    if (slot == nullptr) return;
    float pitch = 0.0f, yaw = 0.0f;
    Get2PosRot(gra3dcamGetPosition(), gra3dcamGetTarget(), &pitch, &yaw);
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixX(m, m, pitch);
    sceVu0RotMatrixY(m, m, yaw);
    const float at[4] = {slot->set_pos[0], slot->set_pos[1], slot->set_pos[2], 1.0f};
    sceVu0TransMatrix(m, m, at);
    uint64_t regs[EFF_REG_NUM] = {};
    regs[EFF_REG_TEX1] = 0x161;
    regs[EFF_REG_ALPHA] = 0x48;
    regs[EFF_REG_ZBUF] = 0x10A000118ull;
    regs[EFF_REG_TEST] = 0x5000D;
    // Set3DPosTexureSub writes all five registers from the array, so the current value is read
    // back to leave CLAMP_1 unchanged.
    regs[EFF_REG_CLAMP] = *GetGsRegCached(GS_REG_CLAMP_1);
    Set3DPosTexure(slot->fval[0] * 100.0f, slot->fval[1] * 100.0f, m, regs, kBigFreaSprite, slot->tail_b[0],
                   slot->tail_b[1], slot->tail_b[2], slot->tail_b[3]);
    if ((slot->req_flags & EFF_REQ_ONE_FRAME) != 0) ResetEffects(slot);
}

void EffectTorch2BigFreaInit() {
    Torch2BigFreaCtrl.cnt = 0;
    Torch2BigFreaCtrl.on = 0;
}

void EffectTorch2BigFreaReq(const float* pos) {
    std::memcpy(Torch2BigFreaCtrl.pos, pos, sizeof Torch2BigFreaCtrl.pos);
    Torch2BigFreaCtrl.cnt = 0;
    Torch2BigFreaCtrl.half = 55;
    Torch2BigFreaCtrl.on = 1;
}

// Stops new requests; effects already requested are not touched here.
void EffectTorch2BigFreaCut() { Torch2BigFreaCtrl.on = 0; }

void EffectTorch2BigFreaMain() {
    TORCH2_BIG_FREA_CTRL& f = Torch2BigFreaCtrl;
    if (f.on == 0) return;
    int alpha = 35;
    // A triangle wave in whole numbers: with half at 55, count 0 gives 18, 27 gives 26, 55 gives
    // 35 and 109 gives 19. Multiplying before dividing matters, as 27 / 55 alone would be 0. A
    // half of 0 skips the division and holds alpha at 35.
    if (f.half != 0) alpha = f.cnt < f.half ? 18 + 17 * f.cnt / f.half : 35 - 17 * (f.cnt - f.half) / f.half;
    SetEffects(26, 1, f.pos, 143, 50, 38, 69.5f, 77.1f, alpha);
    ++f.cnt;
    // A full pulse takes 2 * half calls, 110 with the requested half of 55.
    if (f.cnt >= 2 * f.half) f.cnt = 0;
}
