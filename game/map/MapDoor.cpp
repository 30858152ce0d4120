// Doors: the door table, the door animation area and the special event.
#include "game/map/MapDoor.h"

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

// Looks up door data by type, loads one character's door animations into a fixed area and runs a
// one-time appear and vanish event. MapDoorAnimInit has to come first: it reserves room for the
// largest of the three character files, so MapDoorLoadReq can later put another character's file
// at the same address. The event works on two puts remembered when they were registered, and
// element 1 of the event work records that it has happened.
uint32_t map_door_anim_addr = 0;
int32_t map_door_req_id = -1;
MAP_PUT* map_sp_appear_put = nullptr;
MAP_PUT* map_sp_vanish_put = nullptr;

namespace {

// Both standing positions of a character are the same in the table.
constexpr DOOR_DAT_CHR P(float x, float y, float z) { return {{}, {{x, y, z, 1}, {x, y, z, 1}}}; }

constexpr DOOR_DAT D(int type, int w1, int w2, int turned, int a1, int a2, DOOR_DAT_CHR c0, DOOR_DAT_CHR c1,
                     DOOR_DAT_CHR c2) {
    return {type, {w1, w2}, turned, {a1, a2}, {0, 0}, {c0, c1, c2}, {}};
}

}  // namespace

const DOOR_DAT door_dat[DOOR_DAT_NUM] = {
    D(0, 2, -1, 0, 62, 63, P(-11.5f, 0, 14), P(-11, 0, 10), P(-11, 0, 14)),
    D(1, 1, -1, 1, 64, 65, P(-11.5f, 0, 14), P(-12.5f, 0, 11.5f), P(-10.5f, 0, 13.5f)),
    D(2, 1, -1, 0, 66, 67, P(11.5f, 0, 14), P(12, 0, 10), P(11, 0, 14)),
    D(3, 2, -1, 1, 68, 69, P(11.5f, 0, 14), P(12, 0, 11.5f), P(10.5f, 0, 13.5f)),
    D(4, 1, 2, 0, 70, 71, P(0, 0, 16), P(0, 0, 10), P(0, 0, 15.5f)),
    D(5, 1, 2, 1, 72, 73, P(0, 0, 16), P(0, 0, 8), P(0, 0, 16)),
    D(6, 1, -1, 0, 74, 75, P(8, 0, 11.5f), P(7, 0, 11.5f), P(7.5f, 0, 14)),
    D(7, 1, -1, 1, 76, 77, P(-9, 0, 11.5f), P(-7, 0, 11.5f), P(-6.5f, 0, 14)),
    D(8, 1, 1, 0, 78, 79, P(0, 0, 15), P(0, 0, 13), P(0, 0, 16)),
    D(9, 0, -1, 1, 80, 81, P(-10, 0, -16), P(-10, 0, -16.5f), P(-9.5f, 0, -17)),
    D(10, 0, -1, 0, 86, 87, P(11, 0, -17.5f), P(12, 0, -16), P(10.2f, 0, -19.5f)),
    D(11, 0, -1, 1, 66, 67, P(-10, 0, -16), P(-10, 0, -16.5f), P(-9.5f, 0, -17)),
    D(12, 0, -1, 0, 68, 69, P(10, 0, -17.5f), P(10, 0, -16), P(10.2f, 0, -19.5f)),
    D(13, 1, 1, 1, 78, 79, P(0, 0, 15), P(0, 0, 15), P(0, 0, 15)),
    D(14, 0, -1, 1, 84, 85, P(-10, 0, -16), P(-10, 0, -16.5f), P(-9.5f, 0, -17)),
    D(15, 0, -1, 1, 82, 83, P(-10, 0, -16), P(-10, 0, -16.5f), P(-9.5f, 0, -17)),
    D(16, 0, -1, 0, 90, 91, P(11, 0, -17.5f), P(12, 0, -16), P(10.2f, 0, -19.5f)),
    D(17, 0, -1, 0, 88, 89, P(11, 0, -17.5f), P(12, 0, -16), P(10.2f, 0, -19.5f)),
};

namespace {

// The largest door animation file, 0 when it does not fit below buffer 0.
uint32_t map_door_anim_size = 0;

bool EventDone() { return GetEvDreamPlayerWrk()[1] != 0; }

void Hide(MAP_PUT* put, bool hide) {
    // Only the hide bit changes; the put's other flags survive.
    if (uint32_t* flags = MapPutGetFlag(put)) *flags = hide ? (*flags | MAP_PUT_HIDE) : (*flags & ~MAP_PUT_HIDE);
}

}  // namespace

