// Room dust and motes, and the snow of the menu background: sets of small
// camera-facing squares that drift, settle and respawn forever. Kind 0 dust
// falls and settles on the floor, kind 1 motes float and fade near the
// camera, kind 2 is the menu snow. Each set holds a fixed block of particles;
// the area's boxes respawn particles that stray into kill boxes. The menu
// background adds three scrolling fog layers over the snow. Game thread only.
#pragma once

#include <cstdint>

#include "game/common/single_link_list.h"

struct EFF_MAP_PART_PRM;
struct EFF_MAP_SCL;

struct EFF_MAP_PARTICLE {
    int32_t scr[8];  // x0, y0, depth, w, x1, y1, depth, w (x 16)
    float pos[4];
    float vel[4];
    float wander_vel[4];
    int32_t rgb[3];
    int32_t alpha;
    float fall;
    float size_w, size_h;
    float shrink;
    int16_t land_cnt, land_time;
    int16_t tex_no;
    int16_t draw_alpha;
    int16_t fade_in;
    int32_t landed, disc_fade, near_fade, moving, alive, visible;
};

struct EFF_MAP_PART {
    EFF_MAP_PARTICLE* part;
    const EFF_MAP_PART_PRM* prm;
    EFF_MAP_SCL* scl;
    float pos[4];
    float size[4];
    float wander[4];
    uint64_t alpha_reg;
    uint64_t test_reg;
    float wander_rate;
    float speed_rate;
    float land_y;
    float layer_y;
    int16_t kind;
    int16_t num;
    int32_t placed;
    int32_t area;
    int32_t owner;
    int32_t scl_boxes;  // usable boxes of scl (0: no kill boxes)
    int32_t scl_keep;   // of which the first keep particles
};

extern SINGLE_LINK_LIST eff_map_part_list;

void EffMapPartInit();
void EffMapPartListInit();
void EffMapPart0Req(const float* pos, int owner, int area);
void EffMapPart1Req(const float* pos, int owner, int area);
// Kinds 0-2 only (kind 2 with 1200 particles); 1 when a set was added.
int EffMapPartReq(int kind, const float* pos, int owner, int area);
// An owner below 0 removes every set of every kind.
void EffMapPart0Cut(int owner);
void EffMapPart1Cut(int owner);
void EffMapPartCut(int kind, int owner);
void EffMapPartRelease();
void EffMapPartInPhoto();
void EffMapPartDrawType(float fade, int kind);
int EffMapPartCreate(EFF_MAP_PART* set, const float* pos, int count, int kind, int area);
void EffMapPartDraw(float fade, EFF_MAP_PART* set);

// The alpha of a projected particle under the fade, its landing, fade-in,
// disc (snow) and near (motes) fades.
int EffMapPartDrawAlpha(const EFF_MAP_PARTICLE* p, float fade);
// The camera layer of the area-6 motes for a camera height.
float EffMapPartCameraLayer(float cam_y);
// 1 when the point lies in a kill box of the set.
int EffMapPartInKillBox(const EFF_MAP_PART* set, const float* pos);

// The menu background.
struct EFF_MENU_BG {
    float cam_pos[4];
    float cam_target[4];
    float cam_roll;
    float cam_fov;
    int32_t started;
    float fog_uv[3][2];
};
extern EFF_MENU_BG eff_menu_bg;

void EffMenuBgStart(int owner);
void EffMenuBgDraw(float fade);
void EffMenuBgEnd(int owner);
