// Map control and room buffers: at most two rooms are resident, each in a
// room buffer of fixed console memory (the current room and one neighbour).
// This unit owns the two buffer records, decides which buffer a room loads
// into, drives the load of a room's files through a state machine polled
// once a frame, shows and hides resident rooms and answers which buffer
// holds a room, a region label or a position. Game thread only; the files
// arrive through the load queue's thread and are only polled.
#pragma once

#include <cstdint>

#include "game/graph3d/gra3dLight.h"
#include "game/map/MapObjWrk.h"

enum : uint32_t {
    MAP_ROOM_HIDE = 1,     // not drawn
    MAP_ROOM_LOADING = 2,
    MAP_ROOM_REGIST = 4,   // placed objects registered
    MAP_ROOM_PACK = 8,     // object pack taken over
};

// Where the buffers load and where their memory ends.
constexpr uint32_t MAP_ROOM_ADDR0 = 0x8F8000;
constexpr uint32_t MAP_ROOM_ADDR1 = 0xC3D000;
constexpr uint32_t MAP_ROOM_END1 = 0xF82000;  // the event scripts follow
constexpr uint32_t MAP_DOOR_ANIM_ADDR = 0x8F0000;

struct MAP_ROOM_DAT {
    int32_t room;  // -1 empty
    int32_t id;    // the buffer's own index
    uint32_t flags;
    uint32_t load_addr;  // console address
    float offset[4];     // world offset (x, y, z)
    // Console addresses: [0] area model pack, [1] room data container,
    // [2] room object pack; the rest unused.
    uint32_t file[7];
    MAP_OBJ_MDL model;
    GRA3DLIGHTDATA light;
    int8_t reg_list[16];  // region slots, -1 free
    uint32_t file_size[7];  // the bytes each file may use
};

extern MAP_ROOM_DAT MapLoadBuff[2];
extern uint32_t MapLoadStat;
extern int32_t MapLoadDrawID;
extern int32_t map_start_no;
extern int32_t map_load_slot[7];

// Loading.
int MapLoadInit(int room);
int MapLoadMoveRoom(int room);
int MapLoadChangeArea(int room, signed char side);
int MapLoadReload(int room);
int MapLoadWaitMain();
uint32_t MapLoadGetFreeArea();
void MapLoadDeleteRoom(int buffer);
// Sets the loaded room up (model, lights, heights, regions) and shows it.
void MapLoadInitRoom();
// Begins loading `room` into buffer b; 0, or -1 for a bad buffer or room,
// while a load runs, when the other buffer holds the room or when the room
// does not fit (the buffer is then empty).
int MapLoadRegistRoom(int room, int b);
// Takes the loading buffer's object pack over once it has arrived: 1 taken
// over (now or before), 0 nothing to take yet, -1 when its furniture motion
// packs do not fit (the load is dropped and the buffer emptied).
int MapLoadObjPackEnd();
void MapLoadDeleteRoomAll();
// Moves a resident buffer's room to a new world offset: its region files,
// height map and model follow (its collision file does not). 0, or -1 for a
// bad buffer or one not holding a loaded room.
int MapLoadSetOffset(int buffer, const float* offset);
// Adds (on) or removes the room model's collision in the global collision
// set; 1 when the set changed.
int MapLoadSetCollision(int buffer, int on);

// Showing (type 1) and hiding (type 2): bit 1 of `which` the buffer of the
// current room, bit 2 the other.
void MapLoadSetDrawFlg(unsigned which, int type);
void MapLoadSetDrawFlg3(int room, int type);
// Shows the buffer holding `room` and hides the other.
void MapLoadSetDrawOnly(int room);

// Queries.
int MapLoadGetBuffID(int room);
// The same, -1 for a negative room too.
int MapLoadGetBuffID2(int room);
// The region slot of the room's region list whose file has that label; -1
// when none or the room is not resident.
int MapLoadFindLabel(int room, int label);
// The area file number of an area model pack file; -1 for another file.
int MapLoadGetAreaFileNo(int file);
int MapLoadGetRoomNoNow();
MAP_ROOM_DAT* MapLoadGetCurRoomAddr();
MAP_ROOM_DAT* MapLoadGetFreeMemAddr(int buffer);
int MapLoadGetRoomArea(int buffer);
int MapLoadCheckLoadNow();
int MapLoadCheckDrawFlg(int buffer);
int MapLoadCheckDisp(int buffer);
int MapLoadCheckLoadEnd(int buffer);
float* MapLoadGetOffset(int buffer);
void MapLoadGetOffsetVector(float* out, int buffer);
// Entry of a record's room data container (none for an empty one); the
// sized form also gives the bytes the entry may use.
void* MapLoadGetRoomData(MAP_ROOM_DAT* rec, int entry);
void* MapLoadGetRoomData(MAP_ROOM_DAT* rec, int entry, uint32_t* size);
void* MapLoadGetAreaData(int room, int entry);
int MapLoadCheckRoomDataNum(MAP_ROOM_DAT* rec);
uint32_t MapLoadGetFileAddr(MAP_ROOM_DAT* rec, int index);
int MapLoadGetBuffID4Label(int label);
int MapLoadGetBuffID4Pos(short floor, const float* pos);
int MapLoadCheckBuffPos(int buffer, int floor, const float* pos);

// Load slots.
void* MapLoadSlotReq(int file, int slot, void** addr);
int MapLoadSlotIsEnd(int slot);
void MapLoadSlotReset();
void MapLoadSlotCancelAll();
