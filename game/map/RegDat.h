// Region files: a room's floor plan as labelled sections and flat
// rectangles on the XZ plane, registered in 32 slots, indexed by kind and
// searched by position and by label (file number x 1000 + section index).
#pragma once

#include <cstdint>

constexpr int REG_DAT_SLOTS = 32;
constexpr int REG_DAT_KINDS = 26;

// File header; the two table words are offsets from the file's start until
// registration turns them into console addresses.
struct REG_DAT_HEAD {
    uint32_t label;
    int32_t fileNo;  // the thousands of every label of the file
    int32_t floor;
    uint32_t unused;
    int32_t vecNum;  // rectangles
    uint32_t vecTop;
    int32_t stNum;  // sections
    uint32_t stTop;
    float offset[3];  // x and z applied to the rectangles
};
static_assert(sizeof(REG_DAT_HEAD) == 44);

// A section: kind 0-25, its size in bytes, its label, then kind-specific data.
struct REG_DAT_ST {
    uint16_t kind;
    uint16_t size;
    uint32_t label;
};

// A rectangle (80 bytes and more) of the section `st` of its file.
struct REG_DAT_VEC {
    uint16_t unused;
    uint16_t size;
    int32_t st;
    uint8_t unused2[8];
    float v[4][4];
};
static_assert(sizeof(REG_DAT_VEC) == 80);

struct REG_DAT_BUFF {
    int32_t vecNum[REG_DAT_KINDS];
    REG_DAT_VEC* vecTop[REG_DAT_KINDS];  // first of each kind's run
    REG_DAT_HEAD* top;                   // null: free
    uint32_t size;                       // the file's checked size
    // Label search.
    int32_t findSt, findLeft;
    REG_DAT_VEC* findNext;
    // Section walk.
    int32_t walkKind, walkCount;
    REG_DAT_ST* walkNext;
};
extern REG_DAT_BUFF RegDatBuff[REG_DAT_SLOTS];
extern int RegDatHitList[REG_DAT_SLOTS];
extern int RegDatHitNum;
extern int RegDatNoRegList[REG_DAT_SLOTS];
extern int RegDatNoRegNum;

// Registration.
void RegDatInit();
// Checks the file of `size` bytes and registers it in the first free slot;
// the slot, or -2 for a full table or a file outside console memory or
// damaged (logged, nothing registered).
int RegDatRegist(void* file, uint32_t size);
// Moves the slot's rectangles by the difference to the new offset.
void RegDatSetOffset(int slot, float x, float y, float z);
void RegDatDeleteBuffList(int slot);
void RegDatDeleteAllBuffList();
void RegDatAddNoRegistList(int slot);
void RegDatResetNoRegistList();
REG_DAT_HEAD* RegDatGetTopAddr(int slot);
// Puts a file registered in some slot (or null, freeing the slot) under this
// slot as well; any other file is refused, as it has not been checked.
void RegDatSetTopAddr(int slot, REG_DAT_HEAD* file);
REG_DAT_BUFF* RegDatGetBuffListPtr(int slot);

// Sections and rectangles of one slot.
REG_DAT_ST* RegDatGetStPtr(int slot, int index);  // null past the last section
REG_DAT_ST* RegDatNextSt(REG_DAT_ST* st);
uint32_t RegDatGetStLabel(int slot, int index);
REG_DAT_VEC* RegDatGetVecPtr(int slot, int kind);
int RegDatGetVecNum(int slot, int kind);
REG_DAT_VEC* RegDatNextVec(REG_DAT_VEC* vec);
REG_DAT_VEC* RegDatGetVecPtrStart(int slot);
int RegDatGetVecNumAll(int slot);
void RegDatGetStPtrStart(int slot, int kind);
REG_DAT_ST* RegDatGetNextStPtr(int slot);
int RegDatCheckHitRect(const REG_DAT_VEC* vec, const float* pos);

// Labels.
int RegDatBuffID4Label(int label);
int RegDatGetStID4Label(int slot, int label);
REG_DAT_ST* RegDatGetStPtr4Label(int slot, int label);
REG_DAT_ST* RegDatGetStPtr4Label2(int label);
REG_DAT_ST* RegDatGetStPtr4Label3(int label, int kind);
int RegDatVecFind4Label(int slot, int label);
REG_DAT_VEC* RegDatVecNextFind(int slot);

// Position searches (floor -1: any floor).
int RegDatGetBuffIDG(int floor, const float* pos);
int* RegDatGetHitList();
int RegDatGetHitNum();
int RegDatCheckBuffPos(int slot, int floor, const float* pos);
REG_DAT_ST* RegDatGetRectAndStat2(REG_DAT_VEC** out, const REG_DAT_ST* preferred, int slot, const float* pos,
                                  int kind);
REG_DAT_ST* RegDatGetRectAndStat(REG_DAT_VEC** out, const REG_DAT_ST* preferred, int floor, const float* pos,
                                 int kind);
REG_DAT_ST* RegDatGetStat(int floor, const float* pos, int kind);
int RegDatCheckSameRectStat(const REG_DAT_ST* st, int floor, const float* pos, int kind);
