// Room height maps: one height file per room buffer (slots 0 and 1),
// answering the floor height under a position and whether a segment passes
// through a floor. Files keep height-map space: world x, -y, -z.
#pragma once

#include <cstdint>

// Height file header; table words are offsets from the file's start until
// preparation turns them into console addresses.
struct MH_FILE {
    uint8_t head[16];
    int32_t nx, nz;        // cell grid columns and rows
    int32_t vertexNum;
    int32_t triNum;
    uint32_t xBounds;      // nx + 1 floats, ascending
    uint32_t zBounds;      // nz + 1 floats, ascending
    uint32_t cells;        // nx x nz MH_CELL, cell = column + row x nx
    uint32_t tris;         // triNum MH_TRI
    uint32_t vertices;     // vertexNum x 4 floats
};
static_assert(sizeof(MH_FILE) == 52);

struct MH_CELL {
    int32_t triNum;
    uint32_t list;  // triNum triangle numbers (i32)
};

struct MH_TRI {
    int32_t v[3];
    int32_t unused;
};

struct MAP_HEIGHT_SLOT {
    MH_FILE* file;  // null: empty
    uint32_t size;
};
extern MAP_HEIGHT_SLOT map_height_ctrl[2];

// Both slots empty.
void MhFirstInit();
// Checks the file of `size` bytes and prepares it in place for the slot,
// moved by the world offset; 1 prepared. 0 for a bad slot, or a file outside
// console memory, damaged or prepared already (each logged): the slot is
// emptied, unless it holds that very file already.
int MhInitMapHeight(void* file, uint32_t size, const float* offset, int slot);
// Moves the slot's file by the offset once more; 1, 0 for a bad or empty slot.
int MhSetOffset2(int slot, const float* offset);
// 1 and out = pos with the floor height under it as y; 0 when off the grid
// (out = pos) or no floor is found (out = pos; out unwritten for a bad or
// empty slot). With `stepLimit` the height is held within 2 of pos.
int MhGetMapHeight(float* out, const float* pos, int slot, int stepLimit);
// 1 when the segment a-b passes through a floor triangle of the slot.
int MhHitLineCheck(const float* a, const float* b, int slot);
