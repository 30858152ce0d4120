// Event commands for ghosts, furniture, doors and rooms, and the room reload
// phase.
#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_slot.h"
#include "game/enemy/random_ghost.h"
#include "game/ingame/DoorStat.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/ev_ghost.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/map_area.h"
#include "game/map/MapDoor.h"
#include "game/map/MapLBuff.h"
#include "game/map/MapLoad.h"
#include "game/map/MapObjWrk.h"
#include "game/map/MapSnap.h"
#include "game/photo/photo_obj.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/system/gphase.h"
#include "vantor/vantor_log.h"

// Carries out the event script's commands for ghosts, furniture, doors and rooms; a handler
// returns 1 to let the script go on and 0 to be called again. Most furniture commands edit a save
// row, and some then update the live map object too. To reload a room, EvRoomReloadReq notes the
// room and the player's mh_no here and asks for the reload phase. The init, one and end functions
// then drop the old copy, wait for the new one and go back to the phase noted in ret_phase.
EV_ROOM_RELOAD ev_room_reload = {-1, 0, -1};

namespace {

constexpr int kGhostAbsent = 0;
constexpr int kGhostLoading = 1;
constexpr int kGhostLoaded = 2;
constexpr int kGhostActive = 3;
constexpr int kRoomReloadPhase = 36;
constexpr int kFurn = 1;

// Record byte 1, whose meaning depends on the command: a ghost kind for most, a lock value in
// EvCmdPrivateDoorLock, a room number in EvCmdSetHaichiId.
uint8_t Kind(const EV_EXE_CTRL* c) { return EvCmdRec(c)[1]; }

// The furniture row of the command's room A0 and number A1.
FURN_SAVE_ROW* FurnRow(const EV_EXE_CTRL* c) { return FurnSaveFind(c->args[0], kFurn, c->args[1], -1); }

}  // namespace

uint8_t EvCmdGhostPreloadRegist(EV_EXE_CTRL* c) {
    EvGhostTblRegist(c->args[2], Kind(c), c->args[1], EV_GHOST_PRELOAD);
    return 1;
}

// A ghost that can never load (no record, a model number a slot refuses,
// or its model's files absent from the disc) is done with: the script goes
// on without it. While the slots are all taken, or the file cache has no
// room for its model, it waits (asking again each frame).
uint8_t EvCmdGhostAppear(EV_EXE_CTRL* c) {
    const uint8_t kind = Kind(c);
    const short id = short(c->args[1]);
    // One command passes through several states over successive calls: absent asks for a load,
    // loading waits, loaded starts the ghost, active is done.
    switch (EneGetState(kind, id)) {
    case kGhostAbsent:
        if (EneLoadReq(kind, id) != 0) return 0;
        if (EneDatCanAppear(kind, id) && EneDatModelFilesExist(kind, id)) {
            // A free slot and a present player leave the file cache as the reason for the wait.
            // Here step only keeps the message from being logged on every retry.
            if (GetEneWrkBuffer() >= 0 && PlyrGetCurWrk() != nullptr && c->step == 0) {
                Vantor_LogPrintf("GHOST_APPEAR: ghost %d of kind %d waits for room in the file cache\n", id, kind);
                c->step = 1;
            }
            return 0;
        }
        Vantor_LogPrintf("<<warning>> GHOST_APPEAR: ghost %d of kind %d could not appear; the script goes on\n", id,
                         kind);
        return 1;
    case kGhostLoaded: EnemyStart(SearchEneWrkNo(kind, id)); return 1;
    case kGhostActive: return 1;
    case kGhostLoading:
    default: return 0;
    }
}

uint8_t EvCmdGhostDisappear(EV_EXE_CTRL* c) {
    // The release is requested and the script goes on at once, without waiting for the ghost to be
    // gone.
    EneReleaseReq(Kind(c), short(c->args[1]));
    return 1;
}

uint8_t EvCmdGhostRegist(EV_EXE_CTRL* c) {
    EvGhostTblRegist(c->args[2], Kind(c), c->args[1], 0);
    return 1;
}

uint8_t EvCmdGhostDelete(EV_EXE_CTRL* c) {
    EvGhostTblDelete(c->args[2], Kind(c), c->args[1]);
    return 1;
}

uint8_t EvCmdRandomGhostOn(EV_EXE_CTRL* c) {
    RandGhostOn(c->args[1], c->args[2]);
    return 1;
}

uint8_t EvCmdRandomGhostOff(EV_EXE_CTRL* c) {
    RandGhostOff(c->args[1]);
    return 1;
}

