// Door use and the door-open phase.
#include "game/player/plyr_mdl.h"
#include "game/enemy/random_ghost.h"
#include "game/ingame/story_door.h"

#include <cmath>
#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/common/window_msg.h"
#include "game/player/player.h"
#include "game/player/plyr_move.h"
#include "game/ingame/BgSe.h"
#include "game/ingame/DoorStat.h"
#include "game/ingame/ev_ghost.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/telephone.h"
#include "game/player/plyr_action.h"
#include "game/ingame/map_area.h"
#include "game/ingame/pause.h"
#include "game/ingame/ev_se.h"
#include "game/map/LightCtl.h"
#include "game/map/MapDBuff.h"
#include "game/map/MapDoor.h"
#include "game/map/MapDraw.h"
#include "game/map/MapLBuff.h"
#include "game/map/MapLight.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "game/map/MapRcb.h"
#include "game/map/RegDat.h"
#include "game/map/event_camera.h"
#include "game/map/map_hit.h"
#include "game/map/map_rectangle.h"
#include "game/photo/photo_obj.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_log.h"

namespace {

constexpr int kDoorPhaseNormal = 32;
constexpr int kDoorPhaseOpen = 34;
constexpr int kDoorRectKind = 18;
constexpr int kDoorLockSearch = 3;
constexpr int kDoorLockMotion = 8;
constexpr int kDoorHitMax = 4;
constexpr int kDoorMsgGroup = 130;
// This mask contains both bits below, 0x1000 and 0x40000, so it has to be cleared before either of
// them is set.
constexpr uint32_t kDoorPutFlagsBlend = 0x65820;
constexpr uint32_t kDoorPutFlagBlendOn = 0x1000;
constexpr uint32_t kDoorPutFlagPassed = 0x40000;
constexpr uint32_t kDoorPlyrFlag = 0x8;
constexpr uint32_t kDoorPlyrFlagsClose = 0x2018;
constexpr uint64_t kDoorFinderBits = 0x1C00000;

// One candidate door of a search: cnt is how many of its rectangles were hit, rect the largest of
// them.
struct MapDoorHit {
    int no;
    int cnt;
    float rect[4][4];
};

int map_door_phase = 0;
int map_door_id = -1;
int map_door_area = -1;
float map_door_rect[4][4];
float map_door_plyr_pos[4];
CMapDBuff* map_door_obj = nullptr;
CWindowMsg* map_door_win = nullptr;
// The current step of the door sequence. Null means that none is running, which is how
// one_Story_Door_Open knows that the door is finished.
int (*map_door_step)() = nullptr;
int32_t map_door_room_mh[2];
MapDoorHit map_door_hit[kDoorHitMax];
int map_door_hit_num = 0;

PLYR_WRK* DoorPlyr() { return PlyrGetCurWrk(); }

int DoorBank(const DOOR_STAT_DAT* d) { return 7267 + 2 * d->se; }

// The bank goes into the upper 16 bits and the sound into the lower: se 0 is bank 7267, so its
// sound 1 is 0x1C630001. Release goes with a door's last sound. Sound 0 of an opening door is
// played without it because sound 1 follows from the same bank in MapDoorRoomChange.
void DoorSePlay(const DOOR_STAT_DAT* d, int sound, bool release) {
    const int bank = DoorBank(d);
    const int voice = SndSePlay((uint32_t(bank) << 16) | uint32_t(sound), 100, 4096, 0, nullptr, 0);
    if (release) SndSeBankReleaseAfterPlay(voice, bank, 0);
}

// Shoelace formula on x and z. The corners (0, 0), (2, 0), (2, 3), (0, 3) sum to 12, so the area
// is 6. The absolute value makes the winding direction irrelevant.
float DoorRectArea(const float (*r)[4]) {
    float twice = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float* a = r[i];
        const float* b = r[(i + 1) % 4];
        twice += a[0] * b[2] - b[0] * a[2];
    }
    return std::fabs(twice) * 0.5f;
}

bool DoorInRect(const float* pos) { return HcBaseIsInRectXZ(pos, map_door_rect) != 0; }

int DoorFrame(unsigned flags) {
    const int r = PauseOpenOnRequest(IngameMain(flags));
    IngameDrawSub(0);
    return r;
}

