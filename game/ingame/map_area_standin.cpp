// Stand-ins for the in-game services of the map; see the header.
#include "game/ingame/map_area_standin.h"

#include <cstddef>
#include <cstring>

#include "game/player/player.h"
#include "game/game_standin_log.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"

namespace MapAreaStandin {

State::State() {
    for (int& f : fileNo) f = -1;
}

State& Get() {
    static State state;
    return state;
}

}  // namespace MapAreaStandin

namespace {

using MapAreaStandin::Get;

int32_t* AreaWords() {
    void* area;
    MapAreaGetSaveData(&area);
    return static_cast<int32_t*>(area);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Furniture load records.
struct FurnLoadRec {
    int buffer;  // -1 free
    char key[4];
    void* model;
    void* motion;
    int size;
    uint32_t flags;
};
FurnLoadRec g_furn[48];
bool g_furnReady = false;

void FurnReady() {
    if (g_furnReady) return;
    for (FurnLoadRec& r : g_furn) r = FurnLoadRec{-1, {}, nullptr, nullptr, 0, 0};
    g_furnReady = true;
}

FurnLoadRec* FurnFind(int buffer, const char* name) {
    FurnReady();
    if (name == nullptr) return nullptr;
    for (FurnLoadRec& r : g_furn)
        if (r.buffer == buffer && std::strncmp(r.key, name, 4) == 0) return &r;
    return nullptr;
}

}  // namespace

namespace MapAreaStandin {

void Reset() {
    Get() = State();
    g_furnReady = false;
    void* records;
    MapAreaDataGetSaveData(&records);
    std::memset(records, 0, 2560);
    MapAreaNoSet(0);
    MapAreaSideSet(0);
}

}  // namespace MapAreaStandin

void MapAreaNoSet(int room) {
    StandinLog("MapAreaNoSet");
    AreaWords()[0] = room;
}
int MapAreaSideGet() { return AreaWords()[1]; }
void MapAreaSideSet(int side) {
    StandinLog("MapAreaSideSet");
    AreaWords()[1] = side;
}
void MapAreaSideInit() { MapAreaSideSet(0); }

int MapAreaFileNoGet(int room) {
    if (room >= 0 && room < 64 && Get().fileNo[room] >= 0) return Get().fileNo[room];
    return room;
}

MAP_AREA_DAT* MapAreaDataGet(int room) {
    if (room < 0 || room >= 64) return nullptr;
    void* records;
    MapAreaDataGetSaveData(&records);
    return static_cast<MAP_AREA_DAT*>(records) + room;
}

int MapDoorModeGet() { return Get().doorMode; }
int MapDoorModeIsOpen() { return Get().doorMode == 0 || Get().doorMode == 1 ? 1 : 0; }
int MapDoorAreaGet() { return Get().doorArea; }
int MapDoorAreaAtPos(int, const float*) { return Get().doorAreaAtPos; }
int MapDoorModeIsMove() { return Get().doorMoving; }
int MapDoorRoomMhGet(int buffer) { return buffer == 0 || buffer == 1 ? Get().doorMh[buffer] : 0; }

int DoorGetMarkDoors(int mark, int* ids) {
    int n = 0;
    for (int i = 0; i < Get().markDoorCount && i < MapAreaStandin::State::kRows; ++i)
        if (Get().markDoors[i].mark == mark) ids[n++] = Get().markDoors[i].id;
    return n;
}

namespace {
const MapAreaStandin::State::MarkDoor* DoorRow(int id) {
    for (int i = 0; i < Get().markDoorCount && i < MapAreaStandin::State::kRows; ++i)
        if (Get().markDoors[i].id == id) return &Get().markDoors[i];
    return nullptr;
}
}  // namespace

int DoorStatGetLock(int id) {
    const auto* d = DoorRow(id);
    return d ? d->lock : 0;
}
int DoorStatIsKnown(int id) {
    const auto* d = DoorRow(id);
    return d ? d->known : 0;
}

void ev_seChangeRoom(int room) {
    ++Get().seChanges;
    Get().lastChange = room;
}
void EvGhostAreaChange(int room) {
    ++Get().ghostChanges;
    Get().lastChange = room;
}

int FurnNameGetNum(const char* name, int first, int count) {
    if (name == nullptr || first < 0) return -1;
    const size_t len = std::strlen(name);
    if (static_cast<size_t>(first + count) > len) return -1;
    int n = 0;
    for (int i = first; i < first + count; ++i) {
        if (!IsDigit(name[i])) return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

int FurnNameGetNo(const char* name) {
    if (name == nullptr || (name[0] != 'd' && name[0] != 'f')) return -1;
    return FurnNameGetNum(name, 1, 3);
}

int FurnLoadGetAttr(const char* name) {
    if (name == nullptr) return -1;
    switch (name[0]) {
    case 'd': return 5;
    case 'e': return 6;
    case 'f': return name[1] == '8' || name[1] == '9' ? 4 : 0;
    default: return -1;
    }
}

int FurnNameGetFileNo(const char* name) {
    if (name == nullptr || (name[0] != 'd' && name[0] != 'f')) return -1;
    const int n = FurnNameGetNum(name, 1, 3);
    if (n < 0) return -2;
    return (name[0] == 'd' ? 5520 : 2783) + n;
}

int FurnNameGetZ(const char* name, int* kind) {
    *kind = 3;
    const char* z = name != nullptr ? std::strstr(name, "_z") : nullptr;
    if (z == nullptr) return 0;
    int k;
    switch (z[2]) {
    case 'F': case 'f': k = 2; break;
    case 'N': case 'n': k = 1; break;
    case 'L': case 'l': k = 0; break;
    default: return 0;
    }
    const char* d = z + 3;
    const bool minus = *d == '-';
    if (minus) ++d;
    int v = 0;
    for (int i = 0; i < 3; ++i) {
        if (!IsDigit(d[i])) return 0;
        v = v * 10 + (d[i] - '0');
    }
    *kind = k;
    return minus ? -v : v;
}

int FurnNameGetEventNo(const char* name) {
    if (name == nullptr || name[0] != 'e') return 0;
    const char* no = std::strstr(name, "_no");
    if (no == nullptr) return 0;
    int v = 0;
    for (const char* p = no + 3; IsDigit(*p); ++p) v = v * 10 + (*p - '0');
    return v;
}

void FurnLoadInitRec() {
    g_furnReady = false;
    FurnReady();
}

int FurnLoadAddRec(int buffer, const char* name, void* model_pack, int size) {
    FurnReady();
    for (FurnLoadRec& r : g_furn) {
        if (r.buffer != -1) continue;
        r = FurnLoadRec{buffer, {}, model_pack, nullptr, size, 0};
        std::memcpy(r.key, name, strnlen(name, 4));
        return 0;
    }
    return -1;
}

void FurnLoadSetMotPk4(int buffer, const char* name, void* motion_pack) {
    if (FurnLoadRec* r = FurnFind(buffer, name)) r->motion = motion_pack;
}
void* FurnLoadGetMotPk4(int buffer, const char* name) {
    const FurnLoadRec* r = FurnFind(buffer, name);
    return r != nullptr ? r->motion : nullptr;
}
void* FurnLoadGetMdlPk4(int buffer, const char* name) {
    const FurnLoadRec* r = FurnFind(buffer, name);
    return r != nullptr ? r->model : nullptr;
}
int FurnLoadSetRecFlag(int buffer, const char* name, uint32_t bits) {
    FurnLoadRec* r = FurnFind(buffer, name);
    if (r == nullptr) return -1;
    r->flags |= bits;
    return 0;
}
void FurnLoadClearFlag1(int buffer) {
    FurnReady();
    for (FurnLoadRec& r : g_furn)
        if (r.buffer == buffer) r.flags &= ~1u;
}
void FurnLoadClearPrelit(int buffer) {
    FurnReady();
    for (FurnLoadRec& r : g_furn)
        if (r.buffer == buffer) r.flags &= ~2u;
}
void FurnLoadDeleteRoom(int buffer) {
    FurnReady();
    for (FurnLoadRec& r : g_furn)
        if (r.buffer == buffer) r.buffer = -1;
}
int FurnLoadCallFunc(int buffer, const char* name) {
    const FurnLoadRec* r = FurnFind(buffer, name);
    if (r == nullptr || (r->flags & 2) != 0) return 0;
    return name[0] == 'f' && FurnNameGetNo(name) == 49 ? 0 : 1;
}

FURN_SAVE_ROW* FurnSaveFindName(int room, const char* name) {
    if (name == nullptr) return nullptr;
    MapAreaStandin::State& s = Get();
    for (int i = 0; i < s.rowCount && i < MapAreaStandin::State::kRows; ++i) {
        FURN_SAVE_ROW& r = s.rows[i];
        if ((room < 0 || r.room == room) && std::strncmp(r.name, name, 4) == 0) return &r;
    }
    return nullptr;
}

int FurnSaveGetKind(const char* name) {
    if (name == nullptr) return -1;
    return name[0] == 'e' ? 0 : name[0] == 'f' ? 1 : name[0] == 'd' ? 2 : -1;
}

FURN_SAVE_ROW* FurnSaveFind(int room, int kind, int number, int event) {
    MapAreaStandin::State& s = Get();
    for (int i = 0; i < s.rowCount && i < MapAreaStandin::State::kRows; ++i) {
        FURN_SAVE_ROW& r = s.rows[i];
        if ((room < 0 || r.room == room) && FurnSaveGetKind(r.name) == kind && r.number == number &&
            (event < 0 || r.event == event))
            return &r;
    }
    return nullptr;
}

static_assert(offsetof(MapAreaStandin::State, rows) == offsetof(MapAreaStandin::State, ecbHead) + 32);

void* FurnSaveGetBuf() {
    MapAreaStandin::State& s = Get();
    const int32_t count = s.rowCount, size = sizeof(FURN_SAVE_ROW);
    const int32_t total = 32 + MapAreaStandin::State::kRows * size;
    std::memcpy(s.ecbHead + 8, &count, 4);
    std::memcpy(s.ecbHead + 12, &size, 4);
    std::memcpy(s.ecbHead + 20, &total, 4);
    return s.ecbHead;
}

int FurnSaveGetVisible(const FURN_SAVE_ROW* row, int mask) {
    if (row == nullptr) return 0;
    return (row->visible & mask) != 0 ? 1 : 0;
}

int FurnSaveGetVisMask() {
    const PLYR_WRK* p = ingame_wrk.plyr;
    return p != nullptr && (p->view_state & 0x80) != 0 ? 2 : 1;
}

void FurnSaveMain() {
    StandinLog("FurnSaveMain");
    ++Get().furnSaveMainCalls;
}

int TattooEvCameraMain(int) {
    ++MapAreaStandin::Get().tattooRuns;
    return MapAreaStandin::Get().tattooAnswer;
}

DOOR_STAT* DoorStatGetData(int id) {
    MapAreaStandin::State& s = MapAreaStandin::Get();
    return id >= 0 && id < s.doorNum && id < 16 ? &s.doors[id] : nullptr;
}
