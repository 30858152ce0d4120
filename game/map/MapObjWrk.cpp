// Room objects: registration, release, the per-frame step, actions, wind,
// visibility and lookups.
#include "game/map/MapObjWrk.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/graph3d/mmanage.h"
#include "game/ingame/FurnLoad.h"
#include "game/ingame/FurnSave.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapDraw.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "game/map/map_look.h"

// Binds each placed door or piece of furniture to its model, map put and save row in a fixed
// table, where buffer -1 marks a free entry. MapObjRegist fills an entry once the room buffer
// names its room, and MapObjReleaseRoom empties the entries of a buffer. In between, MapObjMain
// applies alpha and restarts repeating motions, while MapObjUpdate sets wind and visibility from
// the rows. An entry must stay at its address while in use, because its put points at the model
// inside it.
MAP_OBJ_WRK map_obj_wrk[MAP_OBJ_MAX];

namespace {

// Wind by the save row's wind kind 0-3 and direction 0-3.
constexpr int kWindPeriod[4] = {0, 120, 90, 0};
// Kinds 1 and 2 have a period and a power, while kind 3 passes zeros to SetClothWind. Kind 0 does
// not get as far as the tables, since MapObjSetWind stops the wind first.
constexpr float kWindPower[4] = {0.0f, 0.1f, 0.3f, 0.0f};
constexpr float kWindDir[4][4] = {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, -1, 0}, {-1, 0, 0, 0}};

// The -1 values must follow the memset, since 0 would mean buffer 0 and a door. The memset also
// wipes the model pointers, so a built model has to be released beforehand.
void FreeEntry(MAP_OBJ_WRK& w) {
    std::memset(&w, 0, sizeof w);
    w.buffer = -1;
    w.kind = -1;
}

// Every entry is free from program start.
const bool g_map_obj_cleared = (MapObjInit(), true);

void GiveUp(MAP_OBJ_WRK& w) {
    // The put goes first because it points at w.model. A null put is accepted, so this also cleans
    // up an entry that was only partly registered.
    MpaPutDeleteOneObj(w.put);
    w.model.Release();
    FreeEntry(w);
}

void Name(const MAP_OBJ_WRK& w, char out[8]) {
    // Furniture 7 becomes "f007". The modulo keeps the name at four characters, so 1007 would give
    // "f007" as well.
    std::snprintf(out, 8, "%s%03d", w.kind == 0 ? "d" : "f", w.number % 1000);
}

// Shown when the row is visible under the mask; mask -1 hides.
void ApplyVisible(MAP_OBJ_WRK& w, int mask) {
    if (mask != -1 && FurnSaveGetVisible(w.row, mask) == 1) w.put->flags &= ~MAP_PUT_HIDE;
    else w.put->flags |= MAP_PUT_HIDE;
}

}  // namespace

void MapObjInit() {
    for (MAP_OBJ_WRK& w : map_obj_wrk) FreeEntry(w);
}

MAP_PUT* MapObjRegist(int buffer, const char* name, const float* pos, const float* rot, const float* scale,
                      void* motion_pack) {
    MAP_OBJ_WRK* w = nullptr;
    for (MAP_OBJ_WRK& e : map_obj_wrk) {
        if (e.buffer == -1) {
            w = &e;
            break;
        }
    }
    // With all entries in use the object is simply not placed, and the caller gets null.
    if (w == nullptr) return nullptr;
    FreeEntry(*w);
    w->buffer = buffer;
    w->room = MapLoadGetRoomArea(buffer);
    const int number = FurnNameGetNo(name);
    const int kind = MapObjGetKind(name);
    // The buffer's record must already name its room here, as the save row is looked up by room
    // and name.
    if (w->room < 0 || number < 0 || kind < 0) {
        GiveUp(*w);
        return nullptr;
    }
    w->number = number;
    w->kind = kind;
    w->row = FurnSaveFindName(w->room, name);
    // A pack given by the caller takes precedence over the one FurnLoad finds by name.
    void* motion = motion_pack != nullptr ? motion_pack : FurnLoadGetMotPk4(buffer, name);
    const int built = w->model.Build(FurnLoadGetMdlPk4(buffer, name), motion);
    const uint32_t flags = w->room == 18 ? MAP_PUT_LIT_BANK1 | MAP_PUT_ROOM_OBJ : MAP_PUT_ROOM_OBJ;
    w->put = MapPutSetObj(static_cast<short>(buffer), &w->model, pos, rot, scale, nullptr, flags);
    if (w->put == nullptr) {
        GiveUp(*w);
        return nullptr;
    }
    // These flags are what MapObjSetWind reads later to tell cloth from chain. A model built with
    // a motion pack gets neither, even if it has cloth.
    if (built == MAP_OBJ_MDL_CLOTH || built == MAP_OBJ_MDL_CHAIN) {
        w->put->light = MapDrawGetLightPtr4BuffID(buffer, 0);
        w->put->flags |= built == MAP_OBJ_MDL_CLOTH ? MAP_PUT_LIT_CLOTH : MAP_PUT_LIT_CHAIN;
    }
    if (FurnLoadCallFunc(buffer, name) != 0 && w->model.manager != nullptr) {
        float p[4], r[4] = {0, 0, 0, 0};
        // Four floats are copied from pos, which therefore may not be null, but only three from
        // rot, which may be.
        std::memcpy(p, pos, sizeof p);
        if (rot != nullptr) std::memcpy(r, rot, sizeof(float) * 3);
        w->model.manager->ExecPrelight(p, r);
        FurnLoadSetRecFlag(buffer, name, 2);
    }
    return w->put;
}

