// Animations of room models and the per-area table of map-particle settings.
// Light shafts scroll their texture and fade with the angle (and, close up,
// the distance) from which the camera sees them; water flows scroll through
// six timed phases and pulse their alpha; model alpha ramps and the stone
// lantern flares and bases pulse. Each kind is a list of registrations keyed
// by its model. The buffer table holds the dust and mote settings of five
// areas (and a default row) with each area's box file. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/common/single_link_list.h"

struct SGDFILEHEADER;

struct LIGHT_COME_IN_DATA {
    SGDFILEHEADER* model;
    float scroll_u, scroll_v;  // within -1..1
    int32_t buf_id;
    int32_t alpha_max;
    int32_t kind;
};

struct WATER_FLOW_DATA {
    SGDFILEHEADER* model;
    float scroll_u, scroll_v;
    int32_t buf_id;
    int32_t row;
    int32_t cnt;
    int32_t phase;  // 0-5
    float ang;      // alpha pulse angle
};

struct MODEL_ALPHA_CHANGE_DATA {
    SGDFILEHEADER* model;
    int32_t id;
    int32_t from, to;
    int32_t frames;  // 0: idle
    int32_t cnt;
};

struct TOUROU_FREA_DATA {
    SGDFILEHEADER* model;
    int32_t id;
    float scale_x, scale_y;
    int32_t alpha;
    int32_t half;
    int32_t cnt;
    int32_t flame_cnt;  // 0-149
};

struct TOUROU_BASE_DATA {
    int32_t rgb[3];
    int32_t alpha;
    SGDFILEHEADER* model;
    int32_t id;
    int32_t half;  // 3-37
    int32_t cnt;
};

// A row of the water-flow table: speeds S1, S2, S3 as (u, v) pairs stored as
// 10000 + 10000 x speed, alphas a0 and a1, the pulse half-turn in frames (0
// none), the blend (1 normal, 2 additive) and the lengths of phases 0, 2, 4.
enum { WF_A0 = 6, WF_A1 = 7, WF_PULSE = 8, WF_BLEND = 9, WF_D0 = 10, WF_D2 = 11, WF_D4 = 12, WF_COLS = 13 };
extern const int32_t water_flow_move_dat[12][WF_COLS];

// One record of map-particle settings (144 bytes, the layout of the data).
struct EFF_MAP_PART_PRM {
    float size[3];        // spawn box
    float pad0;
    float land;           // land height, negated
    int32_t count;
    float pad1[2];
    float wander[3];      // kick amplitudes x 100
    float pad2;
    float wander_rate;
    float speed_rate;
    float pad3[2];
    float vel_base[3];
    float pad4;
    float vel_range[3];
    float pad5;
    float size_base, size_range;
    float shrink;
    float fall_base, fall_range;  // x 10
    int32_t rgb[3];
    int32_t alpha_base, alpha_range;
    int32_t pad6[2];
};
static_assert(sizeof(EFF_MAP_PART_PRM) == 144);
static_assert(offsetof(EFF_MAP_PART_PRM, wander_rate) == 48);
static_assert(offsetof(EFF_MAP_PART_PRM, vel_range) == 80);
static_assert(offsetof(EFF_MAP_PART_PRM, shrink) == 104);
static_assert(offsetof(EFF_MAP_PART_PRM, alpha_base) == 128);

// An area's box file: the total, how many of the first boxes keep particles,
// the word set once the boxes are in world coordinates, then the boxes
// (min x, y, z, -, max x, y, z, -).
struct EFF_MAP_SCL {
    int32_t total;
    int32_t keep;
    int32_t converted;
    int32_t reserved;
    float box[1][8];
};

struct EFF_OBJ_BUF_TBL {
    int32_t area;  // -1: the default row
    EFF_MAP_PART_PRM prm[2];  // kind 0, kind 1
    EFF_MAP_SCL* scl;         // the loaded box file or none
    int32_t scl_size;         // its size in bytes
    int32_t file;             // its file number (-1 none)
};

constexpr int EFF_OBJ_BUF_ROWS = 6;
extern EFF_OBJ_BUF_TBL eff_obj_buf_tbl[EFF_OBJ_BUF_ROWS];
extern int eff_obj_buf_cur;

// The lists, emptied by EffectObjInit and EffectObjReleaseAll.
extern SINGLE_LINK_LIST LightComeInList, WaterFlowList, ModelAlphaChangeList, TourouFreaList, TourouBaseList;

void EffectObjInit();
void EffectObjReleaseAll();

void EffectLightComeInRegist(SGDFILEHEADER* model, int buf_id, int kind);
// buf_id < 0: every shaft.
void EffectLightComeInDeleteMapBuffId(int buf_id);
LIGHT_COME_IN_DATA* EffectLightComeInGetDataPtr(SGDFILEHEADER* model);
void EffectLightComeInExecOne(LIGHT_COME_IN_DATA* shaft, int near_fade);
// 1 when the camera looks along the model's facing or against it, 0 across.
float EffectLightComeInCalcAlphaRateCamDir(SGDFILEHEADER* model);
// 0 closer than 20, 1 from 100 on, linear between.
float EffectLightComeInCalcAlphaRateCamDist(SGDFILEHEADER* model);

void EffectWaterFlowRegist(SGDFILEHEADER* model, int buf_id, int row);
void EffectWaterFlowDelete(int buf_id);
// The table row; rows above 11 or below 0 give row 0.
const int32_t* EffectWaterFlowGetMoveDat(int row);
void EffectWaterFlowExec();

void EffectModelAlphaChangeRegist(SGDFILEHEADER* model, int id);
void EffectModelAlphaChangeReq(int id, int from, int to, int frames);
void EffectModelAlphaChangeDelete(int id);
void EffectModelAlphaChangeDeleteGroup(int group);
void EffectModelAlphaChangeExec();

void EffectTourouFreaRegist(SGDFILEHEADER* model, int id);
void EffectTourouFreaDelete(int id);
TOUROU_FREA_DATA* EffectTourouFreaGetDataPtr(SGDFILEHEADER* model);
void EffectTourouFreaExecOne(TOUROU_FREA_DATA* flare);
void EffectTourouBaseRegist(SGDFILEHEADER* model, int id);
void EffectTourouBaseDelete(int id);
TOUROU_BASE_DATA* EffectTourouBaseGetDataPtr(SGDFILEHEADER* model);
void EffectTourouBaseExecOne(TOUROU_BASE_DATA* base);

// Queues the five areas' box files; Release frees them.
void EffObjBufTblInit();
void EffObjBufTblRelease();
int EffObjIsLoadEnd();
// Row 0-4 of the area, else -1.
int EffObjBufTblFind(int area);
void EffObjBufTblSelect(int area);
// The selected row, or the default row.
EFF_OBJ_BUF_TBL* EffObjBufTblGet();

// How many boxes of a box file of `size` bytes can be used: -1 when the
// file is shorter than its header, claims a negative count or more boxes
// than it holds. *keep gets the keep count within 0..total.
int EffMapSclUsableBoxes(const void* file, size_t size, int* keep);
