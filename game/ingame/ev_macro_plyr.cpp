// Event commands for the player and the companions, the dream-world player
// setting and the player control locks.
#include <algorithm>
#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/ingame/ev_ladder.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapDoor.h"
#include "game/map/MapLoad.h"
#include "game/map/MapObjWrk.h"
#include "game/map/MapPut.h"
#include "game/photo/finder_view.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_action.h"
#include "game/player/plyr_equip.h"
#include "game/player/candle_ctrl.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/plyr_ladder.h"
#include "game/player/plyr_look.h"
#include "game/player/plyr_mdl_life.h"
#include "game/player/plyr_wrk.h"
#include "game/system/pad_wrk.h"

EV_DREAM_PLAYER ev_dream_player;
// The mode to go back to after a scripted motion. EvCmdPlyrMotionCall fills it, and either that
// command's wait or EvCmdPlyrMotionModeEnd puts it back; there is one slot, shared by whichever
// player is current.
uint8_t ev_plyr_mode_keep;

namespace {

// AreaChange raises these together and AreaChangeEnd lowers them together, so an id added here is
// covered on both sides. Lock 9 stays out of the list because raising it is optional.
constexpr int kControlLocks[] = {12, 3, 5, 14, 15, 16};
constexpr int kLock9 = 9;
constexpr int kFirstCat = 2;

void IdleRestart() { SetPlyrAnime(0, 0, 0, 0, 0, 0.0f); }

// Raises lock 6 and waits a frame: steps 0, 4, then 1. True at step 1.
bool MdlStartWait(EV_EXE_CTRL* c) {
    if (c->step == 0) {
        LockTblInc(EV_DRAW_LOCK);
        c->step = 4;
        return false;
    }
    if (c->step == 4) {
        c->step = 1;
        return false;
    }
    // Step 2 gives false here, so a command that uses step 2 for its own wait has to test for it
    // before calling this, or it would never get there.
    return c->step == 1;
}

// The rebuilt model failed: the idle animation again, lock 6 down.
uint8_t MdlFailed() {
    IdleRestart();
    LockTblDec(EV_DRAW_LOCK);
    return 1;
}

// The offset of the current area's room along one axis (0 x, 1 y, 2 z), which turns a script's
// room coordinates into map coordinates. An area without a load buffer gives 0, so the script's
// numbers are then used as they stand.
float RoomOffset(int axis) {
    const int buffer = MapLoadGetBuffID(MapAreaNoGet());
    if (buffer < 0) return 0.0f;
    float v[4] = {};
    MapLoadGetOffsetVector(v, buffer);
    return v[axis];
}

void Point(float* v, int x, int y, int z) {
    v[0] = float(x);
    v[1] = float(y);
    v[2] = float(z);
    v[3] = 1.0f;
}

bool FinderOff(const PLYR_WRK* p) { return (p->flags & PLYR_FLG_FINDER_ANY) == 0; }

// The companion number of a record byte: 0 and 1 companions, 2 and above
// the cat (numbered from 0).
bool IsCat(int n) { return n >= kFirstCat; }

}  // namespace

uint8_t* GetEvDreamPlayerWrk() { return reinterpret_cast<uint8_t*>(&ev_dream_player); }
void EvDreamPlayerInit() { ev_dream_player = EV_DREAM_PLAYER{}; }
int EvDreamPlayerSaveGet(void** out) {
    *out = &ev_dream_player;
    return int(sizeof ev_dream_player);
}

// With counted set the locks are counted up, otherwise they are simply set. The closing
// AreaChangeEnd must be given the same choice, since a count is undone by a decrement and a set by
// a reset.
void AreaChange(int withLock9, int counted) {
    for (int l : kControlLocks) counted ? LockTblInc(l) : LockTblSet(l);
    if (withLock9) counted ? LockTblInc(kLock9) : LockTblSet(kLock9);
}

void AreaChangeEnd(int counted) {
    for (int l : kControlLocks) counted ? LockTblDec(l) : LockTblReset(l);
    counted ? LockTblDec(kLock9) : LockTblReset(kLock9);
}