// On success map_door_id, map_door_area and map_door_rect describe the chosen door for
// init_Story_Door_Open. A refusal after the choice sets the id back to -1, so that MapDoorDataGet
// finds no door.
int DoorSearch(float angle, float* pos, int floor) {
    PLYR_WRK* p = DoorPlyr();
    if (IsLockTblOn(kDoorLockSearch) || DoorStatGetFlag(1) != 0 || p == nullptr) return 0;
    if (CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), -1, 0) == 0) return 0;
    if ((p->flags & kDoorFinderBits) != 0 || p->mode != 0) return 0;
    map_door_hit_num = 0;
    MrecFindRectStat(floor, pos, kDoorRectKind, MapDoorHitCallback);
    if (map_door_hit_num == 0) return 0;
    const MapDoorHit* best = &map_door_hit[0];
    // The door hit most often wins, and equal counts keep the one found first.
    for (int i = 1; i < map_door_hit_num; ++i)
        if (map_door_hit[i].cnt > best->cnt) best = &map_door_hit[i];
    if (DoorStatIsNoUse(best->no) != 0) return 0;
    const DOOR_STAT_DAT* d = DoorStatGetData(best->no);
    if (d == nullptr) return 0;  // a door rectangle without a door record
    map_door_id = best->no;
    std::memcpy(map_door_rect, best->rect, sizeof map_door_rect);
    map_door_area = MapAreaNoGet();
    const int facing = int(angle * 180.0f / 3.1415927f);
    // The player has to face against the door's angle: 1.0 radian becomes 57 degrees, and 57 + 180
    // = 237 is what is compared with it, with a margin of 30.
    if (!EvRotInRange(d->angle, 30, int16_t(facing + 180))) {
        map_door_id = -1;
        return 0;
    }
    // Lock 2 starts no door phase: the attempt only marks the door as known.
    if (DoorStatGetLock(map_door_id) == 2) {
        DoorStatSetKnown(map_door_id, 1);
        map_door_id = -1;
        return 0;
    }
    return 1;
}

// Door modes.
int MapDoorModeAft();
int MapDoorModeNow();
int MapDoorModeClose();
int MapDoorModeWait();
int MapDoorModeBfo();
int MapDoorModeAftEnd();
int MapDoorModeMsgOpen();
int MapDoorModeMsg();

// Settles which room the player ended up in. A position still inside the buffer of the room they
// came from means that they turned back, and the photo objects of the room behind the door go off.
// Otherwise the other buffer's room becomes current and the old room's objects go off. It leaves
// the door locks raised once, which MapDoorModeAftEnd undoes.
void MapDoorRoomChange() {
    const DOOR_STAT_DAT* d = MapDoorDataGet();
    PLYR_WRK* p = DoorPlyr();
    if (d == nullptr || p == nullptr) return;
    if (MAP_OBJ_MDL* m = MapDoorVecGetMot()) m->PlayMotion(DoorDatGetMotNo(d->type), 100000.0f);
    MapDoorVecCoordSet();
    DoorSePlay(d, 1, true);
    const int side = MapLoadGetBuffID(map_door_area);
    int area;
    if (side >= 0 && MapLoadCheckBuffPos(side, p->floor, p->pos) != 0) {
        area = MapLoadGetRoomArea(side);
        MapAreaNoSet(area);
        EvGhostAreaChange(area);
        PhotoObjAreaOff(d->area);
        PhotoObjAreaOn(area);
        TelRingLowerArea(map_door_area);
        ev_seFlipToggle();
        Vantor_LogPrintf("door: turned back into room %d\n", area);
    } else {
        area = MapLoadGetRoomArea(side == 0 ? 1 : 0);
        MapAreaMhSet(area, d->mh);
        MapLoadCheckBuffPos(side == 0 ? 1 : 0, p->floor, p->pos);
        RandGhostAreaChange(static_cast<short>(area));
        PhotoObjAreaOff(map_door_area);
        TelRingLowerArea(area);
        Vantor_LogPrintf("door: through into room %d\n", area);
    }
    MapAreaCameraSet(area);
    GetLayoutSeWrk()->SetArea(area);
    if (MAP_PUT* put = MapDoorVecGetPut()) {
        MapPutSetLitPtr(put, MapDrawGetLightPtr(area, 0));
        if (MAP_OBJ_MDL* m = MapDoorVecGetMot()) m->SetMatrix(MapPutGetMatrix(put));
        *MapPutGetFlag(put) |= kDoorPutFlagPassed;
    }
    MapDoorVecSelect(-1);
    MapLoadSetDrawFlg(2, 2);
    EventCameraCut();
    MapDoorLockInc();
}

