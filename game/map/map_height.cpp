/*
 * Prepares a room's height file in place and answers floor queries on it. MhInitMapHeight checks
 * the whole file with MapFileCheck, turns its offsets into addresses and fills a slot of
 * map_height_ctrl; the other queries and moves reach the file through that slot and give 0 while
 * it is empty. Positions are flipped into map space first, where up is positive y. MhGetMapHeight
 * looks only at the grid cell under the position, while MhHitLineCheck walks the whole triangle
 * list.
 */
#include "game/map/map_height.h"

#include <cstring>

#include "game/map/map_file_check.h"
#include "game/map/map_hit.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

MAP_HEIGHT_SLOT map_height_ctrl[2];

namespace {

// Compared with an unnormalised cross product, whose y is twice the triangle's XZ area, so tiny
// slivers are dropped along with walls and ceilings.
constexpr float kFloorNormalY = 0.001f;
constexpr float kStackGap = 20.0f;
constexpr float kStep = 2.0f;

template <class T>
T* At(uint32_t address) {
    return reinterpret_cast<T*>(Vantor_GetHostPointer(address));
}

// The tables of a prepared file.
struct Tables {
    const float* xb;
    const float* zb;
    const MH_CELL* cells;
    const MH_TRI* tris;
    const float (*v)[4];
};

// Needs a prepared file: the words are resolved as addresses, not as offsets.
Tables Open(const MH_FILE* f) {
    return {At<float>(f->xBounds), At<float>(f->zBounds), At<MH_CELL>(f->cells), At<MH_TRI>(f->tris),
            At<float[4]>(f->vertices)};
}

MH_FILE* SlotFile(int slot) { return slot == 0 || slot == 1 ? map_height_ctrl[slot].file : nullptr; }

// Its own inverse: applying it twice gives the world position back.
void ToMapSpace(float* q, const float* p) {
    q[0] = p[0];
    q[1] = -p[1];
    q[2] = -p[2];
    q[3] = p[3];
}

// A prepared word is the file's address plus an offset, so it cannot lie below that address. One
// word at or above it is enough for the file to count as prepared.
bool TableWordsBelow(const MH_FILE* f, uint32_t address) {
    return f->xBounds < address && f->zBounds < address && f->cells < address && f->tris < address &&
           f->vertices < address;
}

// Every table, triangle, vertex and cell number inside the file.
bool Check(MapFileCheck& c, const MH_FILE* f) {
    uint32_t cellsAt = 0, trisAt = 0;
    // The header's own Part comes first, so no field is read from a file shorter than the header.
    // The parts marked true are the ones written later: header words, bounds, cells and vertices.
    if (!c.Part(0, 1, sizeof(MH_FILE), true) || f->nx < 0 || f->nz < 0 ||
        !c.Table(f->xBounds, int64_t(f->nx) + 1, 4, true) || !c.Table(f->zBounds, int64_t(f->nz) + 1, 4, true) ||
        !c.Table(f->cells, int64_t(f->nx) * f->nz, sizeof(MH_CELL), true, &cellsAt) ||
        !c.Table(f->tris, f->triNum, sizeof(MH_TRI), false, &trisAt) || !c.Table(f->vertices, f->vertexNum, 16, true))
        return false;
    const auto* tris = reinterpret_cast<const MH_TRI*>(c.At(trisAt));
    for (int32_t t = 0; t < f->triNum; ++t)
        for (int32_t v : tris[t].v)
            if (v < 0 || v >= f->vertexNum) return false;
    const auto* cells = reinterpret_cast<const MH_CELL*>(c.At(cellsAt));
    for (int64_t i = 0; i < int64_t(f->nx) * f->nz; ++i) {
        uint32_t listAt = 0;
        // Lists are only read, so cells may share one, but Apart still refuses a list that
        // overlaps a rewritten part.
        if (!c.Table(cells[i].list, cells[i].triNum, 4, false, &listAt)) return false;
        const auto* list = reinterpret_cast<const int32_t*>(c.At(listAt));
        for (int32_t k = 0; k < cells[i].triNum; ++k)
            if (list[k] < 0 || list[k] >= f->triNum) return false;
    }
    return c.Apart();
}

// Adds to what is already there, so repeated calls accumulate. Bounds and vertices must move
// together, or the grid would no longer match its triangles; cells and triangles hold only numbers
// and stay valid.
void Move(MH_FILE* f, const float* offset) {
    float o[4];
    ToMapSpace(o, offset);
    auto* xb = At<float>(f->xBounds);
    auto* zb = At<float>(f->zBounds);
    auto* v = At<float[4]>(f->vertices);
    for (int32_t i = 0; i <= f->nx; ++i) xb[i] += o[0];
    for (int32_t i = 0; i <= f->nz; ++i) zb[i] += o[2];
    for (int32_t i = 0; i < f->vertexNum; ++i)
        for (int k = 0; k < 3; ++k) v[i][k] += o[k];
}

// The bound interval holding x: 1..n inside, 0 or n + 1 off the grid.
int Interval(const float* bounds, int32_t n, float x) {
    // With bounds 0, 10, 20 and n = 2: -1 gives 0, 0 gives 1, 10 gives 2 and 25 gives 3. The last
    // bound has no greater one after it, so 20 is brought back to 2 below.
    for (int32_t i = 0; i <= n; ++i)
        if (bounds[i] > x) return i;
    return x == bounds[n] ? n : n + 1;
}

// A floor triangle (normal pointing up in map space) holding q on XZ.
bool IsFloorUnder(const float* q, const float* t0, const float* t1, const float* t2) {
    const float ny = (t1[2] - t0[2]) * (t2[0] - t0[0]) - (t1[0] - t0[0]) * (t2[2] - t0[2]);
    return ny >= kFloorNormalY && HcBaseIsInTriXZ(q, t0, t1, t2);
}

float PlaneHeight(const float* q, const float* t0, const float* t1, const float* t2) {
    // The same value as ny in IsFloorUnder, so a triangle that passed that test never divides by 0
    // here.
    const float det = (t1[2] - t0[2]) * (t2[0] - t0[0]) - (t2[2] - t0[2]) * (t1[0] - t0[0]);
    if (det == 0.0f) return t0[1];
    const float a = (t2[2] - t0[2]) * (t1[1] - t0[1]) - (t1[2] - t0[2]) * (t2[1] - t0[1]);
    const float b = (t1[0] - t0[0]) * (t2[1] - t0[1]) - (t2[0] - t0[0]) * (t1[1] - t0[1]);
    return t0[1] + (a * (t0[0] - q[0]) + b * (t0[2] - q[2])) / det;
}

// Which of two floors a query at height y keeps (map space, higher is greater).
float Prefer(float held, float h, float y) {
    // With y = 0: 5 and 12 give 12, the higher of two floors within reach; 5 and 30 give 5, since
    // 30 is more than 20 above; 30 and 40 give 40, as both are out of reach.
    const float a = held - y, b = h - y;
    if (a < kStackGap && b < kStackGap) return held > h ? held : h;
    if (a > kStackGap) return b > kStackGap ? (held > h ? held : h) : h;
    return held;
}

}  // namespace

