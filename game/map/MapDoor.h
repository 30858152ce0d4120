// Doors: the door table (wall kinds, motion numbers, player animations and
// standing positions by door type), the door animation area holding the
// current playable character's door animations, and the one-time special
// event of room 33. Game thread only.
#pragma once

#include <cstdint>

struct MAP_PUT;

struct DOOR_DAT_CHR {
    uint8_t reserved[16];
    float pos[2][4];  // near side, far side
};

struct DOOR_DAT {
    int32_t type;
    int32_t wall[2];  // wall kinds 0-2; the second -1 for none
    int32_t turned;   // 1: standing positions turned by pi about Y
    int32_t anim[2];  // the player's door animations
    int32_t reserved[2];
    DOOR_DAT_CHR chr[3];
    uint8_t reserved2[16];
};

constexpr int DOOR_DAT_NUM = 18;
constexpr int MAP_DOOR_ANIM_FILE = 2779;  // + character 0-2

// By door type: the player's two door animations are the reach for the door
// (side 0) and the step through it (side 1); the door's modes wait for the
// end of each.
extern const DOOR_DAT door_dat[DOOR_DAT_NUM];

const DOOR_DAT* DoorDatGet(int type);
int DoorDatGetMotNo(int type);
void DoorDatGetPlyrPos(int character, float* out, int type, const float* matrix, int near_side);

extern uint32_t map_door_anim_addr;
extern int32_t map_door_req_id;

// Remembers the area and requests the current character's animations; the
// area's end. When the largest of the three files does not fit below room
// buffer 0, nothing is ever loaded into the area (logged).
uint32_t MapDoorAnimInit(uint32_t area);
// Characters 0-2; any other requests nothing.
void MapDoorLoadReq(int character);
int MapDoorCheckLoad();
uint32_t MapDoorAnimGetAddr();

// The special event of room 33.
extern MAP_PUT* map_sp_appear_put;
extern MAP_PUT* map_sp_vanish_put;
void MapSpEventPutAppear(MAP_PUT* put);
void MapSpEventPutVanish(MAP_PUT* put);
void MapSpEventSet();
