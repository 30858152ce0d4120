// Room object packs: the files of a room, their requests into a room buffer
// and the taking over of the object pack.
#include "game/map/MapRoomFile.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "game/effect/effect_room_glow.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/file/phf.h"
#include "game/ingame/map_area.h"
#include "game/ingame/FurnLoad.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/map/PosFile.h"
#include "game/map/RoomLoadAddr.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

const int map_draw_furn_mot_tbl[26][2] = {
    {2787, 5300}, {2843, 5356}, {2913, 5426}, {2933, 5446}, {2875, 5388}, {2921, 5434}, {2942, 5455},
    {2944, 5457}, {2943, 5456}, {2964, 5477}, {2958, 5471}, {2962, 5475}, {2963, 5476}, {2925, 5438},
    {2959, 5472}, {2960, 5473}, {2911, 5424}, {2961, 5474}, {2939, 5452}, {2788, 5301}, {2790, 5303},
    {2822, 5335}, {2814, 5327}, {2970, 5483}, {2827, 5340}, {2899, 5340},
};

namespace {

// Bytes a whole-file load takes in a room buffer.
uint32_t Footprint(int file) {
    const int size = GetFileSize(file);
    return size > 0 ? (static_cast<uint32_t>(size) + 63u) & ~63u : 0u;
}

uint32_t FileBytes(int file) {
    const int size = GetFileSize(file);
    return size > 0 ? static_cast<uint32_t>(size) : 0u;
}

// Where the memory of the buffer that holds console address `at` ends.
uint32_t BufferEnd(uint32_t at) { return at < MAP_ROOM_ADDR1 ? MAP_ROOM_ADDR1 : MAP_ROOM_END1; }

// The motion pack of a furniture model file, -1 for none.
int MotionOf(int model) {
    for (const auto& row : map_draw_furn_mot_tbl)
        if (row[0] == model) return row[1];
    return -1;
}

// Whether `need` bytes from console address `at` stay inside its buffer;
// logged when not.
bool Fits(uint32_t at, uint64_t need, const char* who, int buffer) {
    if (at != 0 && at + need <= BufferEnd(at)) return true;
    Vantor_LogPrintf("%s: 0x%llx bytes do not fit buffer %d\n", who, static_cast<unsigned long long>(need), buffer);
    return false;
}

// Queues the motion pack of a furniture model file at addr (when the file
// exists) and records it for the furniture; the address after it.
void* QueueMotion(int buffer, const char* name, int motion, void* addr) {
    if (motion < 0) return addr;
    void* mine = addr;
    if (GetFileSize(motion) != -1 && GetFileSize(motion) != 0) addr = LoadReqGetAddr(motion, addr, nullptr);
    FurnLoadSetMotPk4(buffer, name, mine);
    return addr;
}

// The room's world offset, collision and glow from its data container.
void TakeOverContainer(MAP_ROOM_DAT* buffer) {
    uint32_t posSize;
    void* pos = RoomFileGetAreaPos(buffer, &posSize);
    if (pos != nullptr) PosFileForEach(pos, posSize, "area_pos", RoomFileAreaPosHook, buffer);
    RoomFileSetHit(buffer);
}

struct FurnFile {
    const char* name;
    int model;
};

// The furniture a position file places, each model once, whose model file
// exists.
std::vector<FurnFile> PlacedFurniture(void* pos, uint32_t size) {
    std::vector<FurnFile> out;
    const int count = PosFileGetNum(pos, size);
    for (int i = 0; i < count; ++i) {
        const char* dot = std::strchr(PosFileGetEnt(pos, size, i)->name, '.');
        if (dot == nullptr) continue;
        const int model = FurnNameGetFileNo(dot + 1);
        if (model < 0 || FileBytes(model) == 0) continue;
        bool seen = false;
        for (const FurnFile& f : out) seen = seen || f.model == model;
        if (!seen) out.push_back({dot + 1, model});
    }
    return out;
}

// The motion pack of the furniture entry i of the object pack, -1 none.
int EntryMotion(void* pack, uint32_t size, int i, const char** name) {
    *name = PhfGetFileHead(pack, size, i);
    if (*name == nullptr) return -2;
    const int model = FurnNameGetFileNo(*name);
    return model < 0 ? -2 : MotionOf(model);
}

}  // namespace

