// Particle bursts and emitters: controllers of small textured particles of
// eleven fixed types, each kept in the third generic effect list and stepped
// and drawn once a frame. Bursts remove themselves once their last particle
// dies; emitters (types 0, 5 and 6) live until they are cut.
#pragma once

#include <cstdint>

struct EFF_PARTICLE {
    float pos[4];  // w is 1 after every step
    float vel[4];
    float acc[4];
    int32_t rgb[3];
    int32_t alpha;  // start alpha; only the low byte is drawn
    float gravity;  // added to vel y each frame
    float width, height;
    float grow;
    float angle;
    float spin;
    float jitter_rate;
    int32_t age;
    int32_t life;
    int32_t sprite;     // effdat row; -1 a screen-refraction shard
    int32_t billboard;  // 1 faces the camera, 0 lies flat
    int32_t moving;
    int32_t alive;
};

struct EFF_PARTICLE_CTRL {
    EFF_PARTICLE* parts;
    uint8_t reserved[8];
    float origin[4];
    float spread[4];
    float jitter[4];
    uint64_t alpha_reg;
    uint64_t test_reg;
    int32_t max;
    float emit_rate;
    float drag;
    float floor;
    uint32_t type;
    int32_t auto_release;
    int32_t active;
    int32_t owner;
};

constexpr int EFF_PARTICLE_TYPES = 11;

// Fills a controller of the type; the count of the first burst.
using EffParticleSetupFn = int (*)(EFF_PARTICLE_CTRL* ctrl);
// Fills a new particle from its controller and its start offset.
using EffParticleInitFn = void (*)(const EFF_PARTICLE_CTRL* ctrl, EFF_PARTICLE* p, const float* offset);
// Runs when a particle has gone below its controller's floor.
using EffParticleFloorFn = void (*)(const EFF_PARTICLE_CTRL* ctrl, EFF_PARTICLE* p);
extern const EffParticleSetupFn eff_particle_setup[EFF_PARTICLE_TYPES];
extern const EffParticleInitFn eff_particle_init[EFF_PARTICLE_TYPES];
extern const EffParticleFloorFn after_move[EFF_PARTICLE_TYPES];

// A controller of `type` at the position with an owner number: 1, or 0 for
// a type above 10, no slots, no memory or a list that cannot take it.
int EffParticleReq(unsigned type, const float* pos, int owner);
// Removes controllers: both negative all; owner negative those of the type;
// else those of the owner (and of the type unless it is negative).
void EffParticleCut(int type, int owner);
// One frame: the half-size copy of this frame for the shards (block 0x2BC0),
// then every controller of the list stepped and drawn.
void EffParticleExec();
// Fills the first free slot of the controller (none free: nothing).
void EffParticleEmit(EFF_PARTICLE_CTRL* ctrl);
// One frame of one controller: 0 once it should be removed.
int EffParticleCtrlExec(EFF_PARTICLE_CTRL* ctrl);

// Sets the world-effect drawing state: the blend and test values with
// bilinear filtering, no clamping and no depth writes.
void EffListRegsSet(uint64_t alpha, uint64_t test);
