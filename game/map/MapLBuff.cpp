// Door walls and light-region walls: the wall entries and their tests.
#include "game/map/MapLBuff.h"

#include <cstring>

#include "game/player/player.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/ingame/DoorStat.h"
#include "game/ingame/FurnLoad.h"
#include "game/map/MapDoor.h"
#include "game/map/MapLoad.h"
#include "game/map/MapObjWrk.h"
#include "game/map/MapPut.h"
#include "game/map/RegDat.h"
#include "game/map/map_hit.h"
#include "ps2/libvu0.h"

// Holds the wall quads of doors and light regions in a fixed table and tests positions and sight
// lines against them. Door quads are computed from the joints of the door's model, while other
// walls bring their own corners. Entries belong to room buffer 0 or 1 and are freed with it.
// map_door_vec points at the selected door; selecting it makes the entries with the same number
// but another id passable, so that a door present in both rooms blocks only once.
MAP_LBUFF map_lbuff[MAP_LBUFF_NUM];
MAP_LBUFF* map_door_vec = nullptr;

namespace {

constexpr int kDoorSection = 18;
constexpr float kLeafLength = 18.0f;
// Half the thickness of a door quad, so the walls are 6 or 20 units thick. The second is used
// while Wide() holds.
constexpr float kHalfWidth[2] = {3.0f, 10.0f};

// A used entry: a buffer read back from a save can be anything.
bool Used(const MAP_LBUFF& e) { return e.buffer == 0 || e.buffer == 1; }

// Picks which of the two stored quads the tests use. Without a player it is the narrow one.
bool Wide() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p != nullptr && (p->flags & (uint64_t(1) << 25)) != 0;
}

// Without a player this is false, so walls marked MAP_LBUFF_SIGHT_BIT5 do not stop a sight line.
bool SightBit5() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p != nullptr && (p->view_state & 0x20) != 0;
}

// The tested quad of a pair.
float* Tested(MAP_LBUFF& e, int pair) { return &e.quad[pair][Wide() ? 1 : 0][0][0]; }
const float (*TestedQuad(MAP_LBUFF& e, int pair))[4] { return e.quad[pair][Wide() ? 1 : 0]; }

// Entries store an index, not a pointer, so the value keeps its meaning when the table is saved as
// raw bytes. Null or a put outside the list becomes -1.
int PutIndex(MAP_PUT* put) {
    if (put == nullptr) return -1;
    const ptrdiff_t i = put - map_put_list;
    return i >= 0 && i < MAP_PUT_MAX ? int(i) : -1;
}

bool IsDoor(const MAP_LBUFF& e) { return Used(e) && (e.flags & MAP_LBUFF_LIGHT) == 0; }

// Both tables start free.
[[maybe_unused]] const int kLBuffFreeAtStart = (MapLBuffInit(), MapLightRegReset(), 0);

// The world matrix of coordinate `joint` of the entry's door model; none
// when the model has no such joint.
const float (*Joint(const MAP_LBUFF& e, int joint))[4] {
    MAP_PUT* put = MapLBuffGetPut(&e);
    MAP_OBJ_MDL* m = put != nullptr ? put->model : nullptr;
    if (m == nullptr || m->manager == nullptr || m->manager->GetObject() == nullptr) return nullptr;
    ModelObject* o = m->manager->GetObject();
    if (joint >= o->GetCoordNum()) return nullptr;
    return o->GetCoord(0)[joint].world;
}

}  // namespace

// The range test also covers an index read back from a save.
MAP_PUT* MapLBuffGetPut(const MAP_LBUFF* e) {
    if (e == nullptr || e->put < 0 || e->put >= MAP_PUT_MAX) return nullptr;
    return &map_put_list[e->put];
}

void MapLBuffInit() {
    for (MAP_LBUFF& e : map_lbuff) {
        std::memset(&e, 0, sizeof e);
        // Zero would mean buffer 0 and the first put, so both fields need -1 after the clear.
        e.buffer = -1;
        e.put = -1;
    }
}