// Waits for the first motion to end. The motion lock taken here is released in MapDoorModeWait if
// the door opens, and otherwise at the end of MapDoorModeClose or MapDoorModeMsg.
int MapDoorModeBfo() {
    const int r = DoorFrame(30);
    if (DoorMotionIsEnd()) {
        LockTblInc(kDoorLockMotion);
        map_door_step = MapDoorModeWait;
    }
    return r;
}

int MapDoorModeWait() {
    const int r = DoorFrame(25);
    const DOOR_STAT_DAT* d = MapDoorDataGet();
    // init_Story_Door_Open requested this bank. Both outcomes below play a sound from it, so
    // nothing is decided until it is loaded.
    if (d == nullptr || !SndSeBankIsLoaded(DoorBank(d))) return r;
    if (DoorStatGetLock(map_door_id) != 0 || map_door_obj == nullptr) {
        map_door_step = MapDoorModeClose;
        DoorSePlay(d, 2, true);
        return r;
    }
    // The door moves only once the room load, the ghosts, the sounds and the door object are all
    // ready. Until then this step repeats each frame.
    if (MapLoadCheckLoadNow() || !EvGhostPreloadIsEnd() || !ev_seIsReady() || !map_door_obj->IsReady()) return r;
    LockTblDec(kDoorLockMotion);
    PlyrDoorStart(d->type, 1);
    DoorSePlay(d, 0, false);
    PlyrSet338();
    if (PLYR_WRK* p = DoorPlyr())
        MapLightMakeDual(MapDrawGetLightPtr(d->area, 0), MapDrawGetLightPtr(map_door_area, 0), p->pos);
    if (MAP_PUT* put = MapDoorVecGetPut()) {
        // While it moves, the door is lit by the work light made from both rooms' lights.
        // MapDoorModeNow replaces the pointer when the motion ends.
        MapPutSetLitPtr(put, MapLightGetDualWork(2));
        uint32_t* flags = MapPutGetFlag(put);
        *flags = (*flags & ~kDoorPutFlagsBlend) | kDoorPutFlagBlendOn;
        map_door_obj->Set(put, DoorDatGetMotNo(d->type));
    }
    PhotoObjAreaOn(d->area);
    TelRingRaiseArea(d->area);
    CatDoorFollowGo();
    map_door_step = MapDoorModeNow;
    return r;
}

int MapDoorModeNow() {
    const int r = DoorFrame(24);
    MapDoorVecCoordSet();
    MapLightDualProc();
    if (!DoorMotionIsEnd()) return r;
    MapDoorVecSetDisp(1);
    if (MAP_PUT* put = MapDoorVecGetPut()) {
        MapPutSetLitPtr(put, LightCtlIsRoomDrawn() ? LightCtlGetLightData() : nullptr);
        if (map_door_obj != nullptr) map_door_obj->PutChange();
        *MapPutGetFlag(put) &= ~kDoorPutFlagsBlend;
    }
    MapDoorLockDec();
    const PLYR_WRK* p = DoorPlyr();
    // A player still inside the door's rectangle has not settled on a side, so the room change is
    // left to MapDoorModeAft.
    if (p != nullptr && DoorInRect(p->pos)) {
        map_door_step = MapDoorModeAft;
    } else {
        MapDoorRoomChange();
        map_door_step = MapDoorModeAftEnd;
    }
    return r;
}