// Polled once a frame by the model commands and the world changes: 0 while something is still
// loading, 1 on the call that finishes the work. That call lowers one draw lock count, so a caller
// must stop calling after a 1. With doors set it also waits for the door models, lets the map draw
// again and rebuilds the doors.
int EvMdlRebuildWait(bool doors) {
    if (!AllPlyrIsReady() || (doors && !MapDoorCheckLoad())) return 0;
    AllPlyrMdlIsLoaded();
    LockTblDec(EV_DRAW_LOCK);
    if (doors) {
        MapPutSetDrawStop(0);
        MapObjDoorMdlRebuildAll();
    }
    return 1;
}

uint8_t EvCmdNeverDone(EV_EXE_CTRL*) { return 0; }

// Argument 0 frees the controls and 1 takes them; another value changes nothing. It uses the plain
// set and reset, not the counted form. Taking control also notes the animation then playing in
// anime_hold and drops any turn in progress.
uint8_t EvCmdPlyrLock(EV_EXE_CTRL* c) {
    PLYR_WRK* p = PlyrGetCurWrk();
    if (c->args[0] == 0) {
        AreaChangeEnd(0);
        if (p != nullptr) p->flags &= ~PLYR_FLG_ROOT_HOLD;
    } else if (c->args[0] == 1) {
        AreaChange(c->args[1] == 1, 0);
        if (p != nullptr) {
            p->flags |= PLYR_FLG_ROOT_HOLD;
            p->anime_hold = p->anime;
            p->turn_time = 0.0f;
        }
    }
    return 1;
}

uint8_t EvCmdPlyrPosSet(EV_EXE_CTRL* c) {
    PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return 1;
    // The script gives only x and z. Height starts as the player's present one, so it survives
    // when no ground is found below. With a room offset of 2000, an argument of 100 puts x at
    // 2100.
    float pos[4] = {float(c->args[0]) + RoomOffset(0), p->pos[1], float(c->args[1]) + RoomOffset(2), 1.0f};
    float ground[4];
    if (MapAreaGetHeight(ground, pos, MapAreaNoGet(), p->mh_no) >= 0) pos[1] = ground[1];
    std::memcpy(p->pos, pos, sizeof pos);
    p->flags &= ~PLYR_FLG_FINDER_END;
    IdleRestart();
    PlyrMdlMotReset();
    return 1;
}

// Unlike EvCmdPlyrPosSet this takes the height from the script and does not look for the ground,
// so the player can be placed above or below it.
uint8_t EvCmdPlyrHeightSet(EV_EXE_CTRL* c) {
    if (PLYR_WRK* p = PlyrGetCurWrk()) {
        p->pos[1] = float(c->args[0]) + RoomOffset(1);
        PlyrMdlMotReset();
    }
    return 1;
}

uint8_t EvCmdPlyrRotSet(EV_EXE_CTRL* c) {
    if (PLYR_WRK* p = PlyrGetCurWrk()) {
        // The argument is cut to a signed 16-bit value first, so 65535 goes in as -1.
        p->rot[1] = EvGetRot360(short(c->args[0]));
        p->rot[3] = 1.0f;
        PlyrMdlMotReset();
    }
    return 1;
}

uint8_t EvCmdPlyrDisp(EV_EXE_CTRL* c) {
    // The argument says whether to show, the lock whether to hide, hence 0 sets it and 1 resets
    // it.
    if (c->args[0] == 0) LockTblSet(EV_DRAW_LOCK);
    else if (c->args[0] == 1) LockTblReset(EV_DRAW_LOCK);
    return 1;
}

uint8_t EvCmdPlyrPad(EV_EXE_CTRL* c) {
    if (c->args[0] == 0) PadLockSet(0);
    else if (c->args[0] == 1) PadLockReset(0);
    return 1;
}

uint8_t EvCmdPlyrFloorChange(EV_EXE_CTRL* c) {
    MapAreaFloorChange(c->args[0]);
    return 1;
}

