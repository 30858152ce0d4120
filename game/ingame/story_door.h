// Door use: the search that turns a press of the decide button in front of a
// door into the door-open phase 34 Story_Door_Open, the phase's six door
// modes (and the two message modes of a locked door), and the passage into
// the next room. Game thread only.
#pragma once

#include <cstdint>

struct DOOR_STAT_DAT;
struct REG_DAT_ST;

// Door modes by number; 5 when idle.
constexpr int MAP_DOOR_MODE_AFT = 0;
constexpr int MAP_DOOR_MODE_NOW = 1;
constexpr int MAP_DOOR_MODE_CLOSE = 2;
constexpr int MAP_DOOR_MODE_WAIT = 3;
constexpr int MAP_DOOR_MODE_BFO = 4;
constexpr int MAP_DOOR_MODE_NONE = 5;

struct MAP_DOOR_MODE {
    int (*func)();
    int mode;
    const char* name;
};
extern const MAP_DOOR_MODE map_door_mode_tbl[6];
// The locks held while a door is in use.
extern const uint8_t map_door_lock_tbl[13];

// The door search: on success the door stays selected and 1 is returned.
int PlyrCheckAction(float angle, float* pos, int floor);
// The same; on success requests phase 34.
int PlyrCheckActionPhaseReq(float angle, float* pos, int floor);
int MapDoorHitCallback(REG_DAT_ST* hit);

void MapDoorInit();
void MapDoorDelete();
int MapDoorModeGet();
int MapDoorModeIsOpen();
int MapDoorModeIsMove();
int MapDoorIdGet();
const DOOR_STAT_DAT* MapDoorDataGet();
int MapDoorAreaGet();
int MapDoorRoomMhGet(int buffer);
int MapDoorAreaAtPos(int floor, const float* pos);
void MapDoorLockInc();
void MapDoorLockDec();

int init_Story_Door_Open();
int one_Story_Door_Open();
int end_Story_Door_Open();
