// Door walls and light-region walls: up to 32 wall entries, each one or two
// pairs of vertical quads in world space, that movement push-out and sight
// lines consult besides the room collision: the leaves of every shown door
// and the rectangles of every switched-on light region. The selected door
// (the one being opened) always blocks and its copy in the other room does
// not. The light registrations remember which region labels story code
// switched on. Both tables are save blocks in the console layout and every
// value read back from them is checked before use. Game thread only.
#pragma once

#include <cstdint>

struct MAP_PUT;
struct MAP_OBJ_MDL;

enum : uint32_t {
    MAP_LBUFF_PASS = 0x1,       // ignored by push-out and line tests
    MAP_LBUFF_LIGHT = 0x2,      // a light-region wall
    MAP_LBUFF_PAIR2 = 0x4,      // the second quad pair is present
    MAP_LBUFF_NO_SIGHT = 0x8,   // line tests skip it
    MAP_LBUFF_SIGHT_BIT5 = 0x10,  // blocks sight only with the player's state bit 5
};

constexpr int MAP_LBUFF_NUM = 32;
constexpr int MAP_LIGHT_REG_NUM = 64;

struct MAP_LBUFF {
    int32_t buffer;  // -1 free
    uint32_t flags;  // upper 16 bits: the door type
    int32_t id;
    int32_t number;
    int32_t label;
    uint8_t pad[12];
    float quad[2][2][4][4];  // [pair][0 narrow, 1 wide][corner]
    int32_t put;             // index into the put list, -1 none
    uint8_t reserved[28];
};
static_assert(sizeof(MAP_LBUFF) == 320);

struct MAP_LIGHT_REG {
    int32_t buffer;  // the buffer whose walls it loaded; -1 off
    int32_t label;   // -1 free
    uint8_t flags;   // bit 0 adds wall flag 0x8, bit 1 wall flag 0x10
    uint8_t pad[3];
};
static_assert(sizeof(MAP_LIGHT_REG) == 12);

extern MAP_LBUFF map_lbuff[MAP_LBUFF_NUM];
extern MAP_LBUFF* map_door_vec;
extern MAP_LIGHT_REG map_light_reg[MAP_LIGHT_REG_NUM];

int MapLBuffSaveGet(void** out);     // 10240 bytes
int MapLightRegSaveGet(void** out);  // 768 bytes

// Walls.
void MapLBuffInit();
void MapDoorVecInit();
void MapDoorVecRelease();
MAP_LBUFF* MapLBuffLoad(int buffer, int id, int number, MAP_PUT* put, int label, uint32_t flags);
int MapLBuffLoadVec(int buffer, int id, int number, MAP_PUT* put, int label, const float (*corners)[4],
                    uint32_t flags);
int MapLBuffLoadDoor(int buffer, const char* name, MAP_PUT* put);
// The quad of a door leaf of wall kind 0-2 with half width h, placed by the
// joint's world matrix.
void MapLBuffSetDoorQuad(float (*out)[4], const float (*joint)[4], int kind, float h);
int MapLBuffSetDoorCoord(MAP_LBUFF* e);
int MapLBuffIsDoorLoaded(const char* name);
void MapLBuffDeleteRoom(int buffer);
void MapLBuffDeleteId(int id, uint32_t bits);
void MapLBuffRegist(int id, int number, uint32_t bits, int mode);
MAP_LBUFF* MapHitRegistDoorVec(int i);
// The put of an entry, none for none or an index outside the put list.
MAP_PUT* MapLBuffGetPut(const MAP_LBUFF* e);

// The selected door.
int MapDoorVecSelect(int id);
void MapDoorVecCoordSet();
MAP_PUT* MapDoorVecGetPut();
MAP_OBJ_MDL* MapDoorVecGetMot();
void MapDoorVecSetDisp(int show);

// Tests.
int MapLBuffWallPushOut(float radius, int label, float* pos);
int MapLBuffLineCheck(int ignored, int label, const float* p, const float* q);
int MapLBuffForEachQuad(int buffer, int label, int (*fn)(float* quad, void* arg), void* arg);
int MapHitRegistCallback(int, int, float*);

// Light registrations.
void MapLightRegAdd(int label, uint8_t flags);
void MapLightRegDel(int label);
void MapLightRegOffBuff(int buffer);
void MapLightRegOnBuff(int buffer);
void MapLightRegClear();
void MapLightRegReset();