void MhFirstInit() {
    for (MAP_HEIGHT_SLOT& s : map_height_ctrl) s = {};
}

int MhInitMapHeight(void* file, uint32_t size, const float* offset, int slot) {
    if (slot != 0 && slot != 1) return 0;
    MAP_HEIGHT_SLOT& s = map_height_ctrl[slot];
    auto* f = static_cast<MH_FILE*>(file);
    MapFileCheck c(file, size);
    if (!c.InMemory()) {
        Vantor_LogPrintf("MhInitMapHeight: height file %p is not in EE memory\n", file);
        s = {};
        return 0;
    }
    // The size test keeps the header words from being read out of a file too short to hold them;
    // such a file goes on to Check, which refuses it.
    if (size >= sizeof(MH_FILE) && !TableWordsBelow(f, c.address())) {
        Vantor_LogPrintf("MhInitMapHeight: height file %p is prepared already\n", file);
        // Preparing the held file again must not drop it from its slot.
        if (s.file != f) s = {};
        return 0;
    }
    if (!Check(c, f)) {
        Vantor_LogPrintf("MhInitMapHeight: height file %p (%u bytes) is damaged\n", file, size);
        s = {};
        return 0;
    }
    const uint32_t base = c.address();
    // Taken while f->cells is still an offset, so before the header words are rebased below.
    auto* cells = reinterpret_cast<MH_CELL*>(static_cast<uint8_t*>(file) + f->cells);
    for (int64_t i = 0; i < int64_t(f->nx) * f->nz; ++i) cells[i].list += base;
    for (uint32_t* w : {&f->xBounds, &f->zBounds, &f->cells, &f->tris, &f->vertices}) *w += base;
    // Must follow the rebasing, because Move resolves the header words as addresses.
    Move(f, offset);
    s = {f, size};
    return 1;
}

