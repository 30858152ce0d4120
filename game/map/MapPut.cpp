// The map put list: registration, changes and bulk operations. The draw
// pass is in MapPut_draw.cpp.
#include "game/map/MapPut.h"

#include <cmath>
#include <cstring>

#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/map/MapObjWrk.h"
#include "game/map/map_put_internal.h"

// Keeps the map's drawable items in a fixed table and links those in use into a list from
// map_put_st to g_tail. Take claims a free slot and appends it, the set functions fill it in, and
// MpaPutDeleteOneObj unlinks and frees it. Id -1 marks a free slot, while several puts may share
// another id, as a room's objects share their buffer index. Models, lights, work and owner
// matrices are borrowed pointers and are not freed here. A freed slot is reused, so a put pointer
// must not be kept after its deletion.
MAP_PUT map_put_list[MAP_PUT_MAX];
MAP_PUT* map_put_st = nullptr;
MAP_PUT* map_put_now = nullptr;
int32_t map_put_draw_stop = 0;

namespace {

MAP_PUT* g_tail = nullptr;

void Free(MAP_PUT& p) {
    // The links are wiped too, so a put still in the list has to be unlinked first. Id 0 is a
    // valid id, hence the -1 afterwards.
    std::memset(&p, 0, sizeof p);
    p.id = -1;
}

void ClearTable() {
    for (MAP_PUT& p : map_put_list) Free(p);
    map_put_st = nullptr;
    g_tail = nullptr;
    map_put_now = nullptr;
    map_put_draw_stop = 0;
}

// Every slot is free from program start.
const bool g_cleared = (ClearTable(), true);

// The lowest free slot is taken but appended at the tail, so the list runs in order of
// registration and not of table position. The id must not be -1 after narrowing to 16 bits, which
// rules out 65535 as well, or the slot would still look free.
MAP_PUT* Take(int id, uint32_t flags) {
    for (MAP_PUT& p : map_put_list) {
        if (p.id != -1) continue;
        Free(p);
        p.id = static_cast<int16_t>(id);
        p.flags = flags;
        p.visible = 1;
        p.prev = g_tail;
        if (g_tail != nullptr) g_tail->next = &p;
        else map_put_st = &p;
        g_tail = &p;
        return &p;
    }
    return nullptr;
}

// A put without a neighbour on one side is that end of the list, so the matching end pointer moves
// instead. The put's own links stay set until Free.
void Unlink(MAP_PUT* put) {
    if (put->prev != nullptr) put->prev->next = put->next;
    else if (map_put_st == put) map_put_st = put->next;
    if (put->next != nullptr) put->next->prev = put->prev;
    else if (g_tail == put) g_tail = put->prev;
}

// A model or positioned callback put: its matrix from scale, rotation and
// position unless the matrix comes from the owner, its model placed and its
// box centre taken.
MAP_PUT* SetPlaced(int id, MAP_OBJ_MDL* model, MAP_PUT_FUNC func, const float* pos, const float* rot,
                   const float* scale, void* light, uint32_t flags) {
    MAP_PUT* put = Take(id, flags);
    if (put == nullptr) return nullptr;
    if ((flags & MAP_PUT_MTX_PTR) == 0) MapPutBuildMatrix(put->matrix, pos, rot, scale);
    if ((flags & MAP_PUT_FUNC_DRAW) != 0) {
        put->func = func;
    } else {
        put->model = model;
        if (model != nullptr && model->manager != nullptr) {
            model->SetPosRot(pos, rot);
            float box[8][4];
            // The box is taken through put->matrix, so the matrix has to be built before this
            // point.
            if (MapPutModelBox(put, box)) {
                // Corners 0 and 7 are used as opposite ends of the box: x values of -10 and 30
                // give a centre of 10.
                for (int k = 0; k < 4; ++k) put->center[k] = (box[0][k] + box[7][k]) * 0.5f;
            }
        }
    }
    put->light = static_cast<GRA3DLIGHTDATA*>(light);
    return put;
}

}  // namespace