uint8_t EvCmdPlyrFinderMode(EV_EXE_CTRL* c) {
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return 1;
    const int want = c->args[1];
    switch (c->step) {
    case 0:
        // A player already in the wanted state ends the command at once; otherwise the change is
        // asked for here and steps 1 and 2 wait for the flags to show it.
        if (want == 1) {
            if (!FinderOff(p)) return 1;
            PlyrFinderModeStart();
            c->step = 1;
            return 0;
        }
        if (FinderOff(p)) return 1;
        if (want != 0) {
            c->step = 3;  // never completes
            return 0;
        }
        PlyrFinderModeEnd();
        c->step = 2;
        return 0;
    // Entering waits for the one flag PLYR_FLG_FINDER, while leaving waits until no flag of the
    // finder group is left.
    case 1: return (p->flags & PLYR_FLG_FINDER) != 0 ? 1 : 0;
    case 2: return FinderOff(p) ? 1 : 0;
    default: return 0;
    }
}

uint8_t EvCmdPlyrMotionCall(EV_EXE_CTRL* c) {
    PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return 1;
    const int anime = EvCmdRec(c)[1];
    if (c->step == 0) {
        SetPlyrAnime(anime, 255, 255, 255, EvCmdRec(c)[2], 0.0f);
        // A second motion called while the first still runs finds the mode already scripted.
        // Keeping that would lose the real mode, and the player would go back to scripted for
        // good.
        if (p->mode != PLYR_MODE_SCRIPTED) ev_plyr_mode_keep = p->mode;
        p->mode = PLYR_MODE_SCRIPTED;
        // Without the wait the mode stays scripted after the command is done;
        // EvCmdPlyrMotionModeEnd is what gives the old one back.
        if (c->args[2] == 0) return 1;
        c->step = 1;
        return 0;
    }
    // A held pose never ends: the event goes on once she has taken it.
    if (!CheckPlyrAnimeEnd(anime) && !CheckPlyrAnimeHeld(anime)) return 0;
    p->mode = ev_plyr_mode_keep;
    return 1;
}

// Lock 6 is raised at the start and again once her new model is asked for;
// both are lowered once it is built, so she is drawn and animated again.
uint8_t EvCmdPlyrModelChange(EV_EXE_CTRL* c) {
    const int chr = c->args[1];
    // Tested first because MdlStartWait answers false at step 2. The wait lowers the second count
    // of lock 6 and the line after it the first.
    if (c->step == 2) {
        if (!EvMdlRebuildWait(true)) return 0;
        LockTblDec(EV_DRAW_LOCK);
        return 1;
    }
    if (!MdlStartWait(c)) return 0;
    // At this point only the count from MdlStartWait is up, which is the one MdlFailed lowers. The
    // second count, the map draw stop and the door request come after success, so a failure leaves
    // none of them behind.
    if (PlyrMdlChange(chr, 2, EV_KEEP_MOTION) == 0) return MdlFailed();
    LockTblInc(EV_DRAW_LOCK);
    MapPutSetDrawStop(1);
    MapDoorLoadReq(chr);
    c->step = 2;
    return 0;
}

uint8_t EvCmdPlyrFlashlightSet(EV_EXE_CTRL* c) {
    const int on = c->args[0] != 0;
    // Only one count of the draw lock is raised by this command, and the wait itself lowers it, so
    // nothing more is undone here. No doors are requested either.
    if (c->step == 2) return uint8_t(EvMdlRebuildWait(false));
    if (c->step == 0) {
        if (ingame_wrk.world == 1) return 1;
        // Switching off for a player other than 0 rebuilds nothing and only restarts the idle
        // animation. This is checked at step 0, before any lock is raised.
        if (PlyrGetCurNo() != 0 && !on) {
            IdleRestart();
            return 1;
        }
    }
    if (!MdlStartWait(c)) return 0;
    if (PlyrMdlChange(PlyrGetCurNo(), 2, on) == 0) return MdlFailed();
    c->step = 2;
    return 0;
}

uint8_t EvCmdGetCharStat(EV_EXE_CTRL* c) {
    // Despite its name the command hands over equipment. Argument 0 gives slot 0, 2 gives slot 2
    // and 3 gives slot 5; anything else, 1 included, passes 255.
    int slot = 255;
    switch (c->args[1]) {
    case 0: slot = 0; break;
    case 2: slot = 2; break;
    case 3: slot = 5; break;
    default: break;
    }
    PlyrEquipObtain(slot);
    return 1;
}

uint8_t EvCmdHide(EV_EXE_CTRL*) {
    if (PLYR_WRK* p = PlyrGetCurWrk()) PlyrMode10Start(p);
    return 1;
}