int RoomFileGetSide(int room) {
    MAP_AREA_DAT* area = MapAreaDataGet(room);
    if (room == 47 || room == 48 || room == 49 || room == 52) {
        const int side = MapAreaSideGet() != 0 ? 1 : 0;
        if (area != nullptr) area->side = static_cast<uint8_t>(side);
        return side;
    }
    return area != nullptr ? area->side : 0;
}

int RoomFileGetMdlPk4(int room) { return 7303 + 7 * MapAreaFileNoGet(room); }
int RoomFileGetObjPack(int room) { return 7305 + 7 * room + RoomFileGetSide(room); }
int RoomFileGetRoomFile(int room) { return 7304 + 7 * room; }

namespace {

// A room whose files the disc lacks loads as an empty room (nothing of it
// drawn, no floor, no regions): the log says so by room, besides the load
// queue's line for each absent file.
void SayLacking(int room, int model, int file, const char* kind, const char* who) {
    const bool no_model = FileBytes(model) == 0, no_file = FileBytes(file) == 0;
    if (!no_model && !no_file) return;
    char lacks[96];
    if (no_model && no_file)
        std::snprintf(lacks, sizeof lacks, "its model pack (file %d) and its %s (file %d)", model, kind, file);
    else if (no_model)
        std::snprintf(lacks, sizeof lacks, "its model pack (file %d)", model);
    else
        std::snprintf(lacks, sizeof lacks, "its %s (file %d)", kind, file);
    Vantor_LogPrintf("%s: room %d lacks %s: it stays empty\n", who, room, lacks);
}

// Queues the area model pack of `room` and then `file` (its `kind`, into
// file address `index`, load slot `index`) at the buffer's load address; the
// first byte after them, or none when they do not fit.
void* LoadPair(int room, MAP_ROOM_DAT* buffer, int file, const char* kind, int index, const char* who) {
    const int model = RoomFileGetMdlPk4(room);
    SayLacking(room, model, file, kind, who);
    const uint64_t need = uint64_t(Footprint(model)) + Footprint(file);
    if (buffer->load_addr + need > BufferEnd(buffer->load_addr)) {
        Vantor_LogPrintf("%s: room %d (files %d, %d: 0x%llx bytes) does not fit buffer %d\n", who, room, model, file,
                         static_cast<unsigned long long>(need), buffer->id);
        return nullptr;
    }
    void* at = Vantor_GetHostPointer(buffer->load_addr);
    RoomFileMdlLoadReq(buffer, room, &at);
    buffer->file[index] = static_cast<uint32_t>(Vantor_GetPs2Address(MapLoadSlotReq(file, index, &at)));
    buffer->file_size[index] = FileBytes(file);
    RoomLoadAddrSetBase(buffer->id, at);
    return at;
}

}  // namespace

void* RoomObjPackLoadReq(int room, MAP_ROOM_DAT* buffer) {
    return LoadPair(room, buffer, RoomFileGetObjPack(room), "object pack", 2, "RoomObjPackLoadReq");
}

void* RoomFileLoadReq(int room, MAP_ROOM_DAT* buffer) {
    return LoadPair(room, buffer, RoomFileGetRoomFile(room), "room file", 1, "RoomFileLoadReq");
}

void* RoomFileMdlLoadReq(MAP_ROOM_DAT* buffer, int room, void** addr) {
    const int model = RoomFileGetMdlPk4(room);
    const uint32_t at = static_cast<uint32_t>(Vantor_GetPs2Address(*addr));
    if (!Fits(at, Footprint(model), "RoomFileMdlLoadReq", buffer->id)) return nullptr;
    void* to = MapLoadSlotReq(model, 0, addr);
    buffer->file[0] = static_cast<uint32_t>(Vantor_GetPs2Address(to));
    buffer->file_size[0] = FileBytes(model);
    return to;
}

int RoomFileIsLoadEnd() { return MapLoadSlotIsEnd(1); }

