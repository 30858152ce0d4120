// Room collision ("rcb" files): named objects made of flat XZ quads, their
// kind and up to ten numeric parameters read from the name. RcbInit checks
// and prepares a file in place; the queries answer "nothing" for any file
// RcbInit has not accepted.
#pragma once

#include <cstdint>

struct RCB_HEAD {
    char magic[4];  // "rcb"
    uint32_t unused;
    int32_t groupNum;
    uint32_t groupTop;  // offset; a console address once prepared
};

struct RCB_GROUP {
    int32_t vertexNum;
    uint32_t vertexTop;  // vertexNum x 4 floats
    int32_t objNum;
    uint32_t objTop;  // objNum RCB_OBJ
};

constexpr int RCB_PRM_MAX = 10;

struct RCB_OBJ {
    char name[32];  // kind prefix, then "_" and a number per parameter
    int16_t prm[RCB_PRM_MAX];
    int32_t kind;
    int32_t quadNum;
    uint32_t quadTop;  // quadNum x 4 vertex numbers (i32) into the group's vertices
};
static_assert(sizeof(RCB_OBJ) == 64);

enum RcbKind {
    RCB_HIT = 0,     // "hit_" walls
    RCB_SE = 1,      // "se_" footstep areas: floor type, height-map number, priority
    RCB_POS = 2,     // "pos_"
    RCB_KAI = 3,     // "kai_" floors: height-map number, floor number less 11
    RCB_CHANGE = 4,  // "change_": height-map number, the number it changes to
    RCB_MOT = 5,     // "mot_" motion objects
    RCB_TOUROU = 6,  // "tourou_" lanterns
};

using RCB_OBJ_FUNC = int (*)(RCB_GROUP* group, RCB_OBJ* obj, void* user);
using RCB_QUAD_FUNC = int (*)(RCB_OBJ* obj, float* const quad[4], void* user);

// Checks the file of `size` bytes and prepares it for the room's world x
// and z: 0 prepared, or prepared before and sound; -1 (logged) for anything
// else, the file left as it was.
int RcbInit(float x, float z, void* file, uint32_t size);

int RcbPushOut(float r, void* file, float* out, const float* in, int value, int kind, int prmIdx);
int RcbLineHit(void* file, float* out, const float* a, const float* b, int16_t value, int16_t kind, int16_t prmIdx);
RCB_OBJ* RcbGetSeObj(void* file, const float* pos, int mhNo);
// The distinct floor types of the "se_" objects in file order, at most 8.
int RcbGetSeNoList(void* file, int* list);
int RcbGetMotObj(void* file, int value, const float* pos, RCB_OBJ** out);
int RcbGetFloor(void* file, int mhNo);
int RcbUpdateMhNo(void* file, int mhNo, const float* pos, int16_t* floor);
RCB_OBJ* RcbFindObj(void* file, const float* pos, int kind, int value, int prmIdx);
// The distinct height-map numbers of the "kai_" objects of floor parameter
// `value`, at most `capacity` of them stored; returns how many were stored.
int RcbGetFloorMhNoList(void* file, int value, int* list, int capacity);
int RcbForEachObj(void* file, int kind, int value, int prmIdx, RCB_OBJ_FUNC func, void* user);
int RcbForEachQuad(void* file, int kind, int value, int prmIdx, RCB_QUAD_FUNC func, void* user);
float* RcbGetVertex(RCB_GROUP* group, int n);
int RcbIsRcb(const void* data);
int RcbGetNamePrm(int16_t* out, const char* name);
int RcbSetObjKind(RCB_OBJ* obj);
