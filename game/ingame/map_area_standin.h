// Stand-ins for what the map's room buffers and room scene call of in-game
// play until it is built: the current room and area side (kept in the area
// save block), the area records, the door sequence, the room-change
// notifications, the furniture names, the furniture load records and the
// furniture save rows. Each keeps the name and signature of the real call
// and does the least its callers need; state tests read and fill sits in
// MapAreaStandin. The units that own them replace this file (both together
// fail the link).
#pragma once

#include <cstdint>

// The current room and the area side (0 or 1).
void MapAreaNoSet(int room);
int MapAreaSideGet();
void MapAreaSideSet(int side);
void MapAreaSideInit();
// The area file number of a room on the current side; here the room itself
// unless the table below names another.
int MapAreaFileNoGet(int room);

// An area record: the side byte second, the two default fog entries from
// byte 4. Records exist for rooms 0-63 (the area record save block).
struct MAP_AREA_DAT {
    uint8_t flags;
    uint8_t side;
    uint8_t pad[2];
    float fog[2][4];
    uint8_t rest[4];
};
static_assert(sizeof(MAP_AREA_DAT) == 40);
MAP_AREA_DAT* MapAreaDataGet(int room);

// The door sequence: its step (-1 here: none runs), open while at step 0 or
// 1, the room behind the door, the room of a position during the sequence
// and the height-map number kept for a buffer.
int MapDoorModeGet();
int MapDoorModeIsOpen();
int MapDoorAreaGet();
// True while the door sequence is in a moving step (here: the flag below).
int MapDoorModeIsMove();
int MapDoorAreaAtPos(int floor, const float* pos);
int MapDoorRoomMhGet(int buffer);

// Doors as the 2D map's door marks see them: the doors that carry a mark
// (written in table order into ids, which must hold them all), a door's lock
// state 0-7 and whether the player knows it. Here from the door rows tests
// fill.
int DoorGetMarkDoors(int mark, int* ids);
int DoorStatGetLock(int id);
int DoorStatIsKnown(int id);

// Door states by door id: the door type, the door number, then a word
// whose 0 means the door does not block sight. Here a table tests fill.
struct DOOR_STAT {
    int16_t type;
    int16_t number;
    int32_t sight;
};
DOOR_STAT* DoorStatGetData(int id);

// Room-change notifications of the event sounds and the event ghosts.
void ev_seChangeRoom(int room);
void EvGhostAreaChange(int room);

// The tattoo event's camera: 0 while it holds the camera; answers the
// state's value (1 here: it never does).
int TattooEvCameraMain(int continuing);

// Furniture names ("d" door, "f" furniture, "e" effect, three digits).
// Prefixes here: "d" attribute 5 (model 5520 + number), "f8" and "f9"
// attribute 4 and other "f" attribute 0 (model 2783 + number), "e"
// attribute 6.
int FurnNameGetNo(const char* name);
int FurnNameGetNum(const char* name, int first, int count);
int FurnNameGetFileNo(const char* name);
int FurnNameGetZ(const char* name, int* kind);
int FurnNameGetEventNo(const char* name);
int FurnLoadGetAttr(const char* name);

// Furniture load records: 48, keyed by room buffer and the first four
// characters of the name. Flag 1 registered, 2 prelit.
void FurnLoadInitRec();
int FurnLoadAddRec(int buffer, const char* name, void* model_pack, int size);
void FurnLoadSetMotPk4(int buffer, const char* name, void* motion_pack);
void* FurnLoadGetMotPk4(int buffer, const char* name);
void* FurnLoadGetMdlPk4(int buffer, const char* name);
int FurnLoadSetRecFlag(int buffer, const char* name, uint32_t bits);
void FurnLoadClearFlag1(int buffer);
void FurnLoadClearPrelit(int buffer);
void FurnLoadDeleteRoom(int buffer);
int FurnLoadCallFunc(int buffer, const char* name);

// Furniture save rows: a table of rows tests fill.
struct FURN_SAVE_ROW {
    int32_t room;
    char name[8];
    uint8_t visible;  // bit 0 under mask 1, bit 1 under mask 2, ...
    uint8_t action;   // 1 play once, 2 played, 3 repeat
    int16_t motion;
    uint8_t alpha;
    uint8_t look;     // not 0: the player may look at it
    int16_t wind;     // wind kind
    int16_t wind_dir;  // 0-3
    uint8_t category;  // effect rows: 0
    int16_t number;    // effect rows: the effect kind
    int16_t event;
    float pos[3];
};
FURN_SAVE_ROW* FurnSaveFindName(int room, const char* name);
// The first row of the room (-1 any), name kind (0 'e', 1 'f', 2 'd'),
// number and event (-1 any).
FURN_SAVE_ROW* FurnSaveFind(int room, int kind, int number, int event);
int FurnSaveGetKind(const char* name);
// The rows as an ECB (32-byte header, then the rows).
void* FurnSaveGetBuf();
int FurnSaveGetVisible(const FURN_SAVE_ROW* row, int mask);
int FurnSaveGetVisMask();
void FurnSaveMain();

namespace MapAreaStandin {

struct State {
    int fileNo[64];  // -1: the room itself
    int doorMode = -1;
    int doorArea = -1;
    int doorAreaAtPos = -1;
    int doorMoving = 0;
    int doorMh[2] = {0, 0};
    int seChanges = 0;
    int ghostChanges = 0;
    int lastChange = -1;
    int furnSaveMainCalls = 0;
    DOOR_STAT doors[16] = {};
    int doorNum = 0;
    int tattooAnswer = 1;
    int tattooRuns = 0;
    static constexpr int kRows = 16;
    uint8_t ecbHead[32] = {};  // directly before the rows
    FURN_SAVE_ROW rows[kRows];
    int rowCount = 0;
    struct MarkDoor {
        int id;
        int mark;
        int lock;
        int known;
    };
    MarkDoor markDoors[kRows];
    int markDoorCount = 0;
    State();
};
State& Get();
// Back to the start: no door sequence, no rows, no load records, room 0,
// side 0, zeroed area records.
void Reset();

}  // namespace MapAreaStandin