int RoomObjPackIsLoadEnd() { return MapLoadSlotIsEnd(2); }

void* RoomFileGetAreaPos(MAP_ROOM_DAT* buffer, uint32_t* size) {
    *size = 0;
    uint32_t phfSize = 0;
    void* phf = MapLoadGetRoomData(buffer, ROOM_DATA_POS, &phfSize);
    const int side = RoomFileGetSide(buffer->room);
    void* file = PhfGetFileData(phf, phfSize, side);
    if (file != nullptr) *size = static_cast<uint32_t>(PhfGetFileSize(phf, phfSize, side));
    return file;
}

int RoomFileAreaPosHook(POS_FILE_ENT* entry, void* user) {
    auto* buffer = static_cast<MAP_ROOM_DAT*>(user);
    std::memcpy(buffer->offset, entry->pos, sizeof(float) * 3);
    return 1;
}

void* RoomObjPackLoadEnd(MAP_ROOM_DAT* buffer) {
    void* pack = Vantor_GetHostPointer(buffer->file[2]);
    const uint32_t packSize = buffer->file_size[2];
    const int count = PhfGetFileNum(pack, packSize);
    void* container = count > 0 ? PhfGetFileData(pack, packSize, count - 1) : nullptr;
    buffer->file[1] = static_cast<uint32_t>(Vantor_GetPs2Address(container));
    buffer->file_size[1] = container != nullptr ? static_cast<uint32_t>(PhfGetFileSize(pack, packSize, count - 1)) : 0;
    TakeOverContainer(buffer);
    return MapDrawInitFurn(buffer->id, pack, packSize, RoomLoadAddrGetCur(buffer->id));
}

void RoomFileSetHit(MAP_ROOM_DAT* buffer) {
    uint32_t rcbSize;
    if (void* rcb = MapLoadGetRoomData(buffer, ROOM_DATA_RCB, &rcbSize))
        RcbInit(buffer->offset[0], buffer->offset[2], rcb, rcbSize);
    RoomGlowDatSet(buffer->id, MapLoadGetRoomData(buffer, ROOM_DATA_GLOW));
}

void* RoomFileLoadEnd(MAP_ROOM_DAT* buffer) {
    TakeOverContainer(buffer);
    uint32_t posSize;
    void* pos = RoomFileGetAreaPos(buffer, &posSize);
    const std::vector<FurnFile> furniture = PlacedFurniture(pos, posSize);
    void* addr = RoomLoadAddrGetCur(buffer->id);
    uint64_t need = 0;
    for (const FurnFile& f : furniture) need += uint64_t(Footprint(f.model)) + Footprint(MotionOf(f.model));
    if (!Fits(static_cast<uint32_t>(Vantor_GetPs2Address(addr)), need, "RoomFileLoadEnd", buffer->id)) return nullptr;
    for (const FurnFile& f : furniture) {
        if (FurnLoadAddRec(buffer->id, f.name, addr, FileBytes(f.model)) != 0) continue;
        addr = LoadReqGetAddr(f.model, addr, nullptr);
        addr = QueueMotion(buffer->id, f.name, MotionOf(f.model), addr);
    }
    return addr;
}

void* MapDrawInitFurn(int buffer, void* pack, uint32_t size, void* addr) {
    const int count = PhfGetFileNum(pack, size);
    // What the motion packs take, before any is queued.
    const uint32_t at = static_cast<uint32_t>(Vantor_GetPs2Address(addr));
    uint64_t need = 0;
    for (int i = 0; i < count; ++i) {
        const char* name;
        const int motion = EntryMotion(pack, size, i, &name);
        if (motion >= 0) need += Footprint(motion);
    }
    if (!Fits(at, need, "MapDrawInitFurn: the motion packs", buffer)) return nullptr;
    for (int i = 0; i < count; ++i) {
        const char* name;
        const int motion = EntryMotion(pack, size, i, &name);
        if (motion == -2) continue;
        FurnLoadAddRec(buffer, name, PhfGetFileData(pack, size, i), PhfFindFileSize(pack, size, name));
        addr = QueueMotion(buffer, name, motion, addr);
    }
    return addr;
}
