// Ghost damage and end particles. A photographed ghost's burst of up to 48
// glowing particles springs out in a ring facing the camera, slows, and is
// then sucked into the camera along a twisting path, each particle trailing
// a ribbon; every arrival charges the camera. An end burst of a paralysis
// spreads 48 particles of one of five colours that fade. Bursts live in
// cells of two lists, their particle and trail arrays in effect memory.
// Game thread only.
#pragma once

#include <cstdint>

#include "game/common/single_link_list.h"

struct ENE_DMG_PARTICLE_REQ {
    float pos[4];          // burst centre
    const float* end_pos;  // where the particles fly; read every suction frame
    int32_t num;           // clamped to 0-48
    float dist;            // the ghost's distance: the spread speed
    int32_t mode;          // 0 spread and fade, else spread then suck
    int32_t col_no;        // end burst colour 0-4
};

struct ENEDMG_PARTICLE_ONE {
    float world[4];   // rewritten by every draw
    float center[4];  // centre of the particle's ring
    float radius;
    float angle;  // about the view axis
    float speed;
    float damp;
    float alpha;  // 0 hides the particle
    float radius0;
    float prog;  // suction progress 0.556..90
    float prog_spd;
    float twist;
    int32_t age;  // frames since the flash began; negative: still to wait
};

constexpr int ENEDMG_TAIL_MAX = 10;
struct ENEDMG_P_TAIL_WRK {
    float mtx[ENEDMG_TAIL_MAX][4][4];  // ring of camera-facing matrices
    int32_t max;
    int32_t len;   // segments in use
    int32_t head;  // ring index written next
};

struct ENEDMG_PARTICLE_WRK {
    float base_pos[4];
    float target[4];
    const float* end_pos;
    ENEDMG_P_TAIL_WRK* tails;  // damage bursts only
    ENEDMG_PARTICLE_ONE* ptcls;
    int32_t num;
    int32_t state;  // 1 waiting, 2 starting, 3 spreading, 5 sucking
    int32_t cnt;
    float speed;
    int32_t mode;
    int32_t kind;  // 0 damage, 1 end burst
    int32_t col_no;
};

constexpr int ENEDMG_PARTICLE_MAX = 48;
constexpr int ENEDMG_RIBBON_VERTICES = 144;
// Rows a ribbon reads at most: more could not fit its 144 vertices.
constexpr int ENEDMG_RIBBON_ROWS = 48;

extern SINGLE_LINK_LIST EneParticleList;
extern SINGLE_LINK_LIST EffectEndParticleList;
// Particles that arrived in the latest suction frame.
extern int EneDmgParticleSuctionNum;
extern const uint8_t EffectEndCol[5][3];

// A damage burst / an end burst; 1, or 0 with nothing stored when effect
// memory is short.
int EneDmgParticleEffectReq(const ENE_DMG_PARTICLE_REQ* req);
int EffectEndParticleEffectReq(const ENE_DMG_PARTICLE_REQ* req);
// Steps and draws one burst; frees it (blocks and cell) when it ends.
void EneDmgParticle(SINGLE_LINK_LIST* list, SLL_CELL* cell);
// Every damage burst follows p from now on.
void EneDmgParticleEndPosSet(const float* p);
int IsActiveEneDmgParticle();
// Frees a burst's blocks and its cell (none: nothing); the same for a list.
void EneDmgParticleEffectCut(SINGLE_LINK_LIST* list, SLL_CELL* cell);
void EneDmgParticleListCutAll(SINGLE_LINK_LIST* list);
// Both lists emptied without freeing (module start), and every cell of a
// list stepped.
void EneDmgParticleListsInit();
void EneDmgParticleListStep(SINGLE_LINK_LIST* list);

void EneDmgParticleOneDraw(ENEDMG_PARTICLE_ONE* p, float rx, float ry, int r, int g, int b, float fade, int kind);
// Records and draws one trail; 1 once it has run out (none counts as run
// out).
int EneDmgParticleSuctionTail(ENEDMG_P_TAIL_WRK* tail, const ENEDMG_PARTICLE_ONE* p);
// A ribbon through n segments of three points (edge, centre, edge), at most
// 144 vertices.
void DrawNewPerticleSub(int n, const float (*points)[4], int r1, int g1, int b1, int r2, int g2, int b2, int alpha);
