// Room buffer queries: which buffer holds a room, a label or a position, and
// the files and offsets of a buffer.
#include <cstring>

#include "game/graph3d/model_object.h"
#include "game/ingame/ingame_save.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRoomFile.h"
#include "vantor/vantor_memory.h"

namespace {

// Answers lookups over the two MapLoadBuff records and changes nothing in them itself. Lookups by
// room go through MapLoadGetBuffID, and a negative result there becomes -1 or a null pointer in
// the callers. Queries by buffer index pass Valid first, so an index other than 0 or 1 gets a
// fixed answer instead of a read past the array.
bool Valid(int buffer) { return buffer == 0 || buffer == 1; }

}  // namespace

int MapLoadGetBuffID(int room) {
    // An empty buffer holds room -1, so without this test a search for room -1 would find an empty
    // buffer.
    if (room < 0) return -2;
    for (int b = 0; b < 2; ++b)
        if (MapLoadBuff[b].room == room) return b;
    return -1;
}

int MapLoadGetBuffID2(int room) { return room < 0 ? -1 : MapLoadGetBuffID(room); }

int MapLoadFindLabel(int room, int label) {
    const int b = MapLoadGetBuffID(room);
    return b >= 0 ? RegListFindLabel(MapLoadBuff[b].reg_list, label) : -1;
}

// File 7317 gives 14 / 7 = 2, while 7318 leaves a remainder and gives -1.
int MapLoadGetAreaFileNo(int file) {
    // 7303 + 7 x the area file number.
    return file >= 7303 && (file - 7303) % 7 == 0 ? (file - 7303) / 7 : -1;
}

int MapLoadGetRoomNoNow() {
    const int room = MapAreaNoGet();
    return MapLoadGetBuffID(room) >= 0 ? room : -1;
}

MAP_ROOM_DAT* MapLoadGetCurRoomAddr() {
    const int b = MapLoadGetBuffID(MapAreaNoGet());
    return b >= 0 ? &MapLoadBuff[b] : nullptr;
}

MAP_ROOM_DAT* MapLoadGetFreeMemAddr(int buffer) { return Valid(buffer) ? &MapLoadBuff[buffer] : nullptr; }
int MapLoadGetRoomArea(int buffer) { return Valid(buffer) ? MapLoadBuff[buffer].room : -1; }
int MapLoadCheckLoadNow() { return static_cast<int>(MapLoadStat & 1); }

// This tests the hide bit alone, so an empty buffer can pass; MapLoadCheckDisp also asks for a
// room.
int MapLoadCheckDrawFlg(int buffer) {
    return Valid(buffer) && (MapLoadBuff[buffer].flags & MAP_ROOM_HIDE) == 0 ? 1 : 0;
}

int MapLoadCheckDisp(int buffer) { return MapLoadCheckDrawFlg(buffer) != 0 && MapLoadBuff[buffer].room >= 0 ? 1 : 0; }

int MapLoadCheckLoadEnd(int buffer) {
    // A bad index counts as finished, while an empty buffer counts as not finished.
    if (!Valid(buffer)) return 1;
    const MAP_ROOM_DAT& r = MapLoadBuff[buffer];
    return r.room >= 0 && (r.flags & MAP_ROOM_LOADING) == 0 ? 1 : 0;
}

float* MapLoadGetOffset(int buffer) { return Valid(buffer) ? MapLoadBuff[buffer].offset : nullptr; }

void MapLoadGetOffsetVector(float* out, int buffer) {
    if (Valid(buffer)) std::memcpy(out, MapLoadBuff[buffer].offset, sizeof(float) * 4);
    else std::memset(out, 0, sizeof(float) * 4);
}

// The size is zeroed first so that it is defined on the early return too.
void* MapLoadGetRoomData(MAP_ROOM_DAT* rec, int entry, uint32_t* size) {
    *size = 0;
    if (rec == nullptr || rec->file[1] == 0) return nullptr;
    void* data = MdlPk4Entry(Vantor_GetHostPointer(rec->file[1]), entry, rec->file_size[1], size);
    return *size != 0 ? data : nullptr;  // an empty entry is a missing one
}

void* MapLoadGetRoomData(MAP_ROOM_DAT* rec, int entry) {
    uint32_t size;
    return MapLoadGetRoomData(rec, entry, &size);
}

void* MapLoadGetAreaData(int room, int entry) {
    const int b = MapLoadGetBuffID(room);
    return b >= 0 ? MapLoadGetRoomData(&MapLoadBuff[b], entry) : nullptr;
}

int MapLoadCheckRoomDataNum(MAP_ROOM_DAT* rec) {
    if (rec == nullptr || rec->file[1] == 0) return 0;
    // The result says whether the container has exactly 7 entries; it is not the count.
    return MdlPk4Count(Vantor_GetHostPointer(rec->file[1]), rec->file_size[1]) == 7 ? 1 : 0;
}

uint32_t MapLoadGetFileAddr(MAP_ROOM_DAT* rec, int index) {
    return rec != nullptr && index >= 0 && index < 7 ? rec->file[index] : 0;
}

int MapLoadGetBuffID4Label(int label) {
    for (int b = 0; b < 2; ++b)
        if (RegListCheck(MapLoadBuff[b].reg_list, label) != 0) return b;
    return -1;
}

int MapLoadCheckBuffPos(int buffer, int floor, const float* pos) {
    // A hidden buffer never matches a position, so MapLoadGetBuffID4Pos finds shown buffers only,
    // buffer 0 first.
    if (MapLoadCheckDrawFlg(buffer) == 0) return 0;
    return RegListGetBuffID(MapLoadBuff[buffer].reg_list, floor, pos);
}

int MapLoadGetBuffID4Pos(short floor, const float* pos) {
    for (int b = 0; b < 2; ++b)
        if (MapLoadCheckBuffPos(b, floor, pos) != 0) return b;
    return -1;
}
