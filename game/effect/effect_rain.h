// Three single-instance ambient effects of the world pass: rain (streaks in
// a box around a point, kept out of an inner column), two works of area
// particles emitted from weighted quads, and ceiling drops that fall from
// fixed spots. Each is started by its request at a world position, stepped
// by the world pass and stopped when all effects are released. World y
// grows downwards. The rain only builds console packets, which the host
// does not run.
#pragma once

#include <cstdint>

#include "game/common/single_link_list.h"

struct EFF_RAIN_DROP {
    float pos[4];
    float vel[4];
    float len;  // streak length
    float rot_x, rot_y;
};
struct EFF_RAIN {
    int32_t head_col[4];  // r, g, b, a of the streak's first point
    int32_t tail_col[4];
    float origin[4];
    int32_t count;
    EFF_RAIN_DROP* drops;  // none while off
};
extern EFF_RAIN eff_rain;

// One emission quad: four corners relative to the work's position and a
// weight (a table's weights sum to about 10000).
struct EFF_EMIT_AREA {
    float corner[4][4];
    int32_t weight;
};
struct EFF_AREA_PART {
    float pos[4];
    float vel[4];
    int32_t left;  // frames left; -1 free
    float size0, size1;
};
struct EFF_AREA_PART_WRK {
    float pos[4];
    const EFF_EMIT_AREA* area;
    int32_t area_num;
    int32_t part_max;
    int32_t col[3];
    int32_t alpha;
    float vel_x[2], vel_y[2], vel_z[2];  // maximum, minimum
    int32_t emit_min, emit_max;
    int32_t life;
    float size0;
    float size1[2];  // maximum, minimum
    EFF_AREA_PART* parts;  // none while off
};
extern EFF_AREA_PART_WRK eff_area_part[2];
extern const EFF_EMIT_AREA eff_emit_area0[5];
const EFF_EMIT_AREA* EffEmitArea1();  // 23 rows

struct EFF_DROP {
    float pos[4];
    float vel[4];
    float gravity;
    float bottom;
};
struct EFF_DROP_WRK {
    float pos[4];
    SINGLE_LINK_LIST* list;  // none while off
    const float (*spots)[4];
    int32_t spot_num;
    float width, height;
    int32_t col[3];
    int32_t alpha;
};
extern EFF_DROP_WRK eff_drop;
extern const float eff_drop_pos[35][4];

void EffRainInit();
void EffAreaPartInit();
void EffDropInit();
void EffRainReq(const float* position);
void EffAreaPartReq(const float* position);
void EffDropReq(const float* position);
void EffRainRelease();
void EffAreaPartReleaseAll();
void EffDropRelease();
void EffRainExec();
void EffAreaPartExec();
void EffDropExec();
// One emission of an area work.
void EffAreaPartEmit(EFF_AREA_PART_WRK* work);
// Resets a rain drop at `height` below the origin's y.
void EffRainDropReset(EFF_RAIN_DROP* drop, float height);