float MapPutWrapAngle(float a) {
    const float kTwoPi = 6.2831855f;
    // An infinite or NaN angle becomes 0, so that it cannot spread into the matrix. Other angles
    // land between -pi and pi: 4.0 becomes about -2.283.
    if (!std::isfinite(a)) return 0.0f;
    return std::remainder(a, kTwoPi);
}

// Scale is set first, then the rotations about X, Y and Z, and the position is added last so that
// it is neither scaled nor turned. A null argument skips its step.
void MapPutBuildMatrix(Vu0Matrix m, const float* pos, const float* rot, const float* scale) {
    sceVu0UnitMatrix(m);
    if (scale != nullptr) {
        m[0][0] = scale[0];
        m[1][1] = scale[1];
        m[2][2] = scale[2];
    }
    if (rot != nullptr) {
        sceVu0RotMatrixX(m, m, MapPutWrapAngle(rot[0]));
        sceVu0RotMatrixY(m, m, MapPutWrapAngle(rot[1]));
        sceVu0RotMatrixZ(m, m, MapPutWrapAngle(rot[2]));
    }
    if (pos != nullptr)
        for (int k = 0; k < 3; ++k) m[3][k] += pos[k];
}

// On false the box has not been written, so callers must test the result before reading it.
bool MapPutModelBox(const MAP_PUT* put, float (*box)[4]) {
    const MAP_OBJ_MDL* model = put->model;
    if (model == nullptr || model->manager == nullptr || model->manager->GetObject() == nullptr) return false;
    SGDFILEHEADER* sgd = model->manager->GetObject()->GetSgd(0);
    if (sgd == nullptr) return false;
    float corners[8][4];
    sgdGetBoundingBox(sgd, corners);
    Vu0Matrix m;
    // Corners pass through mdl_flip_yz first and then through the put's matrix; their w of 1 makes
    // the translation count.
    sceVu0MulMatrix(m, put->matrix, mdl_flip_yz);
    for (int i = 0; i < 8; ++i) {
        corners[i][3] = 1.0f;
        sceVu0ApplyMatrix(box[i], m, corners[i]);
    }
    return true;
}

MAP_PUT* MapPutSetObj(short id, MAP_OBJ_MDL* model, const float* pos, const float* rot, const float* scale,
                      void* light, uint32_t flags) {
    return SetPlaced(id, model, nullptr, pos, rot, scale, light, flags);
}

MAP_PUT* MapPutSetFuncPos(int id, MAP_PUT_FUNC func, const float* pos, const float* rot, const float* scale,
                          uint32_t flags) {
    return SetPlaced(id, nullptr, func, pos, rot, scale, nullptr, flags | MAP_PUT_FUNC_DRAW);
}

MAP_PUT* MapPutSetFunc(int id, MAP_PUT_FUNC func, uint32_t flags) {
    // MAP_PUT_MTX_PTR marks the matrix as the owner's: none is built here, and put->matrix stays
    // zero.
    MAP_PUT* put = Take(id, flags | MAP_PUT_FUNC_DRAW | MAP_PUT_MTX_PTR);
    if (put != nullptr) put->func = func;
    return put;
}

MAP_PUT* MapPutSetFuncObj(int id, MAP_PUT_FUNC func, float* pos, uint32_t flags) {
    MAP_PUT* put = Take(id, flags | MAP_PUT_FUNC_DRAW | MAP_PUT_MTX_PTR | MAP_PUT_POS_PTR);
    if (put == nullptr) return nullptr;
    put->func = func;
    // The pointer is kept, not copied, so the position follows its owner and must outlive the put.
    // MapPutGetPos reads four floats from it.
    put->pos = pos;
    return put;
}

void MapPutSetFirst(MAP_PUT* put, short first) {
    if (put != nullptr) put->first = first;
}

float MapPutSetZoffset(float zoffset, MAP_PUT* put) {
    if (put != nullptr) put->zoffset = zoffset;
    return zoffset;
}

void MapPutSetMatrixPtr(MAP_PUT* put, float* matrix) {
    if (put != nullptr) put->mtx_ptr = matrix;
}