int MapDoorModeAft() {
    const PLYR_WRK* p = DoorPlyr();
    const bool inside = p != nullptr && DoorInRect(p->pos);
    // The door locks are down in this step while the player stands in the rectangle. A frame that
    // begins with the player outside runs locked. The position is tested again after DoorFrame,
    // since the frame can move the player.
    if (!inside) MapDoorLockInc();
    const int r = DoorFrame(16);
    if (!inside) MapDoorLockDec();
    if (r != 0) return r;
    MapDoorVecCoordSet();
    if (p == nullptr || !DoorInRect(p->pos)) {
        MapDoorRoomChange();
        map_door_step = MapDoorModeAftEnd;
    }
    return r;
}

int MapDoorModeAftEnd() {
    // MapDoorRoomChange left the locks raised once and this raises them again for the last frame,
    // so two steps down bring them back to where they stood before the door.
    MapDoorLockInc();
    const int r = DoorFrame(31);
    MapDoorLockDec();
    MapDoorLockDec();
    map_door_step = nullptr;
    return r;
}

int MapDoorModeClose() {
    const int r = DoorFrame(28);
    if (!DoorMotionIsEnd()) return r;
    PLYR_WRK* p = DoorPlyr();
    if (p != nullptr) {
        p->flags &= ~kDoorPlyrFlagsClose;
        PlyrSetMode(0, nullptr);
        p->radius = 4.8f;
    }
    PlyrSet280Req(0, 0, 50, 128, 0);
    PlyrSet280Req(0, 0, 10, 128, 10);
    PlyrSet338();
    MapDoorVecSetDisp(1);
    const int lock = DoorStatGetLock(map_door_id);
    // Puts the player back where init_Story_Door_Open found them, before it moved them to the
    // door's own standing place.
    PlyrSetPos(map_door_plyr_pos);
    EventCameraCut();
    // Only locks 3 and 4 have a message, 8 and 9. For these the locks stay held until the window
    // has closed, while any other door is finished below.
    if (lock == 3 || lock == 4) {
        map_door_win = new CWindowMsg();
        map_door_win->Open();
        map_door_win->StartMsg(kDoorMsgGroup, lock == 3 ? 8 : 9, 0);
        map_door_win->SetAutoClose(1);
        map_door_step = MapDoorModeMsgOpen;
        return r;
    }
    LockTblDec(kDoorLockMotion);
    MapDoorLockDec();
    MapDoorVecSelect(-1);
    map_door_step = nullptr;
    return r;
}

int MapDoorModeMsgOpen() {
    const int r = DoorFrame(28);
    map_door_win->Main();
    if (map_door_win->IsReady()) {
        map_door_win->SetItem(0, -1);
        map_door_step = MapDoorModeMsg;
    }
    return r;
}

int MapDoorModeMsg() {
    const int r = DoorFrame(28);
    map_door_win->Main();
    // Until it closes; one that could not open never was.
    if (map_door_win->IsOpen()) return r;
    LockTblDec(kDoorLockMotion);
    MapDoorLockDec();
    MapDoorVecSetDisp(1);
    MapDoorVecSelect(-1);
    delete map_door_win;
    map_door_win = nullptr;
    map_door_step = nullptr;
    return r;
}

}  // namespace

// MapDoorModeAftEnd reports mode 0, as MapDoorModeAft does. The two message steps are not listed,
// so MapDoorModeGet answers MAP_DOOR_MODE_NONE during them, just as when no step is running.
const MAP_DOOR_MODE map_door_mode_tbl[6] = {
    {MapDoorModeAft, 0, "MAP_DOOR_MODE_AFT"},     {MapDoorModeNow, 1, "MAP_DOOR_MODE_NOW"},
    {MapDoorModeClose, 2, "MAP_DOOR_MODE_CLOSE"}, {MapDoorModeWait, 3, "MAP_DOOR_MODE_WAIT"},
    {MapDoorModeBfo, 4, "MAP_DOOR_MODE_BFO"},     {MapDoorModeAftEnd, 0, "MAP_DOOR_MODE_AFT"},
};

const uint8_t map_door_lock_tbl[13] = {1, 3, 9, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23};