uint8_t EvCmdRandomGhostAllOff(EV_EXE_CTRL*) {
    RandGhostAllOff();
    return 1;
}

uint8_t EvCmdRandomGhostReq(EV_EXE_CTRL*) {
    RandGhostReq();
    return 1;
}

uint8_t EvCmdSetObjAlgorithm(EV_EXE_CTRL* c) {
    const uint8_t kind = Kind(c);
    if (kind != 0 && kind != 1 && kind != 2 && kind != 5) return 1;
    // A request that returns 0 is made again on the next call, so the script waits here until it
    // is taken. Kinds outside the four tested above are passed over instead.
    return EneActReqById(kind, int16_t(c->args[2]), uint8_t(c->args[1])) != 0 ? 1 : 0;
}

uint8_t EvCmdChangeGhostAttr(EV_EXE_CTRL* c) {
    if (ENE_WRK* e = EneGetWrk(Kind(c), short(c->args[1]))) {
        const uint32_t bits = uint32_t(c->args[2]);
        // Changes only the named bits. With flags 6 and bits 2, setting leaves 6 and clearing
        // leaves 4.
        e->dat_flags = c->args[3] != 0 ? e->dat_flags | bits : e->dat_flags & ~bits;
    }
    return 1;
}

uint8_t EvCmdSetObjHitCheck(EV_EXE_CTRL* c) {
    const int value = c->args[0];
    if (value != 0 && value != 1) return 1;
    // args[0] holds the value in this command, so there is no room to search by and -1 is passed
    // in its place.
    if (FURN_SAVE_ROW* row = FurnSaveFind(-1, kFurn, c->args[2], -1)) row->hit = uint8_t(value);
    return 1;
}

uint8_t EvCmdSetObjVisible(EV_EXE_CTRL* c) {
    FURN_SAVE_ROW* row = FurnRow(c);
    if (row != nullptr && EvFurnVisibleSet(row, c->args[2])) MapObjUpdate(-1);
    return 1;
}

uint8_t EvCmdSetObjAlpha(EV_EXE_CTRL* c) {
    // The cast keeps the low eight bits, so 255 is the largest alpha that can be stored and 256
    // would become 0.
    if (FURN_SAVE_ROW* row = FurnRow(c)) row->target = uint8_t(c->args[2]);
    return 1;
}

uint8_t EvCmdSetObjReqAction(EV_EXE_CTRL* c) {
    if (FURN_SAVE_ROW* row = FurnRow(c)) row->motion = int16_t(c->args[2]);
    return 1;
}

uint8_t EvCmdSetObjActionType(EV_EXE_CTRL* c) {
    FURN_SAVE_ROW* row = FurnRow(c);
    if (row == nullptr) return 1;
    row->action = uint8_t(c->args[2]);
    // The row takes the action in any case; the live object is told only if the player is in that
    // room and the row has an object there.
    if (c->args[0] == GetPlyrAreaNo() && MapObjFindWrkByRow(row) != nullptr) MapObjSetAction(row);
    return 1;
}

uint8_t EvCmdSetPlyrLookFurn(EV_EXE_CTRL* c) {
    if (FURN_SAVE_ROW* row = FurnRow(c)) row->look = c->args[2] != 0;
    return 1;
}

uint8_t EvCmdSetFurnWind(EV_EXE_CTRL* c) {
    // Unlike FurnRow, this passes args[2] as the last search key instead of -1.
    FURN_SAVE_ROW* row = FurnSaveFind(c->args[0], kFurn, c->args[1], c->args[2]);
    if (row == nullptr) return 1;
    row->wind = int16_t(EvCmdRec(c)[6]);
    row->wind_dir = int16_t(EvCmdRec(c)[7]);
    MapObjSetWindRow(row);
    return 1;
}

uint8_t EvCmdSetPhotoable(EV_EXE_CTRL* c) {
    const int on = c->args[0];
    // The photo objects of the player's room are refreshed only when the value is 0 or 1 and the
    // table reports success.
    if ((on == 0 || on == 1) && PhotoObjDatSetPhotoable(c->args[1], on)) PhotoObjAreaOn(GetPlyrAreaNo());
    return 1;
}

uint8_t EvCmdPrivateDoorLock(EV_EXE_CTRL* c) {
    const int value = Kind(c);
    const int door = c->args[2];
    // Values 5 and 6 switch the door's no-use mark on and off and leave its lock alone; 0 to 4 are
    // lock values, and anything above 6 does nothing.
    if (value == 5) DoorStatSetNoUse(door, 1);
    else if (value == 6) DoorStatSetNoUse(door, 0);
    else if (value < 5) DoorStatSetLock(door, value);
    return 1;
}

