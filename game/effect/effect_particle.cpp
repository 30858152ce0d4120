// Particle bursts and emitters.
#include "game/effect/effect_particle.h"

#include <cmath>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/common/single_link_list.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_data.h"
#include "game/effect/effect_drip.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_kind1d.h"
#include "game/effect/effect_pdeform.h"
#include "game/effect/effect_scr.h"
#include "game/effect/effect_sub.h"
#include "game/graph3d/gs_reg.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_rand.h"

namespace {

// Keeps a list of particle controllers and steps and draws their particles. EffParticleReq fills a
// controller through the setup table, gives it a zeroed particle array, emits the first burst and
// hands it to EffKind1DListC. EffParticleExec then walks that list, and EffParticleCtrlExec may
// emit one more particle, moves the array with PtStep and draws it with PtDraw. The type number
// indexes the setup, init and after_move tables alike, so their rows must stay in step. Code that
// removes a list cell must free its particle array first. World y grows downward here, so rising
// speeds are negative.
constexpr float kPi = 3.14159265f;
constexpr uint64_t kNormal = 0x44, kAdditive = 0x48;
constexpr int kShardCopyBlock = 0x2BC0;  // the half-size frame copy the shards sample

// A fresh random fraction, 0 to just above 1.
float PtR() { return static_cast<float>(Vantor_Rand()) / 2147483520.0f; }

// The current character, or a still one when none is current.
const PLYR_WRK& PtPlayer() {
    // Zeroed, so the init functions can use its motion and rotation without a null test.
    static const PLYR_WRK still{};
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p != nullptr ? *p : still;
}

// Sets what the types have in common. The controller arrives zeroed from EffParticleReq apart from
// type and origin, so jitter and floor stay 0 unless a setup function sets them itself. An
// auto_release of 1 marks a burst, which goes away once its particles are dead.
void Common(EFF_PARTICLE_CTRL* c, int max, float emit, float sx, float sy, float sz, float drag, uint64_t blend,
            int auto_release) {
    c->max = max;
    c->emit_rate = emit;
    c->spread[0] = sx, c->spread[1] = sy, c->spread[2] = sz;
    c->drag = drag;
    c->alpha_reg = blend;
    c->test_reg = 0x5000B;
    c->auto_release = auto_release;
}

// Starts empty, since the returned 0 asks for no first burst; the rate of 0.2 then adds a particle
// in about one frame of five.
int Setup0(EFF_PARTICLE_CTRL* c) {
    Common(c, 256, 0.2f, 8, 0, 8, 0.98f, kNormal, 0);
    c->jitter[0] = 0.01f, c->jitter[1] = 0.001f, c->jitter[2] = 0.01f;
    return 0;
}
int Setup1(EFF_PARTICLE_CTRL* c) {
    Common(c, 32, 0, 4, 0, 4, 0.96f, kNormal, 1);
    return 32;
}
int Setup2(EFF_PARTICLE_CTRL* c) {
    Common(c, 16, 0, 1.5f, 1, 1.5f, 0.96f, kNormal, 1);
    return 16;
}
int Setup3(EFF_PARTICLE_CTRL* c) {
    Common(c, 22, 0, 2, 0, 2, 0.96f, kAdditive, 1);
    // Needs the origin, which EffParticleReq fills in before it calls the setup. With y pointing
    // down, the floor lies 0.6 below the origin. Init3 starts its particles at this height and
    // PtStep compares against it.
    c->floor = c->origin[1] + 0.600001f;
    return 22;
}
int Setup4(EFF_PARTICLE_CTRL* c) {
    Common(c, 3, 0, 2.1999989f, 0, 2.1999989f, 0, kAdditive, 1);
    c->floor = c->origin[1] + 0.600001f;
    return 3;
}
// Begins with 32 of its 256 slots filled and then emits in about 92 frames of 100.
int Setup5(EFF_PARTICLE_CTRL* c) {
    Common(c, 256, 0.92f, 0.4f, 0, 0.4f, 0.98f, kAdditive, 0);
    c->jitter[0] = 0.0015f, c->jitter[1] = 0.0008f, c->jitter[2] = 0.0015f;
    return 32;
}
int Setup6(EFF_PARTICLE_CTRL* c) {
    Common(c, 256, 0.92f, 0.4f, 0, 0.4f, 0.98f, kNormal, 0);
    c->jitter[0] = 0.001f, c->jitter[1] = 0.0008f, c->jitter[2] = 0.001f;
    return 0;
}
int SetupSpark(EFF_PARTICLE_CTRL* c) {
    // The slot count is itself random; returning it makes the first burst fill the whole array.
    Common(c, 10 + GetRandValIByF(10), 0, 1, 0, 1, 0.96f, kAdditive, 1);
    return c->max;
}
int SetupRing(EFF_PARTICLE_CTRL* c) {
    Common(c, 3 + GetRandValIByF(1), 0, 0.8f, 0, 0.8f, 0, kAdditive, 1);
    return c->max;
}

void At(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p, const float* o) {
    for (int k = 0; k < 3; ++k) p->pos[k] = c->origin[k] + o[k];
    p->pos[3] = 1.0f;
}
// A moving of 0 stops just the motion part of PtStep; the particle still grows and ages. A life of
// 0 does no harm: the particle dies in its first step.
void Look(EFF_PARTICLE* p, int r, int g, int b, int alpha, int life, int sprite, int billboard, int moving) {
    p->rgb[0] = r, p->rgb[1] = g, p->rgb[2] = b;
    p->alpha = alpha;
    p->life = life;
    p->sprite = sprite;
    p->billboard = billboard;
    p->moving = moving;
}
void Size(EFF_PARTICLE* p, float w, float h, float grow) {
    p->width = w;
    p->height = h;
    p->grow = grow;
}

// Rises at 0.2 to 0.4 a frame and gets a random push in about one frame of twenty (jitter_rate
// 0.05). Sprite -1 makes PtDraw hand it to EffRefractShardDraw.
void Init0(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p, const float* o) {
    At(c, p, o);
    p->vel[0] = 0.2f * PtR() - 0.1f;
    p->vel[1] = -0.2f * PtR() - 0.2f;
    p->vel[2] = 0.2f * PtR() - 0.1f;
    Size(p, 8, 8, 0);
    Look(p, 200, 200, 200, 128, GetRandValIByF(300), -1, 1, 1);
    p->jitter_rate = 0.05f;
}
void Init1(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p, const float* o) {
    const float* mv = PtPlayer().motion;
    At(c, p, o);
    // Takes off a random share of the character's motion, so the particles fall behind a moving
    // character. With no motion the speed is spread evenly from -0.5 to 0.5.
    p->vel[0] = PtR() - 0.5f - PtR() * mv[0];
    p->vel[1] = -0.5f * PtR();
    p->vel[2] = PtR() - 0.5f - PtR() * mv[2];
    Size(p, 2 * PtR() + 1, 2 * PtR() + 1, 0.02f * PtR() + 0.01f);
    p->angle = 2 * kPi * PtR() - kPi;
    p->spin = kPi / 2 * PtR() - kPi / 4;
    Look(p, 128, 128, 128, 32, GetRandValIByF(40), 18, 1, 1);
}
// Starts from the character's joint2_pos, not from the controller's origin: 1.5 units along the
// facing direction d, plus the random offset. A fifth of d goes into the speed, so the particles
// drift ahead of the character.
void Init2(const EFF_PARTICLE_CTRL*, EFF_PARTICLE* p, const float* o) {
    const PLYR_WRK& w = PtPlayer();
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixY(m, m, w.rot[1]);
    sceVu0RotMatrixX(m, m, w.rot[0]);
    const float ahead[4] = {0, 0, 1, 0};
    float d[4];
    sceVu0ApplyMatrix(d, m, ahead);
    for (int k = 0; k < 3; ++k) p->pos[k] = w.joint2_pos[k] + o[k] + 1.5f * d[k];
    p->pos[3] = 1.0f;
    p->vel[0] = 0.2f * d[0] + 0.5f * (PtR() - 0.5f);
    p->vel[1] = 0.2f * d[1] + 0.2f * (PtR() - 0.5f);
    p->vel[2] = 0.2f * d[2] + 0.5f * (PtR() - 0.5f);
    Size(p, PtR() + 1, PtR() + 1, 0.01f * PtR() + 0.01f);
    p->angle = 2 * kPi * PtR() - kPi;
    p->spin = kPi / 2 * PtR() - kPi / 4;
    Look(p, 240, 240, 240, 24, GetRandValIByF(40), 18, 1, 1);
}
void Init3(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p, const float* o) {
    const PLYR_WRK& w = PtPlayer();
    const float k = (w.move_flags & 1) != 0 ? 2.0f : 1.0f;
    At(c, p, o);
    p->pos[1] = c->floor;
    p->vel[0] = PtR() - 0.5f - PtR() * w.motion[0];
    // Bit 0 of move_flags doubles the upward throw. A weak throw lands at once: with k 1 and a
    // random 0.05 the first step gives -0.05 * 0.96 + 0.098 = 0.05, which is downward, and Floor3
    // takes over.
    p->vel[1] = -k * PtR();
    p->vel[2] = PtR() - 0.5f - PtR() * w.motion[2];
    p->gravity = 0.098f;
    const float s = 0.05f * PtR() + 0.1f;
    Size(p, s, s, -0.01f);
    Look(p, 200, 125, 139, 10, GetRandValIByF(40), 58, 1, 1);
}
// Lies flat at floor height and stays in place while it grows by about 0.1 a frame and fades.
void Init4(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p, const float* o) {
    At(c, p, o);
    p->pos[1] = c->floor;
    const float s = 0.59999996f * PtR() + 1.1999999f;
    Size(p, s, s, 0.099999f);
    Look(p, 90, 95, 105, 10, 65 + GetRandValIByF(21), 90, 0, 0);
}
// Shared by Init5 and Init6. The x and z speeds are centred on 0, while y runs from vy0 to vy0 +
// vy, for Init5 -0.1 to -0.05, so the particle rises. The small upward acc[1] dies away under the
// controller's drag, and the jitter in about 60 frames of 100 makes the path wander.
void Drift(EFF_PARTICLE* p, float vx, float vy0, float vy, float size_r, float size0, int r, int g, int b, int a,
           int sprite) {
    p->vel[0] = vx * PtR() - vx / 2;
    p->vel[1] = vy * PtR() + vy0;
    p->vel[2] = vx * PtR() - vx / 2;
    p->acc[1] = -0.001f;
    const float s = size_r * PtR() + size0;
    Size(p, s, s, 0.02f * PtR() - 0.01f);
    Look(p, r, g, b, a, GetRandValIByF(80), sprite, 1, 1);
    p->jitter_rate = 0.6f;
}
void Init5(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p, const float* o) {
    At(c, p, o);
    Drift(p, 0.04f, -0.1f, 0.05f, 0.4f, 0.1f, 80, 80, 255, 64, 60);
}
void Init6(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p, const float* o) {
    At(c, p, o);
    Drift(p, 0.02f, -0.1f, 0.06f, 0.2f, 0.1f, 255, 255, 255, 12, 18);
}
void Spark(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p, const float* o, float scale) {
    At(c, p, o);
    p->vel[0] = 0.8f * (PtR() - 0.5f);
    p->vel[1] = -0.8f * PtR();
    p->vel[2] = 0.8f * (PtR() - 0.5f);
    p->gravity = 0.098f;
    // With scale 2 (type 7) the size is 0.2 to 0.24, with scale 4 (type 8) 0.4 to 0.48.
    const float s = (0.02f * PtR() + 0.1f) * scale;
    Size(p, s, s, -0.001f);
    const int32_t* col = EffSparkColGet();
    Look(p, col[0], col[1], col[2], col[3] / 2, 20 + GetRandValIByF(10), 58, 1, 1);
}
void Init7(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p, const float* o) { Spark(c, p, o, 2.0f); }
void Init8(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p, const float* o) { Spark(c, p, o, 4.0f); }
// Flat and unmoving like Init4, but at the origin's own height: SetupRing leaves the y spread at 0
// and sets no floor.
void Ring(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p, const float* o, float scale) {
    At(c, p, o);
    const float s = scale * (0.2f * PtR() + 0.7f);
    Size(p, s, s, 0.05f);
    Look(p, 100, 100, 100, 10, 80 + GetRandValIByF(20), 90, 0, 0);
}
void Init9(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p, const float* o) { Ring(c, p, o, 2.0f); }
void Init10(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p, const float* o) { Ring(c, p, o, 4.0f); }

// Turns a landed drop into a flat ring that grows and fades over 16 frames. Age must restart along
// with the new life, or PtStep would end the ring by the drop's old age. Since alive is left
// alone, a drop that ran out in this same step stays dead.
void Floor3(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p) {
    p->pos[1] = c->floor;
    p->moving = 0;
    p->grow = 0.1f;
    p->age = 0;
    p->life = 16;
    p->sprite = 90;
    p->billboard = 0;
    p->rgb[0] = 90, p->rgb[1] = 95, p->rgb[2] = 105;
    p->alpha = 10;
    p->width = p->height = 0.1f * PtR() + 0.2f;
}

// Jitter feeds the acceleration, the acceleration the speed and the speed the position, in that
// order. Gravity joins after the drag and is not damped in the frame it is added: with drag 0.96 a
// fall levels off near 0.098 / 0.04 = 2.45 a frame.
void PtStep(const EFF_PARTICLE_CTRL* c, EFF_PARTICLE* p) {
    if (p->alive && p->moving) {
        if (p->jitter_rate > 0.0f && p->jitter_rate > PtR())
            for (int k = 0; k < 3; ++k) p->acc[k] += PtR() * c->jitter[k] - 0.5f * c->jitter[k];
        if (c->drag != 1.0f)
            for (int k = 0; k < 3; ++k) p->acc[k] *= c->drag;
        for (int k = 0; k < 4; ++k) p->vel[k] += p->acc[k];
        if (c->drag != 1.0f)
            for (int k = 0; k < 3; ++k) p->vel[k] *= c->drag;
        p->vel[1] += p->gravity;
        p->pos[3] = 1.0f;
        for (int k = 0; k < 3; ++k) p->pos[k] += p->vel[k];
        if (p->spin != 0.0f) {
            p->angle += p->spin;
            // One correction is enough, because the spins set above stay within about a quarter of
            // pi either way.
            if (p->angle > kPi) p->angle -= 2 * kPi;
            else if (p->angle < -kPi) p->angle += 2 * kPi;
        }
    }
    if (p->alive) {
        p->width += p->grow;
        p->height += p->grow;
        // Life 40 ends on the 40th step, before that frame's drawing, so the last age drawn is 39.
        // A life of 0 or 1 ends in the first step.
        if (++p->age >= p->life) p->alive = 0;
    }
    // The comparison is strict, so Init3 can start exactly on the floor, and Floor3, which puts y
    // back on it, runs once per landing.
    if (after_move[c->type] != nullptr && p->pos[1] > c->floor) after_move[c->type](c, p);
}

// Sprites, flat rings and the refraction shards.
void PtDraw(const EFF_PARTICLE* p) {
    // Fades in a straight line with age: alpha 128, life 40 and age 10 give 128 * 30 / 40 = 96.
    // The test for 0 guards the division, since a particle can be drawn unstepped while photo_seq
    // is set.
    const int alpha = (p->life != 0 ? p->alpha * (p->life - p->age) / p->life : p->alpha) & 0xFF;
    if (p->sprite == -1) {
        EffRefractShardDraw(p->pos, p->width, p->height, p->rgb[0], p->rgb[1], p->rgb[2], alpha);
        return;
    }
    if (p->sprite < 0 || p->sprite >= EFFDAT_NUM) return;
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    if (p->billboard) {
        float rot[4];
        GetCamFaceRot(rot, p->pos);
        sceVu0RotMatrixX(m, m, rot[0]);
        sceVu0RotMatrixY(m, m, rot[1]);
    } else {
        sceVu0RotMatrixX(m, m, kPi / 2);
        sceVu0RotMatrixY(m, m, NormalizeAngle(p->angle));
    }
    // The translation comes after the rotation, so that the quad turns about its own centre.
    sceVu0TransMatrix(m, m, p->pos);
    const float w = p->width, h = p->height;
    const float corners[4][4] = {{-w, -h, 0, 1}, {w, -h, 0, 1}, {-w, h, 0, 1}, {w, h, 0, 1}};
    EffMatSprite(&effdat[p->sprite], corners, m, p->rgb[0], p->rgb[1], p->rgb[2], alpha);
}

}  // namespace