// Answers 1 so that the search offers every hit rectangle.
int MapDoorHitCallback(REG_DAT_ST* hit) {
    // The door number is read from bytes 8 to 11, so a shorter record cannot hold one.
    if (hit == nullptr || hit->size < 12) return 1;
    int32_t no;
    std::memcpy(&no, reinterpret_cast<const uint8_t*>(hit) + 8, sizeof no);
    const float (*rect)[4] = MrecGetTestRect();
    if (rect == nullptr) return 1;
    for (int i = 0; i < map_door_hit_num; ++i) {
        MapDoorHit& h = map_door_hit[i];
        if (h.no != no) continue;
        ++h.cnt;
        // Keeps the larger rectangle, or the newer of two equal ones, while each hit is counted:
        // areas 4, 6 and 5 end as a count of 3 with the area 6.
        if (DoorRectArea(rect) >= DoorRectArea(h.rect)) std::memcpy(h.rect, rect, sizeof h.rect);
        return 1;
    }
    // Once four different doors are stored a further one is dropped, but the stored ones still
    // count up.
    if (map_door_hit_num < kDoorHitMax) {
        MapDoorHit& h = map_door_hit[map_door_hit_num++];
        h.no = no;
        h.cnt = 1;
        std::memcpy(h.rect, rect, sizeof h.rect);
    }
    return 1;
}

int PlyrCheckAction(float angle, float* pos, int floor) { return DoorSearch(angle, pos, floor); }

int PlyrCheckActionPhaseReq(float angle, float* pos, int floor) {
    if (DoorSearch(angle, pos, floor) == 0) return 0;
    GPhaseCtrlRequest(kDoorPhaseOpen, 0);
    return 1;
}

// Only resets the state. Objects that the two pointers still own have to be freed by MapDoorDelete
// first.
void MapDoorInit() {
    map_door_phase = 0;
    map_door_id = -1;
    map_door_area = -1;
    std::memset(map_door_rect, 0, sizeof map_door_rect);
    std::memset(map_door_plyr_pos, 0, sizeof map_door_plyr_pos);
    map_door_obj = nullptr;
    map_door_win = nullptr;
    map_door_step = nullptr;
    map_door_room_mh[0] = map_door_room_mh[1] = 0;
    map_door_hit_num = 0;
}

void MapDoorDelete() {
    delete map_door_obj;
    map_door_obj = nullptr;
    delete map_door_win;
    map_door_win = nullptr;
    map_door_step = nullptr;
    map_door_phase = 0;
}

int MapDoorModeGet() {
    for (const MAP_DOOR_MODE& m : map_door_mode_tbl)
        if (map_door_step != nullptr && m.func == map_door_step) return m.mode;
    return MAP_DOOR_MODE_NONE;
}

int MapDoorModeIsOpen() {
    const int m = MapDoorModeGet();
    return m == MAP_DOOR_MODE_AFT || m == MAP_DOOR_MODE_NOW ? 1 : 0;
}

int MapDoorModeIsMove() {
    const int m = MapDoorModeGet();
    return m == MAP_DOOR_MODE_AFT || m == MAP_DOOR_MODE_NOW || m == MAP_DOOR_MODE_WAIT ? 1 : 0;
}

int MapDoorIdGet() { return map_door_id; }

const DOOR_STAT_DAT* MapDoorDataGet() { return map_door_id < 0 ? nullptr : DoorStatGetData(map_door_id); }

int MapDoorAreaGet() { return map_door_area; }

int MapDoorRoomMhGet(int buffer) { return buffer == 0 || buffer == 1 ? map_door_room_mh[buffer] : 0; }

int MapDoorAreaAtPos(int floor, const float* pos) {
    const DOOR_STAT_DAT* d = MapDoorDataGet();
    if (d == nullptr) return -1;
    const int side = MapLoadGetBuffID(map_door_area);
    // The room the player came from is tried first, so a position that both rooms accept counts as
    // that room.
    if (side >= 0 && MapLoadCheckBuffPos(side, floor, pos) != 0) return map_door_area;
    const int other = MapLoadGetBuffID(d->area);
    if (other < 0) return -1;
    void* rcb = MapLoadGetRoomData(MapLoadGetFreeMemAddr(other), 3);
    // The room behind the door is tested on the floor that its own data gives for d->mh. Without
    // that data the caller's floor is used.
    const int dest_floor = rcb != nullptr ? RcbGetFloor(rcb, d->mh) : floor;
    return MapLoadCheckBuffPos(other, dest_floor, pos) != 0 ? d->area : -1;
}