void MapObjReleaseRoom(int buffer) {
    // The test for -1 keeps a call with buffer -1 from giving up entries that are already free.
    for (MAP_OBJ_WRK& w : map_obj_wrk)
        if (w.buffer != -1 && w.buffer == buffer) GiveUp(w);
}

void MapObjReleaseAll() {
    MapObjReleaseRoom(0);
    MapObjReleaseRoom(1);
}

void MapObjMain() {
    for (MAP_OBJ_WRK& w : map_obj_wrk) {
        if (w.buffer == -1 || w.put == nullptr || w.row == nullptr) continue;
        w.model.SetAlpha(w.row->current);
        // A repeating motion is started again only after it has ended; restarting it each frame
        // would hold it at its beginning.
        if ((w.action & 1) != 0 && w.model.manager != nullptr && w.model.manager->IsMotionEnd() != 0)
            w.model.PlayMotion(w.row->motion, 1.0f);
    }
}

void MapObjSetAction(FURN_SAVE_ROW* row) {
    MAP_OBJ_WRK* w = MapObjFindWrkByRow(row);
    if (w == nullptr) return;
    // Clearing the repeat bit first ends an earlier action 3 when the row has moved on to another
    // action.
    w->action &= ~1u;
    switch (row->action) {
    case 1:
        w->model.PlayMotion(row->motion, 1.0f);
        // The row now records the action as done, so the next call for it, for example after the
        // room is loaded again, takes case 2.
        row->action = 2;
        break;
    case 2:
        // The huge speed brings a motion that was already played to its end almost at once,
        // instead of showing it again.
        w->model.PlayMotion(row->motion, 100000.0f);
        break;
    case 3:
        w->model.PlayMotion(row->motion, 1.0f);
        w->action |= 1;
        break;
    default: break;
    }
}

void MapObjSetActionRoom(int buffer) {
    for (MAP_OBJ_WRK& w : map_obj_wrk)
        if (w.buffer != -1 && w.buffer == buffer && w.put != nullptr && w.row != nullptr) MapObjSetAction(w.row);
}

void MapObjUpdate(int mask) {
    if (mask < 0) mask = FurnSaveGetVisMask();
    MapObjUpdateRoom(0, mask);
    MapObjUpdateRoom(1, mask);
}

// A mask of -1 hides the buffer's objects. It has that effect only when passed here directly,
// because MapObjUpdate replaces a negative mask with the current one.
void MapObjUpdateRoom(int buffer, int mask) {
    for (MAP_OBJ_WRK& w : map_obj_wrk) {
        if (w.buffer == -1 || w.buffer != buffer || w.row == nullptr || w.put == nullptr) continue;
        MapObjSetWind(&w);
        ApplyVisible(w, mask);
    }
}

void MapObjUpdateVisible(int mask) {
    if (mask < 0) mask = FurnSaveGetVisMask();
    for (MAP_OBJ_WRK& w : map_obj_wrk)
        if (w.buffer != -1 && w.row != nullptr && w.put != nullptr) ApplyVisible(w, mask);
}

void MapObjSetWind(MAP_OBJ_WRK* obj) {
    if (obj == nullptr || obj->buffer == -1 || obj->put == nullptr) return;
    MAP_OBJ_WRK& w = *obj;
    ModelManager* m = w.model.manager;
    if (m == nullptr || w.row == nullptr) return;
    const uint32_t kind = w.put->flags & MAP_PUT_LIT_MASK;
    const int wind = w.row->wind;
    if (kind == MAP_PUT_LIT_CLOTH) {
        // The row comes from a save: kinds and directions outside the
        // tables stop the wind.
        if (wind <= 0 || wind > 3) {
            m->StopClothWind(-1);
            return;
        }
        // A direction outside 0 to 3 becomes 0, which blows along (0, 0, 1).
        const int dir = w.row->wind_dir >= 0 && w.row->wind_dir < 4 ? w.row->wind_dir : 0;
        m->SetClothWind(-1, kWindDir[dir], kWindPeriod[wind], kWindPower[wind]);
    } else if (kind == MAP_PUT_LIT_CHAIN) {
        ModelCcs* ccs = m->GetCcs();
        if (ccs == nullptr) return;
        // Chains read the wind value differently from cloth: 5 stops the wind, and other values, 0
        // included, go to SetWind.
        if (wind == 5) ccs->StopWind();
        else ccs->SetWind(wind);
    }
}

void MapObjSetWindRow(FURN_SAVE_ROW* row) { MapObjSetWind(MapObjFindWrkByRow(row)); }

