// Room set-up: the room model, its light sets and height map when a load
// completes; the placements of its position file when it is shown; their
// deletion when it is hidden or emptied.
#include <cmath>
#include <cstring>

#include "game/effect/effect_obj.h"
#include "game/effect/ingame_effect.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/ingame/map_area.h"
#include "game/ingame/FurnLoad.h"
#include "game/map/MapDraw.h"
#include "game/map/MapLoad.h"
#include "game/map/MapObjWrk.h"
#include "game/map/MapPut.h"
#include "game/map/MapRoomFile.h"
#include "game/map/PosFile.h"
#include "game/map/RoomLoadAddr.h"
#include "game/map/MapDoor.h"
#include "game/map/MapLBuff.h"
#include "game/map/MapEff.h"
#include "game/map/map_height.h"
#include "game/player/n_plyr_camera.h"
#include "vantor/vantor_memory.h"

namespace {

// Sets a room up in two steps and takes it down again. MapDrawInitRoom builds the model, lights
// and height map from the loaded data; MapDrawRoomObjRegist then walks the position file and turns
// entries into map effects or puts, adjusting each put by its attribute, number and name. The
// second step makes the bank 0 lights from the first current, so the order matters.
// MapDrawDeleteNoDraw undoes the registration alone, while MapDrawDeleteRoom also releases the
// model and the furniture.
enum : int { kAttrEffectModel = 4, kAttrDoor = 5, kAttrMapEffect = 6 };

// Folds the angle into -180..180 before converting: 270 becomes -90, about -1.571 radians. fmod
// keeps the sign of its input, so -270 needs the opposite correction and becomes 90. An infinite
// or NaN angle gives 0, which keeps it out of the matrices.
float Degrees(float d) {
    if (!std::isfinite(d)) return 0.0f;
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    else if (d < -180.0f) d += 360.0f;
    return d * 3.141592f / 180.0f;
}

// Kinds 0 and 2 store the negated z in first and flag the put as last or first; kind 3 changes
// nothing. Any other kind becomes a depth offset of ten times z, so 3 gives 30.
void DepthRule(MAP_PUT* put, const char* name) {
    int kind;
    const int z = FurnNameGetZ(name, &kind);
    switch (kind) {
    case 3: break;
    case 0:
        put->flags |= MAP_PUT_LAST;
        put->first = static_cast<int16_t>(-z);
        break;
    case 2:
        put->flags |= MAP_PUT_FIRST;
        put->first = static_cast<int16_t>(-z);
        break;
    default: put->zoffset = static_cast<float>(z) * 10.0f; break;
    }
}

SGDFILEHEADER* FirstSgd(MAP_PUT* put) {
    MAP_OBJ_MDL* m = put->model;
    if (m == nullptr || m->manager == nullptr || m->manager->GetObject() == nullptr) return nullptr;
    return m->manager->GetObject()->GetSgd(0);
}

void EffectModel(int b, MAP_PUT* put, int number) {
    SGDFILEHEADER* sgd = FirstSgd(put);
    if (number >= 801 && number <= 899) {
        // The numbers cycle through ten indices: 801 gives 0, 810 gives 9 and 811 gives 0 again.
        const int index = (number - 801) % 10;
        EffectWaterFlowRegist(sgd, b, index);
        MapPutSetDrawFunc(put, IgEffectWaterFlowModelDraw, 0, 0, put->first);
        // Here work carries the index itself cast to a pointer, not an address, so it must not be
        // dereferenced. The 900 range below stores the model data pointer instead.
        put->work = reinterpret_cast<void*>(static_cast<intptr_t>(index));
    } else if (number >= 900 && number <= 999) {
        EffectLightComeInRegist(sgd, b, 0);
        MapPutSetDrawFunc(put, IgEffectLightComeInModelDraw, MAP_PUT_LAST, 0, -1);
        put->work = sgd;
    }
}

void Furniture(MAP_PUT* put, int number) {
    switch (number) {
    case 0: case 56: case 109: case 111: case 119: put->zoffset = 30.0f; break;
    case 1: case 57: case 110: case 112: case 120: put->flags |= MAP_PUT_NO_ZWRITE; break;
    case 49: MapPutSetDrawFunc(put, PlyrCameraMapObjDraw, 0, 0, put->first); break;
    case 211: MapSpEventPutVanish(put); break;
    case 511: put->zoffset = -1000.0f; break;
    default: break;
    }
}

}  // namespace

void MapDrawEntryRot(float* out, const float* degrees) {
    out[0] = Degrees(degrees[0]);
    // Y is mirrored before folding: 90 becomes 270 and then -90 degrees.
    out[1] = Degrees(360.0f - degrees[1]);
    out[2] = Degrees(degrees[2]);
    out[3] = 0.0f;
}

void MapDrawInit() { FurnLoadInitRec(); }

void MapDrawRelease() {
    FurnLoadDeleteRoom(0);
    FurnLoadDeleteRoom(1);
}