// Clears the selection together with the table, since the pointer would otherwise stay on a freed
// entry.
void MapDoorVecInit() {
    MapLBuffInit();
    map_door_vec = nullptr;
}

void MapDoorVecRelease() { MapDoorVecInit(); }

// Takes the first free entry and returns null when the table is full. The quads start as zeros, so
// the caller has to fill them.
MAP_LBUFF* MapLBuffLoad(int buffer, int id, int number, MAP_PUT* put, int label, uint32_t flags) {
    for (MAP_LBUFF& e : map_lbuff) {
        if (Used(e)) continue;
        std::memset(&e, 0, sizeof e);
        e.buffer = buffer;
        e.id = id;
        e.number = number;
        e.put = PutIndex(put);
        e.label = label;
        // A second copy of the selected door, loaded after the selection, must be passable too, as
        // MapDoorVecSelect only marks entries present at that time.
        if (map_door_vec != nullptr && map_door_vec->number == number && MapLBuffGetPut(map_door_vec) != put)
            flags |= MAP_LBUFF_PASS;
        e.flags = flags;
        return &e;
    }
    return nullptr;
}

int MapLBuffLoadVec(int buffer, int id, int number, MAP_PUT* put, int label, const float (*corners)[4],
                    uint32_t flags) {
    MAP_LBUFF* e = MapLBuffLoad(buffer, id, number, put, label, flags);
    if (e == nullptr) return -1;
    // Both widths get the same corners, so the player's width makes no difference to these walls.
    std::memcpy(e->quad[0][0], corners, sizeof e->quad[0][0]);
    std::memcpy(e->quad[0][1], corners, sizeof e->quad[0][1]);
    return 0;
}

// Builds the leaf as a flat rectangle in the joint's XZ plane and moves it to world space. Kind 2
// extends to the other side of the joint: with h = 3 its x runs from -18 to 0 and its z from -3 to
// 3, where other kinds have x from 0 to 18.
void MapLBuffSetDoorQuad(float (*out)[4], const float (*joint)[4], int kind, float h) {
    const float shift = kind == 2 ? -kLeafLength : 0.0f;
    const float local[4][4] = {{shift, 0, -h, 1}, {shift, 0, h, 1}, {kLeafLength + shift, 0, h, 1},
                               {kLeafLength + shift, 0, -h, 1}};
    for (int i = 0; i < 4; ++i) sceVu0ApplyMatrix(out[i], joint, local[i]);
}

// Returns 0 for one leaf, 1 for two, -1 without an entry or door data, -2 for a free entry and -3
// when a joint is missing. Both joints are checked before any quad is written, so a failure leaves
// the entry as it was.
int MapLBuffSetDoorCoord(MAP_LBUFF* e) {
    if (e == nullptr) return -1;
    if (!Used(*e)) return -2;
    // The door type sits in the upper 16 bits of the flags, where MapLBuffLoadDoor puts it.
    const DOOR_DAT* d = DoorDatGet(int(e->flags >> 16));
    if (d == nullptr) return -1;
    const float (*j1)[4] = Joint(*e, 1);
    const float (*j2)[4] = d->wall[1] >= 0 ? Joint(*e, 2) : nullptr;
    // A model without the joints the door's leaves need gets no quads.
    if (j1 == nullptr || (d->wall[1] >= 0 && j2 == nullptr)) return -3;
    for (int q = 0; q < 2; ++q) MapLBuffSetDoorQuad(e->quad[0][q], j1, d->wall[0], kHalfWidth[q]);
    if (d->wall[1] < 0) return 0;
    e->flags |= MAP_LBUFF_PAIR2;
    for (int q = 0; q < 2; ++q) MapLBuffSetDoorQuad(e->quad[1][q], j2, d->wall[1], kHalfWidth[q]);
    return 1;
}