void MapPutSetLitPtr(MAP_PUT* put, GRA3DLIGHTDATA* light) {
    if (put != nullptr) put->light = light;
}

void MapPutSetWork(MAP_PUT* put, void* work) {
    if (put != nullptr) put->work = work;
}

// Flags and depth add to what the put already has: two calls with depth 5 raise zoffset by 10. The
// model pointer is kept, so MapPutChangeObj can return to drawing the model, though it does not
// undo the depth, first or the other flags.
void MapPutSetDrawFunc(MAP_PUT* put, MAP_PUT_FUNC func, uint32_t flags, int depth, short first) {
    if (put == nullptr) return;
    put->first = first;
    put->func = func;
    put->flags |= flags | MAP_PUT_FUNC_DRAW;
    put->zoffset += static_cast<float>(depth);
}

void MapPutChangeObj(MAP_PUT* put) {
    if (put == nullptr) return;
    put->flags &= ~MAP_PUT_FUNC_DRAW;
    put->func = nullptr;
}

float* MapPutGetMatrix(MAP_PUT* put) { return put != nullptr ? &put->matrix[0][0] : nullptr; }
uint32_t* MapPutGetFlag(MAP_PUT* put) { return put != nullptr ? &put->flags : nullptr; }
GRA3DLIGHTDATA* MapPutGetLitPtr(MAP_PUT* put) { return put != nullptr ? put->light : nullptr; }
MAP_OBJ_MDL* MapPutGetMdl(MAP_PUT* put) { return put != nullptr ? put->model : nullptr; }
void* MapPutGetWork(MAP_PUT* put) { return put != nullptr ? put->work : nullptr; }
MAP_PUT* MapPutGetNowHdl() { return map_put_now; }

void MapPutGetPos(float* out, MAP_PUT* put) {
    if (put == nullptr) return;
    // An owner's position comes before an owner's matrix, whose floats 12 to 15 are the
    // translation row; the put's own matrix is the fallback. A null put leaves out untouched.
    const float* p = put->matrix[3];
    if ((put->flags & MAP_PUT_POS_PTR) != 0 && put->pos != nullptr) p = put->pos;
    else if ((put->flags & MAP_PUT_MTX_PTR) != 0 && put->mtx_ptr != nullptr) p = put->mtx_ptr + 12;
    std::memcpy(out, p, sizeof(float) * 4);
}

void MpaPutDeleteOneObj(MAP_PUT* put) {
    // The id test makes a second delete of the same slot do nothing, as long as the slot has not
    // been taken again.
    if (put == nullptr || put->id == -1) return;
    Unlink(put);
    // Otherwise MapPutGetNowHdl would go on handing out the freed slot.
    if (map_put_now == put) map_put_now = nullptr;
    Free(*put);
}

void MapPutDelete(short id) {
    // The table is scanned rather than the list, because deleting a put clears the next pointer a
    // list walk would need.
    for (MAP_PUT& p : map_put_list)
        if (p.id != -1 && p.id == id) MpaPutDeleteOneObj(&p);
}

void MapPutSetFlg(int id, uint32_t bits) {
    // The id is narrowed just as Take stored it, so 65537 finds puts registered under 1.
    for (MAP_PUT* p = map_put_st; p != nullptr; p = p->next)
        if (p->id == static_cast<int16_t>(id)) p->flags |= bits;
}

void MapPutDrawFlagClear() {
    for (MAP_PUT* p = map_put_st; p != nullptr; p = p->next) p->mtx_set = 0;
}

void MapPutResetAll() {
    gra3dLightEnableAll(0);
    // Put pointers held elsewhere, such as those in map_obj_wrk, now refer to free slots that the
    // next registrations will reuse.
    ClearTable();
}

void MapPutSetDrawStop(int stop) { map_put_draw_stop = stop; }
int MapPutGetDrawStop() { return map_put_draw_stop; }
void MapPutSetSceneLoad(int) {}
void MapPutClearSceneLoad() {}