int MhSetOffset2(int slot, const float* offset) {
    MH_FILE* f = SlotFile(slot);
    if (f == nullptr) return 0;
    Move(f, offset);
    return 1;
}

int MhGetMapHeight(float* out, const float* pos, int slot, int stepLimit) {
    const MH_FILE* f = SlotFile(slot);
    if (f == nullptr) return 0;
    const Tables t = Open(f);
    float q[4];
    ToMapSpace(q, pos);
    const int i = Interval(t.xb, f->nx, q[0]);
    const int j = Interval(t.zb, f->nz, q[2]);
    bool found = false;
    float held = 0.0f;
    if (i != 0 && i != f->nx + 1 && j != 0 && j != f->nz + 1) {
        // Intervals count from 1 and cells from 0: i = 2, j = 3 and nx = 4 give cell 1 + 2 x 4 =
        // 9.
        const MH_CELL& cell = t.cells[(i - 1) + (j - 1) * f->nx];
        const int32_t* list = At<int32_t>(cell.list);
        for (int32_t k = 0; k < cell.triNum; ++k) {
            const MH_TRI& tri = t.tris[list[k]];
            const float *t0 = t.v[tri.v[0]], *t1 = t.v[tri.v[1]], *t2 = t.v[tri.v[2]];
            if (!IsFloorUnder(q, t0, t1, t2)) continue;
            const float h = PlaneHeight(q, t0, t1, t2);
            held = found ? Prefer(held, h, q[1]) : h;
            found = true;
        }
    }
    // Copied before the early return, so a miss still hands back the position.
    std::memcpy(out, pos, 4 * sizeof(float));
    if (!found) return 0;
    if (stepLimit) {
        // Works in map space: pos y = -10 makes q[1] = 10, a floor at 15 is held to 12, and out
        // gets y = -12.
        if (held > q[1] + kStep) held = q[1] + kStep;
        if (held < q[1] - kStep) held = q[1] - kStep;
    }
    out[1] = -held;
    return 1;
}

int MhHitLineCheck(const float* a, const float* b, int slot) {
    const MH_FILE* f = SlotFile(slot);
    if (f == nullptr) return 0;
    const Tables t = Open(f);
    float qa[4], qb[4], hit[4];
    ToMapSpace(qa, a);
    ToMapSpace(qb, b);
    for (int32_t i = 0; i < f->triNum; ++i) {
        const MH_TRI& tri = t.tris[i];
        const float *t0 = t.v[tri.v[0]], *t1 = t.v[tri.v[1]], *t2 = t.v[tri.v[2]];
        // Cheapest test first. HcBaseIsLineHitFace finds only where the segment meets the
        // triangle's plane; IsFloorUnder then decides whether that point lies inside the triangle
        // and whether it is a floor at all.
        if (HcBaseIsNearSegTri(qa, qb, t0, t1, t2) && HcBaseIsLineHitFace(hit, qa, qb, t0, t1, t2) &&
            IsFloorUnder(hit, t0, t1, t2))
            return 1;
    }
    return 0;
}