int MapLBuffIsDoorLoaded(const char* name) {
    const int number = FurnNameGetNum(name, 1, 3);
    if (number < 0) return 0;
    for (const MAP_LBUFF& e : map_lbuff)
        if (IsDoor(e) && e.number == number) return 1;
    return 0;
}

// Returns the id of the last matching door section, -1 for a bad buffer or -2 when none matches.
// Several sections may match one model, and each asks for its own entry.
int MapLBuffLoadDoor(int buffer, const char* name, MAP_PUT* put) {
    if (buffer != 0 && buffer != 1) return -1;
    const int number = FurnNameGetNum(name, 1, 3);
    int found = -2;
    for (int8_t slot : MapLoadBuff[buffer].reg_list) {
        if (slot < 0) break;
        RegDatGetStPtrStart(slot, kDoorSection);
        while (REG_DAT_ST* st = RegDatGetNextStPtr(slot)) {
            // The section's door id follows its label.
            if (st->size < 12) continue;
            int32_t id;
            // Reads bytes 8 to 11, hence the minimum size of 12.
            std::memcpy(&id, reinterpret_cast<const uint8_t*>(st) + 8, sizeof id);
            const DOOR_STAT_DAT* door = DoorStatGetData(id);
            if (door == nullptr || door->number != number) continue;
            MAP_OBJ_MDL* m = MapPutGetMdl(put);
            // The pose comes before MapLBuffSetDoorCoord, which takes the quads from the joint
            // matrices.
            if (m != nullptr && m->manager != nullptr) m->SetPose(DoorDatGetMotNo(door->type));
            const REG_DAT_HEAD* top = RegDatGetTopAddr(slot);
            // Type 5 gives 0x00050000, and shifting right by 16 returns 5. A door with area 0 is
            // also marked so that it never stops a sight line.
            const uint32_t flags = (uint32_t(uint16_t(door->type)) << 16) | (door->area == 0 ? uint32_t(MAP_LBUFF_NO_SIGHT) : 0u);
            MapLBuffSetDoorCoord(MapLBuffLoad(buffer, id, number, put, top != nullptr ? int(top->label) : -1, flags));
            found = id;
        }
    }
    return found;
}

void MapLBuffDeleteRoom(int buffer) {
    if (buffer != 0 && buffer != 1) return;
    for (MAP_LBUFF& e : map_lbuff) {
        if (e.buffer != buffer) continue;
        // A door in the other buffer with the same number gets its model shown again, because the
        // copy in this room is going away.
        for (MAP_LBUFF& other : map_lbuff) {
            if (other.buffer != 1 - buffer || !IsDoor(other) || other.number != e.number) continue;
            if (MAP_PUT* put = MapLBuffGetPut(&other)) put->flags &= ~MAP_PUT_HIDE;
        }
        e.buffer = -1;
    }
}

// One shared bit is enough for a match, and bits of 0 delete nothing.
void MapLBuffDeleteId(int id, uint32_t bits) {
    for (MAP_LBUFF& e : map_lbuff)
        if (Used(e) && e.id == id && (e.flags & bits) != 0) e.buffer = -1;
}

// Changes the other entries of the same door, never those with the given id: mode 0 clears the
// bits, mode 1 sets them.
void MapLBuffRegist(int id, int number, uint32_t bits, int mode) {
    for (MAP_LBUFF& e : map_lbuff) {
        if (!IsDoor(e) || e.number != number || e.id == id) continue;
        if (mode == 0) e.flags &= ~bits;
        if (mode == 1) e.flags |= bits;
    }
}

MAP_LBUFF* MapHitRegistDoorVec(int i) {
    return i >= 0 && i < MAP_LBUFF_NUM && Used(map_lbuff[i]) ? &map_lbuff[i] : nullptr;
}