const EffParticleSetupFn eff_particle_setup[EFF_PARTICLE_TYPES] = {
    Setup0, Setup1, Setup2, Setup3, Setup4, Setup5, Setup6, SetupSpark, SetupSpark, SetupRing, SetupRing};
const EffParticleInitFn eff_particle_init[EFF_PARTICLE_TYPES] = {Init0, Init1, Init2, Init3, Init4, Init5,
                                                                 Init6, Init7, Init8, Init9, Init10};
const EffParticleFloorFn after_move[EFF_PARTICLE_TYPES] = {nullptr, nullptr, nullptr, Floor3,  nullptr, nullptr,
                                                           nullptr, nullptr, nullptr, nullptr, nullptr};

void EffListRegsSet(uint64_t alpha, uint64_t test) {
    SetGsRegCached(alpha, GS_REG_ALPHA_1, 1);
    SetGsRegCached(0x161, GS_REG_TEX1_1, 1);
    SetGsRegCached(0, GS_REG_CLAMP_1, 1);
    SetGsRegCached(test, GS_REG_TEST_1, 1);
    SetGsRegCached(0x10A000118ull, GS_REG_ZBUF_1, 1);
}

// Clears the slot before the init function runs, so that function need set just the fields that
// differ from 0. The offset is centred: a spread of 8 gives -4 to 4.
void EffParticleEmit(EFF_PARTICLE_CTRL* c) {
    for (int i = 0; i < c->max; ++i) {
        EFF_PARTICLE* p = &c->parts[i];
        if (p->alive) continue;
        *p = EFF_PARTICLE{};
        float offset[4];
        for (int k = 0; k < 3; ++k) offset[k] = (PtR() - 0.5f) * c->spread[k];
        offset[3] = 0.0f;
        eff_particle_init[c->type](c, p, offset);
        p->alive = 1;
        return;
    }
}