uint8_t EvCmdSetCandlePower(EV_EXE_CTRL* c) {
    // Values outside 0 to 100 are brought to the nearer end, so 150 sets 100 and -5 sets 0.
    GetCandleControl()->SetPower(float(std::clamp(c->args[1], 0, 100)));
    return 1;
}

uint8_t EvCmdSetCandleEnable(EV_EXE_CTRL* c) {
    GetCandleControl()->SetEnable(c->args[1] != 0);
    return 1;
}

uint8_t EvCmdPlayerActFours(EV_EXE_CTRL* c) {
    // Two arguments of 0 or 1 make one number: the first picks crawling or not, the second picks
    // the request form of the call. Arguments 1 and 0 give 2, PlyrCrawlSet; 0 and 1 give 1,
    // PlyrCrawlEndReq.
    switch ((c->args[0] * 2) | c->args[1]) {
    case 0: PlyrCrawlCancel(); break;
    case 1: PlyrCrawlEndReq(); break;
    case 2: PlyrCrawlSet(); break;
    case 3: PlyrCrawlReq(); break;
    default: break;
    }
    return 1;
}

uint8_t EvCmdSetDreamPlayer(EV_EXE_CTRL* c) {
    ev_dream_player.player = c->args[0];
    return 1;
}

uint8_t EvCmdGoUpLadder(EV_EXE_CTRL* c) {
    // Only the low byte of the argument picks the ladder. An unknown number starts nothing, yet
    // the command still counts as done.
    if (const uint8_t* l = GetLadderList()->GetData(short(c->args[0] & 0xFF))) PlyrLadderStartBottom(l);
    return 1;
}

uint8_t EvCmdGoDownLadder(EV_EXE_CTRL* c) {
    if (const uint8_t* l = GetLadderList()->GetData(short(c->args[0] & 0xFF))) PlyrLadderStartTop(l);
    return 1;
}

uint8_t EvCmdSetPlayerHit(EV_EXE_CTRL* c) {
    PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return 1;
    if (c->args[0] == 0) p->radius = 0.0f;
    else if (c->args[0] == 1) p->radius = 4.8f;
    return 1;
}

uint8_t EvCmdNpcSerifTbl(EV_EXE_CTRL* c) {
    PlyrCameraSetSerifTbl(uint8_t(c->args[0]));
    return 1;
}

uint8_t EvCmdNpcFacialTbl(EV_EXE_CTRL* c) {
    PlyrCameraSetFacialTbl(uint8_t(c->args[0]));
    return 1;
}

uint8_t EvCmdNpcFixEvent(EV_EXE_CTRL* c) {
    const int n = EvCmdRec(c)[1];
    const int fix = c->args[1] != 0;
    // Record numbers from 2 up are shifted down to cat numbers, so 2 is cat 0 and 3 is cat 1. The
    // other companion commands split the same way.
    if (IsCat(n)) CatFixEvent(n - kFirstCat, fix, c->args[2]);
    else PlyrCameraFixEvent(int8_t(n), fix, int8_t(c->args[2]));
    return 1;
}

uint8_t EvCmdNpcSetPos(EV_EXE_CTRL* c) {
    const int n = EvCmdRec(c)[2];
    float pos[4];
    // No room offset is added here, unlike in EvCmdPlyrPosSet: the script's coordinates are passed
    // on as they are.
    Point(pos, c->args[3], c->args[4], c->args[5]);
    const float yaw = EvGetRot360(short(c->args[6]));
    if (IsCat(n)) CatSetPos(n - kFirstCat, c->args[2], pos, yaw);
    else PlyrCameraSetPos(int8_t(n), uint8_t(c->args[2]), pos, yaw);
    return 1;
}

uint8_t EvCmdNpcSetPosLabel(EV_EXE_CTRL* c) {
    const int n = EvCmdRec(c)[2];
    if (IsCat(n)) CatSetPosLabel(n - kFirstCat, c->args[2]);
    else PlyrCameraSetPosLabel(int8_t(n), c->args[2]);
    return 1;
}