// The locks are counted, so raises can nest, and each one needs its MapDoorLockDec or the locks
// stay on.
void MapDoorLockInc() {
    for (uint8_t l : map_door_lock_tbl) LockTblInc(l);
}

void MapDoorLockDec() {
    for (uint8_t l : map_door_lock_tbl) LockTblDec(l);
}

int init_Story_Door_Open() {
    if (map_door_phase != 0) return 1;
    const DOOR_STAT_DAT* d = MapDoorDataGet();
    PLYR_WRK* p = DoorPlyr();
    if (d == nullptr || p == nullptr) {
        // Nothing to open: play goes back to the normal phase.
        map_door_step = nullptr;
        return 1;
    }
    map_door_phase = 1;
    float facing = d->facing * 3.1415927f / 180.0f;
    RotLimitChk(&facing);
    p->rot[1] = facing;
    SndSeBankLoad(DoorBank(d));
    DoorStatSetKnown(map_door_id, 1);
    std::memcpy(map_door_plyr_pos, p->pos, sizeof map_door_plyr_pos);
    // A locked door requests neither the room nor a door object. MapDoorModeWait then leads it to
    // MapDoorModeClose.
    const bool locked = DoorStatGetLock(map_door_id) != 0;
    if (locked) {
        PlyrSetMode(6, nullptr);
        p->flags |= kDoorPlyrFlag;
        PlyrDoorStart(d->type, 0);
    } else {
        MapLoadMoveRoom(d->area);
        const int side = MapLoadGetBuffID(map_door_area);
        // The player's number goes to the slot of the buffer they stand in, the door's to the
        // other: from buffer 1, slot 1 gets p->mh_no and slot 0 gets d->mh.
        const int here = side == 1 ? 1 : 0;
        map_door_room_mh[here] = p->mh_no;
        map_door_room_mh[1 - here] = d->mh;
        PlyrDoorStart(d->type, 0);
        map_door_obj = new CMapDBuff();
        map_door_obj->LoadReq(d->mark);
    }
    MapDoorVecSelect(map_door_id);
    if (MAP_PUT* put = MapDoorVecGetPut()) {
        float at[4] = {p->pos[0], p->pos[1], p->pos[2], 1.0f};
        DoorDatGetPlyrPos(PlyrGetCurNo(), at, d->type, MapPutGetMatrix(put), 1);
        PlyrSetPos(at);
        PlyrTurnFlagClear();
    }
    MapDoorVecSetDisp(0);
    EventCameraReq();
    EventCameraSetWorldFlg(1);
    float offset[4] = {};
    MapLoadGetOffsetVector(offset, MapLoadGetBuffID(map_door_area));
    // The door's camera points are relative to the room, so the offset of that room's buffer is
    // added: 10 with an offset of 100 gives 110.
    float cam[4] = {d->cam_pos[0] + offset[0], d->cam_pos[1] + offset[1], d->cam_pos[2] + offset[2], 1.0f};
    float target[4] = {d->cam_target[0] + offset[0], d->cam_target[1] + offset[1], d->cam_target[2] + offset[2],
                       1.0f};
    CatDoorFollowStart(d->mark, cam, target);
    EventCameraSetPosition(cam);
    EventCameraSetTarget(target);
    // Held until the opening motion ends in MapDoorModeNow, or until a door that stays shut is
    // finished.
    MapDoorLockInc();
    map_door_step = MapDoorModeBfo;
    return 1;
}

int one_Story_Door_Open() {
    const int r = map_door_step != nullptr ? map_door_step() : 0;
    // The step is read again because the call may have cleared it. A null step, also after an init
    // that found no door, ends the phase.
    if (map_door_step != nullptr) return r;
    map_door_phase = 0;
    GPhaseCtrlRequest(kDoorPhaseNormal, 0);
    return 1;
}

int end_Story_Door_Open() {
    // one_Story_Door_Open sets the phase to 0 before it requests the normal phase, so for a
    // finished door the clean-up below runs.
    if (map_door_phase != 0) return 1;
    delete map_door_obj;
    map_door_obj = nullptr;
    map_door_id = -1;
    EventCameraSetWorldFlg(0);
    map_door_area = -1;
    CatDoorFollowEnd();
    return 1;
}