int MapDrawInitRoom(MAP_ROOM_DAT* rec) {
    const int b = rec->id & 1;
    rec->model.Build(Vantor_GetHostPointer(rec->file[0]), rec->file_size[0], nullptr, 0);
    // The side 1 lights are chosen only when the area is on side 1 and the room passes its data
    // count check; otherwise the ordinary entry is used.
    const int entry = MapAreaSideGet() == 1 && MapLoadCheckRoomDataNum(rec) != 0 ? ROOM_DATA_LIGHT_SIDE1 : ROOM_DATA_LIGHT;
    uint32_t size = 0;
    void* light = MapLoadGetRoomData(rec, entry, &size);
    // A light file too short for its light set is not read.
    if (light != nullptr && size >= sizeof(MURA2LIGHTDATAFILE))
        sgdVerifyLightData(&rec->light, static_cast<MURA2LIGHTDATAFILE*>(light));
    else
        std::memset(&rec->light, 0, sizeof rec->light);
    GRA3DLIGHTDATA* bank0 = &map_draw_light[b];
    // rec->light keeps the lights as loaded, while bank 0 receives them with the room's offset
    // added, which places them in the world.
    gra3dLightDataAddOffsetPosition(bank0, &rec->light, rec->offset);
    gra3dSetLightData(bank0, nullptr);
    if (gra3dIsMonotoneDrawEnable() != 0 && rec->model.manager != nullptr) {
        float rot[4] = {map_room_rot[0], map_room_rot[1], map_room_rot[2], map_room_rot[3]};
        rec->model.manager->ExecPrelight(rec->offset, rot);
        gra3dSetLightData(bank0, nullptr);
    }
    if (void* height = MapLoadGetRoomData(rec, ROOM_DATA_HEIGHT, &size)) MhInitMapHeight(height, size, rec->offset, b);
    return 0;
}

int MapDrawRoomObjRegist(MAP_ROOM_DAT* rec) {
    const int b = rec->id & 1;
    gra3dSetLightData(&map_draw_light[b], nullptr);
    RoomLoadAddrReset(b);
    FurnLoadClearPrelit(b);
    uint32_t size;
    void* file = RoomFileGetAreaPos(rec, &size);
    const int count = PosFileGetNum(file, size);
    void* doorAnims = Vantor_GetHostPointer(MAP_DOOR_ANIM_ADDR);
    for (int i = 0; i < count; ++i) {
        POS_FILE_ENT* e = PosFileGetEnt(file, size, i);
        // Only the part after the first dot is decoded, so "a.b" is read as "b"; an entry without
        // a dot is passed over.
        const char* dot = std::strchr(e->name, '.');
        if (dot == nullptr) continue;
        const char* name = dot + 1;
        float pos[4] = {e->pos[0] + rec->offset[0], e->pos[1] + rec->offset[1], e->pos[2] + rec->offset[2], 1.0f};
        float rot[4];
        MapDrawEntryRot(rot, e->rot);
        const int attr = FurnLoadGetAttr(name);
        if (attr == kAttrMapEffect) {
            const int kind = FurnNameGetNum(name, 1, 3);
            if (kind >= 0) {
                // Map effects take the entry's rotation in degrees as stored, whereas puts take
                // the converted radians in rot. No put is made for them, so the rest of the loop
                // is skipped.
                const float entryRot[4] = {e->rot[0], e->rot[1], e->rot[2], 0.0f};
                MapEffRegist(b, kind, pos, entryRot, FurnNameGetEventNo(name));
            }
            continue;
        }
        if (attr < 0 || attr > kAttrDoor) continue;
        MAP_PUT* put = MapObjRegist(b, name, pos, rot, e->vec, attr == kAttrDoor ? doorAnims : nullptr);
        if (put == nullptr) {
            // A door that cannot be registered ends the set-up with -1 before the room is flagged
            // as registered; any other entry is just skipped.
            if (attr == kAttrDoor) return -1;
            continue;
        }
        const int number = FurnNameGetNo(name);
        if (attr == kAttrDoor) {
            put->zoffset = -3000.0f;
            // The test comes before this door's own load call, so it tells of a door already
            // loaded under the name; the new put then starts hidden.
            if (MapLBuffIsDoorLoaded(name) != 0) put->flags |= MAP_PUT_HIDE;
            MapLBuffLoadDoor(b, name, put);
            // Door 72 is the put the special event reveals; furniture 211 is its counterpart,
            // which the event hides.
            if (number == 72) MapSpEventPutAppear(put);
        } else if (attr == kAttrEffectModel) {
            EffectModel(b, put, number);
        } else {
            Furniture(put, number);
        }
        // The name's depth rule runs last, so for kinds other than 0, 2 and 3 it replaces any
        // offset set above, including a door's -3000.
        DepthRule(put, name);
    }
    MapEffRoomRegist(b);
    MapLightRegOnBuff(b);
    MapObjUpdate(-1);
    MapObjSetActionRoom(b);
    MapEffVisibleUpdate();
    // Set only after every entry has been handled, so the flag stands for a completed
    // registration.
    rec->flags |= MAP_ROOM_REGIST;
    return 0;
}

// The model, the height map and rec->light are left alone, so the room can be registered again
// without loading its files.
void MapDrawDeleteNoDraw(MAP_ROOM_DAT* rec) {
    const int b = rec->id & 1;
    MapLightRegOffBuff(b);
    MapLBuffDeleteRoom(b);
    FurnLoadClearFlag1(b);
    MapObjReleaseRoom(b);
    MapEffRoomDelete(b);
    EffectWaterFlowDelete(b);
    EffectLightComeInDeleteMapBuffId(b);
}

void MapDrawReleaseRoomModel(MAP_ROOM_DAT* rec) {
    // The collision of a shown room's model leaves the movement set with it.
    if (rec->model.manager != nullptr && rec->model.manager->GetCollision() != nullptr)
        model_collision_set.Remove(rec->model.manager->GetCollision());
    rec->model.Release();
}

void MapDrawDeleteRoom(MAP_ROOM_DAT* rec) {
    MapDrawReleaseRoomModel(rec);
    RegListDelete(rec->reg_list);
    MapDrawDeleteNoDraw(rec);
    FurnLoadDeleteRoom(rec->id & 1);
}
