// Room buffers: the load machine, emptying, showing and hiding. The queries
// are in MapLoad_query.cpp.
#include "game/map/MapLoad.h"

#include <cstring>

#include "game/file/fileload.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ev_ghost.h"
#include "game/ingame/map_area.h"
#include "game/map/MapDraw.h"
#include "game/map/MapPut.h"
#include "game/map/MapRoomFile.h"
#include "game/map/RegDat.h"
#include "game/map/RoomLoadAddr.h"
#include "game/map/MapDoor.h"
#include "game/map/MapLBuff.h"
#include "game/map/foot_se.h"
#include "game/map/MapEff.h"
#include "game/map/map_height.h"
#include "game/photo/photo_obj.h"
#include "vantor/vantor_memory.h"

MAP_ROOM_DAT MapLoadBuff[2];
// Bit 0 is set from BeginLoad until the room is initialised or refused.
uint32_t MapLoadStat = 0;
// The buffer being loaded or last moved to, which need not hold the room of the current area
// number.
int32_t MapLoadDrawID = -1;
int32_t map_start_no = -1;
// Request ids of the files loaded after the room's pack; -1 marks a slot with nothing to wait for.
int32_t map_load_slot[7] = {-1, -1, -1, -1, -1, -1, -1};

namespace {

// The model is released first, because the memset wipes the record that refers to it. The room
// becomes -1 since 0 counts as a valid number.
void ClearRecord(MAP_ROOM_DAT& r, int id) {
    MapDrawReleaseRoomModel(&r);
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.room = -1;
    r.id = id;
    RegListClear(r.reg_list);
}

// Both buffers empty from program start.
const bool g_cleared = (ClearRecord(MapLoadBuff[0], 0), ClearRecord(MapLoadBuff[1], 1), true);

void ClearFiles(MAP_ROOM_DAT& r) {
    std::memset(r.file, 0, sizeof r.file);
    std::memset(r.file_size, 0, sizeof r.file_size);
}

void NotifyRoom(int room) {
    ev_seChangeRoom(room);
    EvGhostAreaChange(room);
    PhotoObjAreaOn(room);
}

// The load address and the buffer id survive, so the buffer can be loaded again. Bit 0 of
// MapLoadStat is left to the caller.
void Empty(int b) {
    MAP_ROOM_DAT& r = MapLoadBuff[b];
    MapDrawDeleteRoom(&r);
    r.room = -1;
    r.flags = MAP_ROOM_HIDE;
    ClearFiles(r);
}

// Begins loading `room` into buffer b; a room whose files do not fit the
// buffer is not loaded and leaves the buffer empty.
void BeginLoad(int b, int room) {
    MAP_ROOM_DAT& r = MapLoadBuff[b];
    MapLoadDrawID = b;
    MapDrawDeleteRoom(&r);
    MapLoadStat |= 1;
    ClearFiles(r);
    r.room = room;
    // Plain assignment also drops MAP_ROOM_PACK, which makes MapLoadObjPackEnd wait for the new
    // pack.
    r.flags = MAP_ROOM_HIDE | MAP_ROOM_LOADING;
    NotifyRoom(room);
    if (RoomObjPackLoadReq(room, &r) == nullptr) {
        Empty(b);
        MapLoadStat &= ~1u;
    }
}

int CurrentBuffer() { return MapLoadGetBuffID(MapAreaNoGet()); }

// Builds the list afresh from the rooms hidden at this moment, so it must run after a change of
// MAP_ROOM_HIDE, not before.
void RebuildNoRegist() {
    RegDatResetNoRegistList();
    for (MAP_ROOM_DAT& r : MapLoadBuff)
        if ((r.flags & MAP_ROOM_HIDE) != 0) RegListExe(r.reg_list);
}

ModelCollision* Collision(MAP_ROOM_DAT& r) {
    return r.model.manager != nullptr ? r.model.manager->GetCollision() : nullptr;
}

// Does nothing for an empty buffer or a room already shown, so objects and collision are not
// registered twice.
void Show(int b) {
    MAP_ROOM_DAT& r = MapLoadBuff[b];
    if (r.room < 0 || (r.flags & MAP_ROOM_HIDE) == 0) return;
    r.flags &= ~MAP_ROOM_HIDE;
    MapDrawRoomObjRegist(&r);
    RebuildNoRegist();
    if (ModelCollision* c = Collision(r)) model_collision_set.Add(c);
}

// Counterpart of Show. Emptied buffers carry MAP_ROOM_HIDE and leave at the first test.
void Hide(int b) {
    MAP_ROOM_DAT& r = MapLoadBuff[b];
    if ((r.flags & MAP_ROOM_HIDE) != 0) return;
    r.flags |= MAP_ROOM_HIDE;
    gra3dSetLightData(&r.light, nullptr);
    MapDrawDeleteNoDraw(&r);
    MapPutSetFlg(b, MAP_PUT_HIDE);
    RebuildNoRegist();
    if (ModelCollision* c = Collision(r)) model_collision_set.Remove(c);
}

void SetDraw(int b, int type) {
    if (type == 1) Show(b);
    else if (type == 2) Hide(b);
}

}  // namespace