// Selects a door, or ends the selection when id is negative. An unknown id returns -1 and keeps
// the current selection. Only a negative id makes the other copies block again, so end one
// selection before starting the next.
int MapDoorVecSelect(int id) {
    if (id >= 0) {
        for (MAP_LBUFF& e : map_lbuff) {
            if (!IsDoor(e) || e.id != id) continue;
            map_door_vec = &e;
            MapLBuffRegist(id, e.number, MAP_LBUFF_PASS, 1);
            return 0;
        }
        return -1;
    }
    if (map_door_vec != nullptr) {
        MapLBuffRegist(map_door_vec->id, map_door_vec->number, MAP_LBUFF_PASS, 0);
        map_door_vec = nullptr;
    }
    return 0;
}

// Quads are stored in world space and do not follow the model, so they need this after the
// selected door has moved.
void MapDoorVecCoordSet() {
    if (map_door_vec != nullptr) MapLBuffSetDoorCoord(map_door_vec);
}

MAP_PUT* MapDoorVecGetPut() { return map_door_vec != nullptr ? MapLBuffGetPut(map_door_vec) : nullptr; }

MAP_OBJ_MDL* MapDoorVecGetMot() { return MapPutGetMdl(MapDoorVecGetPut()); }

// Switches whether the selected door blocks, not whether its model is drawn: 0 makes it passable,
// 1 solid, and other values change nothing.
void MapDoorVecSetDisp(int show) {
    if (map_door_vec == nullptr) return;
    if (show == 0) map_door_vec->flags |= MAP_LBUFF_PASS;
    if (show == 1) map_door_vec->flags &= ~MAP_LBUFF_PASS;
}

int MapLBuffWallPushOut(float radius, int label, float* pos) {
    for (MAP_LBUFF& e : map_lbuff) {
        if (!Used(e) || (e.flags & MAP_LBUFF_PASS) != 0) continue;
        // The selected door is tested whatever its label, and a negative label tests all entries.
        if (&e != map_door_vec && e.label != label && label >= 0) continue;
        if (MapHitPushOutQuad(radius, pos, TestedQuad(e, 0)) != 0) return 1;
        if ((e.flags & MAP_LBUFF_PAIR2) != 0 && MapHitPushOutQuad(radius, pos, TestedQuad(e, 1)) != 0) return 1;
    }
    return 0;
}

// Unlike the push-out, the selected door gets no exception from the label here.
int MapLBuffLineCheck(int, int label, const float* p, const float* q) {
    const bool bit5 = SightBit5();
    for (MAP_LBUFF& e : map_lbuff) {
        if (!Used(e) || (e.flags & (MAP_LBUFF_PASS | MAP_LBUFF_NO_SIGHT)) != 0) continue;
        if ((e.flags & MAP_LBUFF_SIGHT_BIT5) != 0 && !bit5) continue;
        if (label >= 0 && e.label != label) continue;
        if (HcBaseIsLineHitRectXZ(p, q, TestedQuad(e, 0)) != 0) return 1;
        if ((e.flags & MAP_LBUFF_PAIR2) != 0 && HcBaseIsLineHitRectXZ(p, q, TestedQuad(e, 1)) != 0) return 1;
    }
    return 0;
}

// Stops with 1 as soon as fn returns nonzero. Passable walls are visited too, so fn cannot tell
// from the quad whether it blocks.
int MapLBuffForEachQuad(int buffer, int label, int (*fn)(float* quad, void* arg), void* arg) {
    for (MAP_LBUFF& e : map_lbuff) {
        if (!Used(e) || e.buffer != buffer || (label >= 0 && e.label != label)) continue;
        if (fn(Tested(e, 0), arg) != 0) return 1;
        if ((e.flags & MAP_LBUFF_PAIR2) != 0 && fn(Tested(e, 1), arg) != 0) return 1;
    }
    return 0;
}

// Always 0, so the first half of MapFogProc's opening test never holds.
int MapHitRegistCallback(int, int, float*) { return 0; }

// Hands out the live table, not a copy, with its size in bytes; writing through the pointer
// changes the walls in use. The selection in map_door_vec is not part of it.
int MapLBuffSaveGet(void** out) {
    *out = map_lbuff;
    return sizeof map_lbuff;
}
