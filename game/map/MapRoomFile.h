// Room object packs and region lists: the two files a room loads from (its
// area model pack and its object pack, a "phf" package whose last entry is
// the room data container), their requests into a room buffer, the taking
// over of the object pack once it has arrived (world offset, collision, glow,
// furniture records and motion packs), and each buffer's list of registered
// region files. Game thread only.
#pragma once

#include <cstdint>

struct MAP_ROOM_DAT;
struct POS_FILE_ENT;

// Room data container entries.
enum : int {
    ROOM_DATA_LIGHT = 0,
    ROOM_DATA_REGION = 1,
    ROOM_DATA_HEIGHT = 2,
    ROOM_DATA_RCB = 3,
    ROOM_DATA_POS = 4,
    ROOM_DATA_GLOW = 5,
    ROOM_DATA_LIGHT_SIDE1 = 6,
};

// Furniture model file -> motion pack file, first match used.
extern const int map_draw_furn_mot_tbl[26][2];

// The side (0 or 1) of a room's files; for rooms 47-49 and 52 the area side,
// also written into the room's area record.
int RoomFileGetSide(int room);
// The area model pack and the object pack files of a room.
int RoomFileGetMdlPk4(int room);
int RoomFileGetObjPack(int room);
// The room file of the older load path, whose data is the room data
// container itself.
int RoomFileGetRoomFile(int room);

// Queues both packs at the buffer's load address; the first byte after them,
// or none when they do not fit in the buffer's memory (logged, nothing
// queued).
void* RoomObjPackLoadReq(int room, MAP_ROOM_DAT* buffer);
int RoomObjPackIsLoadEnd();
// Takes the arrived object pack over; the first free byte after the
// furniture motion packs it queued, or none when those do not fit (logged,
// none queued).
void* RoomObjPackLoadEnd(MAP_ROOM_DAT* buffer);
// Furniture load records and motion packs of an object pack, queued from
// `addr` on; the final address, or none when the motion packs would pass
// the buffer's memory.
void* MapDrawInitFurn(int buffer, void* pack, uint32_t size, void* addr);
// The older load path: the area model pack and the room file (file
// address 1, slot 1) queued at the buffer's load address; the first byte
// after them, or none when they do not fit (logged, nothing queued).
void* RoomFileLoadReq(int room, MAP_ROOM_DAT* buffer);
int RoomFileIsLoadEnd();
// Takes the arrived room file over as RoomObjPackLoadEnd does, then queues
// each placed furniture model (once per model, when its file exists) and
// its motion pack; the first free byte after them, or none when they do not
// fit (logged, none queued).
void* RoomFileLoadEnd(MAP_ROOM_DAT* buffer);
// Queues the room's area model pack at *addr into slot 0 as file address 0
// and advances *addr past it; where it loads, or none when it does not fit.
void* RoomFileMdlLoadReq(MAP_ROOM_DAT* buffer, int room, void** addr);
// The room's collision and glow from its data container.
void RoomFileSetHit(MAP_ROOM_DAT* buffer);
// The position file of the room's side and its size; none when missing.
void* RoomFileGetAreaPos(MAP_ROOM_DAT* buffer, uint32_t* size);
int RoomFileAreaPosHook(POS_FILE_ENT* entry, void* buffer);

// Region lists: 16 region slots, -1 free.
void RegListClear(int8_t* list);
// Registers the region files of a region container of `size` bytes (at most
// 16; more are left out and logged) and moves them by the offset.
void RegListRegist(void* regions, uint32_t size, const float* offset, int8_t* list);
void RegListDelete(int8_t* list);
void RegListExe(const int8_t* list);
int RegListCheck(const int8_t* list, int label);
int RegListFindLabel(const int8_t* list, int label);
int RegListGetBuffID(const int8_t* list, int floor, const float* pos);
void RegListSetOffset(const int8_t* list, float x, float y, float z);
