// The map put list: the 150 draw registrations of the room scene besides the
// room models (furniture, doors, map effects, characters, lanterns). Each
// says what to draw (a model or a callback of its owner), where (its own
// matrix, a matrix or a position of its owner), with which light set and in
// which order. Once a frame the draw pass culls, sorts by depth within three
// order groups and draws them. Game thread only.
#pragma once

#include <cstdint>

#include "ps2/libvu0.h"

struct MAP_OBJ_MDL;
struct GRA3DLIGHTDATA;
struct MAP_PUT;

using MAP_PUT_FUNC = void (*)(MAP_PUT* put, uint32_t draw_flags);

enum : uint32_t {
    MAP_PUT_FUNC_DRAW = 0x1,     // drawn by the callback
    MAP_PUT_ROOM_OBJ = 0x2,      // a room object
    MAP_PUT_HIDE = 0x8,          // skipped by the draw pass
    MAP_PUT_MTX_PTR = 0x10,      // position from the matrix pointer
    MAP_PUT_LIT_PLAYER = 0x20,   // player light only
    MAP_PUT_FIRST = 0x400,       // group drawn first
    MAP_PUT_LIT_CLOTH = 0x800,   // culled by its box, per-object light
    MAP_PUT_LIT_OWN = 0x1000,    // own light set plus the player light
    MAP_PUT_POS_PTR = 0x2000,    // position from the position pointer
    MAP_PUT_LIT_CHAIN = 0x4000,  // near only, per-object light from 31000
    MAP_PUT_LAST = 0x8000,       // group drawn last
    MAP_PUT_NO_ZWRITE = 0x10000,
    MAP_PUT_LIT_BANK1 = 0x20000,   // the room buffer's current light set
    MAP_PUT_LIT_PRELIT = 0x40000,  // one prelight, then player light only
    MAP_PUT_LIT_MASK = 0x65820,
};

constexpr int MAP_PUT_MAX = 150;

struct MAP_PUT {
    int16_t id;     // the owner's id (room objects: their buffer); -1 free
    int16_t first;  // order inside the ordered groups, larger first
    uint32_t flags;
    float depth;    // -(screen z + zoffset), each pass
    float zoffset;
    int32_t mtx_set;  // 1 once the matrix went to the model this frame
    int32_t visible;  // cleared by culling
    MAP_PUT_FUNC func;
    void* work;
    Vu0Matrix matrix;  // own world matrix, row 3 the position
    float* mtx_ptr;
    float* pos;
    GRA3DLIGHTDATA* light;
    float center[4];  // bounding-box centre in the world
    MAP_OBJ_MDL* model;
    MAP_PUT* next;
    MAP_PUT* prev;
    MAP_PUT* draw_next;
};

extern MAP_PUT map_put_list[MAP_PUT_MAX];
extern MAP_PUT* map_put_st;
extern MAP_PUT* map_put_now;

// Registration: the first free slot, appended to the registration list;
// none when all 150 are taken.
MAP_PUT* MapPutSetObj(short id, MAP_OBJ_MDL* model, const float* pos, const float* rot, const float* scale,
                      void* light, uint32_t flags);
MAP_PUT* MapPutSetFunc(int id, MAP_PUT_FUNC func, uint32_t flags);
MAP_PUT* MapPutSetFuncObj(int id, MAP_PUT_FUNC func, float* pos, uint32_t flags);
MAP_PUT* MapPutSetFuncPos(int id, MAP_PUT_FUNC func, const float* pos, const float* rot, const float* scale,
                          uint32_t flags);

// Changes; a missing put is ignored.
void MapPutSetFirst(MAP_PUT* put, short first);
float MapPutSetZoffset(float zoffset, MAP_PUT* put);
void MapPutSetMatrixPtr(MAP_PUT* put, float* matrix);
void MapPutSetLitPtr(MAP_PUT* put, GRA3DLIGHTDATA* light);
void MapPutSetWork(MAP_PUT* put, void* work);
void MapPutSetDrawFunc(MAP_PUT* put, MAP_PUT_FUNC func, uint32_t flags, int depth, short first);
void MapPutChangeObj(MAP_PUT* put);

// Reading; none for no put.
float* MapPutGetMatrix(MAP_PUT* put);
uint32_t* MapPutGetFlag(MAP_PUT* put);
GRA3DLIGHTDATA* MapPutGetLitPtr(MAP_PUT* put);
MAP_OBJ_MDL* MapPutGetMdl(MAP_PUT* put);
void* MapPutGetWork(MAP_PUT* put);
// The position pointer's vector, else row 3 of the matrix pointer's matrix,
// else row 3 of the own matrix.
void MapPutGetPos(float* out, MAP_PUT* put);
MAP_PUT* MapPutGetNowHdl();

// Removal and bulk operations.
void MpaPutDeleteOneObj(MAP_PUT* put);
void MapPutDelete(short id);
void MapPutSetFlg(int id, uint32_t bits);
void MapPutDrawFlagClear();
void MapPutResetAll();
void MapPutSetDrawStop(int stop);
int MapPutGetDrawStop();
void MapPutSetSceneLoad(int);
void MapPutClearSceneLoad();

// The draw pass; draw_flags are the in-game skip flags (0x8 no put models,
// 0x200 the translucent pass).
void MapPutDraw(uint32_t draw_flags);
// The light choice of a visible put.
void MapPutSetLight(MAP_PUT* put);
