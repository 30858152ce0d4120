// Room fog: fog regions carry a fog id that selects a row of the fog table;
// outside them the room's area record gives a default. Crossing into
// another region fades over 16 frames, large camera jumps and view changes
// set the fog at once, and story events can impose an event fog. Evaluated
// once a frame before the rooms are drawn. Game thread only.
#pragma once

#include <cstdint>

struct REG_DAT_VEC;

struct MAP_FOG_DAT {
    float dist[2];
    int16_t value[2];
    uint8_t rgb[3];
    uint8_t spare;
};
static_assert(sizeof(MAP_FOG_DAT) == 16);

struct MAP_FOG_ROW {
    int32_t id;
    MAP_FOG_DAT fog[2];  // normal view, alternative view
};

enum : uint32_t {
    MAP_FOG_FADE = 0x1,
    MAP_FOG_AREA = 0x2,  // the area default is set for this area and floor
    MAP_FOG_ALT = 0x4,
    MAP_FOG_EVENT = 0x8,
    MAP_FOG_VIEW_CHANGED = 0x10,
};

constexpr int MAP_FOG_TBL_NUM = 172;
constexpr int MAP_FOG_FADE_FRAMES = 16;

extern MAP_FOG_DAT MapFogDat[3];  // from, to, current
extern const MAP_FOG_ROW MapFogTbl[MAP_FOG_TBL_NUM];
extern uint32_t MapFogFlg;
extern REG_DAT_VEC* MapFogRect;
extern int32_t MapFogNowFrame;
extern int32_t MapFogFrame;
extern float MapFogBfoCam[4];
extern int32_t MapFogLastArea;
extern int32_t MapFogLastFloor;

// The row of a fog id, none when the table lacks it.
const MAP_FOG_ROW* MapFogGetRow(int id);
void MapFogReset();
void MapFogProc(int area, int floor);
void MapFogStartFogEv(float distance1, float distance2, int red, int green, int blue, int value1, int value2);
void MapFogEndFogEv(int);