uint8_t EvCmdPrivateDoorUnlock(EV_EXE_CTRL* c) {
    DoorStatSetLock(c->args[1], 0);
    return 1;
}

// Last step shared by a normal room change and a reload; call it once MapAreaChange has returned
// 0.
void EvRoomChangeFinish(int room) {
    PhotoObjAreaOn(room);
    const int buffer = MapLoadGetBuffID(room);
    // Rooms sit in buffers 0 and 1, so 1 - buffer is the other one, and its room's photo objects
    // are turned off. If the room is in neither, that step is skipped.
    if (buffer == 0 || buffer == 1) PhotoObjAreaOff(MapLoadGetRoomArea(1 - buffer));
    RandGhostAreaChange(short(room));
    MapLoadSetDrawFlg(2, 2);
}

uint8_t EvCmdAreaChange(EV_EXE_CTRL* c) {
    const int room = c->args[0];
    if (c->step == 0) {
        MapAreaMoveReq(room);
        c->step = 1;
    }
    // Nonzero means the change is still under way. The move itself was requested once, at step 0,
    // and later calls just poll.
    if (MapAreaChange(room, c->args[1]) != 0) return 0;
    EvRoomChangeFinish(room);
    return 1;
}

uint8_t EvCmdSetEventRecHit(EV_EXE_CTRL* c) {
    const int label = c->args[2];
    if (c->args[1] == 0) {
        MapLightRegDel(label);
    } else if (c->args[1] == 1) {
        const uint8_t kind = Kind(c);
        // Kinds other than 1 and 2 are registered as 0, so kind 3 goes in as 0.
        MapLightRegAdd(label, kind == 1 || kind == 2 ? kind : 0);
    }
    return 1;
}

void EvRoomReloadReq(int room) {
    ev_room_reload.room = room;
    const PLYR_WRK* p = PlyrGetCurWrk();
    // Noted now because one_Story_RoomReload passes it to MapAreaChange later; 0 stands in when
    // there is no player.
    ev_room_reload.mh_no = p != nullptr ? p->mh_no : 0;
    GetGPhaseCtrl()->SetNext(kRoomReloadPhase, 0);
}

uint8_t EvCmdSetHaichiId(EV_EXE_CTRL* c) {
    const int room = Kind(c);
    MAP_AREA_DAT* area = MapAreaDataGet(room);
    if (area == nullptr) return 1;
    area->side = uint8_t(c->args[1]);
    // The room in use has to go through the reload phase. Another room still held in a buffer is
    // simply dropped, so its old copy is not used again; a negative buffer means there is nothing
    // to drop.
    if (room == MapLoadGetRoomNoNow()) {
        EvRoomReloadReq(room);
    } else {
        const int buffer = MapLoadGetBuffID(room);
        if (buffer >= 0) MapLoadDeleteRoom(buffer);
    }
    return 1;
}

uint8_t EvCmdMapUpdate(EV_EXE_CTRL* c) {
    MapSnapSetUpdate(c->args[0]);
    return 1;
}

uint8_t EvCmdSetSpEvent(EV_EXE_CTRL* c) {
    if (c->args[0] == 0) MapSpEventSet();
    return 1;
}

int init_Story_RoomReload() {
    const int buffer = MapLoadGetBuffID(ev_room_reload.room);
    // The old copy has to go before MapLoadMoveRoom is called below, or the room would still be
    // held with its former contents.
    if (buffer >= 0) {
        MapLoadDeleteRoom(buffer);
        MapAreaNoSet(-1);
    }
    // Read here so that one_Story_RoomReload knows which phase to go back to.
    ev_room_reload.ret_phase = GetGPhaseCtrl()->current;
    MapLoadMoveRoom(ev_room_reload.room);
    return 1;
}

int one_Story_RoomReload() {
    // Returns 0 while the room is still changing; the finishing work and the switch of phase then
    // happen once.
    if (MapAreaChange(ev_room_reload.room, ev_room_reload.mh_no) != 0) return 0;
    EvRoomChangeFinish(ev_room_reload.room);
    GetGPhaseCtrl()->SetNext(int16_t(ev_room_reload.ret_phase), 0);
    return 1;
}

int end_Story_RoomReload() {
    // Sets the current room number again after init_Story_RoomReload put it to -1.
    MapAreaNoSet(ev_room_reload.room);
    return 1;
}