// The hide bit is the one ApplyVisible writes, so for an object with a row the next visibility
// update decides afresh.
void MapObjHideRoomKind(int room, int kind) {
    for (MAP_OBJ_WRK& w : map_obj_wrk)
        if (w.buffer != -1 && w.room == room && w.kind == kind && w.put != nullptr) w.put->flags |= MAP_PUT_HIDE;
}

// A negative buffer, kind -1 and number -1 each match everything: (-1, 0, -1, 0) hides every
// placed door. Only a show value of 1 reveals, and other values hide.
void MapObjSetHide(int buffer, int kind, int number, int show) {
    for (MAP_OBJ_WRK& w : map_obj_wrk) {
        if (w.buffer == -1 || w.put == nullptr) continue;
        if ((buffer >= 0 && w.buffer != buffer) || (kind != -1 && w.kind != kind) ||
            (number != -1 && w.number != number))
            continue;
        if (show == 1) w.put->flags &= ~MAP_PUT_HIDE;
        else w.put->flags |= MAP_PUT_HIDE;
    }
}

// The models are rebuilt in place, so the puts' model pointers stay valid.
void MapObjDoorMdlRebuildAll() {
    for (MAP_OBJ_WRK& w : map_obj_wrk)
        if (w.buffer != -1 && w.kind == 0) w.model.Rebuild();
}

int MapObjReqMdlRoom(int buffer, int clear) {
    FurnLoadClearPrelit(buffer);
    int done = 0;
    for (MAP_OBJ_WRK& w : map_obj_wrk) {
        if (w.buffer == -1 || w.buffer != buffer) continue;
        char name[8];
        Name(w, name);
        if (FurnLoadCallFunc(buffer, name) == 0) continue;
        if (w.model.manager != nullptr) {
            w.model.manager->ClearPrelight();
            // The prelight is computed from the put's full matrix, scale included, whereas
            // MapObjRegist passes only position and rotation. With clear set, the old prelight is
            // dropped and none is computed.
            if (clear == 0 && w.put != nullptr) w.model.manager->ExecPrelightMatrix(&w.put->matrix[0][0]);
        }
        FurnLoadSetRecFlag(buffer, name, 2);
        ++done;
    }
    return done;
}

namespace {

// The object of that room and name with a put; the failure code of
// MapObjPutCheck otherwise.
MAP_OBJ_WRK* FindByName(int room, const char* name, int* code) {
    *code = -4;
    // The code is set ahead of each step, so the value left on failure names the step: -4 for an
    // unknown kind, -1 for a bad number, -2 for no such object.
    const int kind = MapObjGetKind(name);
    if (kind < 0) return nullptr;
    *code = -1;
    const int number = FurnNameGetNum(name, 1, 3);
    if (number < 0) return nullptr;
    *code = -2;
    return MapObjFindWrk(room, number, kind);
}

}  // namespace

int MapObjPutCheck(float* out, int room, const char* name) {
    int code;
    MAP_OBJ_WRK* w = FindByName(room, name, &code);
    if (w == nullptr) return code;
    MapPutGetPos(out, w->put);
    return 0;
}

float* MapObjGetMatrix(int room, const char* name) {
    int code;
    MAP_OBJ_WRK* w = FindByName(room, name, &code);
    return w != nullptr ? MapPutGetMatrix(w->put) : nullptr;
}

// Only furniture is reported; the put of a door gives -1.
int MapObjGetNoByPut(MAP_PUT* put) {
    if (put == nullptr) return -1;
    for (const MAP_OBJ_WRK& w : map_obj_wrk)
        if (w.buffer != -1 && w.put == put && w.kind == 1) return w.number;
    return -1;
}

MAP_OBJ_WRK* MapObjFindWrk(int room, int number, int kind) {
    for (MAP_OBJ_WRK& w : map_obj_wrk)
        if (w.buffer != -1 && w.room == room && w.number == number && w.kind == kind && w.put != nullptr) return &w;
    return nullptr;
}

int MapObjGetKind(const char* name) {
    if (name == nullptr) return -1;
    return name[0] == 'd' ? 0 : name[0] == 'f' ? 1 : -1;
}

MAP_OBJ_WRK* MapObjFindWrkByRow(FURN_SAVE_ROW* row) {
    // Entries without a save row hold null, so a null row would otherwise match one of them.
    if (row == nullptr) return nullptr;
    for (MAP_OBJ_WRK& w : map_obj_wrk)
        if (w.buffer != -1 && w.row == row) return &w;
    return nullptr;
}

int MapObjLookSearch() {
    constexpr int kLookFurniture = 9;
    MAP_LOOK look(kLookFurniture, 9999.0f);
    for (MAP_OBJ_WRK& w : map_obj_wrk) {
        if (w.buffer == -1 || w.kind != 1 || w.put == nullptr || w.row == nullptr || w.row->look == 0) continue;
        // The mask is fixed at 1 here and does not follow the current visibility mask.
        if (FurnSaveGetVisible(w.row, 1) != 1) continue;
        float pos[4];
        MapPutGetPos(pos, w.put);
        look.Offer(&w, pos);
    }
    return look.Finish();
}