// ClearRecord wipes the whole record, so the hide flags and load addresses are set after it. A
// negative room leaves both buffers empty.
int MapLoadInit(int room) {
    ClearRecord(MapLoadBuff[0], 0);
    ClearRecord(MapLoadBuff[1], 1);
    MapLoadBuff[0].flags = MapLoadBuff[1].flags = MAP_ROOM_HIDE;
    MapLoadBuff[0].load_addr = MAP_ROOM_ADDR0;
    MapLoadBuff[1].load_addr = MAP_ROOM_ADDR1;
    MapLoadDrawID = 0;
    MapLoadStat = 0;
    MapLoadSlotReset();
    MapAreaNoSet(room);
    RegDatInit();
    MapDrawInit();
    MapDoorAnimInit(MAP_DOOR_ANIM_ADDR);
    if (room >= 0) BeginLoad(0, room);
    return 0;
}

// Gets a neighbouring room ready and returns its buffer. The area number is not changed here, so
// the current buffer remains that of the room being left.
int MapLoadMoveRoom(int room) {
    if (room == MapAreaNoGet()) {
        NotifyRoom(room);
        return MapLoadDrawID;
    }
    const int cur = CurrentBuffer();
    const int b = MapLoadGetBuffID(room);
    if (b >= 0) {
        NotifyRoom(room);
        // The room is already in memory, so the buffer beside the current one is shown instead of
        // loading again.
        if (cur == 0 || cur == 1) SetDraw(1 - cur, 1);
        MapLoadDrawID = b;
        return b;
    }
    // Loads beside the current room: buffer 0 leads to 1, 1 to 0, and with no current buffer 1 is
    // taken.
    const int target = cur == 1 ? 0 : 1;
    BeginLoad(target, room);
    return target;
}

// Replaces the current room in its own buffer. Side -1 stands for no side: the same room is then
// refused, while with another side it is loaded again. Returns -1 during a load or without a
// current buffer.
int MapLoadChangeArea(int room, signed char side) {
    const int cur = CurrentBuffer();
    if (MapLoadCheckLoadNow() != 0 || cur < 0) return -1;
    const bool same = room == MapAreaNoGet();
    if (side == -1) {
        if (same) return -1;
        Empty(cur);
    } else {
        if (same && side == MapAreaSideGet()) return -1;
        Empty(cur);
        MapAreaSideSet(side);
    }
    MapLoadSlotReset();
    BeginLoad(cur, room);
    MapAreaNoSet(room);
    return cur;
}

// Loads a room again into the buffer that already holds it; a room in neither buffer gives -1.
int MapLoadReload(int room) {
    const int b = MapLoadGetBuffID(room);
    if (b < 0) return -1;
    MapAreaNoSet(room);
    BeginLoad(b, room);
    return 0;
}

// First stage of a load. Returns 1 once the pack is in, 0 while waiting or when no load runs, and
// -1 when the room was refused and its buffer emptied.
int MapLoadObjPackEnd() {
    if ((MapLoadStat & 1) == 0) return 0;
    const int b = MapLoadDrawID & 1;
    MAP_ROOM_DAT& r = MapLoadBuff[b];
    if ((r.flags & MAP_ROOM_PACK) != 0) return 1;
    if (RoomObjPackIsLoadEnd() == 0) return 0;
    void* free = RoomObjPackLoadEnd(&r);
    if (free == nullptr) {
        // The furniture motion packs do not fit: the room is not loaded.
        MapLoadSlotCancelAll();
        Empty(b);
        MapLoadStat &= ~1u;
        return -1;
    }
    foot_seSetRoom();
    // Files requested after the pack start at the first address it leaves free.
    RoomLoadAddrSetBase(b, free);
    r.flags |= MAP_ROOM_PACK;
    return 1;
}

// Polled until it returns 0, which means finished, refused or nothing to load; -1 means still
// busy. The call that completes the pack also returns -1, so the remaining files are first checked
// on the next one.
int MapLoadWaitMain() {
    if ((MapLoadStat & 1) == 0) return 0;
    const int b = MapLoadDrawID & 1;
    if ((MapLoadBuff[b].flags & MAP_ROOM_PACK) == 0) return MapLoadObjPackEnd() < 0 ? 0 : -1;
    if (IsLoadEndAll() == 0) return -1;
    MapLoadStat &= ~1u;
    MapLoadSlotReset();
    MapLoadInitRoom();
    return 0;
}