const DOOR_DAT* DoorDatGet(int type) {
    for (const DOOR_DAT& d : door_dat)
        if (d.type == type) return &d;
    return nullptr;
}

// Maps a type to a motion number shared between types: 11, 14 and 15 give 9, while 12, 16 and 17
// give 10, 6 gives 7 and 13 gives 8. A type missing from the table gives 0, which is also the
// number of type 0, so the result alone does not tell the two apart.
int DoorDatGetMotNo(int type) {
    if (type == 11) type = 9;
    if (type == 12) type = 10;
    if (DoorDatGet(type) == nullptr) return 0;
    switch (type) {
        case 16: case 17: return 10;
        case 14: case 15: return 9;
        case 6: return 7;
        case 13: return 8;
        default: return type;
    }
}

void DoorDatGetPlyrPos(int character, float* out, int type, const float* matrix, int near_side) {
    const DOOR_DAT* d = DoorDatGet(type);
    // An unknown type or a character outside 0-2 leaves out untouched, so the caller's old values
    // stay in it.
    if (d == nullptr || character < 0 || character > 2) return;
    const float* p = d->chr[character].pos[near_side != 0 ? 0 : 1];
    // The table's z is negated before the matrix is applied: type 0, character 0 gives (-11.5, 0,
    // -14). A turned type has x and z negated once more, a half turn about Y, so type 1 gives
    // (11.5, 0, 14). The w of 1 lets the matrix's translation take effect.
    float v[4] = {p[0], p[1], -p[2], 1.0f};
    if (d->turned == 1) v[0] = -v[0], v[2] = -v[2];
    sceVu0ApplyMatrix(out, reinterpret_cast<const float(*)[4]>(matrix), v);
}

uint32_t MapDoorAnimInit(uint32_t area) {
    map_door_anim_addr = area;
    map_door_req_id = -1;
    int largest = 0;
    for (int c = 0; c < 3; ++c) {
        const int size = GetFileSize(MAP_DOOR_ANIM_FILE + c);
        if (size > largest) largest = size;
    }
    // An area starting at or beyond buffer 0 has no room at all; without this test the unsigned
    // subtraction would wrap round to a huge size and the files would seem to fit.
    const uint32_t room = area < MAP_ROOM_ADDR0 ? MAP_ROOM_ADDR0 - area : 0;
    map_door_anim_size = uint32_t(largest);
    if (map_door_anim_size > room) {
        Vantor_LogPrintf("***ERR!! MapDoorAnimInit: door animations of %d bytes do not fit in %u\n", largest, room);
        // Size 0 is the mark MapDoorLoadReq tests, so no later request writes over buffer 0. The
        // start is returned unchanged because nothing was reserved.
        map_door_anim_size = 0;
        return area;
    }
    MapDoorLoadReq(PlyrGetCurNo());
    return area + map_door_anim_size;
}

void MapDoorLoadReq(int character) {
    if (character < 0 || character > 2 || map_door_anim_size == 0) return;
    map_door_req_id = LoadReq(MAP_DOOR_ANIM_FILE + character, Vantor_GetHostPointer(map_door_anim_addr));
}

// An id of -1 means nothing has been requested since the area was set up and counts as finished,
// so a caller waiting here does not hang when loading was refused.
int MapDoorCheckLoad() { return map_door_req_id < 0 ? 1 : IsLoadEnd(map_door_req_id); }

uint32_t MapDoorAnimGetAddr() { return map_door_anim_addr; }

void MapSpEventPutAppear(MAP_PUT* put) {
    if (EventDone()) return;
    map_sp_appear_put = put;
    Hide(put, true);
}

void MapSpEventPutVanish(MAP_PUT* put) {
    // Once the event has happened the put is hidden as it is registered, so a room set up again
    // shows the state after the event.
    if (EventDone()) {
        Hide(put, true);
        return;
    }
    map_sp_vanish_put = put;
}

void MapSpEventSet() {
    if (EventDone()) return;
    // The event is marked done before the room test, so it counts as used up in any room; only in
    // room 33 are the remembered puts switched at once.
    GetEvDreamPlayerWrk()[1] = 1;
    if (MapAreaNoGet() != 33) return;
    Hide(map_sp_vanish_put, true);
    Hide(map_sp_appear_put, false);
}