int EffParticleReq(unsigned type, const float* pos, int owner) {
    if (type >= EFF_PARTICLE_TYPES || pos == nullptr) return 0;
    EFF_PARTICLE_CTRL c{};
    c.type = type;
    // Reads four floats, so pos must hold a w as well. The origin goes in before the setup call
    // because types 3 and 4 derive their floor from it.
    for (int k = 0; k < 4; ++k) c.origin[k] = pos[k];
    const int burst = eff_particle_setup[type](&c);
    if (c.max <= 0) return 0;
    c.parts = static_cast<EFF_PARTICLE*>(EFFECT_MALLOC(c.max * static_cast<int>(sizeof(EFF_PARTICLE))));
    if (c.parts == nullptr) return 0;
    // The slots must start with alive 0, or EffParticleEmit would not see them as free.
    std::memset(c.parts, 0, sizeof(EFF_PARTICLE) * static_cast<size_t>(c.max));
    for (int i = 0; i < burst; ++i) EffParticleEmit(&c);
    c.owner = owner;
    c.active = 1;
    // c is a local, so from here the list cell carries the pointer to the particle array and its
    // removal has to free it. If the list refuses, the array is freed here.
    if (SingleLinkListAddEnd(&EffKind1DListC, &c) == nullptr) {
        EFFECT_FREE(c.parts);
        return 0;  // reported as the failure it is
    }
    return 1;
}