void MapLoadInitRoom() {
    const int b = MapLoadDrawID;
    if (b != 0 && b != 1) return;
    MAP_ROOM_DAT& r = MapLoadBuff[b];
    MapDrawInitRoom(&r);
    uint32_t size = 0;
    void* regions = MapLoadGetRoomData(&r, ROOM_DATA_REGION, &size);
    // The region labels must be listed before the room is shown, as the list rebuilt in Show and
    // below works from them.
    RegListRegist(regions, size, r.offset, r.reg_list);
    SetDraw(b, 1);
    RebuildNoRegist();
    r.flags &= ~MAP_ROOM_LOADING;
    MapLoadStat &= ~1u;
}

uint32_t MapLoadGetFreeArea() {
    const int cur = CurrentBuffer();
    if (MapLoadCheckLoadNow() != 0 || cur < 0) return 0;
    const int victim = 1 - cur;
    // Hide comes before Empty: Empty sets the hide flag itself, after which Hide would return
    // early and leave the room's collision registered.
    if (MapLoadCheckDrawFlg(victim) != 0) Hide(victim);
    Empty(victim);
    return MapLoadBuff[victim].load_addr;
}

void MapLoadDeleteRoom(int buffer) {
    if (buffer == 0 || buffer == 1) Empty(buffer);
}

void MapLoadDeleteRoomAll() {
    Empty(0);
    Empty(1);
}

// Refuses a room that the other buffer holds, since lookups by room number expect it in one
// buffer.
int MapLoadRegistRoom(int room, int b) {
    if ((b != 0 && b != 1) || room < 0 || MapLoadCheckLoadNow() != 0 || MapLoadBuff[1 - b].room == room) return -1;
    BeginLoad(b, room);
    return MapLoadBuff[b].room == room ? 0 : -1;  // refused when it does not fit
}

int MapLoadSetOffset(int buffer, const float* offset) {
    if ((buffer != 0 && buffer != 1) || MapLoadCheckLoadEnd(buffer) == 0) return -1;
    MAP_ROOM_DAT& r = MapLoadBuff[buffer];
    // The region list and the model take the new offset itself, the height map takes the
    // difference: moving from 100 to 250 passes 150. It has to be computed before the old offset
    // is overwritten.
    const float by[4] = {offset[0] - r.offset[0], offset[1] - r.offset[1], offset[2] - r.offset[2], 0.0f};
    std::memcpy(r.offset, offset, sizeof(float) * 3);
    RegListSetOffset(r.reg_list, r.offset[0], r.offset[1], r.offset[2]);
    // Only the height map this room prepared moves.
    void* height = MapLoadGetRoomData(&r, ROOM_DATA_HEIGHT);
    if (height != nullptr && map_height_ctrl[buffer].file == height) MhSetOffset2(buffer, by);
    r.model.SetPosRot(r.offset, map_room_rot);
    return 0;
}

// Switches collision alone and leaves the hide flag as it is. Returns 0 for a bad buffer or a room
// without collision.
int MapLoadSetCollision(int buffer, int on) {
    if (buffer != 0 && buffer != 1) return 0;
    ModelCollision* c = Collision(MapLoadBuff[buffer]);
    if (c == nullptr) return 0;
    return on != 0 ? model_collision_set.Add(c) : model_collision_set.Remove(c);
}

// Bit 0 of which selects the current room's buffer and bit 1 the other, so 3 changes both; type 1
// shows and 2 hides.
void MapLoadSetDrawFlg(unsigned which, int type) {
    const int cur = CurrentBuffer();
    if (cur < 0) return;
    if ((which & 2) != 0) SetDraw(1 - cur, type);
    if ((which & 1) != 0) SetDraw(cur, type);
}

void MapLoadSetDrawFlg3(int room, int type) {
    const int b = MapLoadGetBuffID(room);
    if (b >= 0) SetDraw(b, type);
}

void MapLoadSetDrawOnly(int room) {
    const int b = MapLoadGetBuffID(room);
    if (b < 0) return;
    Hide(1 - b);
    Show(b);
}

// Returns where the file is placed and moves *addr on to the address LoadReqGetAddr gives back, so
// successive calls can chain. A slot outside 0-6 still loads but is not tracked.
void* MapLoadSlotReq(int file, int slot, void** addr) {
    void* at = *addr;
    int id = -1;
    *addr = LoadReqGetAddr(file, at, &id);
    if (slot >= 0 && slot < 7) map_load_slot[slot] = id;
    return at;
}

int MapLoadSlotIsEnd(int slot) {
    if (slot < 0 || slot >= 7 || map_load_slot[slot] == -1) return 1;
    return IsLoadEnd(map_load_slot[slot]);
}

// Forgets the ids without cancelling the requests; MapLoadSlotCancelAll is the one that stops
// them.
void MapLoadSlotReset() {
    for (int32_t& s : map_load_slot) s = -1;
}

void MapLoadSlotCancelAll() {
    for (int32_t& s : map_load_slot) {
        // Finished requests are left alone and just lose their slot.
        if (s != -1 && IsLoadEnd(s) == 0) FileLoadCancel(s, nullptr, nullptr);
        s = -1;
    }
}
