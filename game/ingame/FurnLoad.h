// Furniture names and the furniture load records. The rooms' objects are
// named by short texts: "f" plus three digits for furniture, "d" plus three
// digits for doors, names beginning "e" for event objects, "area_pos" for an
// area position. The name rules give the model file, attribute class, event
// number and depth setting of a name; the 48 load records keep which model
// and motion packages each named object of each room buffer uses. Game
// thread only.
#pragma once

#include <cstdint>

constexpr int FURN_LOAD_REC_NUM = 48;
constexpr int FURN_LOAD_NAME_SIZE = 32;

struct FURN_LOAD_REC {
    int32_t room;  // room buffer; -1 free
    int32_t size;
    uint16_t flags;  // bit 0 registered, bit 1 prelit (no per-frame call)
    char name[FURN_LOAD_NAME_SIZE];
    void* model;
    void* motion;
};

struct FURN_KEY {
    const char* prefix;
    int file_base;  // -1 none
    int attr;
};
constexpr int FURN_KEY_NUM = 13;
extern const FURN_KEY furn_key_tbl[FURN_KEY_NUM];

// File base and attribute of the first prefix that starts the name; -1 when
// none does.
int FurnLoadGetKeyLabel(const char* name);
int FurnLoadGetAttr(const char* name);
// File base + the three digits of an "f" or "d" name (2783-3782, 5520-6519);
// -2 for a malformed number; -1 without a prefix or file base.
int FurnNameGetFileNo(const char* name);
// The three digits of an "f" or "d" name, -1 otherwise.
int FurnNameGetNo(const char* name);
// The decimal value of `count` digits from position `first`; -1 when one is
// not a digit (the text's end is not); 0 for a count of 0 or less.
int FurnNameGetNum(const char* text, int first, int count);
// For names beginning "e" the number after the first "_no"; else 0.
int FurnNameGetEventNo(const char* name);
// The depth setting after "_z": letter L/N/F (either case) gives mode 0/1/2,
// then an optional "-" and three digits. Otherwise mode 3 and 0.
int FurnNameGetZ(const char* name, int* mode);

void FurnLoadInitRec();
// Fills the first free record; -1 when all 48 are in use or the name does not
// fit the record (a log line).
int FurnLoadAddRec(int room, const char* name, void* model, int size);
void FurnLoadDeleteRoom(int room);
// Records match on the room buffer and the first four characters.
int FurnLoadIsRec(int room, const char* name);
int FurnLoadSetRecFlag(int room, const char* name, uint32_t bits);
void FurnLoadClearPrelit(int room);
void FurnLoadClearFlag1(int room);
int FurnLoadGetSize(int room, const char* name);
void* FurnLoadGetMdlPk4(int room, const char* name);
void* FurnLoadGetMotPk4(int room, const char* name);
uint16_t* FurnLoadGetFlagPtr(int room, const char* name);
void FurnLoadSetMotPk4(int room, const char* name, void* motion);
// Whether the object's per-frame function runs: 0 without a record, for a
// prelit record and for "f049".
int FurnLoadCallFunc(int room, const char* name);