void EffParticleCut(int type, int owner) {
    SLL_CELL* cell = EffKind1DListC.head;
    while (cell != nullptr) {
        // Read before the removal, after which the cell can no longer be used.
        SLL_CELL* next = cell->next;
        auto* c = static_cast<EFF_PARTICLE_CTRL*>(SingleLinkListCellBodyPtr(cell));
        const bool of_type = type < 0 || c->type == static_cast<uint32_t>(type);
        const bool of_owner = owner < 0 || c->owner == owner;
        if (of_type && of_owner) {
            // c points into the cell, so its array has to be freed before the cell goes.
            EFFECT_FREE(c->parts);
            SingleLinkListRemove(&EffKind1DListC, cell);
        }
        cell = next;
    }
}

int EffParticleCtrlExec(EFF_PARTICLE_CTRL* c) {
    // Adds one particle a frame at most. Bursts have a rate of 0 and skip the roll.
    if (c->emit_rate > 0.0f && c->emit_rate > PtR()) EffParticleEmit(c);
    // While photo_seq is set the particles are drawn where they stand.
    if (!eff_wrk.photo_seq)
        for (int i = 0; i < c->max; ++i) PtStep(c, &c->parts[i]);
    // Set anew for each controller, since the types differ between normal and additive blending.
    EffListRegsSet(c->alpha_reg, c->test_reg);
    int alive = 0;
    for (int i = 0; i < c->max; ++i) {
        const EFF_PARTICLE* p = &c->parts[i];
        if (!p->alive) continue;
        ++alive;
        PtDraw(p);
    }
    // An emitter stays on even with no particle alive; a burst returns 0 in the frame its last
    // particle dies.
    return alive != 0 || c->auto_release != 1;
}

void EffParticleExec() {
    // Every frame, list or not: the half-size copy of this frame that the
    // refraction shards sample.
    LocalCopyLtoL(1, EffScrDrawnFrameBlock(), kShardCopyBlock);
    SLL_CELL* cell = EffKind1DListC.head;
    while (cell != nullptr) {
        SLL_CELL* next = cell->next;
        auto* c = static_cast<EFF_PARTICLE_CTRL*>(SingleLinkListCellBodyPtr(cell));
        if (!EffParticleCtrlExec(c)) {
            EFFECT_FREE(c->parts);
            SingleLinkListRemove(&EffKind1DListC, cell);
        }
        cell = next;
    }
}