uint8_t EvCmdNpcMotionCall(EV_EXE_CTRL* c) {
    const int n = EvCmdRec(c)[1];
    const int motion = c->args[1];
    if (c->step == 0) {
        if (IsCat(n)) CatMotionCall(n - kFirstCat, motion, c->args[2]);
        else PlyrCameraMotCall(int8_t(n), int8_t(motion), int8_t(c->args[2]));
        // Argument 3 asks for a wait. Without it the command is done as soon as the motion is
        // called; with it, later frames poll the same companion until the motion ends.
        if (c->args[3] == 0) return 1;
        c->step = 1;
        return 0;
    }
    return (IsCat(n) ? CatMotionIsEnd(n - kFirstCat) : PlyrCameraMotIsEnd(n)) != 0 ? 1 : 0;
}

uint8_t EvCmdNpcFacialCall(EV_EXE_CTRL* c) {
    const int n = EvCmdRec(c)[1];
    // Only companions 0 and 1 take a facial call; for the cat the command does nothing and is
    // done.
    if (n == 0 || n == 1) PlyrCameraFacialCall(int8_t(n), int8_t(c->args[1] & 0xFF));
    return 1;
}

uint8_t EvCmdNpcActiveFlg(EV_EXE_CTRL* c) {
    const int n = EvCmdRec(c)[2];
    const int on = c->args[2] != 0;
    if (IsCat(n)) CatSetActive(n - kFirstCat, on);
    else PlyrCameraSetActive(n, on);
    return 1;
}

uint8_t EvCmdNpcModelChange(EV_EXE_CTRL* c) {
    // The first call only lets a frame pass; the model is changed on the second.
    if (c->step == 0) {
        c->step = 1;
        return 0;
    }
    const int n = EvCmdRec(c)[2];
    if (IsCat(n)) CatMdlChange(n - kFirstCat, c->args[2], 0);
    else PlyrCameraMdlChange(int8_t(n), int8_t(c->args[2]), 0);
    return 1;
}

uint8_t EvCmdNpcEyeTarget(EV_EXE_CTRL* c) {
    const int n = EvCmdRec(c)[2];
    float point[4];
    Point(point, c->args[3], c->args[4], c->args[5]);
    // A point of 0, 0, 0 stands for no point and is passed as null, so the eyes cannot be aimed at
    // the exact origin by this command.
    const bool none = c->args[3] == 0 && c->args[4] == 0 && c->args[5] == 0;
    if (IsCat(n)) {
        CatSetEyeOn(n - kFirstCat, c->args[2]);
        CatSetEyePos(n - kFirstCat, none ? nullptr : point);
    } else {
        PlyrCameraSetEyeTarget(n, c->args[2]);
        PlyrCameraSetEyePos(n, none ? nullptr : point, 0);
    }
    return 1;
}

uint8_t EvCmdNpcLockPos(EV_EXE_CTRL* c) {
    const int n = EvCmdRec(c)[1];
    if (IsCat(n)) CatSetLabelLock(n - kFirstCat, c->args[1], c->args[2]);
    else PlyrCameraSetLockPos(n, c->args[1], c->args[2]);
    return 1;
}

uint8_t EvCmdSetPlyrLookDirect(EV_EXE_CTRL* c) {
    float point[4];
    Point(point, c->args[1], c->args[2], c->args[3]);
    PlyrLookDirectSet(point, float(EvCmdRec(c)[1]));
    return 1;
}

uint8_t EvCmdStopPlyrLookDirect(EV_EXE_CTRL*) {
    PlyrLookDirectStop();
    return 1;
}

uint8_t EvCmdPlSurprise(EV_EXE_CTRL*) {
    PlyrMode11Start();
    return 1;
}

uint8_t EvCmdChangeTattooLevel(EV_EXE_CTRL* c) {
    // Only the byte is stored; no model rebuild is asked for here. The player is picked by number,
    // so it need not be the current one.
    if (PLYR_WRK* p = GetPlyrWrk(c->args[0])) p->costume_sub = uint8_t(c->args[1]);
    return 1;
}

uint8_t EvCmdPlyrMotionModeEnd(EV_EXE_CTRL*) {
    // Meant for after an EvCmdPlyrMotionCall that did not wait. The kept mode is not cleared, so a
    // repeat puts the same mode back again.
    if (PLYR_WRK* p = PlyrGetCurWrk()) p->mode = ev_plyr_mode_keep;
    return 1;
}
